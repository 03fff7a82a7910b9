// The fuzz targets' stand-in for platform/posix/file_calls.cpp: the one output file is a
// buffer in memory, so an input costs no system call. The file-output
// layer above it is the real one; its failures are tested elsewhere.
#include <string>

#include "fuzz_board.h"
#include "platform/posix/file_calls.h"

namespace {

std::string file;
// No real descriptor has this number, so a stray call on it does nothing.
constexpr int kDescriptor = 1 << 30;

} // namespace

const std::string& writtenFile() { return file; }

namespace morv {
namespace filecalls {

int openFile(const char*, int, mode_t) {
    file.clear();
    return kDescriptor;
}

ssize_t writeSome(int, const void* bytes, size_t length) {
    file.append(static_cast<const char*>(bytes), length);
    return static_cast<ssize_t>(length);
}

int closeFile(int) { return 0; }

int truncateFile(int) {
    file.clear();
    return 0;
}

int truncateNamed(const char*) {
    file.clear();
    return 0;
}

} // namespace filecalls
} // namespace morv
