/*
 * Forwards to the Win32 file functions with default security, normal attributes and no overlapped
 * structure.
 */
#include "platform/win32/file_calls.h"

namespace morv {
namespace filecalls {

HANDLE createFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL writeFile(HANDLE file, const void* bytes, DWORD length, DWORD* written) {
    return WriteFile(file, bytes, length, written, nullptr);
}

BOOL closeHandle(HANDLE file) { return CloseHandle(file); }

BOOL truncateFile(HANDLE file) {
    // SetEndOfFile cuts at the current file pointer, so the pointer must go to the start first.
    const LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

} // namespace filecalls
} // namespace morv
