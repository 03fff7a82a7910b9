/*
 * Passes each call straight to the system and returns its result unchanged, leaving errno as the
 * call set it, since the retry loops in the file-output layer test it for EINTR.
 */
#include "platform/posix/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace morv {
namespace filecalls {

int openFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t writeSome(int descriptor, const void* bytes, size_t length) { return ::write(descriptor, bytes, length); }
int closeFile(int descriptor) { return ::close(descriptor); }
int truncateFile(int descriptor) { return ::ftruncate(descriptor, 0); }
int truncateNamed(const char* path) { return ::truncate(path, 0); }

} // namespace filecalls
} // namespace morv
