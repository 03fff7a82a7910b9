/*
 * Uses the explicitly 64-bit CRT time calls, so instants pass through without narrowing.
 */
#include "platform/clock_calls.h"

namespace morv {
namespace clockcalls {

int64_t secondsNow() { return static_cast<int64_t>(_time64(nullptr)); }

bool localTime(int64_t seconds, struct tm* local) {
    const __time64_t instant = seconds;
    // _localtime64_s returns an error number, hence zero for success.
    return _localtime64_s(local, &instant) == 0;
}

} // namespace clockcalls
} // namespace morv
