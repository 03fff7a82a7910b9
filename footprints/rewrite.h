// A netlist's bytes with some parts' footprints replaced, and every other
// byte as it was: dates, stamps, identities, texts, line ends.
//
// Contract:
//  - S-expression: the footprint token becomes the new text as quoted
//    (text.h) writes it, which KiCad reads back as the very text; a part
//    without one gets a (footprint "...") after its last
//    child, on a line of its own when its children are on lines of theirs.
//  - Legacy: the footprint field becomes the name without its library (the
//    text after the first ':'), the only form KiCad finds there. A name
//    that holds a blank, tab, parenthesis or line end would split the line:
//    it is refused, and so is an empty one.
//  - rewriteFootprints takes one new footprint per part ("" for none) and
//    either fills *out and returns true or returns false, naming the first
//    part it refuses.
#ifndef MORV_FOOTPRINTS_REWRITE_H
#define MORV_FOOTPRINTS_REWRITE_H

#include <string>
#include <vector>

#include "netlist_file.h"

namespace footprints {

bool rewriteFootprints(const std::string& text, const Netlist& netlist, const std::vector<std::string>& footprints,
                       std::string* out, std::string* problem);

} // namespace footprints

#endif
