#include "program_main.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <new>
#include <stdexcept>
#include <string>

#include "host_platform.h"
#include "json_problem.h"

namespace host {
namespace {

int runWithinMemory(const Program& program, int argc, char** argv) {
    try {
        return program.body(argc, argv);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    fprintf(stderr, "%s: out of memory: %s\n", program.name, program.outOfMemory);
    return kExitFailed;
}

bool standardOutputWritten(std::string* error) {
    errno = 0;
    if (fflush(stdout) == 0 && !ferror(stdout)) return true;
    *error = errno != 0 ? strerror(errno) : "the write failed";
    return false;
}

} // namespace

int programMain(const Program& program, int argc, char** argv) {
    ignoreFileSizeSignal();
    removeTemporariesOnSignals();
    const int status = runWithinMemory(program, argc, argv);
    std::string why;
    if (standardOutputWritten(&why)) return status;
    fprintf(stderr, "%s: cannot write to the standard output: %s\n", program.name, why.c_str());
    return kExitFailed;
}

void say(FILE* stream, const std::string& text) {
    const std::string safe = terminalText(text);
    fwrite(safe.data(), 1, safe.size(), stream);
}

} // namespace host
