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

// The system's reason for the first write to stdout that failed: stdio
// may drop what it could not write, so that the flush at the end finds
// nothing to fail on and no reason is left in errno.
std::string& firstStandardOutputError() {
    static std::string reason;
    return reason;
}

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
    const std::string& first = firstStandardOutputError();
    *error = !first.empty() ? first : errno != 0 ? strerror(errno) : "the write failed";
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
    errno = 0;
    const bool written = fwrite(safe.data(), 1, safe.size(), stream) == safe.size();
    if (!written && stream == stdout && errno != 0 && firstStandardOutputError().empty())
        firstStandardOutputError() = strerror(errno);
}

} // namespace host
