#include "sexpr/host_text.h"

#include <stdint.h>
#include <stdlib.h>

#include "platform/code_page_calls.h"
#include "core/utf8.h"

namespace morv {
namespace {

// Makes *block hold at least `count` items of `size` bytes; what it held is
// not kept. Grows at least twofold, so a call's texts cost few allocations.
bool reserve(void** block, size_t* capacity, size_t count, size_t size) {
    if (count <= *capacity) return true;
    size_t grown = *capacity > SIZE_MAX / 2 ? count : *capacity * 2;
    if (grown < count) grown = count;
    if (grown > SIZE_MAX / size) return false;
    free(*block);
    *block = malloc(grown * size);
    *capacity = *block != nullptr ? grown : 0;
    return *block != nullptr;
}

bool isValidUtf8(const char* bytes, size_t length) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length;) {
        const size_t sequence = utf8SequenceAt(at + i, length - i);
        if (sequence == 0) return false;
        i += sequence;
    }
    return true;
}

} // namespace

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
    if (length == SIZE_MAX) return false;
    void* units = buffer->units;
    const bool room = reserve(&units, &buffer->unitCapacity, length + 1, sizeof(char16_t));
    buffer->units = static_cast<char16_t*>(units);
    if (!room) return false;
    const size_t count = isValidUtf8(bytes, length) ? decodeUtf8Replacing(bytes, length, buffer->units)
                                                    : codepage::decodeHostBytes(bytes, length, buffer->units);
    buffer->units[count] = 0;
    return true;
}

char* hostTextBytes(HostTextBuffer* buffer, size_t length) {
    void* bytes = buffer->bytes;
    const bool room = reserve(&bytes, &buffer->byteCapacity, length, 1);
    buffer->bytes = static_cast<char*>(bytes);
    return room ? buffer->bytes : nullptr;
}

void freeHostTextBuffer(HostTextBuffer* buffer) {
    free(buffer->bytes);
    free(buffer->units);
    *buffer = HostTextBuffer{};
}

} // namespace morv
