// Win32 file output: the UTF-16 name goes to CreateFileW as it is, so names
// outside the ANSI code page survive, and WriteFile never translates bytes.
#include "platform/output_file.h"

#include <windows.h>

#include "platform/win32/file_calls.h"

namespace morv {
namespace {

HANDLE handleOf(const OutputFile& file) { return reinterpret_cast<HANDLE>(file.handle); }

const wchar_t* wideName(const char16_t* path) { return reinterpret_cast<const wchar_t*>(path); }

} // namespace

bool openOutputFile(const char16_t* path, OutputFile* file) {
    const HANDLE handle = filecalls::createFile(wideName(path), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE) return false;
    *file = OutputFile{reinterpret_cast<intptr_t>(handle), path};
    return true;
}

bool writeOutputFile(OutputFile* file, const char* bytes, size_t length) {
    while (length > 0) {
        const DWORD chunk = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
        DWORD written = 0;
        if (!filecalls::writeFile(handleOf(*file), bytes, chunk, &written) || written == 0) return false;
        bytes += written;
        length -= written;
    }
    return true;
}

bool closeOutputFile(OutputFile* file) {
    const BOOL closed = filecalls::closeHandle(handleOf(*file));
    file->handle = reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE);
    return closed != 0;
}

bool discardOutputFile(OutputFile* file) {
    if (handleOf(*file) != INVALID_HANDLE_VALUE) {
        const bool emptied = filecalls::truncateFile(handleOf(*file)) != 0;
        closeOutputFile(file); // what it reports changes nothing now
        return emptied;
    }
    // Opened only if it exists, and emptied as it opens.
    const HANDLE handle = filecalls::createFile(wideName(file->path), GENERIC_WRITE, FILE_SHARE_READ, TRUNCATE_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return false;
    filecalls::closeHandle(handle);
    return true;
}

} // namespace morv
