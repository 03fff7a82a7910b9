// UTF-8, the character set KiCad reads, and UTF-16, the host's wide text:
// what the file names and the texts of a netlist need of both. The one
// codec of the project: the plug-ins, morv-host and morv-footprints all
// convert through it.
//
// Ill-formed input is never taken for a character: a byte that begins no
// well-formed UTF-8 sequence, and a UTF-16 surrogate without its partner,
// are each ill-formed. A conversion whose text goes on being used (a
// host's text, a message) puts one U+FFFD in place of each; one whose
// result must be exact (a file name) refuses the whole text.
//
// Contract:
//  - utf8SequenceAt gives the length, 1 to 4, of the well-formed UTF-8
//    sequence that starts at `at`, or 0 when none does: an overlong form, a
//    surrogate, a code point past U+10FFFF, a stray continuation byte, a
//    byte C0, C1 or F5 to FF, or a sequence cut short. It reads no byte past
//    the first that is out of place, so a NUL-terminated text can be given
//    with `available` SIZE_MAX.
//  - decodeUtf8Replacing gives the UTF-16 of `length` bytes, each byte that
//    is not part of a well-formed sequence becoming U+FFFD, and returns the
//    count of units: never more than `length`.
//  - isWellFormedUtf8 is true when `length` bytes are UTF-8 throughout.
//  - nextCodePoint reads one code point of NUL-terminated UTF-16, a
//    surrogate pair included; a lone surrogate gives kNotACodePoint.
//    nextCodePointReplacing gives U+FFFD for it instead.
//  - encodeUtf8 writes a code point's 1 to 4 bytes and returns how many.
//  - utf16ToUtf8 converts NUL-terminated UTF-16, surrogate pairs included,
//    and terminates the result; it returns false, the buffer unspecified,
//    for a lone surrogate or when the result and its terminator do not fit
//    in capacity bytes. POSIX file names take this form.
#ifndef MORVKICAD_UTF8_H
#define MORVKICAD_UTF8_H

#include <stddef.h>
#include <stdint.h>

namespace morv {

constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kNotACodePoint = 0xFFFFFFFFu;

inline size_t utf8SequenceAt(const unsigned char* at, size_t available);
size_t decodeUtf8Replacing(const char* bytes, size_t length, char16_t* units);
bool isWellFormedUtf8(const char* bytes, size_t length);
inline uint32_t nextCodePoint(const char16_t*& text);
inline uint32_t nextCodePointReplacing(const char16_t*& text);
inline size_t encodeUtf8(uint32_t codePoint, char* out);
bool utf16ToUtf8(const char16_t* text, char* buffer, size_t capacity);

// Inline, as a text's scan calls it for every byte above ASCII. The
// well-formed sequences are those of the Unicode Standard's table 3-7: the
// second byte's range depends on the lead, which rules out overlong forms
// (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
inline size_t utf8SequenceAt(const unsigned char* at, size_t available) {
    const unsigned lead = at[0];
    if (lead < 0x80) return 1;
    size_t length;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (available < length || at[1] < low || at[1] > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((at[i] & 0xC0u) != 0x80u) return 0;
    return length;
}

inline bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Inline too, for the texts that are read through the host's character
// set: a call per character cost more than the character.
inline uint32_t nextCodePoint(const char16_t*& text) {
    const char16_t unit = *text++;
    if (isHighSurrogate(unit)) {
        if (!isLowSurrogate(*text)) return kNotACodePoint;
        const char16_t low = *text++;
        return 0x10000u + ((static_cast<uint32_t>(unit) - 0xD800u) << 10) + (low - 0xDC00u);
    }
    if (isLowSurrogate(unit)) return kNotACodePoint;
    return unit;
}

inline uint32_t nextCodePointReplacing(const char16_t*& text) {
    const uint32_t codePoint = nextCodePoint(text);
    return codePoint == kNotACodePoint ? kReplacementCharacter : codePoint;
}

inline size_t encodeUtf8(uint32_t codePoint, char* out) {
    constexpr unsigned char kLeads[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
    const size_t length = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    for (size_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80u | (codePoint & 0x3Fu));
        codePoint >>= 6;
    }
    out[0] = static_cast<char>(kLeads[length] | codePoint);
    return length;
}

} // namespace morv

#endif
