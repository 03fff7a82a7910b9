#include "platform/posix/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace morv {
namespace filecalls {

int openFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t writeSome(int descriptor, const void* bytes, size_t length) { return ::write(descriptor, bytes, length); }
int closeFile(int descriptor) { return ::close(descriptor); }

} // namespace filecalls
} // namespace morv
