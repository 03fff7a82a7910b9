#include <stdexcept>
#include <stdio.h>
#include <windows.h>

#include "test_files.h"
#include "wide_text.h"

using host::narrow;
using host::wide;

std::string makeTempFolder() {
    wchar_t base[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, base) == 0) throw std::runtime_error("GetTempPathW failed");
    for (unsigned attempt = 0;; ++attempt) {
        const std::wstring path = std::wstring(base) + L"morvKICAD-test-" + std::to_wstring(GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(attempt);
        if (CreateDirectoryW(path.c_str(), nullptr)) return narrow(path.c_str());
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("CreateDirectoryW failed");
    }
}

void removeTree(const std::string& path) {
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileW(name.c_str());
        return;
    }
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((name + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring child = entry.cFileName;
            if (child != L"." && child != L"..") removeTree(path + "\\" + narrow(child.c_str()));
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(name.c_str());
}

char pathSeparator() { return '\\'; }

std::string nullDevice() { return "NUL"; }

void setEnvironment(const std::string& name, const std::string& value) {
    SetEnvironmentVariableW(wide(name).c_str(), wide(value).c_str());
}

void clearEnvironment(const std::string& name) { SetEnvironmentVariableW(wide(name).c_str(), nullptr); }

void makeFolder(const std::string& path) {
    if (!CreateDirectoryW(wide(path).c_str(), nullptr)) throw std::runtime_error("cannot make " + path);
}

bool fileExists(const std::string& path) { return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void writeBytes(const std::string& path, const std::string& bytes) {
    FILE* file = _wfopen(wide(path).c_str(), L"wb");
    if (file == nullptr || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw std::runtime_error("cannot write " + path);
    fclose(file);
}

std::vector<std::string> listFolder(const std::string& path) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((wide(path) + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(narrow(name.c_str()));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}
