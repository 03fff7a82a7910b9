// The maps apply reads: which footprint a part gets, and which of its
// footprint's pads each of its pins goes to. Lines of four forms, told
// apart by how many texts come before the pin-to-pad pairs, and comments
// ('#' first on a line, or after a line's texts) and blank lines between
// them:
//   "Q7" "Package_TO_SOT_THT:TO-92_Inline" "E"="1" "B"="2" "C"="3"
//       the part whose reference is Q7;
//   "TO92" "Q" "2N3904" "Package_TO_SOT_THT:TO-92_Inline" "E"="1" ...
//       every part whose footprint text is TO92, whose reference prefix is
//       Q and whose value is 2N3904;
//   "0805" "R" "Resistor_SMD:R_0805_2012Metric"
//       every part whose footprint text is 0805 and whose reference prefix
//       is R (the form morv-footprints map writes);
//   '74HC04' 'Package_DIP:DIP-14_W7.62mm'
//       every part whose value is 74HC04 (the form of KiCad's CvPcb .equ
//       files), which takes no pairs.
//
// Contract:
//  - In a "..." text, \" \\ \n \r and \t are the only escapes; a '...' text
//    runs to the next ' and has none, as in CvPcb. A text that names parts
//    may hold a NUL, as the netlist's texts it matches may (so every line
//    map writes reads back); the new footprint and the pads, which apply
//    writes into the netlist, may not; the new footprint may not be empty.
//  - A pair is "PIN"="PAD", one word: no blank on either side of the '='.
//    Pairs come after every text of their line; neither text may be empty,
//    and a pin given twice in one line is refused. Pads given twice are
//    not: pins on one net may share a pad (apply decides, rewrite.h).
//  - readMap adds a file's lines to map, or returns false with the line and
//    what is wrong. The same key given twice with another footprint or
//    other pairs (the same pairs in another order are the same), in any of
//    the maps, is refused, naming both lines.
//  - pinMapText writes pairs as a line takes them, each after a blank, its
//    texts as quoted (text.h) writes them, so that readMap reads them back.
//  - targetOf gives the line for a part, or null: the more specific line
//    wins, by reference, then by footprint, prefix and value, then by
//    footprint and prefix, then by value alone. It marks every line that
//    matches the part used, the winner and the lines it beats alike.
//  - readMap keeps the lines by key (byKey), so that each line read and
//    each part looked up takes a time that does not grow with the lines;
//    padOf's PadLookup, built once for a line's pairs, finds a pin's pad
//    in a time that grows with the logarithm of the pairs.
#ifndef MORV_FOOTPRINTS_FOOTPRINT_MAP_H
#define MORV_FOOTPRINTS_FOOTPRINT_MAP_H

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "problem.h"

namespace footprints {

// The kinds of line, the most specific first.
enum class MapKey { reference, footprintAndValue, footprint, value };

using PinMap = std::vector<std::pair<std::string, std::string>>; // pin, pad; in the line's order

struct MapLine {
    MapKey key = MapKey::footprint;
    std::string reference;         // MapKey::reference
    std::string footprint, prefix; // MapKey::footprintAndValue and MapKey::footprint
    std::string value;             // MapKey::footprintAndValue and MapKey::value
    std::string target;
    PinMap pins;
    std::string file;
    int line = 0;
    mutable bool used = false;
};

struct FootprintMap {
    std::vector<MapLine> lines;
    // Indices into lines, in order, by what they match parts by: their
    // kind and their texts for that kind, each after its length.
    std::unordered_map<std::string, std::vector<size_t>> byKey;
};

// What a map line can match a part by.
struct MapPart {
    std::string reference, footprint, prefix, value;
};

bool readMap(const std::string& text, const std::string& file, FootprintMap* map, Problem* problem);

const MapLine* targetOf(const FootprintMap& map, const MapPart& part);

std::string pinMapText(const PinMap& pins);

// The pad a line sends pin to: the pin itself when the line leaves it out.
const std::string& padOf(const PinMap& pins, const std::string& pin);

// padOf for many pins of one set of pairs, which must outlive it; find
// gives the pad of a pin the pairs name, or null.
class PadLookup {
public:
    explicit PadLookup(const PinMap& pins);
    const std::string& padOf(const std::string& pin) const;
    const std::string* find(const std::string& pin) const;

private:
    const PinMap& pins_;
    std::vector<size_t> byPin_; // indices into pins_, by pin, the first of equal pins first
};

} // namespace footprints

#endif
