// What both programs, morv-host and morv-footprints, do around their work.
//
// Contract: programMain ignores the file size signal (so that a write past
// ulimit -f fails with its reason, host_platform.h), runs body, and
// returns its status, but for two endings, each one line on stderr and
// status 2:
//  - memory that runs out anywhere in body (std::bad_alloc, or a text
//    longer than a std::string holds): "NAME: out of memory: " and the
//    program's words for it;
//  - stdout not all written at the end (a full disk, a file size limit, a
//    closed descriptor): "NAME: cannot write to the standard output: " and
//    the system's reason.
#ifndef MORV_HOST_PROGRAM_MAIN_H
#define MORV_HOST_PROGRAM_MAIN_H

namespace host {

struct Program {
    const char* name;        // "morv-host"
    const char* outOfMemory; // what ran out, and where the limits are said
    int (*body)(int argc, char** argv);
};

constexpr int kExitFailed = 2;

int programMain(const Program& program, int argc, char** argv);

} // namespace host

#endif
