// POSIX only: a program run as a user runs it, its output caught in files
// of a test's folder.
#ifndef MORV_RUN_PROGRAM_H
#define MORV_RUN_PROGRAM_H

#include <functional>
#include <string>
#include <vector>

#include "test_files.h"

struct ProgramRun {
    int status; // the exit status; -1 when it did not exit
    std::string out;
    std::string err;
};

// The exit status of a child that could not set up what setUp had to.
constexpr int kCannotSetUp = 77;

// Runs program with arguments in a child, stdout and stderr into files of
// folder; setUp, when given, runs in the child first and may refuse.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments, const TempFolder& folder,
                      const std::function<bool()>& setUp = nullptr);

// A mount namespace of this process alone (with a user namespace when not
// root), so that nothing outside the child sees what it mounts; for a
// setUp. False when the system allows none.
bool privateMounts();

#endif
