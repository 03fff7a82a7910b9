// The maps apply reads: which footprint a part gets. Two kinds of line,
// and comments ('#' first on a line) and blank lines between them:
//   "0805" "R" "Resistor_SMD:R_0805_2012Metric"
//       every part whose footprint text is 0805 and whose reference prefix
//       is R (the form morv-footprints map writes);
//   '74HC04' 'Package_DIP:DIP-14_W7.62mm'
//       every part whose value is 74HC04 (the form of KiCad's CvPcb .equ
//       files).
//
// Contract:
//  - In a "..." text, \" \\ \n \r and \t are the only escapes; a '...' text
//    runs to the next ' and has none, as in CvPcb. A text may not hold a
//    NUL, and the new footprint may not be empty.
//  - readMap adds a file's lines to map, or returns false with the line and
//    what is wrong. The same key given twice with two footprints, in any of
//    the maps, is refused, naming both lines.
//  - targetOf gives a part's new footprint, or null: a footprint line that
//    names its footprint text and prefix wins over a value line.
#ifndef MORV_FOOTPRINTS_FOOTPRINT_MAP_H
#define MORV_FOOTPRINTS_FOOTPRINT_MAP_H

#include <string>
#include <vector>

#include "problem.h"

namespace footprints {

struct MapLine {
    std::string footprint, prefix; // a footprint line's key
    std::string value;             // a value line's key
    bool byValue = false;
    std::string target;
    std::string file;
    int line = 0;
    mutable bool used = false;
};

struct FootprintMap {
    std::vector<MapLine> lines;
};

bool readMap(const std::string& text, const std::string& file, FootprintMap* map, Problem* problem);

const MapLine* targetOf(const FootprintMap& map, const std::string& footprint, const std::string& prefix,
                        const std::string& value);

} // namespace footprints

#endif
