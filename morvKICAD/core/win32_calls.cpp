#include "win32_calls.h"

namespace morv {
namespace win32 {

HANDLE createFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL writeFile(HANDLE file, const void* bytes, DWORD length, DWORD* written) {
    return WriteFile(file, bytes, length, written, nullptr);
}

BOOL closeHandle(HANDLE file) { return CloseHandle(file); }

} // namespace win32
} // namespace morv
