#include "core/write_netlist.h"

#include <stdlib.h>

#include "platform/output_file.h"

namespace morv {
namespace {

// Writes into the open file; false when the file must be discarded.
bool writeInto(OutputFile* file, const NetList& netList, const NetListFormat& format, int32_t* result) {
    char stackBlock[kOutputBlockSize];
    char* block = stackBlock;
    if (format.heapBlockSize != 0) {
        block = static_cast<char*>(malloc(format.heapBlockSize));
        if (block == nullptr) return false;
    }
    OutputBuffer out;
    initOutputBuffer(&out, file, block, block == stackBlock ? sizeof stackBlock : format.heapBlockSize);
    *result = format.write(&out, netList, readClock());
    const bool written = *result != kNoFile && flushOutput(&out);
    if (block != stackBlock) free(block);
    return written;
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
        discardOutputFile(&file);
        return kNoFile;
    }
    return result;
}

} // namespace morv
