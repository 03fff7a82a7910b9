#include "sexpr/quoted_text.h"

#include <stdint.h>
#include <string.h>

#include "core/utf8.h"

namespace morv {
namespace sexpr {
namespace {

// What the copy does at each byte. A table, because most texts are a few
// bytes long and a call to a string function per text would cost more
// than the scan.
enum Action : uint8_t { kCopy, kEscape, kStop };

struct Actions {
    uint8_t of[256];
    constexpr explicit Actions(bool stopAboveAscii) : of() {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const bool stop = byte == 0 || (stopAboveAscii && byte >= 0x80);
            of[byte] = stop ? kStop : isEscaped(static_cast<unsigned char>(byte)) ? kEscape : kCopy;
        }
    }
};

// Until a text is known to be UTF-8, a byte above ASCII stops the copy.
constexpr Actions kAsciiRun(true);
constexpr Actions kUtf8Run(false);

// The letter after the backslash that stands for an escaped byte.
char escapeLetter(char byte) { return byte == '\n' ? 'n' : byte == '\r' ? 'r' : byte; }

void appendEscape(OutputBuffer* out, char byte) {
    const char escape[2] = {'\\', escapeLetter(byte)};
    appendBytes(out, escape, sizeof escape);
}

// Copies text into the block, escaping, up to the byte that `run` stops
// at: its end, or a byte above ASCII. Returns where it stopped. The block
// is held in locals, which the stores into it cannot change.
inline const char* appendRun(OutputBuffer* out, const char* text, const Actions& run) {
    for (;;) {
        char* const block = out->block;
        const size_t capacity = out->capacity;
        size_t used = out->used;
        uint8_t action;
        while ((action = run.of[static_cast<unsigned char>(*text)]) == kCopy && used < capacity) block[used++] = *text++;
        out->used = used;
        if (used == capacity) {
            flushOutput(out);
        } else if (action == kEscape) {
            appendEscape(out, *text++);
        } else {
            return text;
        }
    }
}

// The code points of NUL-terminated UTF-16 in UTF-8, escaping, each
// encoded where it goes: room for the longest is made first.
void appendUnits(OutputBuffer* out, const char16_t* units) {
    constexpr size_t kLongest = 4;
    Cursor cursor = openCursor(out);
    while (*units != 0) {
        makeRoom(cursor, kLongest);
        const char16_t unit = *units;
        if (unit >= 0x80) {
            cursor.at += encodeUtf8(nextCodePointReplacing(units), cursor.at);
        } else if (isEscaped(static_cast<unsigned char>(unit))) {
            cursor.at[0] = '\\';
            cursor.at[1] = escapeLetter(static_cast<char>(unit));
            cursor.at += 2;
            ++units;
        } else {
            *cursor.at++ = static_cast<char>(unit); // most of such a text, in any character set
            ++units;
        }
    }
    closeCursor(cursor);
}

// The rest of a text that is UTF-8 copied into the block in the same pass
// that checks it, as most such texts are; false, the block as it was,
// when the text is not UTF-8 or would not fit in the room that is left,
// with *stop at the first sequence not taken: one that is not UTF-8, or
// the first that had no room.
bool appendUtf8InPlace(OutputBuffer* out, const char* text, const char** stop) {
    char* const block = out->block;
    const size_t capacity = out->capacity;
    size_t used = out->used;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    for (;;) {
        uint8_t action;
        while ((action = kAsciiRun.of[*at]) == kCopy && used < capacity) block[used++] = static_cast<char>(*at++);
        *stop = reinterpret_cast<const char*>(at);
        if (used == capacity) return false;
        if (action == kEscape) {
            if (capacity - used < 2) return false;
            block[used++] = '\\';
            block[used++] = escapeLetter(static_cast<char>(*at++));
            continue;
        }
        if (*at == '\0') break;
        const size_t sequence = utf8SequenceAt(at, SIZE_MAX);
        if (sequence == 0 || capacity - used < sequence) return false;
        for (size_t i = 0; i < sequence; ++i) block[used++] = static_cast<char>(*at++);
    }
    out->used = used;
    return true;
}

// The rest of a text from its first byte above ASCII. What came before is
// ASCII, which reads the same in every character set the host may use.
void appendNonAscii(TextOutput* output, const char* text) {
    const char* stop;
    if (appendUtf8InPlace(output->out, text, &stop)) return;
    // Checked as far as the copy came; a short text's end found inline, not
    // through a call to strlen for each.
    const char* const invalid = endOfValidUtf8(stop);
    if (*invalid == '\0') {
        appendRun(output->out, text, kUtf8Run);
        return;
    }
    appendNotUtf8(output, text, invalid);
}

} // namespace

void appendNotUtf8(TextOutput* output, const char* text, const char* invalid) {
    const char* end = invalid;
    while (*end != '\0') ++end;
    if (!readHostText(&output->host, text, static_cast<size_t>(end - text))) {
        failOutput(output->out);
        return;
    }
    appendUnits(output->out, output->host.units);
}

void appendQuoted(TextOutput* output, const char* text) {
    text = appendRun(output->out, text, kAsciiRun);
    if (*text != '\0') appendNonAscii(output, text);
}

// As appendQuoted would write the prefix and the number as one text: the
// number is ASCII digits, so a reference is UTF-8 where its prefix is; the
// rest of a prefix that is not is read together with the number.
void appendQuotedReference(TextOutput* output, const ReferenceText& reference) {
    OutputBuffer* out = output->out;
    const char* rest = appendRun(out, reference.prefix, kAsciiRun);
    if (*rest != '\0' && *endOfValidUtf8(rest) != '\0') {
        const size_t restLength = reference.prefixLength - static_cast<size_t>(rest - reference.prefix);
        char* joined = hostTextBytes(&output->host, restLength + reference.numberLength + 1);
        if (joined == nullptr) {
            failOutput(out);
            return;
        }
        memcpy(joined, rest, restLength);
        memcpy(joined + restLength, reference.number, reference.numberLength + 1);
        appendNonAscii(output, joined);
        return;
    }
    if (*rest != '\0') appendRun(out, rest, kUtf8Run);
    appendBytes(out, reference.number, reference.numberLength);
}

} // namespace sexpr
} // namespace morv
