// What both programs, morv-host and morv-footprints, do around their work.
//
// Contract: programMain ignores the file size signal (so that a write past
// ulimit -f fails with its reason, host_platform.h), has an interrupt, a
// termination or a hang-up delete the new file of an output being
// written (removeTemporariesOnSignals), runs body, and
// returns its status, but for two endings, each one line on stderr and
// status 2:
//  - memory that runs out anywhere in body (std::bad_alloc, or a text
//    longer than a std::string holds): "NAME: out of memory: " and the
//    program's words for it;
//  - stdout not all written at the end (a full disk, a file size limit, a
//    closed descriptor): "NAME: cannot write to the standard output: " and
//    the system's reason, that of the first write through say that failed
//    where there was one.
// say writes text to stream as host::terminalText gives it, so that no
// input's text written in a message can work a terminal; every word
// either program writes that may hold an input's text goes through it.
#ifndef MORV_HOST_PROGRAM_MAIN_H
#define MORV_HOST_PROGRAM_MAIN_H

#include <stdio.h>

#include <string>

namespace host {

struct Program {
    const char* name;        // "morv-host"
    const char* outOfMemory; // what ran out, and where the limits are said
    int (*body)(int argc, char** argv);
};

constexpr int kExitFailed = 2;

int programMain(const Program& program, int argc, char** argv);
void say(FILE* stream, const std::string& text);

} // namespace host

#endif
