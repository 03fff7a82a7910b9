// A cursor into the output block, for writing a line at a time: where the
// next byte goes and where the block ends, held in locals. OutputBuffer
// keeps its fill level in memory, which every byte stored into the block
// might alias, so each append there loads and stores it again; a line's
// bytes written through a cursor keep it in a register.
//
// Contract:
//  - openCursor starts at the buffer's fill level; closeCursor sets the
//    fill level to where the cursor stands. In between nothing else
//    appends to the buffer.
//  - put, putBytes and putPadded write their bytes in order, flushing the
//    block first when they do not fit (flushOutput), so the file gets
//    the same bytes as OutputBuffer's appends of the same pieces give.
//  - putPadded<N> keeps `length` bytes, at most N, of the N that it copies
//    from `bytes`, all of which must be readable: one copy of a fixed size
//    in place of a call that depends on the length.
//  - putDecimal writes a value in decimal, as appendDecimal with no width.
#ifndef MORVKICAD_SEXPR_CURSOR_H
#define MORVKICAD_SEXPR_CURSOR_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "core/output_buffer.h"

namespace morv {
namespace sexpr {

struct Cursor {
    OutputBuffer* out;
    char* at;
    char* end;
};

inline Cursor openCursor(OutputBuffer* out) { return Cursor{out, out->block + out->used, out->block + out->capacity}; }
inline void closeCursor(const Cursor& cursor) { cursor.out->used = static_cast<size_t>(cursor.at - cursor.out->block); }

// Flushes the block up to `at` and gives where the cursor then stands.
// Values in and out, so that no cursor's address is taken.
char* flushAt(OutputBuffer* out, char* at);
// Bytes that may be longer than a block, through appendBytes.
char* putLongAt(OutputBuffer* out, char* at, const char* bytes, size_t length);

inline void makeRoom(Cursor& cursor, size_t length) {
    if (static_cast<size_t>(cursor.end - cursor.at) < length) cursor.at = flushAt(cursor.out, cursor.at);
}

template <size_t N>
inline void put(Cursor& cursor, const char (&literal)[N]) {
    makeRoom(cursor, N - 1);
    memcpy(cursor.at, literal, N - 1);
    cursor.at += N - 1;
}

inline void putBytes(Cursor& cursor, const char* bytes, size_t length) {
    if (static_cast<size_t>(cursor.end - cursor.at) < length) {
        cursor.at = putLongAt(cursor.out, cursor.at, bytes, length);
        return;
    }
    memcpy(cursor.at, bytes, length);
    cursor.at += length;
}

template <size_t N>
inline void putPadded(Cursor& cursor, const char* bytes, size_t length) {
    makeRoom(cursor, N);
    memcpy(cursor.at, bytes, N);
    cursor.at += length;
}

inline void putDecimal(Cursor& cursor, int64_t value) {
    const size_t length = decimalLength(value);
    makeRoom(cursor, length);
    decimalBefore(cursor.at + length, value);
    cursor.at += length;
}

} // namespace sexpr
} // namespace morv

#endif
