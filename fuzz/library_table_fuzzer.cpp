// libFuzzer target for the footprint library table reader: any bytes give
// rows or a problem with its line, never a crash.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "kicad/library_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<footprints::LibraryRow> rows;
    footprints::Problem problem;
    if (!footprints::readLibraryTable(text, &rows, &problem)) {
        if (problem.line < 1 || problem.message.empty()) abort();
        return 0;
    }
    for (const footprints::LibraryRow& row : rows)
        if (row.line < 1) abort();
    return 0;
}
