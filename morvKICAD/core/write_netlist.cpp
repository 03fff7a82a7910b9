#include "core/write_netlist.h"

#include <stdlib.h>

#include "platform/output_file.h"

namespace morv {
namespace {

// Writes through `block` into the open file; false when the file must be
// discarded.
bool writeThrough(OutputFile* file, const NetList& netList, const NetListFormat& format, char* block, size_t size,
                  int32_t* result) {
    OutputBuffer out;
    initOutputBuffer(&out, file, block, size);
    *result = format.write(&out, netList, readClock());
    return *result != kNoFile && flushOutput(&out);
}

// The block on a frame of its own, so that a call that takes its block from
// the heap never reserves this stack.
__attribute__((noinline)) bool writeWithStackBlock(OutputFile* file, const NetList& netList,
                                                   const NetListFormat& format, int32_t* result) {
    char block[kOutputBlockSize];
    return writeThrough(file, netList, format, block, sizeof block, result);
}

bool writeWithHeapBlock(OutputFile* file, const NetList& netList, const NetListFormat& format, int32_t* result) {
    char* block = static_cast<char*>(malloc(format.heapBlockSize));
    if (block == nullptr) return false;
    const bool written = writeThrough(file, netList, format, block, format.heapBlockSize, result);
    free(block);
    return written;
}

bool writeInto(OutputFile* file, const NetList& netList, const NetListFormat& format, int32_t* result) {
    if (format.heapBlockSize == 0) return writeWithStackBlock(file, netList, format, result);
    return writeWithHeapBlock(file, netList, format, result);
}

} // namespace

int32_t writeNetList(const char16_t* path, const NetList* netList, const NetListFormat& format) {
    if (path == nullptr) return kNoFile;
    OutputFile file;
    if (!openOutputFile(path, &file)) return kNoFile;
    if (netList == nullptr) {
        closeOutputFile(&file); // an empty file either way
        return kNoNetList;
    }
    int32_t result = kNoFile;
    if (!writeInto(&file, *netList, format, &result) || !closeOutputFile(&file)) {
        discardOutputFile(&file); // whether it could be emptied or not, it holds no netlist
        return kNoFile;
    }
    return result;
}

} // namespace morv
