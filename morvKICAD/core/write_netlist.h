// The steps of fnWriteNetList that do not depend on the format, so that
// both plug-ins report every outcome alike.
//
// Contract of writeNetList(path, netList, format):
//  - a null path returns kNoFile and creates nothing;
//  - a file that cannot be created returns kNoFile;
//  - a null netList leaves the file empty and returns kNoNetList;
//  - otherwise it reads the clock once and calls format.write with an
//    output buffer, the netlist and that reading, then flushes and closes
//    the file and returns what format.write returned;
//  - the buffer's block is kOutputBlockSize bytes on the stack, or, when
//    format.heapBlockSize is not 0, that many bytes from the heap;
//  - when the heap block cannot be had, when format.write returns kNoFile
//    (it could not get working storage), or when a write, the flush or the
//    close fails, the result is kNoFile and the file is left empty, so that
//    nothing short passes for a netlist;
//  - only when the system refuses even to empty it (discardOutputFile) does
//    the file keep what had reached it; the result is kNoFile all the same:
//    kWritten alone vouches for the file.
#ifndef MORVKICAD_WRITE_NETLIST_H
#define MORVKICAD_WRITE_NETLIST_H

#include <stddef.h>
#include <stdint.h>

#include "core/clock.h"
#include "core/output_buffer.h"
#include "morvKICAD.h"

namespace morv {

struct NetListFormat {
    // Writes the whole netlist into out; returns the call's result.
    int32_t (*write)(OutputBuffer* out, const NetList& netList, const ClockReading& clock);
    size_t heapBlockSize;
};

int32_t writeNetList(const char16_t* path, const NetList* netList, const NetListFormat& format);

} // namespace morv

#endif
