// Pin maps and where they come from: the makers' table read as users write
// values (fixtures/pinout-cases.txt, from the research), KiCad's footprint
// conventions for diodes, LEDs and polarized capacitors, and symbol files
// of the tests' own found through a sym-lib-table with a Table row; and
// every way there is no map rather than a guess.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "apply/footprint_map.h"
#include "case_name.h"
#include "check.h"
#include "kicad/library_set.h"
#include "kicad/netlist_file.h"
#include "kicad/symbol_library.h"
#include "library_fixture.h"
#include "pins/pin_maps.h"
#include "pins/pinout_table.h"
#include "platform/files.h"
#include "report/report.h"
#include "test_files.h"

namespace {

using footprints::MapTarget;
using footprints::PinMapProposal;
using footprints::PinMaps;
using footprints::PinoutStatus;

footprints::Footprint footprintOf(const std::vector<std::string>& pads) {
    footprints::Footprint footprint;
    for (const std::string& number : pads) {
        footprints::Pad pad;
        pad.number = number;
        footprint.pads.push_back(pad);
    }
    return footprint;
}

// Each line: VALUE, the package (which may hold blanks), "->", and the
// family and pads, "REFUSE (status)" or "NO ROW".
TEST(PinoutTable, GivesEveryResearchCaseItsRowOrItsRefusal) {
    std::istringstream lines(readBytes(MORV_FOOTPRINT_FIXTURES "/pinout-cases.txt"));
    size_t cases = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t arrow = line.find(" -> ");
        ASSERT_NE(arrow, std::string::npos) << line;
        const std::string left = line.substr(0, arrow), expected = line.substr(arrow + 4);
        const size_t blank = left.find(' ');
        const std::string value = left.substr(0, blank);
        std::string package = left.substr(left.find_first_not_of(' ', blank));
        package.erase(package.find_last_not_of(' ') + 1);
        const auto rows = footprints::pinoutRows(footprints::normalizedValue(value), package);
        SCOPED_TRACE(value + " on " + package);
        ++cases;
        if (expected == "NO ROW") {
            EXPECT_TRUE(rows.empty()) << rows.front()->family;
        } else if (expected.rfind("REFUSE", 0) == 0) {
            const PinoutStatus status = expected == "REFUSE (disputed)" ? PinoutStatus::disputed : PinoutStatus::noProposal;
            bool refused = false;
            for (const auto* row : rows) refused = refused || row->status == status;
            EXPECT_TRUE(refused);
        } else {
            ASSERT_FALSE(rows.empty());
            for (const auto* row : rows) {
                EXPECT_EQ(std::string(row->family) + ": " + row->pads, expected);
                EXPECT_TRUE(row->status == PinoutStatus::agreed || row->status == PinoutStatus::unverified);
            }
        }
    }
    EXPECT_GT(cases, 90u);
}

// A row that proposes has pads and cites a maker; one that refuses has
// none to give.
TEST(PinoutTable, CitesASourceForEveryRowAndPadsOnlyWhereItProposes) {
    for (const footprints::PinoutRow& row : footprints::pinoutTable()) {
        SCOPED_TRACE(row.family);
        EXPECT_NE(std::string(row.source), "");
        const bool refuses = row.status == PinoutStatus::disputed || row.status == PinoutStatus::noProposal;
        EXPECT_EQ(footprints::rowPads(row).empty(), refuses) << row.pads;
    }
    EXPECT_EQ(footprints::packageKey("Package_TO_SOT_THT:TO-92_Inline"), "TO-92");
    EXPECT_EQ(footprints::packageKey("SOT-223"), "SOT-223 (tab pad 4)");
    for (const char* near : {"TO-92L_Inline", "SOT-23W", "TO-220F-3_Vertical", "TO-252-2_TabPin1", "Mine:TO-92_Inline_X"})
        EXPECT_EQ(footprints::packageKey(near), "") << near;
    EXPECT_EQ(footprints::normalizedValue(" \xC2\xB5" "a78 05 "), "UA7805");
}

struct Expected {
    const char* label;
    std::string library, name;
    std::vector<std::string> pads;
    std::string prefix, value;
    std::vector<std::string> pins;
    const char* pairs;  // "" for no map
    const char* source; // a part of the source, or of why there is none
};

void PrintTo(const Expected& row, std::ostream* out) { *out << row.label; }

void expectProposal(PinMaps* maps, const Expected& row) {
    const footprints::Footprint footprint = footprintOf(row.pads);
    const PinMapProposal proposal = maps->propose(row.prefix, row.value, row.pins, MapTarget{row.library, row.name, &footprint});
    EXPECT_EQ(footprints::pairsText(proposal.pairs), row.pairs) << proposal.why;
    EXPECT_EQ(proposal.found(), *row.pairs != '\0');
    const std::string said = proposal.found() ? proposal.source : proposal.why;
    EXPECT_NE(said.find(row.source), std::string::npos) << said;
}

const std::vector<std::string> kTwo = {"1", "2"}, kThree = {"1", "2", "3"};

// Footprint libraries of these footprints ({library, name, pads}) in
// folder, named by a global fp-lib-table of its config folder, loaded.
struct Made {
    std::string library, name;
    std::vector<std::string> pads;
};

footprints::LibrarySet footprintLibraries(TempFolder& folder, const std::vector<Made>& footprints) {
    std::vector<TableRow> rows;
    for (const Made& made : footprints) {
        writeFootprint(folder.file(made.library + ".pretty"), made.name, made.pads);
        if (std::none_of(rows.begin(), rows.end(), [&made](const TableRow& row) { return row.nickname == made.library; }))
            rows.push_back({made.library, folder.file(made.library + ".pretty")});
    }
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable(rows));
    footprints::LibrarySet libraries;
    footprints::Problem problem;
    EXPECT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &libraries, &problem)) << problem.text();
    return libraries;
}

footprints::NetlistPart partOf(const std::string& reference, const std::string& value, const std::string& footprint,
                               const std::vector<std::string>& pins) {
    footprints::NetlistPart part;
    part.reference = reference;
    part.value = value;
    part.footprint = footprint;
    part.pins = pins;
    return part;
}

const Expected kConventions[] = {
    {"diode A K", "Diode_THT", "D_DO-35_SOD27_P7.62mm_Horizontal", kTwo, "D", "1N4148", {"A", "K"}, "K=1 A=2",
     "KiCad's diode footprints: cathode on pad 1"},
    {"diode AN CA", "Diode_SMD", "D_SOD-123", kTwo, "D", "", {"AN", "CA"}, "CA=1 AN=2", "diode"},
    {"diode in any case", "Diode_SMD", "D_SMA", kTwo, "D", "", {"cathode", "Anode"}, "cathode=1 Anode=2", "diode"},
    {"C beside an anode", "Diode_THT", "D_DO-41_SOD81_P10.16mm_Horizontal", kTwo, "D", "", {"C", "A"}, "C=1 A=2", "diode"},
    {"LED", "LED_THT", "LED_D5.0mm", kTwo, "D", "red", {"A", "K"}, "K=1 A=2", "KiCad's LED footprints: cathode on pad 1"},
    {"electrolytic", "Capacitor_THT", "CP_Radial_D5.0mm_P2.00mm", kTwo, "C", "10u", {"-", "+"}, "+=1 -=2",
     "KiCad's polarized capacitor footprints: + on pad 1"},
    {"tantalum", "Capacitor_Tantalum_SMD", "CP_EIA-3216-18_Kemet-A", kTwo, "C", "", {"+", "-"}, "+=1 -=2", "polarized"},
    {"+ and - on an unpolarized footprint", "Capacitor_THT", "C_Disc_D3.0mm_W1.6mm_P2.50mm", kTwo, "C", "", {"+", "-"}, "",
     "no pinout is known"},
    {"a diode footprint of three pads", "Diode_SMD", "D_Triple", kThree, "D", "", {"A", "K"}, "", "no pinout is known"},
    {"a library not KiCad's", "Mine", "D_Mine", kTwo, "D", "", {"A", "K"}, "", "no pinout is known"},
    {"C beside no anode", "Diode_THT", "D_DO-35_SOD27_P7.62mm_Horizontal", kTwo, "D", "", {"B", "C"}, "", "no pinout is known"},
    {"a pin that is a number", "Diode_THT", "D_DO-35_SOD27_P7.62mm_Horizontal", kTwo, "D", "", {"1", "K"}, "",
     "its pin 1 is a number"},
    {"tantalum A and C", "Capacitor_Tantalum_SMD", "CP_EIA-3216-18_Kemet-A", kTwo, "C", "10u", {"C", "A"}, "A=1 C=2",
     "KiCad's polarized capacitor footprints: + on pad 1"},
    {"electrolytic K and A", "Capacitor_THT", "CP_Radial_D5.0mm_P2.00mm", kTwo, "C", "", {"K", "A"}, "A=1 K=2", "polarized"},
    {"Eagle's P$n", "Resistor_SMD", "R_0805_2012Metric", kTwo, "R", "10k", {"P$2", "P$1"}, "P$1=1 P$2=2", "Eagle's P$n"},
    {"P$n beside a number", "Resistor_SMD", "R_0805_2012Metric", kTwo, "R", "10k", {"P$1", "2"}, "P$1=1 2=2", "Eagle's P$n"},
    {"P$n of no pad", "Resistor_SMD", "R_0805_2012Metric", kTwo, "R", "10k", {"P$1", "P$3"}, "", "has no pad 3 for the pin P$3"},
    {"P$n on a footprint of more pads", "Connector", "Conn_4", {"1", "2", "3", "4"}, "Y", "", {"P$1", "P$2"}, "",
     "Conn_4 has 4 pads for the 2 pins Eagle numbers"},
    {"numbers and an exposed pad", "Package_SO", "SOIC-8-1EP_3.9x4.9mm_P1.27mm_EP2.29x3mm", {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
     "U", "", {"1", "4", "EP", "8"}, "1=1 4=4 8=8 EP=9", "KiCad's exposed-pad footprints"},
    {"an exposed pad split in several", "Package_DFN_QFN", "QFN-4-1EP_1x1mm", {"1", "2", "3", "4", "5", "5", "5"}, "U", "", {"2", "THERMAL_PAD"},
     "2=2 THERMAL_PAD=5", "exposed-pad"},
    {"no exposed pad by its name", "Package_SO", "SOIC-8_3.9x4.9mm_P1.27mm", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "U", "",
     {"1", "EP"}, "", "no exposed pad by KiCad's naming"},
    {"more pads than its name counts", "Package_SO", "SOIC-8-1EP_3.9x4.9mm_P1.27mm", {"1", "2", "9", "10"}, "U", "", {"1", "EP"}, "",
     "no exposed pad by KiCad's naming"},
    {"a number beside a function", "Package_SO", "SOIC-8-1EP_3.9x4.9mm_P1.27mm", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "U",
     "", {"1", "GND"}, "", "its pin 1 is a number"},
    {"pins named Pn", "Package_QFP", "QFP-4_Mine", {"1", "2", "3", "4"}, "U", "", {"P3", "P1", "P2", "P4"}, "P1=1 P2=2 P3=3 P4=4",
     "pins named Pn: the pin n"},
    {"Pn beside another name", "Package_QFP", "QFP-4_Mine", {"1", "2", "3", "4"}, "U", "", {"P1", "P2", "P3", "GND"}, "",
     "no pinout is known"},
    {"Pn on a footprint of more pads", "Package_QFP", "QFP-5_Mine", {"1", "2", "3", "4", "5"}, "U", "", {"P1", "P2", "P3", "P4"}, "",
     "QFP-5_Mine has 5 pads for the 4 pins named Pn"},
};

class Conventions : public ::testing::TestWithParam<Expected> {};

TEST_P(Conventions, NeedNoValueAndNoSymbol) {
    PinMaps maps(nullptr);
    expectProposal(&maps, GetParam());
}

INSTANTIATE_TEST_SUITE_P(KiCadFootprints, Conventions, ::testing::ValuesIn(kConventions), ByLabel());

// With no symbol library at all, the makers' table alone: suffixes as
// users write them, any case, each agreed row citing its maker's
// datasheet; a value of another package, a disputed one and a row no
// datasheet confirms give none.
const Expected kTable[] = {
    {"packing suffix", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "Q", "2N3904BU", {"E", "B", "C"}, "E=1 B=2 C=3",
     "2N3904 in TO-92, the makers' table"},
    {"gain group in lower case", "Package_TO_SOT_THT", "TO-92_Inline_Wide", kThree, "Q", "bc547b", {"E", "C", "B"},
     "C=1 B=2 E=3", "BC546-BC548 in TO-92, the makers' table: onsemi BC546/D"},
    {"SOT-23 packing", "Package_TO_SOT_SMD", "SOT-23", kThree, "Q", "BC847BLT1G", {"E", "B", "C"}, "B=1 E=2 C=3", "BC846-BC850"},
    {"TO-220 with a tab", "Package_TO_SOT_THT", "TO-220-3_Vertical", kThree, "Q", "TIP31C", {"B", "C", "E"}, "B=1 C=2 E=3",
     "TIP31/TIP32 in TO-220-3, the makers' table: onsemi TIP31A/D"},
    {"regulator no datasheet confirms", "Package_TO_SOT_THT", "TO-220-3_Vertical", kThree, "U", "LM7805CT",
     {"VIN", "COM", "VOUT"}, "",
     "only as KiCad's symbols Regulator_Linear:LM7805_TO220, Regulator_Linear:L7805 have it, and no symbol here confirms it"},
    {"SMD value on TO-92", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "Q", "MMBT3904", {"E", "B", "C"}, "",
     "names a part of another package than TO-92"},
    {"makers disagree", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "Q", "2N2222A", {"E", "B", "C"}, "",
     "more than one pinout (onsemi P2N2222A/D"},
    {"unverified row", "Package_TO_SOT_SMD", "SOT-89-3", kThree, "U", "L79L05ACU", {"GND", "IN", "OUT"}, "",
     "only as KiCad's symbol Regulator_Linear:L79L05_SOT89 has it"},
    {"a footprint of no known package", "Package_TO_SOT_THT", "TO-92L_Inline", kThree, "Q", "2N3904", {"E", "B", "C"}, "",
     "no pinout is known here for 2N3904"},
    {"unknown suffix", "Package_TO_SOT_SMD", "SOT-23", kThree, "Q", "MMBT3904W", {"E", "B", "C"}, "", "no pinout of MMBT3904W"},
    {"a pin no lead is", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "Q", "2N3904", {"E", "B", "X"}, "",
     "its pin X is none of the leads"},
};

class MakersTable : public ::testing::TestWithParam<Expected> {};

TEST_P(MakersTable, ProposesOnlyWhatItsRowsAgreeOn) {
    PinMaps maps(nullptr);
    expectProposal(&maps, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rows, MakersTable, ::testing::ValuesIn(kTable), ByLabel());

// The tests' own symbol files, found as KiCad finds them: a global
// sym-lib-table beside fp-lib-table whose one row of type Table names
// another table, which names the files through a variable.
class Symbols : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string config = folder.file("config/10.0");
        makeFolders(config);
        writeBytes(config + "/fp-lib-table", libraryTable({}));
        writeBytes(config + "/sym-lib-table",
                   libraryTable({{"KiCad", folder.file("template-sym-lib-table"), false, "Table"}}, "sym_lib_table"));
        writeBytes(folder.file("template-sym-lib-table"),
                   libraryTable({{"Transistor_BJT", "${MORV_SYMBOLS}/Transistor_BJT.kicad_sym"},
                                 {"Regulator_Linear", "${MORV_SYMBOLS}/Regulator_Linear.kicad_sym"},
                                 {"Gone", "${MORV_SYMBOLS}/Gone.kicad_sym"}},
                                "sym_lib_table"));
        makeFolders(folder.file("symbols"));
        writeBytes(folder.file("symbols/Transistor_BJT.kicad_sym"),
                   symbolLibrary({{"Q_NPN_CBE", "", "", {{"C", "1"}, {"B", "2"}, {"E", "3"}}},
                                  {"BC547", "Q_NPN_CBE", "Package_TO_SOT_THT:TO-92_Inline", {}},
                                  // Not as the makers have it: a symbol and the table that disagree give nothing.
                                  {"2N3904", "", "Package_TO_SOT_THT:TO-92_Inline", {{"C", "1"}, {"B", "2"}, {"E", "3"}}},
                                  {"LOOP_A", "LOOP_B", "Package_TO_SOT_THT:TO-92_Inline", {}},
                                  {"2N2219", "Q_NPN_CBE", "Package_TO_SOT_THT:TO-39-3", {}},
                                  {"LOOP_B", "LOOP_A", "", {}}}));
        writeBytes(folder.file("symbols/Regulator_Linear.kicad_sym"),
                   symbolLibrary({{"REG42_TO92", "", "Package_TO_SOT_THT:TO-92_Inline", {{"V_{OUT}", "1"}, {"GND", "2"}, {"V_{IN}", "3"}}},
                                  {"REG42_TO220", "", "Package_TO_SOT_THT:TO-220-3_Vertical", {{"VI", "1"}, {"GND", "2"}, {"VO", "3"}}},
                                  {"L79L05_SOT89", "", "Package_TO_SOT_SMD:SOT-89-3", {{"GND", "1"}, {"VI", "2"}, {"VO", "3"}}},
                                  {"STACK8", "", "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm", {{"GND", "1"}, {"VO", "[2,3]"}, {"VI", "[4-5]"}}},
                                  // Families KiCad names by their members' codes.
                                  {"REG77x-33xxAB", "", "Package_TO_SOT_SMD:SOT-23", {{"GND", "1"}, {"VO", "2"}, {"VI", "3"}}},
                                  {"REG77x-50xxAB", "", "Package_TO_SOT_SMD:SOT-23", {{"GND", "1"}, {"VO", "2"}, {"VI", "3"}}},
                                  {"REG77x-33xxCD", "", "Package_TO_SOT_SMD:SOT-89-3", {{"GND", "1"}, {"VI", "2"}, {"VO", "3"}}},
                                  {"REG88-33", "", "Package_TO_SOT_SMD:SOT-23", {{"GND", "1"}, {"VO", "2"}, {"VI", "3"}}},
                                  {"REG88-50", "", "Package_TO_SOT_SMD:SOT-23", {{"VI", "1"}, {"GND", "2"}, {"VO", "3"}}}}));
    }

    footprints::LibrarySet load(const std::string& project = "") {
        footprints::LibrarySet set;
        footprints::Problem problem;
        EXPECT_TRUE(footprints::loadSymbolLibraries({folder.file("config"), project, {{"MORV_SYMBOLS", folder.file("symbols")}}},
                                                    &set, &problem))
            << problem.text();
        return set;
    }

    TempFolder folder;
};

const Expected kFromSymbols[] = {
    {"a child takes its parent's pins", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "Q", "BC547", {"E", "B", "C"},
     "C=1 B=2 E=3", "Transistor_BJT:BC547, KiCad's symbol"},
    {"the symbol of a family the value starts", "Package_TO_SOT_THT", "TO-92", kThree, "Q", "BC547BTA", {"E", "B", "C"},
     "C=1 B=2 E=3", "Transistor_BJT:BC547, KiCad's symbol"},
    {"the package's own symbol", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "U", "REG42", {"IN", "GND", "OUT"},
     "OUT=1 GND=2 IN=3", "Regulator_Linear:REG42_TO92"},
    {"another package's own symbol", "Package_TO_SOT_THT", "TO-220-3_Vertical", kThree, "U", "reg42", {"IN", "GND", "OUT"},
     "IN=1 GND=2 OUT=3", "Regulator_Linear:REG42_TO220"},
    {"no symbol of this package", "Package_TO_SOT_SMD", "SOT-23", kThree, "U", "REG42", {"IN", "GND", "OUT"}, "",
     "KiCad's symbols of REG42 (Regulator_Linear:REG42_TO92, Regulator_Linear:REG42_TO220) are drawn on other footprints than "
     "SOT-23"},
    {"the one symbol of another package", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "Q", "2N2219", {"E", "B", "C"}, "",
     "KiCad's symbol Transistor_BJT:2N2219 draws 2N2219 on Package_TO_SOT_THT:TO-39-3, not on TO-92_Inline"},
    {"symbol and table disagree", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "Q", "2N3904", {"E", "B", "C"}, "",
     "KiCad's symbol Transistor_BJT:2N3904 gives C=1 B=2 E=3, the makers' table E=1 B=2 C=3"},
    {"an unverified row its symbol confirms", "Package_TO_SOT_SMD", "SOT-89-3_Handsoldering", kThree, "U", "L79L05ACU",
     {"GND", "IN", "OUT"}, "GND=1 IN=2 OUT=3", "Regulator_Linear:L79L05_SOT89"},
    {"parents that come back", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "Q", "LOOP_A", {"E", "B", "C"}, "",
     "its pin E is none of the leads"},
    {"a pin on several pads", "Package_SO", "SOIC-8_3.9x4.9mm_P1.27mm", {"1", "2", "3", "4", "5", "6", "7", "8"}, "U", "STACK8",
     {"GND", "VO", "VI"}, "GND=1 VO=2 VI=4", "Regulator_Linear:STACK8"},
    {"a family the value names", "Package_TO_SOT_SMD", "SOT-23-3", kThree, "U", "REG77", {"VIN", "GND", "VOUT"}, "GND=1 VOUT=2 VIN=3",
     "Regulator_Linear:REG77x-33xxAB, Regulator_Linear:REG77x-50xxAB, KiCad's symbols"},
    {"a family on another package", "Package_TO_SOT_SMD", "SOT-89-3", kThree, "U", "REG77", {"VIN", "GND", "VOUT"}, "GND=1 VIN=2 VOUT=3",
     "Regulator_Linear:REG77x-33xxCD, KiCad's symbol"},
    {"a family whose members disagree", "Package_TO_SOT_SMD", "SOT-23", kThree, "U", "REG88", {"VIN", "GND", "VOUT"}, "",
     "give REG88 different pads"},
};

class SymbolSources : public Symbols, public ::testing::WithParamInterface<Expected> {};

TEST_P(SymbolSources, GiveTheValuesPinoutOnItsPackageOrNone) {
    const footprints::LibrarySet set = load();
    PinMaps maps(&set);
    expectProposal(&maps, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Files, SymbolSources, ::testing::ValuesIn(kFromSymbols), ByLabel());

// The table holds the sym-lib-table's files, each read only when a value
// asks for one of its kind; a missing one is passed over and named.
TEST_F(Symbols, ReadsOnlyTheFilesOfTheKindAsked) {
    const footprints::LibrarySet set = load();
    ASSERT_EQ(set.libraries.size(), 3u);
    EXPECT_TRUE(set.libraries[2].folderMissing);
    PinMaps maps(&set);
    const footprints::Footprint to92 = footprintOf(kThree);
    maps.propose("Q", "BC547", {"E", "B", "C"}, MapTarget{"Package_TO_SOT_THT", "TO-92_Inline", &to92});
    EXPECT_EQ(maps.symbols()->filesRead(), 1u);
    EXPECT_TRUE(maps.symbols()->problems().empty());
    // Two symbols of one value that give other pads: none.
    makeFolders(folder.file("project"));
    writeBytes(folder.file("project/sym-lib-table"), libraryTable({{"Mine", "${KIPRJMOD}/mine.kicad_sym"}}, "sym_lib_table"));
    writeBytes(folder.file("project/mine.kicad_sym"),
               symbolLibrary({{"BC547", "", "Package_TO_SOT_THT:TO-92_Inline", {{"E", "1"}, {"B", "2"}, {"C", "3"}}}}));
    const footprints::LibrarySet both = load(folder.file("project"));
    PinMaps mine(&both);
    const PinMapProposal proposal = mine.propose("Q", "BC547", {"E", "B", "C"}, MapTarget{"Package_TO_SOT_THT", "TO-92_Inline", &to92});
    EXPECT_FALSE(proposal.found());
    EXPECT_NE(proposal.why.find("KiCad's symbols Transistor_BJT:BC547 and Mine:BC547 give BC547 different pads"), std::string::npos)
        << proposal.why;
}

// A symbol of thousands of pins gives what one of three gives: each pin
// meets its lead by role or by name among all the others; power pins of
// one name are one lead, on its lowest pad, with a note for each other;
// pins of one name at places of their own are separate leads, of which a
// pin of that name could be any; a pin that meets two leads gives none.
TEST_F(Symbols, ReadASymbolOfManyPinsAsOneOfThree) {
    std::vector<FixturePin> pins = {{"C", "1"}, {"B", "2"}, {"E", "3"}};
    for (int pad = 4; pad <= 5000; ++pad) {
        const double x = pad % 100, y = pad / 100;
        pins.push_back(pad % 2 == 0 ? FixturePin{"P" + std::to_string(pad), std::to_string(pad), 1, x, y}
                                    : FixturePin{"GND", std::to_string(pad), 1, x, y, "power_in"});
    }
    pins.insert(pins.end(), {{"NC", "5001", 1, 1, 60}, {"NC", "5002", 1, 2, 60}, {"A", "4996", 1, 96, 49}, {"ANODE", "4994", 1, 94, 49}});
    makeFolders(folder.file("project"));
    writeBytes(folder.file("project/sym-lib-table"), libraryTable({{"Big", "${KIPRJMOD}/big.kicad_sym"}}, "sym_lib_table"));
    writeBytes(folder.file("project/big.kicad_sym"), symbolLibrary({{"BIGQ", "", "Package_TO_SOT_THT:TO-92_Inline", {}, pins}}));
    const footprints::LibrarySet set = load(folder.file("project"));
    PinMaps maps(&set);
    expectProposal(&maps, {"many pins", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "Q", "BIGQ", {"E", "B", "C"}, "C=1 B=2 E=3",
                           "Big:BIGQ, KiCad's symbol"});
    const footprints::Footprint many = footprintOf(numberedPads(5002));
    const MapTarget manyPads{"Package_TO_SOT_THT", "TO-92_Inline", &many};
    const PinMapProposal named = maps.propose("Q", "BIGQ", {"E", "P4000", "C"}, manyPads);
    EXPECT_EQ(footprints::pairsText(named.pairs), "C=1 E=3 P4000=4000") << named.why;
    const PinMapProposal ground = maps.propose("Q", "BIGQ", {"E", "GND", "C"}, manyPads);
    EXPECT_EQ(footprints::pairsText(ground.pairs), "C=1 E=3 GND=5") << ground.why;
    ASSERT_EQ(ground.notes.size(), 2497u);
    EXPECT_EQ(ground.notes.back(), "pad 4999 of TO-92_Inline is GND too, and no pin goes there: KiCad leaves it without a net");
    const PinMapProposal apart = maps.propose("Q", "BIGQ", {"E", "NC", "C"}, manyPads);
    EXPECT_FALSE(apart.found());
    EXPECT_NE(apart.why.find("NC is on separate leads, pads 5001 and 5002"), std::string::npos) << apart.why;
    const PinMapProposal two = maps.propose("Q", "BIGQ", {"E", "A", "C"}, manyPads);
    EXPECT_FALSE(two.found());
    EXPECT_NE(two.why.find("its pin A could be more than one lead"), std::string::npos) << two.why;
}

// A part of many pins named by function, and one of as many named Pn, on
// a footprint of as many pads: each pin on its pad (the time it takes as
// the pins grow is bench/'s).
TEST_F(Symbols, MapAPartOfManyNamedPins) {
    constexpr int kPins = 2000;
    std::vector<FixturePin> pins;
    std::vector<std::string> named, prefixed;
    for (int pad = 1; pad <= kPins; ++pad) {
        pins.push_back(FixturePin{"SIG" + std::to_string(pad), std::to_string(pad), 1, static_cast<double>(pad % 1000), pad / 1000.0});
        named.push_back("SIG" + std::to_string(pad));
        prefixed.push_back("P" + std::to_string(pad));
    }
    makeFolders(folder.file("project"));
    writeBytes(folder.file("project/sym-lib-table"), libraryTable({{"Big", "${KIPRJMOD}/big.kicad_sym"}}, "sym_lib_table"));
    writeBytes(folder.file("project/big.kicad_sym"), symbolLibrary({{"WIDE", "", "Big:WIDE", {}, pins}}));
    const footprints::LibrarySet set = load(folder.file("project"));
    PinMaps maps(&set);
    // Ordered by number, as a footprint read from its file is.
    footprints::Footprint pads = footprintOf(numberedPads(kPins));
    for (uint32_t pad = 0; pad < kPins; ++pad) pads.byNumber.push_back(pad);
    std::sort(pads.byNumber.begin(), pads.byNumber.end(),
              [&pads](uint32_t a, uint32_t b) { return pads.pads[a].number < pads.pads[b].number; });
    const MapTarget target{"Big", "WIDE", &pads};
    for (const auto& each : {named, prefixed}) {
        const PinMapProposal proposal = maps.propose("U", "WIDE", each, target);
        ASSERT_EQ(proposal.pairs.size(), static_cast<size_t>(kPins)) << proposal.why;
        EXPECT_EQ(proposal.pairs[41].first, each[41]);
        EXPECT_EQ(proposal.pairs[41].second, "42");
    }
}

// Symbol files whose pins KiCad places and types: a lead is joined only
// where KiCad makes it one, values are read as KiCad names its symbols,
// and a library of no kind the part names is looked in when those of its
// kind lack the value.
class Leads : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string config = folder.file("config/10.0");
        makeFolders(config);
        writeBytes(config + "/fp-lib-table", libraryTable({}));
        writeBytes(config + "/sym-lib-table",
                   libraryTable({{"Diode", folder.file("Diode.kicad_sym")},
                                 {"Transistor_FET", folder.file("Transistor_FET.kicad_sym")},
                                 {"Regulator_Linear", folder.file("Regulator_Linear.kicad_sym")},
                                 {"Other_Parts", folder.file("Other_Parts.kicad_sym")}},
                                "sym_lib_table"));
        writeBytes(folder.file("Diode.kicad_sym"),
                   symbolLibrary({{"PAIR99", "", "Package_TO_SOT_SMD:SOT-23", {},
                                   {FixturePin{"K", "1", 1, -7.62, 0}, FixturePin{"A", "2", 1, 7.62, 0}, FixturePin{"K", "3", 1, 0, -5.08}}},
                                  {"NONAME54", "", "Package_TO_SOT_SMD:SOT-23", {{"", "1"}, {"", "2"}, {"", "3"}}}}));
        writeBytes(folder.file("Transistor_FET.kicad_sym"),
                   symbolLibrary({{"DUAL1024", "", "Package_TO_SOT_SMD:SOT-363_SC-70-6", {},
                                   {FixturePin{"S", "1", 1, 2.54, -5.08}, FixturePin{"G", "2", 1, -5.08, 0}, FixturePin{"D", "6", 1, 2.54, 5.08},
                                    FixturePin{"D", "3", 2, 2.54, 5.08}, FixturePin{"S", "4", 2, 2.54, -5.08}, FixturePin{"G", "5", 2, -5.08, 0}}},
                                  {"BASEQ", "", "Package_TO_SOT_SMD:SOT-23", {{"G", "1"}, {"S", "2"}, {"D", "3"}}},
                                  {"FLT4242", "", "", {{"G", "1"}, {"S", "2"}, {"D", "3"}}, {}, "SOT?23*"},
                                  {"VF2301", "", "Package_TO_SOT_THT:TO-92_Inline", {{"G", "1"}, {"S", "2"}, {"D", "3"}}},
                                  {"KIDQ", "BASEQ", "Package_TO_SOT_THT:TO-92_Inline", {}}}));
        writeBytes(folder.file("Regulator_Linear.kicad_sym"),
                   symbolLibrary({{"LDO7", "", "Package_SON:WSON-6-1EP_3x3mm_P0.95mm", {},
                                   {FixturePin{"IN", "1", 1, -10.16, 2.54, "power_in"}, FixturePin{"GND", "2", 1, 0, -7.62, "power_in"},
                                    FixturePin{"OUT", "4", 1, 10.16, 2.54, "power_out"}, FixturePin{"IN", "6", 1, -10.16, 2.54, "passive"},
                                    FixturePin{"EP", "7", 1, 2.54, -7.62}}},
                                  {"REG4P", "", "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm", {},
                                   {FixturePin{"GND", "1", 1, 0, -7.62, "power_in"}, FixturePin{"VO", "2", 1, 7.62, 0, "power_out"},
                                    FixturePin{"VI", "3", 1, -7.62, 0, "power_in"}, FixturePin{"GND", "4", 1, 2.54, -7.62, "power_in"}}},
                                  {"AMS1117-3.3", "", "Package_TO_SOT_SMD:SOT-223-3_TabPin2", {{"GND", "1"}, {"VO", "2"}, {"VI", "3"}}},
                                  {"TABLESS3", "", "Package_TO_SOT_SMD:SOT-223", {{"GND", "1"}, {"VO", "2"}, {"VI", "3"}}},
                                  {"WILD1700x-330xxTT", "", "Package_TO_SOT_SMD:SOT-23", {{"GND", "1"}, {"VO", "2"}, {"VI", "3"}}},
                                  {"AMBIG33x0", "", "Package_TO_SOT_SMD:SOT-23", {{"GND", "1"}, {"VO", "2"}, {"VI", "3"}}},
                                  {"AMBIG330x", "", "Package_TO_SOT_SMD:SOT-23", {{"VI", "1"}, {"GND", "2"}, {"VO", "3"}}}}));
        writeBytes(folder.file("Other_Parts.kicad_sym"),
                   symbolLibrary({{"ODD4401", "", "Package_TO_SOT_THT:TO-92_Inline", {{"E", "1"}, {"B", "2"}, {"C", "3"}}}}));
    }

    footprints::LibrarySet load() {
        footprints::LibrarySet set;
        footprints::Problem problem;
        EXPECT_TRUE(footprints::loadSymbolLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.text();
        return set;
    }

    TempFolder folder;
};

const std::vector<std::string> kSix = {"1", "2", "3", "4", "5", "6"};

const Expected kLeads[] = {
    {"a name on separate leads of one unit", "Package_TO_SOT_SMD", "SOT-23", kThree, "D", "PAIR99", {"A", "K"}, "",
     "K is on separate leads, pads 1 and 3: which of them the pin K is, nothing here says"},
    {"a name in two units", "Package_TO_SOT_SMD", "SOT-363_SC-70-6", kSix, "Q", "DUAL1024", {"S", "G", "D"}, "",
     "S is on separate leads, pads 1 and 4"},
    {"pins of one place and power pins of one name are one lead", "Package_SON", "WSON-6-1EP_3x3mm_P0.95mm",
     {"1", "2", "3", "4", "5", "6", "7"}, "U", "LDO7", {"IN", "GND", "OUT", "EP"}, "IN=1 GND=2 OUT=4 EP=7", "Regulator_Linear:LDO7"},
    {"Eagle's one function on several pads", "Package_SO", "SOIC-8_3.9x4.9mm_P1.27mm", numberedPads(8), "U", "REG4P",
     {"GND@2", "VO", "VI", "GND@1"}, "GND@1=1 VO=2 VI=3 GND@2=4", "Regulator_Linear:REG4P"},
    {"more of a function than its pads", "Package_SO", "SOIC-8_3.9x4.9mm_P1.27mm", numberedPads(8), "U", "REG4P",
     {"GND@1", "GND@2", "GND@3", "VO", "VI"}, "", "its pins GND@1 and GND@2 would share pad 1"},
    {"a derived symbol's own footprint", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "Q", "KIDQ", {"G", "S", "D"}, "G=1 S=2 D=3",
     "Transistor_FET:KIDQ"},
    {"not its parent's", "Package_TO_SOT_SMD", "SOT-23", kThree, "Q", "KIDQ", {"G", "S", "D"}, "",
     "draws KIDQ on Package_TO_SOT_THT:TO-92_Inline, not on SOT-23"},
    {"x for any character, makers' order code", "Package_TO_SOT_SMD", "SOT-23", kThree, "U", "WILD1700T-3302E/TT", {"VIN", "VOUT", "GND"},
     "GND=1 VOUT=2 VIN=3", "Regulator_Linear:WILD1700x-330xxTT"},
    {"two spelled symbols that disagree", "Package_TO_SOT_SMD", "SOT-23", kThree, "U", "AMBIG3300", {"VIN", "VOUT", "GND"}, "",
     "give AMBIG3300 different pads"},
    {"a library of no kind the part names", "Package_TO_SOT_THT", "TO-92_Inline", kThree, "Q", "ODD4401", {"E", "B", "C"},
     "E=1 B=2 C=3", "Other_Parts:ODD4401"},
    {"a symbol of unnamed pins", "Package_TO_SOT_SMD", "SOT-23", kThree, "D", "NONAME54", {"A", "K"}, "",
     "Diode:NONAME54 of NONAME54 names none of its pins"},
    {"a datasheet row beside a symbol of unnamed pins", "Package_TO_SOT_SMD", "SOT-23", kThree, "D", "BAT54C",
     {"ANODE2", "CATHODE", "ANODE1"}, "ANODE1=1 ANODE2=2 CATHODE=3", "BAT54C in SOT-23, the makers' table: Nexperia BAT54_SER"},
};

class SymbolLeads : public Leads, public ::testing::WithParamInterface<Expected> {};

TEST_P(SymbolLeads, AreOneLeadOnlyWhereKiCadMakesThemOne) {
    const footprints::LibrarySet set = load();
    PinMaps maps(&set);
    expectProposal(&maps, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Files, SymbolLeads, ::testing::ValuesIn(kLeads), ByLabel());

// The libraries of the part's kind first; every other only for a value
// they lack.
TEST_F(Leads, LookInOtherLibrariesOnlyForAValueTheirKindLacks) {
    const footprints::LibrarySet set = load();
    const footprints::Footprint sot23 = footprintOf(kThree), to92 = footprintOf(kThree);
    PinMaps kinds(&set);
    kinds.propose("Q", "KIDQ", {"G", "S", "D"}, MapTarget{"Package_TO_SOT_THT", "TO-92_Inline", &to92});
    EXPECT_EQ(kinds.symbols()->filesRead(), 1u);
    PinMaps every(&set);
    every.propose("Q", "ODD4401", {"E", "B", "C"}, MapTarget{"Package_TO_SOT_THT", "TO-92_Inline", &to92});
    EXPECT_EQ(every.symbols()->filesRead(), 4u);
    // A quantity is no part number: the other libraries are not read for it.
    PinMaps quantity(&set);
    quantity.propose("C", "100u", {"+", "-"}, MapTarget{"Package_TO_SOT_SMD", "SOT-23", &sot23});
    EXPECT_LT(quantity.symbols()->filesRead(), 4u);
}

// A footprint text that names the part rather than a package (its value,
// its family) and that no rule reads: the footprint KiCad's symbol of the
// value is drawn on, then those its ki_fp_filters take, are suggested; a
// text that names neither gets none of them.
TEST_F(Leads, SuggestTheValuesSymbolsFootprintsWhereTheNameNamesThePart) {
    const footprints::LibrarySet libraries = footprintLibraries(
        folder, {{"Package_TO_SOT_THT", "TO-92_Inline", kThree}, {"Package_TO_SOT_SMD", "SOT-23", kThree}, {"Package_TO_SOT_SMD", "SOT-89-3", kThree}});
    const footprints::LibrarySet set = load();
    footprints::Netlist netlist;
    netlist.parts = {partOf("Q1", "VF2301", "VF2301", {"G", "S", "D"}), partOf("Q2", "FLT4242", "FLT42XX", {"1", "2", "3"}),
                     partOf("Q3", "VF2301", "QQ", {"G", "S", "D"})};
    const footprints::Check check = footprints::checkNetlist(netlist, libraries, 5, &set);
    ASSERT_EQ(check.groups.size(), 3u);
    ASSERT_FALSE(check.groups[0].suggestions.empty());
    EXPECT_EQ(check.groups[0].suggestions[0].name, "TO-92_Inline");
    EXPECT_EQ(footprints::pairsText(check.groups[0].suggestions[0].pinMap), "G=1 S=2 D=3");
    ASSERT_EQ(check.groups[1].suggestions.size(), 1u);
    EXPECT_EQ(check.groups[1].suggestions[0].name, "SOT-23");
    EXPECT_TRUE(check.groups[2].suggestions.empty());
}

// The tab of a SOT-223 that the pins leave: KiCad leaves it without a net,
// and the note says so, from the pin map and in check's notes alike.
TEST_F(Leads, NameTheTabPadNoPinReaches) {
    const footprints::LibrarySet set = load();
    PinMaps maps(&set);
    const footprints::Footprint sot223 = footprintOf({"1", "2", "3", "4"});
    const PinMapProposal proposal =
        maps.propose("U", "AMS1117-3.3", {"IN", "GND", "OUT"}, MapTarget{"Package_TO_SOT_SMD", "SOT-223", &sot223});
    EXPECT_EQ(footprints::pairsText(proposal.pairs), "GND=1 OUT=2 IN=3") << proposal.why;
    ASSERT_EQ(proposal.notes.size(), 1u);
    EXPECT_NE(proposal.notes[0].find("pad 4 of SOT-223 is OUT too, and no pin goes there"), std::string::npos) << proposal.notes[0];

    const footprints::LibrarySet libraries = footprintLibraries(folder, {{"Package_TO_SOT_SMD", "SOT-223", {"1", "2", "3", "4"}}});
    footprints::Netlist netlist;
    netlist.parts.resize(1);
    netlist.parts[0].reference = "U1";
    netlist.parts[0].value = "AMS1117-3.3";
    netlist.parts[0].footprint = "SOT223";
    netlist.parts[0].pins = {"IN", "GND", "OUT"};
    const footprints::Check check = footprints::checkNetlist(netlist, libraries, 5, &set);
    ASSERT_EQ(check.groups.size(), 1u);
    ASSERT_FALSE(check.groups[0].suggestions.empty());
    ASSERT_EQ(check.notes[0].size(), 1u);
    EXPECT_NE(check.notes[0][0].find("pad 4 of SOT-223 is OUT too"), std::string::npos) << check.notes[0][0];

    // A pinout that gives the tab to no pin at all (a symbol of three pins).
    const PinMapProposal tabless =
        maps.propose("U", "TABLESS3", {"VI", "GND", "VO"}, MapTarget{"Package_TO_SOT_SMD", "SOT-223", &sot223});
    EXPECT_EQ(footprints::pairsText(tabless.pairs), "GND=1 VO=2 VI=3") << tabless.why;
    ASSERT_EQ(tabless.notes.size(), 1u);
    EXPECT_EQ(tabless.notes[0], "pad 4 of SOT-223 is the tab, and no pin goes there: KiCad leaves it without a net (the SOT-223 "
                                "footprints named _TabPin2 number the tab 2)");
}

// A tab or an exposed pad beside numbered pins goes to the pad KiCad
// numbers after the leads where its name does not say one: its largest by
// far, the last of 1 to N+1, after two leads or more.
TEST(ExposedPads, GoToThePadAfterTheLeadsWhereItIsTheLargest) {
    struct Sized {
        const char* number;
        double width, height;
    };
    const auto sized = [](const std::vector<Sized>& pads) {
        footprints::Footprint footprint;
        for (const Sized& each : pads) {
            footprints::Pad pad;
            pad.number = each.number;
            pad.width = each.width;
            pad.height = each.height;
            footprint.pads.push_back(pad);
        }
        return footprint;
    };
    const struct {
        const char* label;
        footprints::Footprint footprint;
        std::vector<std::string> pins;
        const char* pairs;
    } kCases[] = {
        {"a tab numbered after the leads", sized({{"1", 2, 1.5}, {"2", 2, 1.5}, {"3", 2, 1.5}, {"4", 2, 3.8}}), {"1", "2", "3", "TAB"},
         "1=1 2=2 3=3 TAB=4"},
        {"a part leaving a lead out", sized({{"1", 2, 1.2}, {"2", 2, 1.2}, {"3", 2, 1.2}, {"4", 6, 6}}), {"1", "3", "EP"}, "1=1 3=3 EP=4"},
        {"the tab numbered as a lead", sized({{"1", 2, 1.5}, {"2", 2, 1.5}, {"2", 2, 3.8}, {"3", 2, 1.5}}), {"1", "2", "3", "TAB"}, ""},
        {"no pad larger than the others", sized({{"1", 2, 1.5}, {"2", 2, 1.5}, {"3", 2, 1.5}, {"4", 2, 1.5}}), {"1", "2", "3", "TAB"}, ""},
        {"not twice the others", sized({{"1", 2, 1.5}, {"2", 2, 1.5}, {"3", 2, 1.5}, {"4", 2, 2.5}}), {"1", "2", "3", "TAB"}, ""},
        {"one lead and a large pad", sized({{"1", 1, 1}, {"2", 3, 3}}), {"1", "TAB"}, ""},
        {"the tab numbered as the last lead", sized({{"1", 2, 1.5}, {"2", 2, 1.5}, {"3", 2, 1.5}, {"3", 2, 3.8}}), {"1", "2", "TAB"}, ""},
    };
    PinMaps maps(nullptr);
    for (const auto& c : kCases) {
        const PinMapProposal proposal = maps.propose("U", "", c.pins, MapTarget{"Package_TO_SOT_SMD", "TAB_Mine", &c.footprint});
        EXPECT_EQ(footprints::pairsText(proposal.pairs), c.pairs) << c.label << ": " << proposal.why;
        if (proposal.found()) {
            EXPECT_NE(proposal.source.find("the pad after the leads"), std::string::npos) << c.label;
        }
    }
}

// What a polarized part whose pins are pads already is told to check.
TEST_F(Symbols, NotesHowTheFootprintNumbersAPolarizedPart) {
    const footprints::LibrarySet set = load();
    PinMaps maps(&set);
    const footprints::Footprint two = footprintOf(kTwo), three = footprintOf(kThree);
    const struct {
        const char* reference;
        const char* value;
        MapTarget target;
        const char* note; // "" for none
    } kCases[] = {
        {"D2", "1N4148", {"Diode_THT", "D_DO-35_SOD27_P7.62mm_Horizontal", &two},
         "KiCad's diode footprints have the cathode on pad 1: check that D2's pin 1 is its cathode"},
        {"D3", "green", {"LED_SMD", "LED_0805_2012Metric", &two}, "KiCad's LED footprints have the cathode on pad 1"},
        {"C4", "100u", {"Capacitor_THT", "CP_Radial_D8.0mm_P3.50mm", &two},
         "KiCad's polarized capacitor footprints have + on pad 1: check that C4's pin 1 is its + lead"},
        {"Q1", "BC547B", {"Package_TO_SOT_THT", "TO-92_Inline", &three},
         "BC547B on TO-92_Inline has C on pad 1, B on pad 2, E on pad 3 (Transistor_BJT:BC547, KiCad's symbol): check that "
         "Q1's pins 1, 2, 3 are its C, B, E"},
        {"Q2", "XYZ123", {"Package_TO_SOT_THT", "TO-92_Inline", &three},
         "KiCad's TO-92 footprints number the leads as the makers do, and no pinout of XYZ123 is known here"},
        {"U1", "REG42", {"Package_TO_SOT_THT", "TO-220-3_Vertical", &three}, "REG42 on TO-220-3_Vertical has VI on pad 1"},
        {"U2", "NE555", {"Package_TO_SOT_THT", "TO-220-3_Vertical", &three}, ""},
        {"R1", "10k", {"Resistor_SMD", "R_0805_2012Metric", &two}, ""},
        {"C5", "100n", {"Capacitor_SMD", "C_0805_2012Metric", &two}, ""},
    };
    for (const auto& row : kCases) {
        const std::string note = maps.polarityNote(row.reference, footprints::referencePrefix(row.reference), row.value, row.target);
        if (*row.note == '\0') {
            EXPECT_EQ(note, "") << row.reference;
        } else {
            EXPECT_NE(note.find(row.note), std::string::npos) << row.reference << ": " << note;
        }
    }
}

// Parts of one footprint text and prefix whose values need other pin maps
// never share a line: the group is split by value, each value's line in
// the map's four-text form, which apply's reader takes back; values that
// need the same map stay one group, but each value gets its own line, as
// a map from a value's pinout holds for that value alone.
TEST(CheckProposals, SplitAGroupByValueOnlyWhereTheValuesNeedOtherMaps) {
    TempFolder folder;
    writeFootprint(folder.file("Package_TO_SOT_THT.pretty"), "TO-92_Inline", kThree);
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"),
               libraryTable({{"Package_TO_SOT_THT", folder.file("Package_TO_SOT_THT.pretty")}}));
    footprints::LibrarySet libraries;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &libraries, &problem)) << problem.text();
    footprints::Netlist netlist;
    const std::vector<std::vector<std::string>> parts = {{"Q1", "2N3904", "TO92"},  {"Q2", "BC547", "TO92"},
                                                         {"Q3", "2N4401", "TO92"},  {"Q4", "2N3904", "TO92"},
                                                         {"Q5", "2N3904", "TO-92"}, {"Q6", "2N4401", "TO-92"}};
    for (const std::vector<std::string>& row : parts) {
        footprints::NetlistPart part;
        part.reference = row[0];
        part.value = row[1];
        part.footprint = row[2];
        part.pins = {"E", "B", "C"};
        netlist.parts.push_back(part);
    }
    const footprints::Check check = footprints::checkNetlist(netlist, libraries, 5);
    ASSERT_EQ(check.groups.size(), 4u);
    const struct {
        const char* value; // "" for a group not split
        std::vector<size_t> parts;
        const char* pairs;
    } kGroups[] = {{"2N3904", {0, 3}, "E=1 B=2 C=3"}, {"BC547", {1}, "C=1 B=2 E=3"}, {"2N4401", {2}, "E=1 B=2 C=3"}, {"", {4, 5}, "E=1 B=2 C=3"}};
    for (size_t i = 0; i < check.groups.size(); ++i) {
        const footprints::PartGroup& group = check.groups[i];
        EXPECT_EQ(group.byValue, *kGroups[i].value != '\0') << i;
        EXPECT_EQ(group.value, kGroups[i].value) << i;
        EXPECT_EQ(group.parts, kGroups[i].parts) << i;
        ASSERT_EQ(group.suggestions.size(), 1u) << i;
        EXPECT_EQ(footprints::pairsText(group.suggestions[0].pinMap), kGroups[i].pairs) << i;
    }
    EXPECT_NE(check.groups[3].suggestions[0].pinMapSource.find("2N3904 in TO-92"), std::string::npos);
    EXPECT_NE(check.groups[3].suggestions[0].pinMapSource.find("; 2N4401 in TO-92"), std::string::npos);

    const std::string text = footprints::mapText(footprints::Report{"board.net", netlist, libraries, check}, "1.0");
    footprints::FootprintMap map;
    ASSERT_TRUE(footprints::readMap(text, "board.map", &map, &problem)) << problem.text() << "\n" << text;
    ASSERT_EQ(map.lines.size(), 5u) << text;
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const footprints::NetlistPart& part = netlist.parts[i];
        const footprints::MapLine* line = footprints::targetOf(map, {part.reference, part.footprint, "Q", part.value});
        ASSERT_NE(line, nullptr) << part.reference;
        EXPECT_EQ(line->target, "Package_TO_SOT_THT:TO-92_Inline");
        EXPECT_EQ(line->key, footprints::MapKey::footprintAndValue) << part.reference;
        EXPECT_EQ(footprints::pairsText(line->pins), part.value == "BC547" ? "C=1 B=2 E=3" : "E=1 B=2 C=3") << part.reference;
    }
}

// One value on two packages in one run: each footprint gets the value's
// pinout on that package, or none; the TO-92's never reaches the SOT-23.
TEST(CheckProposals, GiveOneValueOnTwoPackagesEachItsOwnPinout) {
    TempFolder folder;
    const footprints::LibrarySet libraries =
        footprintLibraries(folder, {{"Package_TO_SOT_THT", "TO-92_Inline", kThree}, {"Package_TO_SOT_SMD", "SOT-23", kThree}});
    footprints::Netlist netlist;
    netlist.parts = {partOf("Q1", "2N3904", "TO92", {"E", "B", "C"}), partOf("Q2", "2N3904", "SOT23", {"E", "B", "C"})};
    const footprints::Check check = footprints::checkNetlist(netlist, libraries, 5);
    ASSERT_EQ(check.groups.size(), 2u);
    ASSERT_FALSE(check.groups[0].suggestions.empty());
    EXPECT_EQ(check.groups[0].suggestions[0].name, "TO-92_Inline");
    EXPECT_EQ(footprints::pairsText(check.groups[0].suggestions[0].pinMap), "E=1 B=2 C=3");
    for (const footprints::Suggestion& suggestion : check.groups[1].suggestions) EXPECT_TRUE(suggestion.pinMap.empty()) << suggestion.name;
    ASSERT_EQ(check.notes[1].size(), 1u);
    EXPECT_NE(check.notes[1][0].find("2N3904 names a part of another package than SOT-23"), std::string::npos) << check.notes[1][0];
}

// map writes each part's notes under its group, and a line to fill in for
// each value and its own pins: a transistor's and a MOSFET's pins never
// share a line, nor do two parts of one value with other pins.
TEST(CheckProposals, WriteEachPartsNotesAndNeverMixTwoPartsPins) {
    TempFolder folder;
    const footprints::LibrarySet libraries = footprintLibraries(folder, {{"Package_TO_SOT_THT", "TO-92_Inline", kThree}});
    footprints::Netlist netlist;
    netlist.parts = {partOf("Q1", "2N2222", "TO92", {"E", "B", "C"}), partOf("Q2", "FET77", "TO92", {"G", "D", "S"}),
                     partOf("Q3", "2N2222", "TO92", {"E", "B"})};
    const footprints::Check check = footprints::checkNetlist(netlist, libraries, 5);
    const std::string text = footprints::mapText(footprints::Report{"board.net", netlist, libraries, check}, "1.0");
    for (const char* line : {"\n#   Q1: no pin map for Q1 (2N2222) on Package_TO_SOT_THT:TO-92_Inline: the makers give 2N2222 in TO-92",
                             "\n#   Q2: no pin map for Q2 (FET77)",
                             "\n# \"Q1\" \"Package_TO_SOT_THT:TO-92_Inline\" \"E\"=\"?\" \"B\"=\"?\" \"C\"=\"?\"  # pinout unknown",
                             "\n# \"Q3\" \"Package_TO_SOT_THT:TO-92_Inline\" \"E\"=\"?\" \"B\"=\"?\"  # pinout unknown",
                             "\n# \"TO92\" \"Q\" \"FET77\" \"Package_TO_SOT_THT:TO-92_Inline\" \"G\"=\"?\" \"D\"=\"?\" \"S\"=\"?\"  # pinout unknown"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    for (size_t at = text.find("\"?\""); at != std::string::npos; at = text.find("\"?\"", at + 1)) {
        const std::string line = text.substr(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at) - 1);
        const bool bjt = line.find("\"E\"") != std::string::npos, fet = line.find("\"G\"") != std::string::npos;
        EXPECT_FALSE(bjt && fet) << line;
    }
}

struct BadSymbols {
    const char* label;
    std::string text;
    int line;
    const char* message;
};

const BadSymbols kBadSymbols[] = {
    {"no library", "(fp_lib_table)\n", 1, "not a symbol library"},
    {"empty", "", 1, "not a symbol library"},
    {"text not closed", "(kicad_symbol_lib\n (symbol \"A\n))\n", 2, "a quoted text is not closed on its line"},
    {"never closed", "(kicad_symbol_lib\n\n (symbol \"A\"\n", 3, "never closed"},
    {"a ')' too many", "(kicad_symbol_lib)\n)\n", 2, "')' closes no list"},
    {"symbol without its name", "(kicad_symbol_lib\n (symbol (pin)))\n", 2, "without its name"},
};

void PrintTo(const BadSymbols& row, std::ostream* out) { *out << row.label; }

class SymbolIndex : public ::testing::TestWithParam<BadSymbols> {};

TEST_P(SymbolIndex, RefusesWhatTheLexerRefusesWithItsLine) {
    std::vector<footprints::SymbolEntry> entries;
    footprints::Problem problem;
    ASSERT_FALSE(footprints::indexSymbolLibrary(GetParam().text, &entries, &problem));
    EXPECT_EQ(problem.line, GetParam().line) << problem.message;
    EXPECT_NE(problem.message.find(GetParam().message), std::string::npos) << problem.message;
}

INSTANTIATE_TEST_SUITE_P(Texts, SymbolIndex, ::testing::ValuesIn(kBadSymbols), ByLabel());

// Names quoted or not, escapes, comments and lists in texts; every
// symbol's range read back by the lexer to the same name.
TEST(SymbolIndex, FindsEverySymbolWhereTheLexerDoes) {
    const std::string text = "(kicad_symbol_lib (version 1)\n"
                             "# a comment (with a paren\n"
                             "  (symbol \"A \\\"quoted\\\" (1)\" (property \"Footprint\" \"L:F\") (extends \"B\"))\n"
                             "  (symbol Bare_TO220 (symbol \"Bare_TO220_1_1\" (pin input line (name \"IN\") (number \"1\"))\n"
                             "    (pin input line hide (name \"IN\") (number \"1\")) (pin output line (name \"OUT\" (effects)) (number \"3\"))))\n"
                             "  (property \"Footprint\" \"not a symbol's\"))\n";
    std::vector<footprints::SymbolEntry> entries;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::indexSymbolLibrary(text, &entries, &problem)) << problem.text();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "A \"quoted\" (1)");
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[1].name, "Bare_TO220");
    EXPECT_EQ(entries[1].line, 4);
    footprints::LibrarySymbol symbol;
    ASSERT_TRUE(footprints::readSymbol(text, entries[0], &symbol, &problem)) << problem.text();
    EXPECT_EQ(symbol.name, entries[0].name);
    EXPECT_EQ(symbol.extends, "B");
    EXPECT_EQ(symbol.footprint, "L:F");
    ASSERT_TRUE(footprints::readSymbol(text, entries[1], &symbol, &problem)) << problem.text();
    ASSERT_EQ(symbol.pins.size(), 2u);
    EXPECT_EQ(symbol.pins[0].name + "=" + symbol.pins[0].number, "IN=1");
    EXPECT_EQ(symbol.pins[1].name + "=" + symbol.pins[1].number, "OUT=3");
    EXPECT_EQ(footprints::symbolBase(entries[1].name), "BARE");
    EXPECT_EQ(footprints::symbolBase("AMS1117-3.3"), "AMS1117-3.3");
    EXPECT_EQ(footprints::symbolBase("Q_NPN_EBC"), "Q_NPN_EBC");
    EXPECT_EQ(footprints::symbolBase("LM317_SOT-223"), "LM317");
}

// The lead order a footprint text states gives the map where nothing is
// known of the value, and only on a footprint of as many leads; a value's
// pinout that puts them elsewhere leaves none, but for the order read from
// the other end of a row of pads (the part turned round on the old board).
TEST_F(Symbols, TakeTheLeadOrderTheFootprintTextStatesWhereNoSourceSaysOtherwise) {
    const footprints::LibrarySet set = load();
    PinMaps maps(&set);
    const auto placed = [](const std::vector<std::pair<double, double>>& places, double tabSize = 0) {
        footprints::Footprint footprint;
        for (size_t i = 0; i < places.size(); ++i) {
            footprints::Pad pad;
            pad.number = std::to_string(i + 1);
            pad.at = {places[i].first, places[i].second};
            pad.width = pad.height = i + 1 == places.size() && tabSize > 0 ? tabSize : 1;
            footprint.pads.push_back(pad);
        }
        return footprint;
    };
    const footprints::Footprint row = placed({{0, 0}, {1.27, 0}, {2.54, 0}}), triangle = placed({{0, 0}, {1.27, -1.27}, {2.54, 0}}),
                                sot23 = placed({{-1.1, -0.95}, {-1.1, 0.95}, {1.1, 0}}),
                                sot235 = placed({{-1.1, -0.95}, {-1.1, 0}, {-1.1, 0.95}, {1.1, 0.95}, {1.1, -0.95}}),
                                sot223 = placed({{-3.15, -2.3}, {-3.15, 0}, {-3.15, 2.3}, {3.15, 0}}, 3.5);
    const struct {
        const char* label;
        const char* text;
        const char* name;
        const footprints::Footprint* footprint;
        const char* value;
        std::vector<std::string> pins;
        const char* pairs; // "" for no map
        const char* said;  // a part of the source, or of why there is none
        const char* note;  // "" for none
    } kCases[] = {
        {"no value", "TO92-EBC", "TO-92_Inline", &row, "", {"C", "B", "E"}, "E=1 B=2 C=3",
         "the footprint text states the lead order EBC, KiCad's numbering of it (Transistor_BJT:Q_NPN_EBC)", ""},
        {"a value nothing knows", "lib:TO-220_GDS", "TO-220-3_Vertical", &row, "XYZ999", {"G", "D", "S"}, "G=1 D=2 S=3",
         "Transistor_FET:Q_NMOS_GDS", ""},
        {"a SOT-23", "SOT-23_GSD", "SOT-23", &sot23, "", {"G", "S", "D"}, "G=1 S=2 D=3", "lead order GSD", ""},
        {"a tab after the leads", "SOT223-GDS", "SOT-223-3_TabPin4", &sot223, "", {"G", "D", "S"}, "G=1 D=2 S=3", "lead order GDS",
         "pad 4 of SOT-223-3_TabPin4 is the tab, and no pin goes there"},
        {"the value agrees", "TO92-CBE", "TO-92_Inline", &row, "BC547", {"E", "B", "C"}, "C=1 B=2 E=3",
         "Transistor_BJT:BC547, KiCad's symbol", ""},
        {"the value turned round on a row", "TO92-EBC", "TO-92_Inline", &row, "BC547", {"E", "B", "C"}, "C=1 B=2 E=3",
         "Transistor_BJT:BC547, KiCad's symbol", "states the lead order EBC, the reverse of Transistor_BJT:BC547"},
        {"the value turned round off a row", "TO92-EBC", "TO-92", &triangle, "BC547", {"E", "B", "C"}, "",
         "the footprint text TO92-EBC states the lead order EBC (E=1 B=2 C=3, as Transistor_BJT:Q_NPN_EBC), but "
         "Transistor_BJT:BC547, KiCad's symbol gives C=1 B=2 E=3 on TO-92",
         ""},
        {"the value in another order", "TO92-BCE", "TO-92_Inline", &row, "BC547", {"E", "B", "C"}, "",
         "states the lead order BCE (B=1 C=2 E=3, as Transistor_BJT:Q_NPN_BCE), but Transistor_BJT:BC547, KiCad's symbol gives "
         "C=1 B=2 E=3",
         ""},
        {"a value of another package", "TO92-EBC", "TO-92_Inline", &row, "2N2219", {"E", "B", "C"}, "",
         "draws 2N2219 on Package_TO_SOT_THT:TO-39-3", ""},
        {"letters that are not the pins", "TO92-EBC", "TO-92_Inline", &row, "", {"G", "D", "S"}, "", "no pinout", ""},
        {"a letter twice", "TO92-EBE", "TO-92_Inline", &row, "", {"E", "B", "C"}, "", "no pinout", ""},
        {"four letters for three pins", "TO92-EBCE", "TO-92_Inline", &row, "", {"E", "B", "C"}, "", "no pinout", ""},
        {"a footprint of more leads", "SOT23-EBC", "SOT-23-5", &sot235, "", {"E", "B", "C"}, "", "no pinout", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const PinMapProposal proposal = maps.propose("Q", c.value, c.pins, MapTarget{"Package_TO_SOT", c.name, c.footprint, c.text});
        EXPECT_EQ(footprints::pairsText(proposal.pairs), c.pairs) << proposal.why;
        const std::string said = proposal.found() ? proposal.source : proposal.why;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // A map that holds where no value contradicts it is for the values it was checked with.
        EXPECT_EQ(proposal.ofValue, proposal.found());
        std::string notes;
        for (const std::string& note : proposal.notes) notes += note + "\n";
        if (*c.note == '\0') EXPECT_EQ(notes, "");
        else EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
    }
}

// check reads the lead order from each group's own footprint text, for its
// suggestions and for the note of one it has no map for.
TEST_F(Symbols, ReadTheLeadOrderOfEachGroupsFootprintText) {
    const footprints::LibrarySet set = load();
    const footprints::LibrarySet libraries = footprintLibraries(folder, {{"Package_TO_SOT_THT", "TO-92_Inline", kThree}});
    footprints::Netlist netlist;
    netlist.parts.resize(2);
    const char* kParts[][3] = {{"Q1", "", "TO92-EBC"}, {"Q2", "BC547", "TO92-BCE"}};
    for (size_t i = 0; i < 2; ++i) {
        netlist.parts[i].reference = kParts[i][0];
        netlist.parts[i].value = kParts[i][1];
        netlist.parts[i].footprint = kParts[i][2];
        netlist.parts[i].pins = {"E", "B", "C"};
    }
    const footprints::Check check = footprints::checkNetlist(netlist, libraries, 5, &set);
    ASSERT_EQ(check.groups.size(), 2u);
    ASSERT_FALSE(check.groups[0].suggestions.empty());
    EXPECT_EQ(footprints::pairsText(check.groups[0].suggestions[0].pinMap), "E=1 B=2 C=3");
    EXPECT_NE(check.groups[0].suggestions[0].pinMapSource.find("lead order EBC"), std::string::npos);
    EXPECT_TRUE(check.groups[1].suggestions.empty());
    std::string notes;
    for (const std::string& note : check.notes[1]) notes += note + "\n";
    EXPECT_NE(notes.find("the footprint text TO92-BCE states the lead order BCE"), std::string::npos) << notes;
}

// Values against names with no lookup key (Q_NPN_EBC, LED, TSR_1-2450) and
// with one (LM1117MP, MCP1700x-330xxTT): every name each spells, as a look
// at every name finds them, with how; and libraries of many names without
// a key, or of one key, against many values (how the time grows with them
// is bench/'s).
TEST(SymbolNames, AValueFindsEveryNameItSpells) {
    TempFolder folder;
    const std::vector<std::string> names = {"Q_NPN_EBC", "Q_NPN-EBC", "Q_PNP_BCE", "LED", "LED_Small", "R", "R_Small", "Opamp_Dual",
                                            "xx4148", "+5V", "TSR_1-2450", "_FOO", "Q_NPN_EBC_TO92", "LEDx-RED", "SW_Push", "L-C",
                                            "AB-CD_EF", "Conn_01x02", "MCPx-330", "D_Zener", "Q_NPN_EBC_x", "LM1117MP", "LM1117_3.3",
                                            "MCP1700x-330xxTT", "AMS1117-3.3", "TL431LP", "REG77x-33xxAB", "78L05", "L78L05_TO92",
                                            "BC547", "2N3904", "LM317_SOT-223", "LM1117-ADJ", "MIC5205-3.3YM5", "LM11_A", "SN74LS00N"};
    const std::vector<std::string> values = {"Q_NPN_EBC", "QNPNEBC", "Q-NPN-EBC", "Q/NPN_EBC", "Q_NPNX-EBC", "Q_NPN", "Q_NPN_", "Q",
                                             "LED", "LEDT", "LED-SMALL", "LEDSMALL", "LED_SMALLTR", "LEDA-RED", "R", "RT", "R_SMALL",
                                             "OPAMP_DUAL", "OPAMPDUAL", "xx4148", "1N4148", "+5V", "TSR1-2450", "TSR_1-2450", "TSR 1-2450",
                                             "FOO", "_FOO", "SW_PUSH", "SWPUSH-PBF", "LC", "L-C", "LXC", "ABCDEF", "AB-CDXEF", "CONN_01X02",
                                             "MCP1-330", "D_ZENER", "DZENER,215", "Q_NPN_EBCA", "q_npn_ebc", "", "-", "Q_NPN_EBC1",
                                             "LM1117MP", "LM1117IMPX", "LM1117MPX-3.3", "LM1117-3.3", "LM1117", "MCP1700T-3302E/TT",
                                             "MCP1700", "AMS1117-3.3", "AMS11173.3", "TL431", "TL431LP", "TL431ACDBZ", "REG77", "78L05",
                                             "L78L05", "BC547B", "BC547-TO92", "2N3904", "2N3904BU", "LM317", "LM1117ADJ", "MIC5205-3.3",
                                             "LM11A", "LM11_A", "SN74LS00", "SN74LS00N", "74LS00"};
    writeBytes(folder.file("Mine.kicad_sym"), symbolLibrary([&names] {
                   std::vector<FixtureSymbol> symbols;
                   for (const std::string& name : names) symbols.push_back({name, "", "", {{"A", "1"}}});
                   return symbols;
               }()));
    footprints::LibrarySet set;
    footprints::Library library;
    library.kind = footprints::TableKind::symbols;
    library.nickname = "Mine";
    library.type = "KiCad";
    library.folder = folder.file("Mine.kicad_sym");
    library.readable = true;
    library.project = true; // read whatever the value's key
    set.libraries.push_back(library);
    footprints::SymbolLibraries symbols(set);
    for (const std::string& value : values) {
        std::string expected, found;
        for (const std::string& name : names)
            if (footprints::spells(value, name) != footprints::Spelling::none)
                expected += name + "/" + std::to_string(static_cast<int>(footprints::spells(value, name))) + " ";
        for (const auto& each : symbols.spelledBy(value, {})) found += each.second.name + "/" + std::to_string(static_cast<int>(each.first)) + " ";
        EXPECT_EQ(found, expected) << value;
    }
    std::vector<FixtureSymbol> many;
    for (int i = 0; i < 400; ++i) many.push_back({"Q_NPN_" + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i), "", "", {}});
    writeBytes(folder.file("Many.kicad_sym"), symbolLibrary(many));
    set.libraries[0].folder = folder.file("Many.kicad_sym");
    footprints::SymbolLibraries more(set);
    size_t spelled = 0;
    for (int i = 0; i < 100; ++i) spelled += more.spelledBy("Q_PNP_" + std::to_string(i), {}).size();
    EXPECT_EQ(spelled, 0u);
    EXPECT_EQ(more.spelledBy("Q_NPN_B1", {}).size(), 1u);
    many.clear();
    for (int i = 0; i < 400; ++i) many.push_back({"LM11-" + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i), "", "", {}});
    writeBytes(folder.file("Key.kicad_sym"), symbolLibrary(many));
    set.libraries[0].folder = folder.file("Key.kicad_sym");
    footprints::SymbolLibraries keyed(set);
    for (int i = 0; i < 100; ++i) spelled += keyed.spelledBy("LM11-Z" + std::to_string(i + 100000), {}).size();
    EXPECT_EQ(spelled, 0u);
    EXPECT_EQ(keyed.spelledBy("LM11-B1", {}).size(), 1u);
}

} // namespace
