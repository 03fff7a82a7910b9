// Boards as KiCad 6 to 10 write them (10's saved by KiCad 10.0.7 itself,
// of footprints from a library of the tests' own, trimmed to the
// footprints), the links between a netlist's parts and a board's
// footprints as KiCad makes them on import, the pins a board keeps on
// their pads, and the map made from a board: applied to the next export,
// it must give every part on the board the footprint it has there and
// every pin the pad it is on, so that KiCad's import changes neither.
#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "apply/rewrite.h"
#include "board_map.h"
#include "kicad/board_file.h"
#include "kicad/netlist_file.h"
#include "kicad_sexpr_reader.h"
#include "library_fixture.h"
#include "report/report.h"
#include "test_files.h"

namespace {

using footprints::Board;
using footprints::BoardFootprint;
using footprints::BoardPad;
using footprints::Netlist;
using footprints::NetlistForm;
using footprints::NetlistPart;
using footprints::PinMap;

std::string fixture(const std::string& name) { return readBytes(std::string(MORV_FOOTPRINT_FIXTURES) + "/boards/" + name); }

Board boardOf(const std::string& text) {
    Board board;
    footprints::Problem problem;
    EXPECT_TRUE(footprints::readBoard(text, &board, &problem)) << problem.text();
    return board;
}

Netlist netlistOf(const std::string& text) {
    Netlist netlist;
    footprints::Problem problem;
    EXPECT_TRUE(footprints::readNetlist(text, &netlist, &problem)) << problem.text();
    return netlist;
}

// A footprint as one line: reference, value, id, path, then each pad as
// NUMBER=NET, with (FUNCTION) where it has one.
std::string described(const BoardFootprint& footprint) {
    std::string out = footprint.reference + " " + footprint.value + " " + footprint.id + " " + footprint.path;
    for (const BoardPad& pad : footprint.pads)
        out += " " + pad.number + "=" + pad.net + (pad.pinFunction.empty() ? "" : "(" + pad.pinFunction + ")");
    return out;
}

std::vector<std::string> described(const Board& board) {
    std::vector<std::string> out;
    for (const BoardFootprint& footprint : board.footprints) out.push_back(described(footprint));
    std::sort(out.begin(), out.end());
    return out;
}

// The board after a round trip: R2 and Q1 on the footprints the board
// editor changed them to, Q1's pins named by what they do.
const std::vector<std::string> kRoundTripBoard = {
    "Q1 2N3904 Fix:Q_Wide /5f5da7f7-81ce-84a3-b7f3-a33ce334f191 1=GND(E) 2=N1(B) 3=OUT(C)",
    "R1 10k Fix:R_Small /b7ea1f6a-6d0c-885c-bd08-4bb6b1134f39 1=N1 2=N2",
    "R2 1k Fix:R_Big /547bccbe-afa3-8cc2-9bfb-7d9ddd33e60e 1=N2 2=GND",
    "R3 4k7 Fix:R_Small /2b98f661-9d22-8fda-8c40-4d37f9fcc976 1=N2 2=OUT",
};

// KiCad 6 and 7 name the reference in an fp_text and number the nets, 8
// and 9 name it in a property, 10 names each pad's net alone.
TEST(BoardFile, ReadsTheBoardAsEachKiCadFrom6To10WritesIt) {
    for (const char* file : {"kicad6.kicad_pcb", "kicad7.kicad_pcb", "kicad8.kicad_pcb", "kicad9.kicad_pcb", "kicad10.kicad_pcb"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(described(boardOf(fixture(file))), kRoundTripBoard);
    }
    const Board legacy = boardOf(fixture("kicad10-legacy.kicad_pcb"));
    ASSERT_EQ(legacy.footprints.size(), 4u);
    EXPECT_EQ(described(legacy.footprints[3]), "R2 1k Fix:R_Big /00000000-0000-0000-0000-00006b3b2585 1=N2 2=GND");
    EXPECT_EQ(legacy.footprints[3].line, 132);
}

TEST(BoardFile, TakesTheBoardsOwnFootprintsAndTheFirstOfEachField) {
    const Board board = boardOf(R"((kicad_pcb (version 20260206)
  (module Old:R (fp_text user "R9") (fp_text reference R5) (fp_text reference R6) (fp_text value 1k)
    (path /00000001) (path /00000002)
    (pad 1 smd rect (net 2 VCC) (pinfunction A)) (pad "" np_thru_hole circle))
  (footprint "New:Q" (property "Value" "BC547") (property "Reference" "Q1")
    (pad "2" smd rect (net "N 2") (pinfunction "B") (net 7 "N7")))
  (group "" (footprint "Not:Mine" (property "Reference" "X1")))
  (footprint)
)
(kicad_pcb (footprint "Second:File"))
)");
    ASSERT_EQ(board.footprints.size(), 3u);
    EXPECT_EQ(described(board.footprints[0]), "R5 1k Old:R /00000001 1=VCC(A) =");
    EXPECT_EQ(described(board.footprints[1]), "Q1 BC547 New:Q  2=N7(B)");
    EXPECT_EQ(described(board.footprints[2]), "   ");
    EXPECT_EQ(board.footprints[1].line, 5);
}

TEST(BoardFile, RefusesWhatIsNoBoardWithItsLine) {
    const struct {
        const char* text;
        int line;
        const char* message;
    } kCases[] = {
        {"", 1, "not a KiCad board: no (kicad_pcb ...)"},
        {"\n(export (version \"E\"))\n", 2, "not a KiCad board: no (kicad_pcb ...)"},
        {"kicad_pcb\n", 1, "not a KiCad board: no (kicad_pcb ...)"},
        {"(kicad_pcb\n  (footprint \"A:B\"\n", 2, "the list opened here is never closed: the file ends inside it"},
        {"(kicad_pcb\n  (footprint \"A:B)\n)\n", 2, "a quoted text is not closed on its line"},
        {"(kicad_pcb))\n", 1, "')' closes no list"},
    };
    for (const auto& row : kCases) {
        Board board;
        board.footprints.emplace_back();
        footprints::Problem problem;
        EXPECT_FALSE(footprints::readBoard(row.text, &board, &problem)) << row.text;
        EXPECT_EQ(problem.line, row.line) << row.text;
        EXPECT_EQ(problem.message, row.message) << row.text;
        EXPECT_TRUE(board.footprints.empty()) << row.text;
    }
    footprints::Problem problem;
    Board board;
    EXPECT_FALSE(footprints::readBoard("(kicad_pcb " + std::string(1000, '(') + std::string(1001, ')'), &board, &problem));
    EXPECT_EQ(problem.message, "lists nested deeper than 1000");
}

NetlistPart part(const std::string& reference, const std::string& path, std::vector<std::string> pins = {}) {
    NetlistPart each;
    each.reference = reference;
    each.path = path;
    each.pins = std::move(pins);
    return each;
}

BoardFootprint footprint(const std::string& reference, const std::string& path, const std::string& id = "Lib:Name",
                         std::vector<BoardPad> pads = {}) {
    BoardFootprint each;
    each.reference = reference;
    each.path = path;
    each.id = id;
    each.pads = std::move(pads);
    return each;
}

// Each part's link: the index of its footprint on the board, or -1 and
// what its mismatch says.
TEST(LinkBoard, LinksAsKiCadDoesAndNamesEveryMismatch) {
    const std::string uuid = "b7ea1f6a-6d0c-885c-bd08-4bb6b1134f39";
    const struct {
        const char* label;
        NetlistForm form;
        std::vector<NetlistPart> parts;
        std::vector<BoardFootprint> board;
        std::vector<int> linked;             // per part
        std::vector<const char*> mismatches; // per part, a text the mismatch holds ("" for none)
    } kCases[] = {
        {"by path", NetlistForm::sexpr, {part("R1", "/" + uuid), part("R2", "/")}, {footprint("R2", "/x"), footprint("R1", "/" + uuid)},
         {1, -1}, {"", "the board's R2 (line 0) has the path '/x', the netlist no stamp that KiCad keeps"}},
        {"a UUID in upper case", NetlistForm::sexpr, {part("R1", "/B7EA1F6A-6D0C-885C-BD08-4BB6B1134F39")}, {footprint("R1", "/" + uuid)},
         {0}, {""}},
        {"old time stamps", NetlistForm::sexpr, {part("R1", "/6B3B2294"), part("R2", "/5E43CDD")},
         {footprint("R2", "/00000000-0000-0000-0000-000005e43cdd"), footprint("R1", "/00000000-0000-0000-0000-00006b3b2294")},
         {1, 0}, {"", ""}},
        {"in a sheet", NetlistForm::sexpr, {part("R1", "/6B3B2294/" + uuid)}, {footprint("R1", "/00000000-0000-0000-0000-00006b3b2294/" + uuid)},
         {0}, {""}},
        {"path of another reference", NetlistForm::sexpr, {part("R1", "/" + uuid)}, {footprint("R7", "/" + uuid)},
         {-1}, {"the board's footprint of its path is R7's"}},
        {"path twice", NetlistForm::sexpr, {part("R1", "/" + uuid)}, {footprint("R1", "/" + uuid), footprint("R1", "/" + uuid)},
         {-1}, {"2 footprints on the board have its path"}},
        {"reference under another path", NetlistForm::sexpr, {part("R1", "/" + uuid)}, {footprint("R1", "/6B3B2294")},
         {-1}, {"has the path '/6B3B2294', the netlist the path '/b7ea1f6a-"}},
        {"no id", NetlistForm::sexpr, {part("R1", "/" + uuid)}, {footprint("R1", "/" + uuid, "")}, {-1}, {"names no library footprint"}},
        {"not on the board", NetlistForm::sexpr, {part("R1", "/" + uuid)}, {footprint("R2", "/" + uuid.substr(1))}, {-1}, {""}},
        {"legacy, by reference", NetlistForm::legacy, {part("R1", ""), part("R2", "")}, {footprint("R1", "/whatever")}, {0, -1}, {"", ""}},
        {"legacy, a reference twice on the board", NetlistForm::legacy, {part("R1", "")}, {footprint("R1", ""), footprint("R1", "")},
         {-1}, {"2 footprints on the board are R1"}},
        {"legacy, a reference twice in the netlist", NetlistForm::legacy, {part("R1", ""), part("R1", "")}, {footprint("R1", "")},
         {-1, -1}, {"the netlist has 2 parts R1", "the netlist has 2 parts R1"}},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.label);
        Netlist netlist;
        netlist.form = row.form;
        netlist.parts = row.parts;
        Board board;
        board.footprints = row.board;
        const std::vector<footprints::BoardLink> links = footprints::linkBoard(netlist, board);
        ASSERT_EQ(links.size(), row.parts.size());
        for (size_t i = 0; i < links.size(); ++i) {
            const int linked = links[i].footprint == nullptr ? -1 : static_cast<int>(links[i].footprint - board.footprints.data());
            EXPECT_EQ(linked, row.linked[i]) << i;
            EXPECT_EQ(links[i].mismatch.empty(), *row.mismatches[i] == '\0') << i << ": " << links[i].mismatch;
            EXPECT_NE(links[i].mismatch.find(row.mismatches[i]), std::string::npos) << i << ": " << links[i].mismatch;
        }
    }
}

TEST(BoardPins, KeepEachPinOnThePadWhosePinFunctionNamesIt) {
    const struct {
        const char* label;
        std::vector<std::string> pins;
        std::vector<BoardPad> pads;
        const char* pairs; // as pinMapText writes them, or null for a refusal
    } kCases[] = {
        {"named pins", {"E", "B", "C"}, {{"3", "OUT", "C"}, {"1", "GND", "E"}, {"2", "N1", "B"}}, " \"E\"=\"1\" \"B\"=\"2\" \"C\"=\"3\""},
        {"numbered pins", {"1", "2"}, {{"1", "A", ""}, {"2", "B", ""}}, ""},
        {"a function that is the pad's number", {"1", "2"}, {{"1", "A", "1"}, {"2", "B", "~"}}, ""},
        {"a pin on two pads of one number", {"OUT", "GND"}, {{"2", "V", "OUT"}, {"1", "G", "GND"}, {"2", "V", "OUT"}},
         " \"OUT\"=\"2\" \"GND\"=\"1\""},
        {"a function that names no pin", {"E"}, {{"1", "GND", "VCC"}, {"2", "X", "E"}}, " \"E\"=\"2\""},
        {"numbers swapped", {"1", "2"}, {{"1", "A", "2"}, {"2", "B", "1"}}, " \"1\"=\"2\" \"2\"=\"1\""},
        {"a pin on two pads", {"A", "K"}, {{"1", "X", "K"}, {"2", "Y", "K"}}, nullptr},
    };
    for (const auto& row : kCases) {
        PinMap pins;
        std::string problem;
        const bool kept = footprints::boardPins(part("D1", "", row.pins), footprint("D1", "", "Lib:D", row.pads), &pins, &problem);
        EXPECT_EQ(kept, row.pairs != nullptr) << row.label;
        if (row.pairs != nullptr) {
            EXPECT_EQ(footprints::pinMapText(pins), row.pairs) << row.label;
        }
    }
    PinMap pins;
    std::string problem;
    footprints::boardPins(part("D1", "", {"A", "K"}), footprint("D1", "", "Lib:D", {{"1", "X", "K"}, {"2", "Y", "K"}}), &pins, &problem);
    EXPECT_EQ(problem, "the board has its pin 'K' on the pads '1' and '2' (line 0)");
}

// Libraries of the footprints the fixtures' boards were made of.
class BoardMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFootprint(folder.file("Fix.pretty"), "R_Small", {"1", "2"});
        writeFootprint(folder.file("Fix.pretty"), "R_Big", {"1", "2"});
        writeFootprint(folder.file("Fix.pretty"), "Q_Line", {"1", "2", "3"});
        writeFootprint(folder.file("Fix.pretty"), "Q_Wide", {"1", "2", "3"});
        writeFootprint(folder.file("Lib.pretty"), "R_0805_2012Metric", {"1", "2"});
        makeFolders(folder.file("config/10.0"));
        writeBytes(folder.file("config/10.0/fp-lib-table"),
                   libraryTable({{"Fix", folder.file("Fix.pretty")}, {"Lib", folder.file("Lib.pretty")}}));
        footprints::Problem problem;
        ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &libraries, &problem)) << problem.text();
    }

    footprints::BoardMap mapped(const Netlist& netlist, const Board& board, const std::string& maps = "") {
        footprints::FootprintMap map;
        footprints::Problem problem;
        EXPECT_TRUE(footprints::readMap(maps, "first.map", &map, &problem)) << problem.text();
        return footprints::boardMap({"parts.net", "board.kicad_pcb", netlist, board, map, libraries, nullptr, 5}, "X");
    }

    // The netlist's text with the map applied as apply applies it.
    std::string applied(const std::string& text, const Netlist& netlist, const std::string& mapText) {
        footprints::FootprintMap map;
        footprints::Problem problem;
        EXPECT_TRUE(footprints::readMap(mapText, "new.map", &map, &problem)) << problem.text() << "\n" << mapText;
        std::vector<footprints::PartChange> changes(netlist.parts.size());
        for (size_t i = 0; i < netlist.parts.size(); ++i) {
            const NetlistPart& each = netlist.parts[i];
            const footprints::MapLine* line =
                footprints::targetOf(map, {each.reference, each.footprint, footprints::referencePrefix(each.reference), each.value});
            if (line == nullptr) continue;
            changes[i].pins = line->pins;
            if (line->target != each.footprint) changes[i].footprint = line->target;
        }
        std::string out, error;
        EXPECT_TRUE(footprints::rewriteNetlist(text, netlist, changes, &out, &error)) << error;
        return out;
    }

    TempFolder folder;
    footprints::LibrarySet libraries;
};

// What KiCad's import keeps of each part: its footprint and each pad's net.
struct Imported {
    std::string footprint;
    std::map<std::string, std::string> pads; // pad, net
};

std::map<std::string, Imported> importedSexpr(const std::string& text) {
    kicad::Board board;
    std::string error;
    EXPECT_TRUE(kicad::readBoard(text, &board, &error)) << error;
    std::map<std::string, Imported> out;
    for (const kicad::Part& each : board.parts) {
        Imported& part = out[each.reference];
        part.footprint = each.footprint;
        for (const auto& pin : each.pins) part.pads[pin.first] = pin.second;
    }
    return out;
}

std::map<std::string, Imported> importedLegacy(const std::string& text) {
    const Netlist netlist = netlistOf(text);
    std::map<std::string, Imported> out;
    for (const NetlistPart& each : netlist.parts) out[each.reference].footprint = each.footprint;
    for (const footprints::NetlistNode& node : netlist.nodes) out[netlist.parts[node.part].reference].pads[node.pin] = netlist.nets[node.netIndex];
    return out;
}

// The next export, with a new part R4, mapped from each board and applied:
// every footprint of the board keeps its id (for a legacy file, its name)
// and every pad its net, and R4 takes the map's line.
TEST_F(BoardMapTest, KeepsEveryFootprintAndPadOfTheBoardAndMapsTheNewPart) {
    const struct {
        const char* board;
        const char* netlist;
        const char* q1; // where Q1's line comes from
    } kCases[] = {
        {"kicad6.kicad_pcb", "parts.net", "the board"},
        {"kicad7.kicad_pcb", "parts.net", "the board"},
        {"kicad8.kicad_pcb", "parts.net", "the board"},
        {"kicad9.kicad_pcb", "parts.net", "the board"},
        {"kicad10.kicad_pcb", "parts.net", "the board"},
        // A legacy file has no place for a pin's function: its pins' pads come from the map that placed them.
        {"kicad10-legacy.kicad_pcb", "parts-legacy.net", "the board, the pads of 'B', 'C', 'E' from first.map line 2"},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.board);
        const std::string text = fixture(row.netlist);
        const Netlist netlist = netlistOf(text);
        const Board board = boardOf(fixture(row.board));
        const footprints::BoardMap map = mapped(netlist, board, fixture("first.map"));
        EXPECT_EQ(map.notes, std::vector<std::string>{});
        EXPECT_EQ(map.fromBoard, 4u);
        EXPECT_EQ(map.fromMaps, 1u);
        EXPECT_EQ(map.suggested, 0u);
        EXPECT_NE(map.text.find("\n# R1 (10k), R3 (4k7): the board; R4 (100k): first.map line 1\n\"RES\" \"R\" \"Fix:R_Small\"\n"),
                  std::string::npos)
            << map.text;
        EXPECT_NE(map.text.find("\n# R2 (1k): the board\n\"R2\" \"Fix:R_Big\"\n"), std::string::npos) << map.text;
        EXPECT_NE(map.text.find(std::string("\n# Q1 (2N3904): ") + row.q1 + "\n\"TO92\" \"Q\" \"Fix:Q_Wide\""), std::string::npos)
            << map.text;
        const bool legacy = netlist.form == NetlistForm::legacy;
        const std::string out = applied(text, netlist, map.text);
        const std::map<std::string, Imported> imported = legacy ? importedLegacy(out) : importedSexpr(out);
        for (const BoardFootprint& each : board.footprints) {
            const auto part = imported.find(each.reference);
            ASSERT_NE(part, imported.end()) << each.reference;
            EXPECT_EQ(part->second.footprint, legacy ? each.id.substr(each.id.find(':') + 1) : each.id) << each.reference;
            std::map<std::string, std::string> pads;
            for (const BoardPad& pad : each.pads) pads[pad.number] = pad.net;
            EXPECT_EQ(part->second.pads, pads) << each.reference;
        }
        const auto r4 = imported.find("R4");
        ASSERT_NE(r4, imported.end());
        EXPECT_EQ(r4->second.footprint, legacy ? "R_Small" : "Fix:R_Small");
    }
}

Netlist sexprNetlist(const std::vector<std::vector<std::string>>& parts) {
    Netlist netlist;
    for (const std::vector<std::string>& row : parts) { // reference, value, footprint, pins...
        char stamp[10];
        snprintf(stamp, sizeof stamp, "/%08X", static_cast<unsigned>(netlist.parts.size() + 1));
        NetlistPart each = part(row[0], stamp);
        each.value = row[1];
        each.footprint = row[2];
        each.pins.assign(row.begin() + 3, row.end());
        netlist.parts.push_back(each);
    }
    return netlist;
}

// The part on the board in footprint id, with these pads, or without them
// a pad of each of its pins' numbers.
void place(Board* board, const Netlist& netlist, size_t part, const std::string& id, std::vector<BoardPad> pads = {}) {
    const NetlistPart& each = netlist.parts[part];
    if (pads.empty())
        for (const std::string& pin : each.pins) pads.push_back({pin, "", ""});
    board->footprints.push_back(footprint(each.reference, each.path, id, std::move(pads)));
}

// The lines of a map that apply reads, comments and blank lines left out.
std::vector<std::string> activeLines(const std::string& map) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < map.size();) {
        const size_t end = map.find('\n', start);
        const std::string line = map.substr(start, end - start);
        if (!line.empty() && line[0] != '#') lines.push_back(line);
        start = end == std::string::npos ? map.size() : end + 1;
    }
    return lines;
}

// A group's line is what most of its parts agree on; the others get lines
// of their own; a pin map that not all of a group share goes on a line
// with its value, so that the group's next part of another value never
// takes it; parts that keep what the netlist gives them need no line,
// unless a group line would change them.
TEST_F(BoardMapTest, WritesWhatMostPartsAgreeOnAndALineForEachPartThatDiffers) {
    const Netlist netlist = sexprNetlist({
        {"R1", "1k", "0805", "1", "2"},   {"R2", "2k", "0805", "1", "2"},      {"R3", "3k", "0805", "1", "2"},
        {"R4", "4k", "0805", "1", "2"},   {"R5", "5k", "Fix:R_Small", "1", "2"}, {"R6", "6k", "Fix:R_Small", "1", "2"},
        {"Q1", "2N3904", "TO92", "E", "B", "C"}, {"Q2", "2N3904", "TO92", "E", "B", "C"}, {"Q3", "BC547", "TO92", "E", "B", "C"},
        {"D1", "1N4148", "DO35", "A", "K"},      {"D2", "1N4007", "DO35", "A", "K"},
    });
    Board board;
    place(&board, netlist, 0, "Fix:R_Big");
    place(&board, netlist, 1, "Fix:R_Small");
    place(&board, netlist, 2, "Fix:R_Small");
    place(&board, netlist, 4, "Fix:R_Small");
    place(&board, netlist, 5, "Fix:R_Big");
    const std::vector<BoardPad> ebc = {{"1", "GND", "E"}, {"2", "B", "B"}, {"3", "C", "C"}};
    place(&board, netlist, 6, "Fix:Q_Line", ebc);
    place(&board, netlist, 7, "Fix:Q_Line", ebc);
    place(&board, netlist, 8, "Fix:Q_Line", {{"3", "GND", "E"}, {"2", "B", "B"}, {"1", "C", "C"}});
    place(&board, netlist, 9, "Fix:R_Small", {{"1", "K", "K"}, {"2", "A", "A"}});
    place(&board, netlist, 10, "Fix:R_Small", {{"1", "K", "K"}, {"2", "A", "A"}});
    const footprints::BoardMap map = mapped(netlist, board, "\"R4\" \"Fix:R_Small\"\n");
    EXPECT_EQ(activeLines(map.text), (std::vector<std::string>{
                                         "\"0805\" \"R\" \"Fix:R_Small\"",
                                         "\"R1\" \"Fix:R_Big\"",
                                         "\"R6\" \"Fix:R_Big\"",
                                         "\"TO92\" \"Q\" \"2N3904\" \"Fix:Q_Line\" \"E\"=\"1\" \"B\"=\"2\" \"C\"=\"3\"",
                                         "\"TO92\" \"Q\" \"BC547\" \"Fix:Q_Line\" \"E\"=\"3\" \"B\"=\"2\" \"C\"=\"1\"",
                                         "\"DO35\" \"D\" \"Fix:R_Small\" \"A\"=\"2\" \"K\"=\"1\"",
                                     }))
        << map.text;
    EXPECT_NE(map.text.find("\n# R2 (2k), R3 (3k): the board; R4 (4k): first.map line 1\n"), std::string::npos) << map.text;
    EXPECT_EQ(map.fromBoard, 10u);
    EXPECT_EQ(map.fromMaps, 1u);

    // A group line that would change a part which keeps its own footprint
    // leaves it a line of its own.
    const Netlist two = sexprNetlist({{"R1", "1k", "Fix:R_Small", "1", "2"}, {"R2", "2k", "Fix:R_Small", "1", "2"},
                                      {"R3", "3k", "Fix:R_Small", "1", "2"}});
    Board changed;
    place(&changed, two, 0, "Fix:R_Big");
    place(&changed, two, 1, "Fix:R_Big");
    EXPECT_EQ(activeLines(mapped(two, changed).text),
              (std::vector<std::string>{"\"Fix:R_Small\" \"R\" \"Fix:R_Big\"", "\"R3\" \"Fix:R_Small\""}));
    const std::string nothing = mapped(two, Board{}).text;
    EXPECT_EQ(activeLines(nothing), std::vector<std::string>{});
    EXPECT_NE(nothing.find("nothing to map"), std::string::npos);
}

// A part neither the board nor a map speaks for gets the suggestions, as
// map without a board writes them; the parts of its group that the board
// decides get lines of their own, which win over the suggestion's.
TEST_F(BoardMapTest, SuggestsForThePartsNeitherTheBoardNorAMapSpeaksFor) {
    const Netlist netlist = sexprNetlist({{"R1", "1k", "0805", "1", "2"}, {"R2", "2k", "0805", "1", "2"}});
    Board board;
    place(&board, netlist, 0, "Fix:R_Big");
    const footprints::BoardMap map = mapped(netlist, board);
    EXPECT_EQ(map.suggested, 1u);
    EXPECT_NE(map.text.find("\n# R1 (1k): the board\n\"R1\" \"Fix:R_Big\"\n\n# Suggested, as neither the board nor a map given "
                            "speaks for them:\n# R2 (2k): no library holds a footprint named '0805'\n\"0805\" \"R\" \"Lib:R_0805_2012Metric\"\n"),
              std::string::npos)
        << map.text;
    footprints::FootprintMap read;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::readMap(map.text, "new.map", &read, &problem)) << problem.text();
    EXPECT_EQ(footprints::targetOf(read, {"R1", "0805", "R", "1k"})->target, "Fix:R_Big");
    EXPECT_EQ(footprints::targetOf(read, {"R2", "0805", "R", "2k"})->target, "Lib:R_0805_2012Metric");
}

// What the board cannot say for sure is said, never guessed: a footprint
// the libraries lack is kept with a note, a mismatch leaves the part to the
// map and is named, and so is a pin the board gives no pad.
TEST_F(BoardMapTest, NotesWhatTheBoardCannotSayForSure) {
    const Netlist netlist = sexprNetlist({{"R1", "1k", "0805", "1", "2"}, {"R2", "2k", "0805", "1", "2"},
                                          {"Q1", "2N3904", "TO92", "E", "B", "C"}});
    Board board;
    place(&board, netlist, 0, "Gone:R_Old");
    board.footprints.push_back(footprint("R9", netlist.parts[1].path, "Fix:R_Big"));
    place(&board, netlist, 2, "Fix:Q_Line", {{"1", "GND", "E"}, {"2", "B", "B"}, {"3", "C", ""}});
    const footprints::BoardMap map = mapped(netlist, board, "\"0805\" \"R\" \"Fix:R_Small\"\n");
    EXPECT_EQ(map.notes, (std::vector<std::string>{
                             "R2: not taken from the board: the board's footprint of its path is R9's (line 0)",
                             "R1: the board's footprint 'Gone:R_Old' is in none of your libraries (no library is called 'Gone' "
                             "in the tables): kept, as KiCad placed it and keeps it on import; its library may have been "
                             "removed since",
                             "Q1: no pad of the board's footprint is named for 'C', by a pin function on the board or a map "
                             "given: KiCad leaves it unconnected",
                         }));
    EXPECT_NE(map.text.find("\n# Not taken from the board, and why:\n#   R2: not taken from the board: the board's footprint of its "
                            "path is R9's (line 0)\n"),
              std::string::npos)
        << map.text;
    EXPECT_NE(map.text.find("\n# R1 (1k): the board\n#   note: R1: the board's footprint 'Gone:R_Old' is in none"), std::string::npos)
        << map.text;
    EXPECT_EQ(activeLines(map.text), (std::vector<std::string>{"\"0805\" \"R\" \"Fix:R_Small\"", "\"R1\" \"Gone:R_Old\"",
                                                               "\"TO92\" \"Q\" \"Fix:Q_Line\" \"E\"=\"1\" \"B\"=\"2\""}))
        << map.text;
}

} // namespace
