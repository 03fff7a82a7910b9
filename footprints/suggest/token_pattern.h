// Patterns over a name's tokens (package_names.h's tokensOf), for the rules
// that read older libraries' names: a pattern is a line of words, each word
// standing for one token, and the matcher holds the whole name against it.
//
// The language:
//   SOT 23        these tokens, in this order
//   (A|B C|D)     one of these sequences; a capture, numbered by its "(" from 1
//   [A|B]         one of these sequences, or nothing
//   X*            X any number of times, none included
//   A B|C D       at the top: the name is one of the sequences
//   <n>           a token of digits: 8, 0805
//   <d>           one digit
//   <dddd>        four digits
//   <0.n>         at most one digit, a point and digits: .4, 0.25
//   <0.d>         the same with one digit after the point: .4, 0.4
//   <n.n>         digits, then perhaps a point and digits: 5, 2.5 (not .5)
//   <A>           letters A to Z
//   <ascii>       a token with no byte above 0x7F
//   ...           any tokens, none included
//
// Contract:
//  - compileTokenPattern reads that language (words separated by single or
//    more blanks) and gives false, with the byte where it stopped, for any
//    other text: an unknown <class>, a group left open or never opened, an
//    empty alternative, a * after nothing or after what may take no token
//    (a [...], a ..., a starred word, a group with such an alternative).
//  - matchTokens is true when the pattern takes every token from the first
//    to the last. The captures are those a backtracking matcher would find
//    first, trying alternatives from the left, taking an optional or
//    repeated part before leaving it out: of "TO 220 F", the pattern
//    "TO (220) [(F)] [(<A>)]" gives F to [(F)], not to [(<A>)]. Capture k
//    is its tokens joined by one blank; empty when it took part in no match
//    or took no token; capture 0 is the whole name.
//  - The time matchTokens takes grows with the tokens times the pattern's
//    words and no more; its stack does not grow with either: a name of a
//    million tokens is matched like one of three.
#ifndef MORV_FOOTPRINTS_TOKEN_PATTERN_H
#define MORV_FOOTPRINTS_TOKEN_PATTERN_H

#include <stddef.h>

#include <string>
#include <vector>

namespace footprints {

enum class TokenClass { literal, digits, digit, fourDigits, fraction, tenths, decimal, letters, ascii, any };

// A token step and a save go on to the step after them; a split tries
// next before other; a jump goes to next.
struct PatternStep {
    enum Kind { token, split, jump, save, match } kind = match;
    TokenClass tokenClass = TokenClass::literal;
    std::string literal;
    size_t next = 0, other = 0;
    size_t slot = 0; // save: 2k where capture k starts, 2k + 1 where it ends
};

struct TokenPattern {
    std::vector<PatternStep> steps;
    size_t captures = 0;            // not counting capture 0
    std::vector<size_t> firstSteps; // the token steps a name's first token may meet
};

bool compileTokenPattern(const std::string& text, TokenPattern* pattern, size_t* stoppedAt);

// A pattern of the program's own tables: one that does not read is the
// table's fault, and ends the program naming `what` and the byte.
TokenPattern tablePattern(const std::string& text, const std::string& what);

bool matchTokens(const TokenPattern& pattern, const std::vector<std::string>& tokens, std::vector<std::string>* captures);

} // namespace footprints

#endif
