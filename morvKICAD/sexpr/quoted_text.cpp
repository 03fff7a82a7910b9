#include "quoted_text.h"

#include <stdint.h>
#include <string.h>

#include "utf8.h"

namespace morv {
namespace sexpr {
namespace {

// 1 for the bytes that end a run of bytes copied as they are. A table,
// because most texts are a few bytes long and a call to a string function
// per text would cost more than the scan.
struct StopBytes {
    uint8_t stops[256];
    constexpr explicit StopBytes(bool stopAboveAscii) : stops() {
        for (unsigned byte = 0; byte < 256; ++byte)
            stops[byte] = byte == 0 || isEscaped(static_cast<unsigned char>(byte)) || (stopAboveAscii && byte >= 0x80);
    }
};

// Until a text is known to be UTF-8, a byte above ASCII stops the copy.
constexpr StopBytes kAsciiRun(true);
constexpr StopBytes kUtf8Run(false);

void appendEscape(OutputBuffer* out, char byte) {
    switch (byte) {
    case '"': appendLiteral(out, "\\\""); break;
    case '\\': appendLiteral(out, "\\\\"); break;
    case '\n': appendLiteral(out, "\\n"); break;
    default: appendLiteral(out, "\\r"); break;
    }
}

// Copies text into the block, escaping, until its end or a byte above
// ASCII that `run` stops at; returns where it stopped.
const char* appendRun(OutputBuffer* out, const char* text, const StopBytes& run) {
    for (;;) {
        size_t used = out->used;
        while (used < out->capacity && run.stops[static_cast<unsigned char>(*text)] == 0) out->block[used++] = *text++;
        out->used = used;
        if (used == out->capacity) {
            flushOutput(out);
        } else if (isEscaped(static_cast<unsigned char>(*text))) {
            appendEscape(out, *text++);
        } else {
            return text;
        }
    }
}

// The code points of NUL-terminated UTF-16 in UTF-8, escaping.
void appendUnits(OutputBuffer* out, const char16_t* units) {
    while (*units != 0) {
        uint32_t codePoint = nextCodePoint(units);
        if (codePoint == kNotACodePoint) codePoint = kReplacementCharacter;
        if (codePoint < 0x80 && isEscaped(static_cast<unsigned char>(codePoint))) {
            appendEscape(out, static_cast<char>(codePoint));
        } else {
            char bytes[4];
            appendBytes(out, bytes, encodeUtf8(codePoint, bytes));
        }
    }
}

// The rest of a text from its first byte above ASCII. What came before is
// ASCII, which reads the same in every character set the host may use.
void appendNonAscii(TextOutput* output, const char* text) {
    const char* invalid = endOfValidUtf8(text);
    if (*invalid == '\0') {
        appendRun(output->out, text, kUtf8Run);
        return;
    }
    const size_t length = static_cast<size_t>(invalid - text) + strlen(invalid);
    if (!readHostText(&output->host, text, length)) {
        failOutput(output->out);
        return;
    }
    appendUnits(output->out, output->host.units);
}

} // namespace

void appendQuoted(TextOutput* output, const char* text) {
    text = appendRun(output->out, text, kAsciiRun);
    if (*text != '\0') appendNonAscii(output, text);
}

void appendQuotedReference(TextOutput* output, const ReferenceText& reference) {
    if (*endOfValidUtf8(reference.prefix) == '\0') {
        // The number is ASCII digits: the reference is UTF-8 as its prefix is.
        appendQuoted(output, reference.prefix);
        appendBytes(output->out, reference.number, reference.numberLength);
        return;
    }
    char* joined = hostTextBytes(&output->host, referenceLength(reference) + 1);
    if (joined == nullptr) {
        failOutput(output->out);
        return;
    }
    memcpy(joined, reference.prefix, reference.prefixLength);
    memcpy(joined + reference.prefixLength, reference.number, reference.numberLength + 1);
    appendQuoted(output, joined);
}

} // namespace sexpr
} // namespace morv
