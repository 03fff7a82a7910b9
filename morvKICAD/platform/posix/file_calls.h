// The POSIX calls the file-output layer makes, behind a link-time seam: the
// library links file_calls.cpp, which forwards to the system; the fault
// tests link a version that fails a chosen call. The release library holds
// no trace of the test version.
#ifndef MORVKICAD_POSIX_FILE_CALLS_H
#define MORVKICAD_POSIX_FILE_CALLS_H

#include <stddef.h>
#include <sys/types.h>

namespace morv {
namespace filecalls {

int openFile(const char* path, int flags, mode_t mode);
ssize_t writeSome(int descriptor, const void* bytes, size_t length);
int closeFile(int descriptor);
// Cut the file to no bytes, by its descriptor or by its name.
int truncateFile(int descriptor);
int truncateNamed(const char* path);

} // namespace filecalls
} // namespace morv

#endif
