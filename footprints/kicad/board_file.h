// A KiCad board, .kicad_pcb as KiCad 6 to 10 write it, read for what the
// next netlist must keep: each footprint's library id, reference, value
// and link to its part, and each pad's net and pin function.
//
// Contract:
//  - readBoard takes a file whose first element is (kicad_pcb ...); false,
//    with the line and what is wrong, for any other file or one KiCad's
//    lexer refuses (sexpr_reader.h). It reads the text token by token and
//    keeps nothing of it but the footprints: no tree of the file is built,
//    and the time grows with the file's length alone.
//  - A footprint is a (footprint ...) child of (kicad_pcb ...), or a
//    (module ...) one as older boards have them, in file order. Its id is
//    the atom after the head ("" when there is none), its line that of its
//    '('. Its reference and value are those of (fp_text reference ...) and
//    (fp_text value ...) (KiCad 6 and 7) or (property "Reference" ...) and
//    (property "Value" ...) (KiCad 8 to 10); its path that of (path ...).
//    Of each, the first counts; a missing one is "".
//  - Every (pad ...) child of a footprint gives a BoardPad: its number
//    (the atom after the head), its net's name (the last atom of its
//    (net ...): (net 3 "GND") in KiCad 6 to 9, (net "GND") in 10) and its
//    (pinfunction ...); "" for any that is missing.
#ifndef MORV_FOOTPRINTS_BOARD_FILE_H
#define MORV_FOOTPRINTS_BOARD_FILE_H

#include <string>
#include <vector>

#include "problem.h"

namespace footprints {

struct BoardPad {
    std::string number, net, pinFunction;
};

struct BoardFootprint {
    std::string id; // Library:Name, as the board names it
    std::string reference, value, path;
    int line = 0;
    std::vector<BoardPad> pads;
};

struct Board {
    std::vector<BoardFootprint> footprints;
};

bool readBoard(const std::string& text, Board* board, Problem* problem);

} // namespace footprints

#endif
