// What check, map and the page share: each part's verdict, and the parts
// KiCad will not find grouped by footprint text and reference prefix, with
// the suggestions for each group.
//
// Contract:
//  - One verdict per part, in file order. Parts whose verdict is
//    notChecked are counted apart and are in no group.
//  - A group holds every part whose verdict is a problem (not found, or
//    found without a pad for one of its pins) and whose footprint text and
//    prefix are the same, in file order; groups come in the order of their first
//    part. Its pins are every pin any of its parts names, so each
//    suggestion fits all of them.
//  - Suggestions are made only when asked (count > 0), up to count.
//  - The verdicts and the suggestions read each footprint file once, from
//    one FootprintFiles; refused names the first footprint file that was
//    not read for what it is (not a regular file, too large), for the
//    program to stop on, and is empty when there is none.
#ifndef MORV_FOOTPRINTS_CHECK_H
#define MORV_FOOTPRINTS_CHECK_H

#include <string>
#include <vector>

#include "library_set.h"
#include "netlist_file.h"
#include "resolution.h"
#include "suggestions.h"

namespace footprints {

struct PartGroup {
    std::string footprint;
    std::string prefix;
    std::vector<size_t> parts; // indices into the netlist's parts
    std::vector<std::string> pins;
    std::vector<Suggestion> suggestions;
    size_t ranked = 0; // names the old one matched, before pads were looked at
};

struct Check {
    std::vector<Resolution> verdicts; // one per part
    std::vector<PartGroup> groups;    // of the parts with a problem
    size_t problems = 0;
    size_t unchecked = 0; // parts in libraries that cannot be read here
    std::string refused;
};

Check checkNetlist(const Netlist& netlist, const LibrarySet& libraries, size_t suggestions);

} // namespace footprints

#endif
