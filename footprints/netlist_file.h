// A netlist file of either form, read as KiCad 10.0.7's board editor reads
// it: its parts, each with the footprint text KiCad takes for it and the
// pins its nets name, and where each footprint stands in the file.
//
// Contract:
//  - The form is that of the first line that names one, as KiCad detects
//    it: "# EESchema Netlist" (any case, blanks between) for the legacy
//    form, "(export" for the S-expression form; both on one line is legacy.
//  - S-expression: every (comp ...) of (components ...) up to the first
//    child that is no (comp ...), where KiCad stops; a comp's last (ref),
//    (value) and (footprint) count, each of which must hold exactly one
//    token, as KiCad requires. Pins are those of the nodes of nets whose
//    (code ...) before them is a number of 1 or more, a node without ref
//    or pin taking the previous node's; nodes naming no part are dropped.
//  - Legacy: lines trimmed and taken by their first character, '(' one
//    level in, ')' one out, "{" a comment to its '}'; a line on level 2 is
//    a part, split at blanks, tabs and parentheses into stamp, footprint,
//    reference and value; a '(' line on level 3 a pin: pin, net. A part
//    line of fewer than four fields, or a pin line of fewer than two, fails
//    KiCad's import and is refused here too. "$noname" is no footprint.
//  - Every problem comes back with its line (from 1) and what is wrong.
#ifndef MORV_FOOTPRINTS_NETLIST_FILE_H
#define MORV_FOOTPRINTS_NETLIST_FILE_H

#include <stddef.h>

#include <string>
#include <vector>

#include "problem.h"

namespace footprints {

enum class NetlistForm { sexpr, legacy };

struct NetlistPart {
    std::string reference;
    std::string value;
    std::string footprint; // as KiCad reads it; empty for none
    int line = 0;
    // Where the footprint token stands, quotes included: [begin, end). An
    // S-expression part without one has begin == end, where a child
    // (footprint ...) may go, and `indent` to put before it.
    size_t footprintBegin = 0, footprintEnd = 0;
    std::string indent;
    // Legacy: a blank or parenthesis in the stamp, footprint or reference
    // split the line, as its fields show: a parenthesis before the value,
    // a footprint ending in ':', or a field too many with a reference that
    // is no reference (letters, then digits).
    bool split = false;
    std::vector<std::string> pins; // in file order, each once
};

struct Netlist {
    NetlistForm form = NetlistForm::sexpr;
    std::vector<NetlistPart> parts;
};

bool readNetlist(const std::string& text, Netlist* netlist, Problem* problem);

// The letters of a reference: what comes before its last run of digits,
// without a '-' just before them ("R12" and "R-5" give "R", "SW" gives "SW").
std::string referencePrefix(const std::string& reference);

const char* formName(NetlistForm form);

} // namespace footprints

#endif
