#include "local_clock.h"

#include <time.h>

namespace morv {

ClockReading readClock() {
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return ClockReading{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min,         local.tm_sec,     static_cast<int64_t>(now)};
}

} // namespace morv
