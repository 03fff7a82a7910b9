#include "core/clock.h"

#include "platform/clock_calls.h"

namespace morv {

ClockReading readClock() {
    const int64_t now = clockcalls::secondsNow();
    struct tm local {};
    clockcalls::localTime(now, &local);
    return ClockReading{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min,         local.tm_sec,     now};
}

uint32_t stampOf(const ClockReading& clock, int32_t componentCount, int32_t index) {
    const uint32_t base =
        static_cast<uint32_t>(clock.secondsSinceEpoch) - static_cast<uint32_t>(componentCount) - 100u;
    return base + static_cast<uint32_t>(index);
}

void appendLocalTime(OutputBuffer* out, const ClockReading& clock) {
    appendDecimal(out, clock.year, 4, ' ');
    appendLiteral(out, "/");
    appendDecimal(out, clock.month, 2, '0');
    appendLiteral(out, "/");
    appendDecimal(out, clock.day, 2, '0');
    appendLiteral(out, " ");
    appendDecimal(out, clock.hour, 2, '0');
    appendLiteral(out, ":");
    appendDecimal(out, clock.minute, 2, '0');
    appendLiteral(out, ":");
    appendDecimal(out, clock.second, 2, '0');
}

} // namespace morv
