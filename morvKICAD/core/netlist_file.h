// The steps of fnWriteNetList that do not depend on the format, so that
// both plug-ins report every outcome alike.
//
// Contract of writeNetListFile(path, netList, format):
//  - a null path returns kNoFile and creates nothing;
//  - a file that cannot be created returns kNoFile;
//  - a null netList leaves the file empty and returns kNoNetList;
//  - otherwise it reads the clock once and calls format with the output
//    buffer, the netlist and that reading, then flushes and closes the
//    file and returns what format returned;
//  - when format returns kNoFile (it could not get working storage), or a
//    write, the flush or the close fails, the file is left empty and the
//    result is kNoFile: nothing short is ever left to pass for a netlist.
#ifndef MORVKICAD_NETLIST_FILE_H
#define MORVKICAD_NETLIST_FILE_H

#include <stdint.h>

#include "clock.h"
#include "morvKICAD.h"
#include "output_buffer.h"

namespace morv {

// Writes the whole netlist into out; returns the call's result.
using FormatWriter = int32_t (*)(OutputBuffer* out, const NetList& netList, const ClockReading& clock);

int32_t writeNetListFile(const char16_t* path, const NetList* netList, FormatWriter format);

} // namespace morv

#endif
