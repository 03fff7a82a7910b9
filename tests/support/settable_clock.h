// Control of the clock in test builds linked with settable_clock.cpp in
// place of the real clock calls: the library reads the instant set here,
// and local time is that instant shifted by the set offset from UTC.
#ifndef MORV_SETTABLE_CLOCK_H
#define MORV_SETTABLE_CLOCK_H

#include <stdint.h>

void setClock(int64_t secondsSinceEpoch, int32_t secondsEastOfUtc);

#endif
