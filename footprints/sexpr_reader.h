// KiCad's S-expression files as KiCad's own lexer reads them: the netlist
// (export ...), the footprint library table and the .kicad_mod files all
// share it. Each element keeps where it stands in the file, so that a
// rewrite can replace one token and leave every other byte alone.
//
// Contract:
//  - Outside quotes, blank, tab, CR, LF, NUL, '(' and ')' separate tokens;
//    a line whose first non-blank character is '#' is a comment.
//  - A quoted text ends at the next unescaped '"' on the same line; a line
//    end or the file's end inside one is an error. Inside quotes, \" \\ \a
//    \b \f \n \r \t \v, \x with one or two hex digits and \ with one to
//    three octal digits are decoded; any other backslash stays. With
//    Escapes::none, as KiCad reads its library tables, a backslash is a
//    byte like any other and a text ends at the next '"'.
//  - readSexpr parses the whole text into one list of top-level elements,
//    or returns false with the line (counted from 1) and what is wrong:
//    an unterminated text, a ')' with no '(' before it, a '(' never closed.
//  - Every atom's `text` is its decoded value; `begin` and `end` are the
//    byte offsets of the token as written, quotes included; a list's are
//    those of its '(' and of the byte after its ')'.
#ifndef MORV_FOOTPRINTS_SEXPR_READER_H
#define MORV_FOOTPRINTS_SEXPR_READER_H

#include <stddef.h>

#include <string>
#include <vector>

#include "problem.h"

namespace footprints {

struct Sexpr {
    bool isList = false;
    bool quoted = false; // an atom written in quotes
    std::string text;    // an atom's value
    std::vector<Sexpr> items;
    size_t begin = 0, end = 0;
    int line = 0; // where it starts, from 1

    // A list whose first item is the atom `head`.
    bool is(const char* head) const;
    // The first item of this list that is a list headed by `head`, or null.
    const Sexpr* child(const char* head) const;
    // The atom after the head of child(head), or null.
    const Sexpr* value(const char* head) const;
};

enum class Escapes { decoded, none };

bool readSexpr(const std::string& text, std::vector<Sexpr>* top, Problem* error, Escapes escapes = Escapes::decoded);

} // namespace footprints

#endif
