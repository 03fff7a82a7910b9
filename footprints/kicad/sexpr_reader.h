// KiCad's S-expression files as KiCad's own lexer reads them: the netlist
// (export ...), the footprint library table and the .kicad_mod files all
// share it. Each element keeps where it stands in the file, so that a
// rewrite can replace one token and leave every other byte alone. The
// Lexer gives the tokens one at a time, for a reader that keeps only what
// it needs (footprint_file.h); readSexpr builds the whole tree from them.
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
//  - Lexer::next gives the tokens in order: a '(', a ')', an atom, then
//    the end once the text is over; or false with the line (counted from
//    1) and what is wrong: an unterminated text, a ')' with no '(' before
//    it, a '(' never closed (at the line of the innermost one), lists
//    nested deeper than 1000. After a failure it gives nothing more.
//  - readSexpr parses the whole text into one list of top-level elements,
//    or returns false with the Lexer's problem. readList does the same for
//    one list, from the '(' the Lexer has just given, so that a reader
//    may keep one list of a large file at a time.
//  - A Lexer may start at the '(' of a list the file has, at that list's
//    line, and then reads on from there as it would have.
//  - Every atom's `text` is its decoded value; `begin` and `end` are the
//    byte offsets of the token as written, quotes included; a list's are
//    those of its '(' and of the byte after its ')'. A token's line is
//    where it starts.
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

// Whether c ends an atom outside quotes.
bool isSeparator(char c);

struct Token {
    enum class Kind { open, close, atom, end };
    Kind kind = Kind::end;
    bool quoted = false; // an atom written in quotes
    std::string text;    // an atom's value
    size_t begin = 0, end = 0;
    int line = 0;
};

class Lexer {
public:
    // text must outlive the Lexer.
    explicit Lexer(const std::string& text, Escapes escapes = Escapes::decoded) : text_(text), escapes_(escapes) {}
    Lexer(const std::string& text, size_t at, int line) : text_(text), escapes_(Escapes::decoded), at_(at), line_(line) {}

    // The next token into *token, whose text's storage is reused.
    bool next(Token* token, Problem* error);
    // How many lists are open after the last token.
    size_t depth() const { return openLines_.size(); }

private:
    bool fail(Problem* error, int line, const char* message);
    void skipBlanksAndComments();
    bool readAtom(Token* token, Problem* error);
    void unescape(std::string* out);

    const std::string& text_;
    const Escapes escapes_;
    size_t at_ = 0;
    int line_ = 1;
    bool lineStart_ = true;
    bool failed_ = false;
    std::vector<int> openLines_; // where each open list began, outermost first
};

bool readSexpr(const std::string& text, std::vector<Sexpr>* top, Problem* error, Escapes escapes = Escapes::decoded);
bool readList(Lexer* lexer, const Token& open, Sexpr* list, Problem* error);
// The element an atom's token is.
Sexpr atomOf(const Token& token);

} // namespace footprints

#endif
