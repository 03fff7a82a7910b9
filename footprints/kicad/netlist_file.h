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
//    token, as KiCad requires. A comp's path is the (tstamps ...) of its
//    (sheetpath ...) followed by the first atom of its own last (tstamps
//    ...), as written. Pins are those of the nodes of nets whose
//    (code ...) before them is a number of 1 or more, a node without ref
//    or pin taking the previous node's in its net; nodes naming no part
//    are dropped. A node's (ref ...) and (pin ...) must hold exactly one
//    token, as KiCad requires, and its last of each counts.
//  - Legacy: lines trimmed and taken by their first character, '(' one
//    level in, ')' one out, "{" a comment to its '}'; a line on level 2 is
//    a part, split at blanks, tabs and parentheses into stamp, footprint,
//    reference and value; a '(' line on level 3 a pin: pin, net. A part
//    line of fewer than four fields, or a pin line of fewer than two, fails
//    KiCad's import and is refused here too. "$noname" is no footprint.
//  - nodes lists every node of the nets KiCad reads (every pin line, in
//    the legacy form) in file order, with the part KiCad connects it to or
//    kNoPart when it drops it, and its (pinfunction ...); a part's pins are
//    its nodes' pins. nets holds each node's net's name, once for each net.
//  - Every problem comes back with its line (from 1) and what is wrong. A
//    text of 4 GiB or more is refused.
//  - With keepNodes false, nodes holds only those with a (pinfunction ...)
//    text and all else is read alike, for a reader that needs only the
//    parts, their pins and the functions the file gives them.
//  - With nodesOf too, an S-expression netlist's nodes are only those a
//    rewrite of some parts' pins needs (rewrite.h): every node of a part
//    nodesOf takes (asked once for each part, once all are read), every
//    node that names no pin, and the node before each of those in its net,
//    whose pin it takes; the legacy form keeps every node.
//  - The S-expression form is read one child of a comp or a net at a time,
//    never as a tree of the whole file, with room for its comps and nodes
//    taken once: its memory grows as the file, a few times over.
#ifndef MORV_FOOTPRINTS_NETLIST_FILE_H
#define MORV_FOOTPRINTS_NETLIST_FILE_H

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "problem.h"

namespace footprints {

enum class NetlistForm { sexpr, legacy };

struct NetlistPart {
    std::string reference;
    std::string value;
    std::string footprint; // as KiCad reads it; empty for none
    std::string path;      // S-expression: the sheet's stamps and the part's, as written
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

constexpr size_t kNoPart = static_cast<size_t>(-1);

// A board's nodes are most of what is held of it: their places in the
// text, under 4 GiB, take four bytes each, and the rare (pinfunction ...)
// texts are held apart.
struct NetlistNode {
    size_t part = kNoPart; // the first part of its reference, or the legacy block it stands in
    std::string pin;       // as KiCad reads it: the previous node's of its net when it names none
    // Which net, whose name is the netlist's nets[netIndex]: S-expression
    // nets in file order (a node takes a pin only from its own net), legacy
    // ones by name.
    uint32_t netIndex = 0;
    int line = 0;
    // S-expression: its (pinfunction ...) text (its last, where there are
    // several), the netlist's functionOf it; 0 for none or an empty one.
    uint32_t function = 0;
    // Where its own pin token stands, quotes included; begin == end for a
    // node that names no pin (then only S-expression ones).
    uint32_t pinBegin = 0, pinEnd = 0;
    // S-expression: after its last child, where a child may go, and the
    // blanks before that child, which one added after it takes
    // (indentOf).
    uint32_t childAt = 0;
    uint32_t indentBegin = 0, indentEnd = 0;
    // S-expression: whether it has a (pinfunction ...).
    bool pinFunction = false;
};

struct Netlist {
    NetlistForm form = NetlistForm::sexpr;
    std::vector<NetlistPart> parts;
    std::vector<NetlistNode> nodes;
    std::vector<std::string> nets; // the nodes' nets' names as KiCad gives them, by netIndex
    std::vector<std::string> functions = {""}; // the nodes' (pinfunction ...) texts, by their function

    const std::string& functionOf(const NetlistNode& node) const { return functions[node.function]; }
};

using PartFilter = std::function<bool(const NetlistPart&)>;

bool readNetlist(const std::string& text, Netlist* netlist, Problem* problem, bool keepNodes = true,
                 const PartFilter& nodesOf = nullptr);

// The letters of a reference: what comes before its last run of digits,
// without a '-' just before them ("R12" and "R-5" give "R", "SW" gives "SW").
std::string referencePrefix(const std::string& reference);

const char* formName(NetlistForm form);

// What to put before a child added to a node: the blanks before its last
// child, or one blank when there are none.
std::string indentOf(const std::string& text, const NetlistNode& node);

} // namespace footprints

#endif
