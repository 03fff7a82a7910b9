// Texts as KiCad's S-expression lexer reads them back exactly: in double
// quotes, with `"` as \", `\` as \\, LF as \n and CR as \r, and every other
// byte passed through as it is (tabs, parentheses, bytes above 0x7F).
//
// Contract:
//  - isEscaped is true for exactly those four bytes.
//  - appendEscaped writes a NUL-terminated text with their escapes; between
//    double quotes, the lexer gives back the very bytes of the text. The
//    quotes are the caller's, written with the literals around.
#ifndef MORVKICAD_SEXPR_QUOTED_TEXT_H
#define MORVKICAD_SEXPR_QUOTED_TEXT_H

#include <stddef.h>

#include "output_buffer.h"

namespace morv {
namespace sexpr {

constexpr bool isEscaped(unsigned char byte) { return byte == '"' || byte == '\\' || byte == '\n' || byte == '\r'; }

void appendEscaped(OutputBuffer* out, const char* text);

} // namespace sexpr
} // namespace morv

#endif
