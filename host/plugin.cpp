#include <string>

#include "host_platform.h"

namespace host {

bool loadPlugin(const std::string& path, Plugin* plugin, std::string* error) {
    // The loader would wait on a FIFO for a writer that may never come.
    if (isSpecialFile(path)) {
        *error = "cannot load the plug-in " + path + ": " + notRegularFile(path);
        return false;
    }
    std::string reason;
    void* library = openLibrary(path, &reason);
    if (library == nullptr) {
        *error = "cannot load the plug-in " + path + ": " + reason;
        return false;
    }
    auto typeName = reinterpret_cast<TypeNameFunction>(findExport(library, "typeName"));
    auto writeNetList = reinterpret_cast<WriteNetListFunction>(findExport(library, "fnWriteNetList"));
    if (typeName == nullptr || writeNetList == nullptr) {
        *error = "the plug-in " + path + " does not export " + (typeName == nullptr ? "typeName" : "fnWriteNetList");
        closeLibrary(library);
        return false;
    }
    *plugin = Plugin{library, typeName, writeNetList};
    return true;
}

void unloadPlugin(Plugin* plugin) {
    if (plugin->library != nullptr) closeLibrary(plugin->library);
    *plugin = Plugin{};
}

} // namespace host
