#include "netlist_file.h"

#include "output_file.h"

namespace morv {

int32_t writeNetListFile(const char16_t* path, const NetList* netList, FormatWriter format) {
    if (path == nullptr) return kNoFile;
    OutputFile file;
    if (!openOutputFile(path, &file)) return kNoFile;
    if (netList == nullptr) {
        closeOutputFile(&file); // an empty file either way
        return kNoNetList;
    }
    OutputBuffer out;
    initOutputBuffer(&out, &file);
    const int32_t result = format(&out, *netList, readClock());
    if (result == kNoFile || !flushOutput(&out) || !closeOutputFile(&file)) {
        discardOutputFile(&file);
        return kNoFile;
    }
    return result;
}

} // namespace morv
