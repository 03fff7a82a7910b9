// Texts as KiCad's S-expression lexer reads them back: in double quotes,
// with `"` as \", `\` as \\, LF as \n and CR as \r, every other byte passed
// through as it is (tabs, parentheses), and every text in UTF-8.
//
// Contract:
//  - isEscaped is true for exactly those four bytes.
//  - appendQuoted writes a NUL-terminated text of the host's: one that is
//    valid UTF-8 byte for byte, any other as the UTF-8 of what it says in
//    the host's character set (host_text.h); then with the escapes. Between
//    double quotes, KiCad's lexer gives back exactly that UTF-8. The quotes
//    are the caller's, written with the literals around.
//  - appendQuotedReference writes a reference text just as appendQuoted
//    writes the same bytes, so a part and every node naming it agree.
//  - putQuoted writes at a cursor what appendQuoted writes: the plain bytes
//    a text starts with (isPlain) copied at the cursor, and a rest that is
//    UTF-8 with nothing to escape too; a rest found not to be UTF-8 through
//    appendNotUtf8, any other through appendQuoted.
//  - A text that needs memory it cannot have fails the output (failOutput).
//  - ASCII and valid UTF-8 take one pass and no storage; another text takes
//    time linear in its length.
#ifndef MORVKICAD_SEXPR_QUOTED_TEXT_H
#define MORVKICAD_SEXPR_QUOTED_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include "core/output_buffer.h"
#include "core/reference_text.h"
#include "core/utf8.h"
#include "sexpr/cursor.h"
#include "sexpr/host_text.h"

namespace morv {
namespace sexpr {

constexpr bool isEscaped(unsigned char byte) { return byte == '"' || byte == '\\' || byte == '\n' || byte == '\r'; }

// The bytes a quoted text holds as they are in every character set the
// host may use: ASCII but NUL and those escaped.
constexpr bool isPlain(unsigned char byte) { return byte != 0 && byte < 0x80 && !isEscaped(byte); }

// isPlain of every byte, looked up: most texts are a few bytes long, and a
// call to a string function per text would cost more than the scan.
struct PlainBytes {
    bool of[256];
    constexpr PlainBytes() : of() {
        for (unsigned byte = 0; byte < 256; ++byte) of[byte] = isPlain(static_cast<unsigned char>(byte));
    }
};
inline constexpr PlainBytes kPlainBytes{};

// The output and the storage for reading texts that are not UTF-8.
struct TextOutput {
    OutputBuffer* out;
    HostTextBuffer host;
};

void appendQuoted(TextOutput* output, const char* text);
void appendQuotedReference(TextOutput* output, const ReferenceText& reference);
// As appendQuoted writes the rest of a text from its first byte above
// ASCII when `invalid`, in that rest, starts no UTF-8 sequence.
void appendNotUtf8(TextOutput* output, const char* text, const char* invalid);

// The plain bytes a text starts with, copied at `at`, four a round while
// there is room for four: one test of the room for four bytes. A byte is
// read only once the one before it was found plain, so never past the
// terminator. Returns the first byte not copied.
inline const char* copyPlain(char*& at, char* end, const char* text) {
    const bool* const plain = kPlainBytes.of;
    while (static_cast<size_t>(end - at) >= 4) {
#pragma GCC unroll 4
        for (size_t i = 0; i < 4; ++i) {
            if (!plain[static_cast<unsigned char>(text[i])]) {
                at += i;
                return text + i;
            }
            at[i] = text[i];
        }
        at += 4;
        text += 4;
    }
    while (at != end && plain[static_cast<unsigned char>(*text)]) *at++ = *text++;
    return text;
}

// What copyUtf8 did with the rest of a text.
enum class Utf8Copy : uint8_t { kCopied, kNotUtf8, kNotCopied };

// The rest of a text from a byte above ASCII copied at the cursor when it
// is UTF-8 throughout, has no byte to escape and fits in the block, as most
// such texts do. Otherwise the cursor stays where it was: kNotUtf8, with
// *invalid at the byte that starts no sequence, or kNotCopied when an
// escape or the room stopped the copy before one was met.
inline Utf8Copy copyUtf8(Cursor& cursor, const char* text, const char** invalid) {
    char* at = cursor.at;
    for (;;) {
        text = copyPlain(at, cursor.end, text);
        const auto* const sequence = reinterpret_cast<const unsigned char*>(text);
        if (*sequence == '\0') break;
        if (*sequence < 0x80) return Utf8Copy::kNotCopied;
        const size_t length = utf8SequenceAt(sequence, SIZE_MAX);
        if (length == 0) {
            *invalid = text;
            return Utf8Copy::kNotUtf8;
        }
        if (static_cast<size_t>(cursor.end - at) < length) return Utf8Copy::kNotCopied;
        for (size_t i = 0; i < length; ++i) *at++ = *text++;
    }
    cursor.at = at;
    return Utf8Copy::kCopied;
}

// `cursor` stands on output->out.
inline void putQuoted(Cursor& cursor, TextOutput* output, const char* text) {
    for (;;) {
        char* at = cursor.at;
        text = copyPlain(at, cursor.end, text);
        cursor.at = at;
        if (at != cursor.end) break;
        cursor.at = flushAt(cursor.out, at);
    }
    if (*text == '\0') return;
    const char* invalid = nullptr;
    const Utf8Copy copy = static_cast<unsigned char>(*text) >= 0x80 ? copyUtf8(cursor, text, &invalid)
                                                                    : Utf8Copy::kNotCopied;
    if (copy == Utf8Copy::kCopied) return;
    closeCursor(cursor);
    if (copy == Utf8Copy::kNotUtf8) {
        appendNotUtf8(output, text, invalid);
    } else {
        appendQuoted(output, text);
    }
    cursor = openCursor(cursor.out);
}

} // namespace sexpr
} // namespace morv

#endif
