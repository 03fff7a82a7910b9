#include "utf8_name.h"

#include <stdint.h>

namespace morv {
namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point that starts at text, advancing text past it; 0xFFFFFFFF
// for a lone surrogate.
uint32_t nextCodePoint(const char16_t*& text) {
    const char16_t unit = *text++;
    if (isHighSurrogate(unit)) {
        if (!isLowSurrogate(*text)) return 0xFFFFFFFFu;
        const char16_t low = *text++;
        return 0x10000u + ((static_cast<uint32_t>(unit) - 0xD800u) << 10) + (low - 0xDC00u);
    }
    if (isLowSurrogate(unit)) return 0xFFFFFFFFu;
    return unit;
}

size_t encodedLength(uint32_t codePoint) {
    if (codePoint < 0x80) return 1;
    if (codePoint < 0x800) return 2;
    if (codePoint < 0x10000) return 3;
    return 4;
}

void encode(uint32_t codePoint, size_t length, char* out) {
    static constexpr unsigned char kLeads[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
    for (size_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80u | (codePoint & 0x3Fu));
        codePoint >>= 6;
    }
    out[0] = static_cast<char>(kLeads[length] | codePoint);
}

} // namespace

bool utf16ToUtf8(const char16_t* text, char* buffer, size_t capacity) {
    size_t used = 0;
    while (*text != 0) {
        const uint32_t codePoint = nextCodePoint(text);
        if (codePoint == 0xFFFFFFFFu) return false;
        const size_t length = encodedLength(codePoint);
        if (capacity - used <= length) return false; // keeps room for the terminator
        encode(codePoint, length, buffer + used);
        used += length;
    }
    if (used >= capacity) return false;
    buffer[used] = '\0';
    return true;
}

} // namespace morv
