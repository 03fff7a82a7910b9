#include "utf8_name.h"

#include "utf8.h"

namespace morv {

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
