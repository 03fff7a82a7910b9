#include "core/output_buffer.h"

namespace morv {

void initOutputBuffer(OutputBuffer* out, OutputFile* file, char* block, size_t capacity) {
    *out = OutputBuffer{file, block, capacity, 0, false};
}

bool flushOutput(OutputBuffer* out) {
    if (!out->failed && out->used > 0 && !writeOutputFile(out->file, out->block, out->used)) out->failed = true;
    out->used = 0;
    return !out->failed;
}

void appendLong(OutputBuffer* out, const char* bytes, size_t length) {
    while (length > 0 && flushOutput(out)) {
        const size_t piece = length < out->capacity ? length : out->capacity;
        memcpy(out->block, bytes, piece);
        out->used = piece;
        bytes += piece;
        length -= piece;
    }
}

char* decimalBefore(char* end, int64_t value) {
    char* start = end;
    // Negated digit by digit so that the most negative value needs no care.
    const bool negative = value < 0;
    do {
        const int64_t digit = value % 10;
        *--start = static_cast<char>('0' + (negative ? -digit : digit));
        value /= 10;
    } while (value != 0);
    if (negative) *--start = '-';
    return start;
}

void appendDecimal(OutputBuffer* out, int64_t value, int width, char pad) {
    char digits[kDecimalRoom];
    char* const end = digits + sizeof digits;
    const char* const start = decimalBefore(end, value);
    for (auto length = end - start; length < width; ++length) appendBytes(out, &pad, 1);
    appendBytes(out, start, static_cast<size_t>(end - start));
}

void appendHex8(OutputBuffer* out, uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char text[8];
    for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xFu];
    appendBytes(out, text, sizeof text);
}

} // namespace morv
