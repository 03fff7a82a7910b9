// What files.h needs that differs on Windows: the environment in UTF-16,
// KiCad's folders, names without case.
#include "platform/files.h"

#include <windows.h>

#include "wide_text.h"

namespace footprints {

using host::narrow;
using host::wide;

bool environmentVariable(const std::string& name, std::string* value) {
    const std::wstring key = wide(name);
    const DWORD size = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
    if (size == 0) return false;
    std::wstring text(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(key.c_str(), &text[0], size);
    text.resize(length);
    *value = narrow(text.c_str());
    return true;
}

std::string userConfigFolder() {
    std::string appData;
    return environmentVariable("APPDATA", &appData) ? joinPath(appData, "kicad") : "kicad";
}

// Where KiCad's Windows installer puts each version.
std::string defaultFootprintFolder(const std::string& version) {
    std::string programs;
    if (!environmentVariable("ProgramW6432", &programs) && !environmentVariable("ProgramFiles", &programs))
        programs = "C:\\Program Files";
    return programs + "\\KiCad\\" + version + "\\share\\kicad\\footprints";
}


bool namesHaveCase() { return false; }

} // namespace footprints
