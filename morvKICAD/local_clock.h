// The clock, read through the platform's reentrant calls so that calls on
// several threads never share a result buffer.
#ifndef MORVKICAD_LOCAL_CLOCK_H
#define MORVKICAD_LOCAL_CLOCK_H

#include <stdint.h>

namespace morv {

struct ClockReading {
    int year, month, day, hour, minute, second; // local time; month 1 to 12
    int64_t secondsSinceEpoch;                  // seconds since 1970-01-01 00:00:00 UTC
};

ClockReading readClock();

} // namespace morv

#endif
