// The file-output layer: the only code that touches the platform's file
// functions. One implementation per platform, chosen by the build.
//
// Contract:
//  - openOutputFile creates the file named by the UTF-16 path, or empties
//    an existing one, for writing in binary mode (no newline translation).
//    It returns false, and creates nothing, when the name cannot be put in
//    the platform's form or the file cannot be opened.
//  - writeOutputFile writes all the bytes or returns false; short writes
//    are retried, interrupted ones too.
//  - closeOutputFile releases the file and returns false when the close
//    reports a failure; the file is released either way.
//  - discardOutputFile leaves the file empty, so that a netlist that could
//    not be written whole leaves nothing behind that looks like one: an
//    open file is emptied and closed, a closed one is emptied by name. It
//    deletes nothing, so a device or pipe given as the name stays as it was.
//    It returns false when the system refuses to empty the file (as it does
//    for a device or a pipe, or on a failing disk), which then holds what
//    had reached it.
#ifndef MORVKICAD_OUTPUT_FILE_H
#define MORVKICAD_OUTPUT_FILE_H

#include <stddef.h>
#include <stdint.h>

namespace morv {

struct OutputFile {
    intptr_t handle;      // a descriptor or a HANDLE, by platform
    const char16_t* path; // the host's name, kept for discardOutputFile
};

bool openOutputFile(const char16_t* path, OutputFile* file);
bool writeOutputFile(OutputFile* file, const char* bytes, size_t length);
bool closeOutputFile(OutputFile* file);
bool discardOutputFile(OutputFile* file);

} // namespace morv

#endif
