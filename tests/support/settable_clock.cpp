// The clock tests' stand-in for the platforms' clock_calls.cpp. It
// converts instants to local time itself, by the proleptic Gregorian
// calendar, so that every year the format must handle can be set on every
// platform (Windows' own conversion stops at 3000).
#include "platform/clock_calls.h"
#include "settable_clock.h"

namespace {

int64_t clockSeconds = 0;
int32_t clockOffset = 0;

int64_t floorDivide(int64_t value, int64_t by) { return (value >= 0 ? value : value - (by - 1)) / by; }

// Year, month (1 to 12) and day of the day `days` after 1970-01-01.
void civilDate(int64_t days, int64_t* year, int* month, int* day) {
    const int64_t shifted = days + 719468; // days since 0000-03-01
    const int64_t era = floorDivide(shifted, 146097);
    const int64_t ofEra = shifted - era * 146097;
    const int64_t yearOfEra = (ofEra - ofEra / 1460 + ofEra / 36524 - ofEra / 146096) / 365;
    const int64_t dayOfYear = ofEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    *month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

} // namespace

void setClock(int64_t secondsSinceEpoch, int32_t secondsEastOfUtc) {
    clockSeconds = secondsSinceEpoch;
    clockOffset = secondsEastOfUtc;
}

namespace morv {
namespace clockcalls {

int64_t secondsNow() { return clockSeconds; }

bool localTime(int64_t seconds, struct tm* local) {
    const int64_t shifted = seconds + clockOffset;
    const int64_t days = floorDivide(shifted, 86400);
    const int64_t ofDay = shifted - days * 86400;
    int64_t year;
    civilDate(days, &year, &local->tm_mon, &local->tm_mday);
    local->tm_year = static_cast<int>(year - 1900);
    local->tm_mon -= 1;
    local->tm_hour = static_cast<int>(ofDay / 3600);
    local->tm_min = static_cast<int>(ofDay / 60 % 60);
    local->tm_sec = static_cast<int>(ofDay % 60);
    return true;
}

} // namespace clockcalls
} // namespace morv
