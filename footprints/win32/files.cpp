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

bool listFolder(const std::string& path, std::vector<FolderEntry>* entries) {
    entries->clear();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide(joinPath(path, "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND && isFolder(path);
    do {
        const std::string name = narrow(found.cFileName);
        if (name == "." || name == "..") continue;
        entries->push_back(FolderEntry{name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

bool isFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool fileExists(const std::string& path) { return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool replaceFile(const std::string& path, const std::string& bytes, std::string* error) {
    const std::string temporary = path + ".morv-" + std::to_string(GetCurrentProcessId()) + ".tmp";
    const HANDLE file = CreateFileW(wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = "cannot create a file beside " + path + ": " + lastErrorText();
        return false;
    }
    bool done = writeAll(file, bytes) && FlushFileBuffers(file);
    done = CloseHandle(file) && done;
    if (done && MoveFileExW(wide(temporary).c_str(), wide(path).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *error = "cannot write " + path + ": " + lastErrorText();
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

std::string defaultTemplateFolder(const std::string& version) {
    const std::string footprints = defaultFootprintFolder(version);
    return footprints.substr(0, footprints.rfind('\\')) + "\\template";
}

bool namesHaveCase() { return false; }

std::string absolutePath(const std::string& path) {
    const std::wstring name = wide(path);
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    return GetFullPathNameW(name.c_str(), size, &full[0], nullptr) != 0 ? narrow(full.c_str()) : path;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '\\' || folder.back() == '/' ? folder + name : folder + "\\" + name;
}

} // namespace footprints
