// Which footprint files KiCad 10.0.7 reads: the lists its footprint reader
// takes in each list, and what each holds, as measured in KiCad (a file it
// refuses is a footprint it never finds; docs/footprints.md).
//
// Contract:
//  - A FootprintGrammar is given the tokens of a file's first list, from
//    its '(' to its ')', one at a time; take is false, with the line and
//    what is wrong, at the first token KiCad refuses, and a problem stays.
//  - The list is (footprint NAME ...) or (module NAME ...), NAME one text;
//    after it the words locked and placed.
//  - In every list the grammar knows, a list whose head it does not take
//    there is refused (a pad inside a (group ...), (foo 1) anywhere), and
//    so is a list missing one that it must hold (an (fp_line ...) without
//    its (end ...)); a value is refused where a list has none, and where a
//    number stands it must be one as KiCad writes them: an optional '-',
//    digits with at most one '.', an optional exponent, unquoted, and
//    finite in a double without underflow ("nan", "+1", "1e400", "0x10",
//    "1e-400" and "\"1\"" are none). A word from a set must be unquoted.
//  - In a pad's (layers ...) a '(' is one more name and the first ')' ends
//    it, as KiCad reads it: "(layers \"F.Cu\" (foo 1))" closes the pad too.
//  - The contents of the lists it does not look into (zones, dimensions,
//    tables, embedded files, a pad's padstack and teardrops, and a few
//    more: kUnchecked in footprint_grammar.cpp) are taken as they are.
//  - An (fp_arc ...) of a file whose (version ...) is 20210925 or earlier,
//    or that has none, is written with (angle ...) and no (mid ...); of a
//    later one, with (mid ...) and no (angle ...).
//  - A file of a version after 20260206 (the one KiCad 10.0.7 writes) that
//    holds a (generator_version ...) is refused as made by a newer KiCad.
//  - complete() is true once the first list has closed without a problem;
//    tookValue() whether the last token taken was a '(' read as a name.
//  - A (module ...) takes all that a (footprint ...) takes, each list
//    held to the same rule.
//  - Every rule's lists are given their rules once, when the grammar is
//    made: reading a file looks up no rule by name. grammarGaps names each
//    list the grammar lets a list hold but has no rule for (such a list
//    takes no value and no list), and each rule no list reaches from
//    footprint or module; it is empty.
#ifndef MORV_FOOTPRINTS_FOOTPRINT_GRAMMAR_H
#define MORV_FOOTPRINTS_FOOTPRINT_GRAMMAR_H

#include <stddef.h>

#include <string>
#include <vector>

#include "kicad/sexpr_reader.h"
#include "problem.h"

namespace footprints {

struct GrammarRule;

class FootprintGrammar {
public:
    bool take(const Token& token, Problem* problem);
    bool complete() const { return complete_; }
    // Whether the last token taken was a '(' read as a value (in layers).
    bool tookValue() const { return tookValue_; }

private:
    struct Frame {
        const GrammarRule* rule = nullptr; // null until its head is read; unchecked below a rule that is
        bool unchecked = false;
        bool flat = false; // a pad's layers: a '(' in it is a name, and its first ')' ends it
        size_t items = 0;      // read so far, the head among them
        size_t atom = 0;       // the place in the rule's values
        size_t repeats = 0;    // values taken at that place
        bool lists = false;    // a list has been read in it
        bool dangling = false; // a value that a list must follow was read last
        unsigned seen = 0;     // of the rule's lists that must be there, and of an arc's angle and mid
        size_t counted = 0;    // of the list the rule counts
        int line = 0;
    };

    bool refuse(Problem* problem, int line, const std::string& why);
    bool head(const Token& token, Problem* problem);
    bool value(const Token& token, Problem* problem);
    bool close(const Token& token, Problem* problem);
    bool valuesDone(Frame* frame, const Token& token, Problem* problem);
    bool arcDone(const Frame& frame, const Token& token, Problem* problem);

    std::vector<Frame> frames_;
    bool failed_ = false;
    bool complete_ = false;
    bool tookValue_ = false;
    long version_ = 0;            // the file's (version ...), 0 when it has none
    bool newerGenerator_ = false; // it has a (generator_version ...)
};

// Whether text is a number as KiCad's footprint reader takes one.
bool isKicadNumber(const Token& token);

std::vector<std::string> grammarGaps();

} // namespace footprints

#endif
