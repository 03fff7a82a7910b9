// A netlist's bytes with some parts' footprints replaced and some of
// their pins renamed, and every other byte as it was: dates, stamps,
// identities, texts, line ends.
//
// Contract:
//  - rewriteNetlist takes one PartChange per part and either fills *out
//    and returns true or returns false, naming the first part it refuses
//    and why, with *out untouched. It is netlistEdits, which makes and
//    checks every edit before a byte is written, then writeEdited, which
//    hands the new bytes to a sink in pieces, never holding them whole.
//  - Footprints, S-expression: the footprint token becomes the new text as
//    quoted (text.h) writes it, which KiCad reads back as the very text; a
//    part without one gets a (footprint "...") after its last child, on a
//    line of its own when its children are on lines of theirs.
//  - Footprints, legacy: the footprint field becomes the name without its
//    library (the text after the first ':'), the only form KiCad finds
//    there. A name that holds a blank, tab, parenthesis or line end would
//    split the line: it is refused, and so is an empty one.
//  - Pins: every node KiCad gives the part, and only those, gets the pad
//    its change sends its pin to; a pin the change leaves out keeps its
//    name. S-expression: the node's pin token becomes the pad, quoted; a
//    node that names no pin of its own gets a (pin "PAD") when the one it
//    takes from the node before would no longer be its own; every renamed
//    node gets (pinfunction "OLD") after its last child, unless it has a
//    (pinfunction ...) already, which stays. Legacy: the pin field of the
//    pin line becomes the pad, refused as a footprint name is when it holds
//    a blank, tab, parenthesis or line end.
//  - renamedPins lists the part's pins that pins renames, in the part's
//    order, as "'E' -> '1', 'B' -> '2'"; empty for none.
//  - pairsOfPart gives the pairs that name one of the part's pins, in the
//    part's order: a part's change needs no other.
//  - Two pins of one part on different nets that would end on one pad are
//    refused, naming the part, both pins, both nets and the pad; pins on
//    one net may share a pad.
#ifndef MORV_FOOTPRINTS_REWRITE_H
#define MORV_FOOTPRINTS_REWRITE_H

#include <string>
#include <vector>

#include "apply/footprint_map.h"
#include "kicad/netlist_file.h"
#include "text.h"

namespace footprints {

struct PartChange {
    std::string footprint; // "" keeps the part's footprint
    PinMap pins;           // pin to pad
};

bool rewriteNetlist(const std::string& text, const Netlist& netlist, const std::vector<PartChange>& changes,
                    std::string* out, std::string* problem);

// The bytes [begin, end) of the file become `bytes`.
struct NetlistEdit {
    size_t begin, end;
    std::string bytes;
};

bool netlistEdits(const std::string& text, const Netlist& netlist, const std::vector<PartChange>& changes,
                  std::vector<NetlistEdit>* edits, std::string* problem);
void writeEdited(const std::string& text, const std::vector<NetlistEdit>& edits, const TextSink& sink);

std::string renamedPins(const NetlistPart& part, const PinMap& pins);
PinMap pairsOfPart(const NetlistPart& part, const PadLookup& pins);

} // namespace footprints

#endif
