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
//  - A text that needs memory it cannot have fails the output (failOutput).
//  - ASCII and valid UTF-8 take one pass and no storage; another text takes
//    time linear in its length.
#ifndef MORVKICAD_SEXPR_QUOTED_TEXT_H
#define MORVKICAD_SEXPR_QUOTED_TEXT_H

#include <stddef.h>

#include "core/output_buffer.h"
#include "core/reference_text.h"
#include "sexpr/host_text.h"

namespace morv {
namespace sexpr {

constexpr bool isEscaped(unsigned char byte) { return byte == '"' || byte == '\\' || byte == '\n' || byte == '\r'; }

// The output and the storage for reading texts that are not UTF-8.
struct TextOutput {
    OutputBuffer* out;
    HostTextBuffer host;
};

void appendQuoted(TextOutput* output, const char* text);
void appendQuotedReference(TextOutput* output, const ReferenceText& reference);

} // namespace sexpr
} // namespace morv

#endif
