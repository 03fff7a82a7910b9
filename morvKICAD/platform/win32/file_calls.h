// The Win32 calls the file-output layer makes, behind a link-time seam: the
// library links file_calls.cpp, which forwards to the system; the fault
// tests link a version that fails a chosen call. The release library holds
// no trace of the test version.
#ifndef MORVKICAD_WIN32_FILE_CALLS_H
#define MORVKICAD_WIN32_FILE_CALLS_H

#include <windows.h>

namespace morv {
namespace filecalls {

HANDLE createFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition);
BOOL writeFile(HANDLE file, const void* bytes, DWORD length, DWORD* written);
BOOL closeHandle(HANDLE file);
// Cuts an open file to no bytes.
BOOL truncateFile(HANDLE file);

} // namespace filecalls
} // namespace morv

#endif
