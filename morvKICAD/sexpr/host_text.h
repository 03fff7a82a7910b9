// The host's 8-bit texts as the characters the host means, for a file that
// must be UTF-8 whatever the host hands over.
//
// Contract:
//  - endOfValidUtf8 returns the terminator of a NUL-terminated text that is
//    valid UTF-8 throughout (core/utf8.h), or else its first byte that is not.
//  - readHostText reads `length` bytes of a text that is not UTF-8 into
//    buffer->units as UTF-16, NUL-terminated, in the host's own character
//    set (platform/code_page_calls.h), where each byte that set cannot read
//    becomes U+FFFD. Its time is linear in the length.
//  - hostTextBytes gives room for `length` bytes, for a text that is
//    assembled from pieces before it is read; `bytes` may point there.
//  - Both take their storage from the heap and keep it for the next text;
//    each returns false (null) when it cannot have it, and the buffer then
//    stays valid for freeHostTextBuffer, which releases everything.
#ifndef MORVKICAD_SEXPR_HOST_TEXT_H
#define MORVKICAD_SEXPR_HOST_TEXT_H

#include <stddef.h>

namespace morv {
namespace sexpr {

struct HostTextBuffer {
    char* bytes;
    size_t byteCapacity;
    char16_t* units;
    size_t unitCapacity;
};

const char* endOfValidUtf8(const char* text);

bool readHostText(HostTextBuffer* buffer, const char* bytes, size_t length);
char* hostTextBytes(HostTextBuffer* buffer, size_t length);
void freeHostTextBuffer(HostTextBuffer* buffer);

} // namespace sexpr
} // namespace morv

#endif
