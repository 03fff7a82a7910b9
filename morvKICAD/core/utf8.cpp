#include "core/utf8.h"

namespace morv {
namespace {

// The code point of a well-formed sequence of `length` bytes.
uint32_t decodeSequence(const unsigned char* at, size_t length) {
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint32_t codePoint = at[0] & kLeadBits[length];
    for (size_t i = 1; i < length; ++i) codePoint = codePoint << 6 | (at[i] & 0x3Fu);
    return codePoint;
}

size_t appendUtf16(uint32_t codePoint, char16_t* units) {
    if (codePoint < 0x10000) {
        units[0] = static_cast<char16_t>(codePoint);
        return 1;
    }
    units[0] = static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    return 2;
}

} // namespace

size_t decodeUtf8Replacing(const char* bytes, size_t length, char16_t* units) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes);
    size_t count = 0;
    for (size_t i = 0; i < length;) {
        if (at[i] < 0x80) { // most of a text, even where it is not ASCII
            units[count++] = at[i++];
            continue;
        }
        const size_t sequence = utf8SequenceAt(at + i, length - i);
        if (sequence == 0) {
            units[count++] = static_cast<char16_t>(kReplacementCharacter);
            ++i;
        } else {
            count += appendUtf16(decodeSequence(at + i, sequence), units + count);
            i += sequence;
        }
    }
    return count;
}

bool isWellFormedUtf8(const char* bytes, size_t length) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0, sequence; i < length; i += sequence)
        if ((sequence = utf8SequenceAt(at + i, length - i)) == 0) return false;
    return true;
}

bool utf16ToUtf8(const char16_t* text, char* buffer, size_t capacity) {
    size_t used = 0;
    while (*text != 0) {
        const uint32_t codePoint = nextCodePoint(text);
        if (codePoint == kNotACodePoint) return false;
        char bytes[4];
        const size_t length = encodeUtf8(codePoint, bytes);
        if (capacity - used <= length) return false; // keeps room for the terminator
        for (size_t i = 0; i < length; ++i) buffer[used++] = bytes[i];
    }
    if (used >= capacity) return false;
    buffer[used] = '\0';
    return true;
}

} // namespace morv
