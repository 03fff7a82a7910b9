// The test build's stand-in for platform/win32/file_calls.cpp: the same
// calls, but any one of them can be made to fail, and writes can be cut
// short, to reach every failure path of the Win32 file-output layer.
#include "fault_counter.h"
#include "fault_injection.h"
#include "platform/win32/file_calls.h"

namespace morv {
namespace filecalls {

HANDLE createFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
    // Opening to empty a file is how the layer empties one by name.
    const bool refused = disposition == TRUNCATE_EXISTING && emptyingRefused();
    if (faultHere() || refused) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL writeFile(HANDLE file, const void* bytes, DWORD length, DWORD* written) {
    if (faultHere()) {
        SetLastError(ERROR_DISK_FULL);
        *written = 0;
        return FALSE;
    }
    if (writeLimit() != 0 && length > writeLimit()) length = static_cast<DWORD>(writeLimit());
    return WriteFile(file, bytes, length, written, nullptr);
}

BOOL closeHandle(HANDLE file) {
    const bool fails = faultHere();
    CloseHandle(file); // released either way, as a failed close does
    if (fails) SetLastError(ERROR_IO_DEVICE);
    return fails ? FALSE : TRUE;
}

BOOL truncateFile(HANDLE file) {
    if (emptyingRefused()) return SetLastError(ERROR_IO_DEVICE), FALSE;
    const LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

} // namespace filecalls
} // namespace morv
