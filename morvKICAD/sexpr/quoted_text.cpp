#include "quoted_text.h"

#include <stdint.h>

namespace morv {
namespace sexpr {
namespace {

// 1 for the bytes that end a run of plain bytes: the terminator and the
// four that are escaped. A table, because most texts are a few bytes long
// and a call to a string function per text would cost more than the scan.
struct StopBytes {
    uint8_t stops[256];
    constexpr StopBytes() : stops() {
        for (unsigned byte = 0; byte < 256; ++byte) stops[byte] = byte == 0 || isEscaped(static_cast<unsigned char>(byte));
    }
};

constexpr StopBytes kStops;

bool stopsAt(const char* byte) { return kStops.stops[static_cast<unsigned char>(*byte)] != 0; }

void appendEscape(OutputBuffer* out, char byte) {
    switch (byte) {
    case '"': appendLiteral(out, "\\\""); break;
    case '\\': appendLiteral(out, "\\\\"); break;
    case '\n': appendLiteral(out, "\\n"); break;
    default: appendLiteral(out, "\\r"); break;
    }
}

} // namespace

// Plain bytes go straight into the block, one pass over the text.
void appendEscaped(OutputBuffer* out, const char* text) {
    for (;;) {
        size_t used = out->used;
        while (used < out->capacity && !stopsAt(text)) out->block[used++] = *text++;
        out->used = used;
        if (used == out->capacity) {
            flushOutput(out);
        } else if (*text == '\0') {
            return;
        } else {
            appendEscape(out, *text++);
        }
    }
}

} // namespace sexpr
} // namespace morv
