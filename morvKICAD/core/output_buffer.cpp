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

namespace {

// The two digits of each number below a hundred.
struct DecimalPairs {
    char digits[100][2];
    constexpr DecimalPairs() : digits() {
        for (int pair = 0; pair < 100; ++pair) {
            digits[pair][0] = static_cast<char>('0' + pair / 10);
            digits[pair][1] = static_cast<char>('0' + pair % 10);
        }
    }
};
constexpr DecimalPairs kDecimalPairs;

} // namespace

// Two digits a step: half the divisions of one a step.
char* decimalBefore(char* end, int64_t value) {
    char* start = end;
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic, where the most negative value has one.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    while (magnitude >= 100) {
        start -= 2;
        memcpy(start, kDecimalPairs.digits[magnitude % 100], 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        start -= 2;
        memcpy(start, kDecimalPairs.digits[magnitude], 2);
    } else {
        *--start = static_cast<char>('0' + magnitude);
    }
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
