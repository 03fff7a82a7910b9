// What files.h needs that differs on Windows: the replacing of a file
// (std::filesystem::rename is not enough; CONTRIBUTING.md, "Platform
// code"), the environment in UTF-16, KiCad's folders, names without case.
#include "files.h"

#include <windows.h>

#include "wide_text.h"

namespace footprints {
namespace {

using host::lastErrorText;
using host::narrow;
using host::wide;

bool writeAll(HANDLE file, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(bytes.size() - done > 1u << 30 ? 1u << 30 : bytes.size() - done);
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

} // namespace

bool replaceFileWith(const std::string& path, const std::function<void(const TextSink&)>& produce, std::string* error) {
    const std::string temporary = path + ".morv-" + std::to_string(GetCurrentProcessId()) + ".tmp";
    const HANDLE file = CreateFileW(wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = "cannot create a file beside " + path + ": " + lastErrorText();
        return false;
    }
    std::string why; // the system's words for the first failure
    const auto failed = [&why] {
        if (why.empty()) why = lastErrorText();
        return false;
    };
    bool done = true;
    produce([&](const std::string& piece) { done = done && (writeAll(file, piece) || failed()); });
    done = done && (FlushFileBuffers(file) || failed());
    done = (CloseHandle(file) || failed()) && done;
    // Not std::filesystem::rename: libstdc++ 12 lets MoveFileExW copy
    // across volumes, leaves out the write-through and turns most failures
    // into "Input/output error".
    if (done && MoveFileExW(wide(temporary).c_str(), wide(path).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *error = "cannot write " + path + ": " + (done ? lastErrorText() : why);
    DeleteFileW(wide(temporary).c_str());
    return false;
}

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
