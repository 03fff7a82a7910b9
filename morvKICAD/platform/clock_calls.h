// The clock's system calls, behind a link-time seam like the file calls':
// the libraries link posix/clock_calls.cpp or win32/clock_calls.cpp; the
// clock tests link a version whose instant and time zone they set. The
// release libraries hold only the real calls.
#ifndef MORVKICAD_CLOCK_CALLS_H
#define MORVKICAD_CLOCK_CALLS_H

#include <stdint.h>
#include <time.h>

namespace morv {
namespace clockcalls {

// Seconds since 1970-01-01 00:00:00 UTC.
int64_t secondsNow();

// The local time of `seconds` into *local; false when it cannot be had.
bool localTime(int64_t seconds, struct tm* local);

} // namespace clockcalls
} // namespace morv

#endif
