/*
 * Takes the time from the system clock and converts instants with localtime_r, which fills the
 * caller's struct.
 */
#include "platform/clock_calls.h"

namespace morv {
namespace clockcalls {

int64_t secondsNow() { return static_cast<int64_t>(time(nullptr)); }

bool localTime(int64_t seconds, struct tm* local) {
    const time_t instant = static_cast<time_t>(seconds);
    return localtime_r(&instant, local) != nullptr;
}

} // namespace clockcalls
} // namespace morv
