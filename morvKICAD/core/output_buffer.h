// Lines are assembled in a block and handed to the output file a block at
// a time, so a netlist of any size costs a few large writes. The block is
// the caller's: on its stack, or from the heap where a format can have it.
//
// Contract:
//  - The append functions copy bytes into the block, passing full blocks to
//    writeOutputFile; a text longer than the block is passed on in pieces.
//  - After the first failed write `failed` is set: nothing more reaches
//    the file and flushOutput returns false. A format that cannot make its
//    text (memory ran out) sets it with failOutput, to the same effect.
//  - flushOutput writes what the block holds and reports whether every
//    write since the start succeeded.
#ifndef MORVKICAD_OUTPUT_BUFFER_H
#define MORVKICAD_OUTPUT_BUFFER_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "platform/output_file.h"

namespace morv {

// The block a call keeps on its stack.
constexpr size_t kOutputBlockSize = 32 * 1024;

struct OutputBuffer {
    OutputFile* file;
    char* block;
    size_t capacity;
    size_t used;
    bool failed;
};

void initOutputBuffer(OutputBuffer* out, OutputFile* file, char* block, size_t capacity);
bool flushOutput(OutputBuffer* out);
inline void failOutput(OutputBuffer* out) { out->failed = true; }
void appendLong(OutputBuffer* out, const char* bytes, size_t length);

inline void appendBytes(OutputBuffer* out, const char* bytes, size_t length) {
    if (length <= out->capacity - out->used) {
        memcpy(out->block + out->used, bytes, length);
        out->used += length;
    } else {
        appendLong(out, bytes, length);
    }
}

inline void appendText(OutputBuffer* out, const char* text) { appendBytes(out, text, strlen(text)); }

template <size_t N>
inline void appendLiteral(OutputBuffer* out, const char (&literal)[N]) {
    appendBytes(out, literal, N - 1);
}

// Room for any int64_t in decimal, its sign included.
constexpr size_t kDecimalRoom = 20;

// Writes value in decimal, a minus sign first when negative, so that it
// ends just before `end`, and returns where it starts: at most kDecimalRoom
// bytes, no terminator.
char* decimalBefore(char* end, int64_t value);

// How many bytes decimalBefore writes for value, so that the digits can be
// written where they go instead of copied there from a buffer: a copy read
// back at once from the narrow stores that made it waits for them to land.
inline size_t decimalLength(int64_t value) {
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    size_t length = value < 0 ? 2 : 1;
    for (uint64_t bound = 10; length < kDecimalRoom && magnitude >= bound; bound *= 10) ++length;
    return length;
}

// value in decimal, a minus sign first when negative, padded on the left
// with `pad` to at least `width` characters.
void appendDecimal(OutputBuffer* out, int64_t value, int width, char pad);

// value as exactly eight upper-case hexadecimal digits.
void appendHex8(OutputBuffer* out, uint32_t value);

} // namespace morv

#endif
