// What files.h needs that differs on POSIX: the environment, KiCad's
// folders and names' case.
#include "platform/files.h"

#include <stdlib.h>

namespace footprints {
namespace {

std::string home() {
    const char* value = getenv("HOME");
    return value != nullptr ? value : "";
}

} // namespace

bool environmentVariable(const std::string& name, std::string* value) {
    const char* found = getenv(name.c_str());
    if (found == nullptr) return false;
    *value = found;
    return true;
}

std::string userConfigFolder() {
    std::string xdg;
    if (environmentVariable("XDG_CONFIG_HOME", &xdg) && !xdg.empty()) return xdg + "/kicad";
    const std::string linux = home() + "/.config/kicad", mac = home() + "/Library/Preferences/kicad";
    return !isFolder(linux) && isFolder(mac) ? mac : linux;
}

// Debian's and KiCad's own Linux packages, a build installed under
// /usr/local, and the macOS application: the first that exists.
std::string defaultFootprintFolder(const std::string&) {
    for (const char* folder : {"/usr/share/kicad/footprints", "/usr/local/share/kicad/footprints",
                               "/Applications/KiCad/KiCad.app/Contents/SharedSupport/footprints"})
        if (isFolder(folder)) return folder;
    return "/usr/share/kicad/footprints";
}


bool namesHaveCase() { return true; }

} // namespace footprints
