// The test build's stand-in for platform/posix/file_calls.cpp: the same
// calls, but any one of them can be made to fail or be interrupted, and
// writes can be cut short, to reach every failure path of the POSIX
// file-output layer.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "fault_counter.h"
#include "platform/posix/file_calls.h"

namespace {

// True, with errno set, when this call is to fail.
bool fails(int failure) {
    if (!faultHere()) return false;
    errno = faultKind() == Fault::interrupt ? EINTR : failure;
    return true;
}

} // namespace

namespace morv {
namespace filecalls {

int openFile(const char* path, int flags, mode_t mode) {
    if (fails(EACCES)) return -1;
    return ::open(path, flags, mode);
}

ssize_t writeSome(int descriptor, const void* bytes, size_t length) {
    if (fails(ENOSPC)) return -1;
    if (writeLimit() != 0 && length > writeLimit()) length = writeLimit();
    return ::write(descriptor, bytes, length);
}

int closeFile(int descriptor) {
    const bool failed = fails(EIO);
    // A failed close still releases the descriptor, as on Linux; an
    // interrupted one too, which is why the layer must not retry it.
    ::close(descriptor);
    return failed ? -1 : 0;
}

int truncateFile(int descriptor) {
    if (emptyingRefused()) return errno = EIO, -1;
    return ::ftruncate(descriptor, 0);
}

int truncateNamed(const char* path) {
    if (emptyingRefused()) return errno = EIO, -1;
    return ::truncate(path, 0);
}

} // namespace filecalls
} // namespace morv
