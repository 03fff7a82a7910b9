// The question every "KiCAD S-expr" test asks of a file: does KiCad (the
// reader model, kicad_sexpr_reader.h) read from it the board the host
// holds? Every part with its reference, value, footprint and path, every
// net with its name and the nodes that name a part, in order, and every
// text as the characters the host means by its bytes.
#ifndef MORV_HOSTS_BOARD_H
#define MORV_HOSTS_BOARD_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host_platform.h"
#include "kicad_sexpr_reader.h"
#include "morvKICAD.h"

namespace kicad {

// The UTF-8 of what a text of the host's means.
using TextMeaning = std::function<std::string(const std::string& hostBytes)>;

// A host whose texts are UTF-8: a valid text means itself; in any other,
// each byte that is not part of well-formed UTF-8 is lost, shown as U+FFFD.
// (The stand-in host's own conversion, host/utf.h.)
std::string utf8Meaning(const std::string& hostBytes);

// The board as the host holds it, in KiCad's terms, each text as meant,
// each part's path its identity: that of its reference's bytes and of how
// many parts before it have those bytes. Unnamed nets get a placeholder
// name; what KiCad calls them is checked apart, in kicadReadsTheHostsBoard.
Board theHostsBoard(const NetList& netList, const TextMeaning& meaning);

// One line per part, pin, net and node, for comparing and showing boards.
std::string show(const Board& board);

// Writes netList with write, checks that the file is UTF-8 throughout,
// reads it as KiCad would and compares the boards; every part's path must
// be its own.
::testing::AssertionResult kicadReadsTheHostsBoard(const NetList& netList, const TextMeaning& meaning = utf8Meaning,
                                                   host::WriteNetListFunction write = fnWriteNetList);

} // namespace kicad

#endif
