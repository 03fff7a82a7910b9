// A stand-in for the platforms' code_page_calls.cpp:
// a host in Western Europe, whose texts are in Windows-1252, so that the
// path of texts that are not UTF-8 runs natively, under the sanitizers
// too. The five bytes 1252 leaves undefined cannot be read.
#include "platform/code_page_calls.h"

namespace {

// 0x80 to 0x9F; every other byte is the code point of its value.
const char16_t kHigh[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

} // namespace

namespace morv {
namespace codepage {

size_t decodeHostBytes(const char* bytes, size_t length, char16_t* units) {
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        units[i] = byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
    }
    return length;
}

} // namespace codepage
} // namespace morv
