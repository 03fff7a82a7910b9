// The test build's stand-in for posix_calls.cpp: the same calls, but any
// one of them can be made to fail or be interrupted, and writes can be cut
// short, to reach every failure path of the file-output layer.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "fault_injection.h"
#include "posix_calls.h"

namespace {

int calls = 0;
int faultyCall = 0;
Fault faultKind = Fault::fail;
size_t writeLimit = 0;
bool met = false;

// Counts the call; true, with errno set, when this call is to fail.
bool faultHere(int failure) {
    if (++calls != faultyCall) return false;
    met = true;
    errno = faultKind == Fault::interrupt ? EINTR : failure;
    return true;
}

} // namespace

void resetFaults() {
    calls = 0;
    faultyCall = 0;
    writeLimit = 0;
    met = false;
}

void injectFault(int callNumber, Fault fault) {
    faultyCall = callNumber;
    faultKind = fault;
}

void limitWrites(size_t bytes) { writeLimit = bytes; }
int callsMade() { return calls; }
bool faultMet() { return met; }

namespace morv {
namespace posix {

int openFile(const char* path, int flags, mode_t mode) {
    if (faultHere(EACCES)) return -1;
    return ::open(path, flags, mode);
}

ssize_t writeSome(int descriptor, const void* bytes, size_t length) {
    if (faultHere(ENOSPC)) return -1;
    if (writeLimit != 0 && length > writeLimit) length = writeLimit;
    return ::write(descriptor, bytes, length);
}

int closeFile(int descriptor) {
    const bool fails = faultHere(EIO);
    // A failed close still releases the descriptor, as on Linux; an
    // interrupted one too, which is why the layer must not retry it.
    ::close(descriptor);
    return fails ? -1 : 0;
}

} // namespace posix
} // namespace morv
