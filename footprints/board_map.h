// The map for a netlist whose parts are on a board already: each part that
// stands on the board keeps the footprint it has there, and each of its
// pins the pad whose (pinfunction ...) names it, so that KiCad's import of
// the mended netlist changes no footprint the user chose in the board
// editor. The parts not on the board get what the maps given, or else the
// suggestions, give them.
//
// Contract:
//  - linkBoard gives, per part, the board footprint KiCad links it to on
//    import, or none: an S-expression part by its path, each stamp read as
//    KiCad reads it (1 to 8 hex digits as an old time stamp, a UUID in any
//    case), a legacy part by its reference. It takes no footprint on a
//    mismatch, and says why: a path whose footprint has another
//    reference, a reference on the board under another path, a link that
//    is not one to one, a footprint that names no library footprint or is
//    named with a NUL.
//  - boardPins gives the pairs that keep each of the part's pins on the
//    pad whose pin function names it, in the part's pin order; a pin whose
//    pad has its own number needs none. A pad whose pin function names no
//    pin of the part, or that has no number, is passed over. False, naming
//    the pads, when one pin is on pads of two numbers.
//  - boardMap writes the map (readMap reads it back). Per group of parts
//    with one footprint text and prefix: one line for the footprint most
//    of its parts agree on (a "FOOTPRINT" "PREFIX" line, or, for a pin map
//    that not all of the group share, a line with the value), and a
//    reference line for each part that differs; none for parts that keep
//    what the netlist gives them, unless a group line would change them.
//    A tie goes to the target more of the parts have from the maps given,
//    then to the first part's. Where parts not on the board and in no
//    map have suggestions, the others of their group get reference lines
//    and the suggestions follow as mapGroupsText writes them. A comment
//    over each line names its parts and where each came from: the board,
//    a map's file and line, the netlist itself.
//  - A part on the board takes boardPins' pairs, and for each pin that no
//    pad's function names, the pad the maps given send it to, where the
//    board's footprint has that pad (a legacy netlist, which has no place
//    for a pin's function, leaves its board none).
//  - Each part the board keeps whose footprint KiCad would not find in the
//    libraries gets a note (in the map and in notes), and so does each
//    pin left without a pad of the board's footprint; each mismatch of
//    linkBoard and of boardPins is in notes, and in the map's heading.
#ifndef MORV_FOOTPRINTS_BOARD_MAP_H
#define MORV_FOOTPRINTS_BOARD_MAP_H

#include <string>
#include <vector>

#include "apply/footprint_map.h"
#include "kicad/board_file.h"
#include "kicad/library_set.h"
#include "kicad/netlist_file.h"

namespace footprints {

struct BoardLink {
    const BoardFootprint* footprint = nullptr; // the part's on the board, or null
    std::string mismatch;                      // why a footprint there is not taken, or ""
};

std::vector<BoardLink> linkBoard(const Netlist& netlist, const Board& board);

bool boardPins(const NetlistPart& part, const BoardFootprint& footprint, PinMap* pins, std::string* problem);

struct BoardMapInput {
    std::string netlistFile, boardFile;
    const Netlist& netlist;
    const Board& board;
    const FootprintMap& maps;
    const LibrarySet& libraries;
    const LibrarySet* symbols;
    size_t suggestions;
};

struct BoardMap {
    std::string text;
    std::vector<std::string> notes; // "R1: ...", each on one line (host::oneLine), for the user
    size_t fromBoard = 0, fromMaps = 0, suggested = 0; // parts
    std::string refused;                                // as Check::refused
};

BoardMap boardMap(const BoardMapInput& input, const std::string& version);

} // namespace footprints

#endif
