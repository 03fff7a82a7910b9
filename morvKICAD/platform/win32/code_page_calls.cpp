// On Windows the host's texts are in the process's ANSI code page, as every
// non-Unicode Windows program's are. MultiByteToWideChar reads them, with
// two things it does not do itself: a byte or pair the code page refuses
// becomes U+FFFD on its own, without taking the next byte with it (a lead
// byte before a digit would otherwise swallow the digit), and the bytes a
// code page leaves undefined, which Windows hands back as C1 controls
// (Windows-1252's 0x81, 0x8D, 0x8F, 0x90 and 0x9D), become U+FFFD too: no
// ANSI code page has a C1 control for a character.
#include "platform/code_page_calls.h"

#include <limits.h>
#include <windows.h>

#include "core/utf8.h"

namespace morv {
namespace codepage {
namespace {

constexpr wchar_t kReplacement = static_cast<wchar_t>(kReplacementCharacter);

// The whole text in one call; 0 when the code page refuses any of it.
size_t decodeWhole(UINT codePage, const char* bytes, size_t length, wchar_t* units) {
    if (length > INT_MAX) return 0;
    const int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length), units,
                                          static_cast<int>(length));
    return count > 0 ? static_cast<size_t>(count) : 0;
}

bool decodeOne(UINT codePage, const char* bytes, int length, wchar_t* unit) {
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, length, unit, 1) == 1;
}

// One character at a time: a lead byte and the next, or a byte alone.
size_t decodeEach(UINT codePage, const char* bytes, size_t length, wchar_t* units) {
    size_t count = 0;
    for (size_t i = 0; i < length; ++count) {
        const BYTE lead = static_cast<BYTE>(bytes[i]);
        if (i + 1 < length && IsDBCSLeadByteEx(codePage, lead) && decodeOne(codePage, bytes + i, 2, units + count)) {
            i += 2;
            continue;
        }
        if (!decodeOne(codePage, bytes + i, 1, units + count)) units[count] = kReplacement;
        ++i;
    }
    return count;
}

} // namespace

size_t decodeHostBytes(const char* bytes, size_t length, char16_t* units) {
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8) return decodeUtf8Replacing(bytes, length, units);
    wchar_t* wide = reinterpret_cast<wchar_t*>(units);
    size_t count = decodeWhole(codePage, bytes, length, wide);
    if (count == 0) count = decodeEach(codePage, bytes, length, wide);
    for (size_t i = 0; i < count; ++i)
        if (wide[i] >= 0x80 && wide[i] <= 0x9F) wide[i] = kReplacement;
    return count;
}

} // namespace codepage
} // namespace morv
