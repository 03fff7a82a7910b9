#include "host_platform.h"

#include <stdint.h>
#include <stdio.h>
#include <windows.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "utf.h"
#include "wide_text.h"

namespace host {

void* openLibrary(const std::string& path, std::string* error) {
    HMODULE library = LoadLibraryW(wide(path).c_str());
    if (library == nullptr) *error = lastErrorText();
    return reinterpret_cast<void*>(library);
}

void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

void* findExport(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

std::string libraryFileName(const std::string& name) { return name + ".dll"; }

std::string besideExecutable(const std::string& fileName) {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    // A length of MAX_PATH means the name was cut short.
    if (length == 0 || length == MAX_PATH) return fileName;
    const std::string executable = narrow(self);
    return executable.substr(0, executable.find_last_of("\\/") + 1) + fileName;
}

// argv holds the arguments in the ANSI code page, which cannot hold every
// file name; the wide command line can.
std::vector<std::string> commandLine(int, char**) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i) result.push_back(narrow(arguments[i]));
    LocalFree(arguments);
    return result;
}

namespace {

using Identity = std::tuple<DWORD, DWORD, DWORD>; // volume, index high, index low

Identity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return Identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Every file read so far, and the name it was read by.
std::map<Identity, std::string>& filesRead() {
    static std::map<Identity, std::string> files;
    return files;
}
std::mutex filesReadLock;

void keepInMind(const BY_HANDLE_FILE_INFORMATION& info, const std::string& path) {
    const std::lock_guard<std::mutex> held(filesReadLock);
    filesRead()[identityOf(info)] = path;
}

HANDLE openToRead(const std::string& path) {
    return CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

// Up to limit.bytes + 1 bytes of an open file: enough to tell one that
// grew past the limit.
bool readUpTo(HANDLE file, const FileLimit& limit, uint64_t expected, std::string* text) {
    text->reserve(static_cast<size_t>(expected < limit.bytes ? expected + 1 : limit.bytes + 1));
    char block[65536];
    while (text->size() <= limit.bytes) {
        const size_t room = limit.bytes + 1 - text->size();
        DWORD got = 0;
        if (!ReadFile(file, block, static_cast<DWORD>(room < sizeof block ? room : sizeof block), &got, nullptr)) return false;
        if (got == 0) break;
        text->append(block, got);
    }
    return true;
}

} // namespace

bool readFile(const std::string& path, const FileLimit& limit, std::string* contents, std::string* error, bool* refused) {
    bool refusal = false, done = false;
    const HANDLE file = openToRead(path);
    const bool opened = file != INVALID_HANDLE_VALUE;
    const bool onDisk = opened && GetFileType(file) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = onDisk && GetFileInformationByHandle(file, &info) != 0;
    const uint64_t size = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    std::string text;
    if (!opened || (onDisk && !known)) {
        *error = "cannot read " + path + ": " + lastErrorText();
    } else if (!onDisk) {
        refusal = true;
        *error = notRegularFile(path);
    } else if (size > limit.bytes) {
        refusal = true;
        *error = largerThanLimit(path, limit);
    } else if (!readUpTo(file, limit, size, &text)) {
        *error = "cannot read " + path + ": " + lastErrorText();
    } else if (text.size() > limit.bytes) {
        refusal = true;
        *error = largerThanLimit(path, limit);
    } else {
        *contents = std::move(text);
        keepInMind(info, path);
        done = true;
    }
    if (opened) CloseHandle(file);
    if (refused != nullptr) *refused = refusal;
    return done;
}

bool readFileStart(const std::string& path, size_t bytes, std::string* text) {
    const HANDLE file = openToRead(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool done = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) != 0 &&
                (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (done) {
        text->assign(bytes, '\0');
        DWORD got = 0;
        done = bytes == 0 || ReadFile(file, &(*text)[0], static_cast<DWORD>(bytes), &got, nullptr) != 0;
        text->resize(got);
    }
    if (done) keepInMind(info, path);
    CloseHandle(file);
    return done;
}

namespace {

// A handle that reads nothing, to a file or a folder, for what it is.
HANDLE openToLookAt(const std::string& path) {
    return CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool identify(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
    const HANDLE file = openToLookAt(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, info) != 0;
    CloseHandle(file);
    return known;
}

bool isFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether Windows would let this process write the file: opening an
// existing one for writing changes nothing; a new one is made and at once
// deleted by the system.
bool deniedWriting(const std::string& path, bool exists) {
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    exists ? OPEN_EXISTING : CREATE_NEW, exists ? 0 : FILE_FLAG_DELETE_ON_CLOSE,
                                    nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED;
}

} // namespace

bool sameFile(const std::string& first, const std::string& second) {
    BY_HANDLE_FILE_INFORMATION a, b;
    return identify(first, &a) && identify(second, &b) && identityOf(a) == identityOf(b);
}

std::string readAs(const std::string& path) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!identify(path, &info)) return "";
    const std::lock_guard<std::mutex> held(filesReadLock);
    const auto found = filesRead().find(identityOf(info));
    return found != filesRead().end() ? found->second : "";
}

// A device (NUL, CON, COM1) or a pipe, opened to be looked at only.
bool isSpecialFile(const std::string& path) {
    const HANDLE file = openToLookAt(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool special = GetFileType(file) != FILE_TYPE_DISK;
    CloseHandle(file);
    return special;
}

namespace {

bool failed(std::string* error) {
    *error = lastErrorText();
    return false;
}

bool writeAll(HANDLE file, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(bytes.size() - done > 1u << 30 ? 1u << 30 : bytes.size() - done);
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

// Shared for deletion alone, so that a console's Ctrl+C may delete the
// new file while it is being written (removeTemporariesOnSignals).
HANDLE openToWrite(const std::string& path, DWORD disposition) {
    return CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// The new files made and not yet put in place or removed, for the console
// control handler, which runs on a thread of its own.
std::vector<std::string>& temporaries() {
    static std::vector<std::string> names;
    return names;
}
std::mutex temporariesLock;

void remember(const std::string& temporary) {
    const std::lock_guard<std::mutex> held(temporariesLock);
    temporaries().push_back(temporary);
}

void forget(const std::string& temporary) {
    const std::lock_guard<std::mutex> held(temporariesLock);
    std::vector<std::string>& names = temporaries();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == temporary) {
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// FALSE: the next handler, at last the system's, ends the process.
BOOL WINAPI deleteTemporaries(DWORD) {
    const std::lock_guard<std::mutex> held(temporariesLock);
    for (const std::string& name : temporaries()) DeleteFileW(wide(name).c_str());
    return FALSE;
}

} // namespace

// Named by the process and a count, made with CREATE_NEW until a name is free.
bool createTemporaryBeside(const std::string& path, std::string* temporary, std::string* error) {
    static unsigned made = 0;
    const size_t separator = path.find_last_of("\\/");
    const std::string folder = separator == std::string::npos ? "" : path.substr(0, separator + 1);
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        snprintf(suffix, sizeof suffix, ".morv-%lx-%u", static_cast<unsigned long>(GetCurrentProcessId()), made++);
        const std::string candidate = temporaryName(folder, name, suffix);
        const HANDLE file = openToWrite(candidate, CREATE_NEW);
        if (file != INVALID_HANDLE_VALUE) {
            remember(candidate);
            CloseHandle(file);
            *temporary = candidate;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return failed(error);
    }
    return failed(error);
}

bool writeTemporary(const std::string& temporary, const std::function<void(const PieceWriter&)>& produce, std::string* error) {
    const HANDLE file = openToWrite(temporary, TRUNCATE_EXISTING);
    if (file == INVALID_HANDLE_VALUE) return failed(error);
    bool done = true;
    produce([&](const std::string& piece) { return done = done && (writeAll(file, piece) || failed(error)); });
    if (!CloseHandle(file) && done) done = failed(error);
    return done;
}

// Not std::filesystem::rename: libstdc++ 12 lets MoveFileExW copy across
// volumes, leaves out the write-through and turns most failures into
// "Input/output error" (CONTRIBUTING.md, "Platform code").
bool putInPlace(const std::string& temporary, const std::string& path, std::string* error) {
    const HANDLE file = openToWrite(temporary, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) return failed(error);
    const bool flushed = FlushFileBuffers(file) || failed(error);
    CloseHandle(file);
    if (!flushed) return false;
    if (!MoveFileExW(wide(temporary).c_str(), wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return failed(error);
    forget(temporary);
    return true;
}

void removeTemporary(const std::string& temporary) {
    DeleteFileW(wide(temporary).c_str());
    forget(temporary);
}

void removeTemporariesOnSignals() { SetConsoleCtrlHandler(deleteTemporaries, TRUE); }

// A symbolic link or a junction is a reparse point; opened, it leads to
// its end, whose name the system gives as \\?\C:\... or \\?\UNC\server\...
bool followLinks(const std::string& path, std::string* target, std::string* error) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        *target = path;
        return true;
    }
    const HANDLE file = openToLookAt(path);
    if (file == INVALID_HANDLE_VALUE) return failed(error);
    std::wstring name(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, &name[0], static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    const bool known = length > 0 && length < name.size();
    if (!known) failed(error);
    CloseHandle(file);
    if (!known) return false;
    name.resize(length);
    if (name.rfind(L"\\\\?\\UNC\\", 0) == 0) name = L"\\\\" + name.substr(8);
    else if (name.rfind(L"\\\\?\\", 0) == 0) name = name.substr(4);
    *target = narrow(name.c_str());
    return true;
}

bool inReadOnlyFolder(const std::string&, std::string*) { return false; }

bool isReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || isFolder(attributes)) return false;
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 || deniedWriting(path, true);
}

void ignoreFileSizeSignal() {}

WriteLook obstacleToWriting(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    // A drive's root keeps its separator: "C:" alone is the drive's current folder.
    const bool root = separator != std::string::npos && (separator == 0 || path[separator - 1] == ':');
    const std::string folder = separator == std::string::npos ? "." : path.substr(0, separator + (root ? 1 : 0));
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (isFolder(attributes)) return {WriteObstacle::isFolder, folder, 0};
    if (!isFolder(GetFileAttributesW(wide(folder).c_str())))
        return {GetLastError() == ERROR_ACCESS_DENIED ? WriteObstacle::noPermission : WriteObstacle::missingFolder,
                folder, 0};
    if ((exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) || deniedWriting(path, exists))
        return {WriteObstacle::noPermission, folder, 0};
    ULARGE_INTEGER available;
    if (GetDiskFreeSpaceExW(wide(folder).c_str(), &available, nullptr, nullptr) && available.QuadPart == 0)
        return {WriteObstacle::diskFull, folder, 0};
    return {WriteObstacle::unknown, folder, 0};
}

// No best fit: a character the code page lacks becomes the default
// character, not a look-alike (Ω as O), so the loss can be reported.
bool toHostCharacterSet(const std::string& utf8, std::string* bytes) {
    const std::wstring text = wide(utf8);
    const UINT codePage = GetACP();
    // UTF-8 holds every character, and takes neither flag.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lost = FALSE;
    BOOL* lostFlag = codePage == CP_UTF8 ? nullptr : &lost;
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, lostFlag);
    bytes->assign(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(codePage, flags, text.data(), length, &(*bytes)[0], size, nullptr, lostFlag);
    return !lost;
}

std::string hostCharacterSet() { return "ANSI code page " + std::to_string(GetACP()); }

} // namespace host
