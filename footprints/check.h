// What check, map and the page share: each part's verdict, and the parts
// KiCad will not find grouped by footprint text and reference prefix, with
// the suggestions for each group and the pin map each needs.
//
// Contract:
//  - One verdict per part, in file order. Parts whose verdict is
//    notChecked are counted apart and are in no group.
//  - A group holds every part whose verdict is a problem (not found, or
//    found without a pad for one of its pins) and whose footprint text and
//    prefix are the same, in file order; groups come in the order of their first
//    part. Its pins are every pin any of its parts names, so each
//    suggestion fits all of them: as pads, or through one pin map for all
//    of its parts (suggestions.h).
//  - A group whose parts fit no footprint together, but would one by one
//    were their pin maps known, and whose values or pins differ, is split
//    by value and pins when that gives any of them a suggestion, or an
//    unmapped footprint the group as one had not: one group
//    per value and set of pins, in the order of their first parts,
//    standing in the group's place, each byValue, so that parts whose
//    values need other pin maps (a 2N3904 and a BC547 on one TO92) never
//    share one; groups of one value and other pins are byReference too.
//  - unmapped is, for a group without suggestions, the best footprint that
//    would fit once its pins' pads are known.
//  - notes, one list per part: how the footprint found, or the group's
//    first suggestion, numbers a polarized part's leads when the part's
//    pins are its pads (pin_maps.h, polarityNote); what its pin map leaves
//    without a net; and, for a group with only an unmapped footprint, why
//    no pin map is known for the part. None changes a verdict. placed
//    holds the footprint of every found part that has notes, each
//    footprint once for all the parts and suggestions that show it.
//  - contradictions, one list per part: each (pinfunction ...) of its
//    nodes that the part's known pinout (pin_maps.h) puts on another pad
//    than the node's, on the footprint KiCad places, or, for a part not
//    found, its group's first suggestion through its pin map; contradicted
//    counts the parts with any.
//  - Suggestions are made only when asked (count > 0), up to count. Pin
//    maps come from the symbol libraries given (none when null), the
//    makers' table and KiCad's footprint conventions.
//  - The verdicts and the suggestions read each footprint file once, from
//    one FootprintFiles; refused names the first footprint or symbol file
//    that was not read for what it is (not a regular file, too large), for
//    the program to stop on, and is empty when there is none.
#ifndef MORV_FOOTPRINTS_CHECK_H
#define MORV_FOOTPRINTS_CHECK_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kicad/library_set.h"
#include "kicad/netlist_file.h"
#include "kicad/resolution.h"
#include "suggest/suggestions.h"

namespace footprints {

struct PartGroup {
    std::string footprint;
    std::string prefix;
    bool byValue = false; // split from the parts of its footprint and prefix
    std::string value;    // its parts' value, when byValue
    bool byReference = false; // other parts of its value have other pins
    std::vector<size_t> parts; // indices into the netlist's parts
    std::vector<std::string> pins;
    std::vector<Suggestion> suggestions;
    size_t ranked = 0;    // names the old one matched, before pads were looked at
    std::vector<std::string> unreadable; // of those, the files read that are no footprint: Library:Name and why
    Suggestion unmapped;  // its name empty when there is none
};

struct Check {
    std::vector<Resolution> verdicts; // one per part
    std::vector<PartGroup> groups;    // of the parts with a problem
    std::vector<std::vector<std::string>> notes; // one list per part
    std::vector<std::vector<std::string>> contradictions; // one list per part
    size_t contradicted = 0;
    // The footprint KiCad places for each found part that has notes, by
    // part: what the page draws for it.
    std::map<size_t, std::shared_ptr<const Footprint>> placed;
    size_t problems = 0;
    size_t unchecked = 0; // parts in libraries that cannot be read here
    size_t symbolLibraries = 0, symbolFilesRead = 0;
    std::vector<std::string> symbolProblems; // symbol libraries that could not be read
    std::string refused;
};

Check checkNetlist(const Netlist& netlist, const LibrarySet& libraries, size_t suggestions,
                   const LibrarySet* symbols = nullptr);

} // namespace footprints

#endif
