/*
 * Finds where a text stops being UTF-8 and decodes bytes in the host's character set to UTF-16.
 * Both storage areas of a buffer grow separately and are reused from text to text until freed
 * together.
 */
#include "sexpr/host_text.h"

#include <stdint.h>
#include <stdlib.h>

#include "core/utf8.h"
#include "platform/code_page_calls.h"
#include "sexpr/storage.h"

namespace morv {
namespace sexpr {

const char* endOfValidUtf8(const char* text) {
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    for (;;) {
        while (*at != '\0' && *at < 0x80) ++at; // most of a text, even where it is not ASCII
        if (*at == '\0') return reinterpret_cast<const char*>(at);
        const size_t sequence = utf8SequenceAt(at, SIZE_MAX);
        if (sequence == 0) return reinterpret_cast<const char*>(at);
        at += sequence;
    }
}

bool readHostText(HostTextBuffer* buffer, const char* bytes, size_t length) {
    // For SIZE_MAX, length + 1 below would wrap to 0.
    if (length == SIZE_MAX) return false;
    void* units = buffer->units;
    const bool room = growStorage(&units, &buffer->unitCapacity, length + 1, sizeof(char16_t));
    // Stored back before the result is tested, so the buffer keeps whatever pointer growStorage
    // left, even on failure.
    buffer->units = static_cast<char16_t*>(units);
    if (!room) return false;
    // At most length units are decoded, so the extra one has room for the terminator.
    buffer->units[codepage::decodeHostBytes(bytes, length, buffer->units)] = 0;
    return true;
}

char* hostTextBytes(HostTextBuffer* buffer, size_t length) {
    void* bytes = buffer->bytes;
    const bool room = growStorage(&bytes, &buffer->byteCapacity, length, 1);
    buffer->bytes = static_cast<char*>(bytes);
    return room ? buffer->bytes : nullptr;
}

void freeHostTextBuffer(HostTextBuffer* buffer) {
    free(buffer->bytes);
    free(buffer->units);
    *buffer = HostTextBuffer{};
}

} // namespace sexpr
} // namespace morv
