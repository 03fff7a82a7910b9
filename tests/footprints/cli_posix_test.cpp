// morv-footprints run as a user runs it: check's exit status and JSON, the
// cycle check, map, apply, check, each kind of bad input refused with the
// file, line and what is wrong, every input that is no regular file
// refused without waiting on it, and no output file replaced unless whole.
// POSIX only: it starts the program in a child process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "case_name.h"
#include "host_platform.h"
#include "kicad_sexpr_reader.h"
#include "library_fixture.h"
#include "pins/pinout_table.h"
#include "run_program.h"
#include "test_files.h"

namespace {

// A board of three parts: R1 found, R2 and C1 with older names.
const char kBoard[] = R"((export (version "E")
  (components
    (comp (ref "R1") (value "10k") (footprint "Lib:R_0805_2012Metric") (tstamps "00000001"))
    (comp (ref "R2") (value "4k7") (footprint "0805") (tstamps "00000002"))
    (comp (ref "C1") (value "100n") (footprint "0805") (tstamps "00000003")))
  (nets
    (net (code "1") (name "A") (node (ref "R1") (pin "1")) (node (ref "R2") (pin "1")) (node (ref "C1") (pin "1")))
    (net (code "2") (name "B") (node (ref "R1") (pin "2")) (node (ref "R2") (pin "2")) (node (ref "C1") (pin "2")))))
)";

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        writeFootprint(folder.file("Lib.pretty"), "R_0805_2012Metric", {"1", "2"});
        writeFootprint(folder.file("Lib.pretty"), "R_0805_2012Metric_Pad1.20x1.40mm_HandSolder", {"1", "2"});
        writeFootprint(folder.file("Lib.pretty"), "C_0805_2012Metric", {"1", "2"});
        writeFootprint(folder.file("Lib.pretty"), "R_1206_3216Metric", {"1", "2"});
        makeFolders(folder.file("config/10.0"));
        writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable({{"Lib", "${MORV_LIBS}/Lib.pretty"}}));
        writeBytes(folder.file("board.net"), kBoard);
    }

    ProgramRun run(std::vector<std::string> arguments) {
        const bool configured = std::find(arguments.begin(), arguments.end(), "--kicad-config") != arguments.end();
        if (!arguments.empty() && arguments[0] != "apply" && arguments[0][0] != '-' && !configured) {
            for (const std::string& option : {std::string("--kicad-config"), folder.file("config"), std::string("--var"),
                                              "MORV_LIBS=" + folder.path()})
                arguments.push_back(option);
        }
        return runProgram(MORV_FOOTPRINTS, arguments, folder);
    }

    TempFolder folder;
};

TEST_F(Cli, ChecksMapsAppliesAndChecksAgain) {
    const ProgramRun first = run({"check", folder.file("board.net")});
    EXPECT_EQ(first.status, 1) << first.err;
    EXPECT_NE(first.out.find("R1  'Lib:R_0805_2012Metric'"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("found: Lib:R_0805_2012Metric"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("'0805' for R2 (4k7):\n  1. Lib:R_0805_2012Metric\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("'0805' for C1 (100n):\n  1. Lib:C_0805_2012Metric\n"), std::string::npos) << first.out;

    const ProgramRun mapped = run({"map", folder.file("board.net"), "-o", folder.file("board.map")});
    EXPECT_EQ(mapped.status, 0) << mapped.err;
    const std::string map = readBytes(folder.file("board.map"));
    EXPECT_NE(map.find("\n\"0805\" \"R\" \"Lib:R_0805_2012Metric\"\n# \"0805\" \"R\" \"Lib:R_0805_2012Metric_Pad1.20x1.40mm_HandSolder\"\n"),
              std::string::npos)
        << map;

    const ProgramRun applied = run({"apply", folder.file("board.net"), folder.file("board.map"), "-o", folder.file("fixed.net")});
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_NE(applied.out.find("R2: '0805' -> 'Lib:R_0805_2012Metric'"), std::string::npos) << applied.out;
    EXPECT_NE(applied.out.find("2 of 3 footprints changed"), std::string::npos) << applied.out;
    EXPECT_EQ(readBytes(folder.file("board.net")), kBoard);

    const ProgramRun second = run({"check", folder.file("fixed.net"), "--json"});
    EXPECT_EQ(second.status, 0) << second.out;
    const nlohmann::json report = nlohmann::json::parse(second.out);
    ASSERT_EQ(report["components"].size(), 3u);
    EXPECT_EQ(report["components"][2],
              nlohmann::json({{"ref", "C1"}, {"footprint", "Lib:C_0805_2012Metric"}, {"found", true},
                              {"resolved", "Lib:C_0805_2012Metric"}, {"reason", nullptr}, {"candidates", nlohmann::json::array()},
                              {"pin_map", nullptr}, {"notes", nlohmann::json::array()}}));
}

TEST_F(Cli, JsonNamesEveryPartWithItsVerdictAndCandidates) {
    const ProgramRun checked = run({"check", folder.file("board.net"), "--json"});
    EXPECT_EQ(checked.status, 1);
    const nlohmann::json report = nlohmann::json::parse(checked.out);
    const nlohmann::json& r2 = report["components"][1];
    EXPECT_EQ(r2["ref"], "R2");
    EXPECT_EQ(r2["footprint"], "0805");
    EXPECT_EQ(r2["found"], false);
    EXPECT_EQ(r2["resolved"], nullptr);
    EXPECT_EQ(r2["reason"], "no library holds a footprint named '0805'");
    EXPECT_EQ(r2["candidates"][0], "Lib:R_0805_2012Metric");
    EXPECT_EQ(r2["candidates"].size(), 2u); // the two 0805 resistors; the capacitor and the 1206 do not fit
}

// The page: self-contained, one drawing per candidate, texts escaped.
TEST_F(Cli, WritesAPageThatLoadsNothing) {
    std::string board = kBoard;
    board.replace(board.find("\"4k7\""), 5, "\"<b>4k7</b>\"");
    writeBytes(folder.file("board.net"), board);
    const ProgramRun checked = run({"check", folder.file("board.net"), "--html", folder.file("report.html")});
    EXPECT_EQ(checked.status, 1) << checked.err;
    const std::string page = readBytes(folder.file("report.html"));
    for (const char* outside : {"http", "src=", "<link", "<script", "url(", "@import"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_NE(page.find("&lt;b&gt;4k7&lt;/b&gt;"), std::string::npos);
    size_t drawings = 0;
    for (size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) ++drawings;
    EXPECT_EQ(drawings, 3u); // two for R2, one for C1
    EXPECT_NE(page.find("fill=\"#e05050\""), std::string::npos) << "pad 1 marked";
    // The first suggestion's pads carry their pins' nets; every drawing a scale.
    EXPECT_NE(page.find(">1 A</text>"), std::string::npos);
    EXPECT_NE(page.find(">2 B</text>"), std::string::npos);
    size_t bars = 0;
    for (size_t at = page.find(" mm</text>"); at != std::string::npos; at = page.find(" mm</text>", at + 1)) ++bars;
    EXPECT_EQ(bars, drawings);
    EXPECT_EQ(page.find("Pads and nets"), std::string::npos) << "no polarized or pin-mapped part";
}

// A library of a type that cannot be read here: its parts are neither
// found nor not found, and check cannot promise the board.
TEST_F(Cli, PartsInLibrariesOfOtherTypesAreNotChecked) {
    writeBytes(folder.file("config/10.0/fp-lib-table"),
               libraryTable({{"Lib", "${MORV_LIBS}/Lib.pretty"}, {"Leg", "${MORV_LIBS}/old.mod", false, "Legacy"}}));
    std::string board = kBoard;
    board.replace(board.find("\"0805\""), 6, "\"Leg:DO35\"");
    writeBytes(folder.file("board.net"), board);
    const ProgramRun text = run({"check", folder.file("board.net")});
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("R2  'Leg:DO35'"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("NOT CHECKED: the library 'Leg' is of type 'Legacy'"), std::string::npos) << text.out;
    // C1's bare 0805 may be in Leg too; nothing is known missing.
    EXPECT_NE(text.out.find("2 of 3 parts are not checked"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("will not reach the board"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("1 of another type, not read here: Leg (Legacy)"), std::string::npos) << text.out;
    const ProgramRun json = run({"check", folder.file("board.net"), "--json"});
    const nlohmann::json r2 = nlohmann::json::parse(json.out)["components"][1];
    EXPECT_EQ(r2["found"], nullptr);
    EXPECT_EQ(r2["resolved"], nullptr);
    EXPECT_NE(r2["reason"].get<std::string>().find("KiCad may find the footprint there"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(json.out)["components"][2]["found"], nullptr);
    // KiCad says nothing of a nested table that is not there; check does.
    writeBytes(folder.file("config/10.0/fp-lib-table"),
               libraryTable({{"Lib", "${MORV_LIBS}/Lib.pretty"}, {"T", "${MORV_LIBS}/none.table", false, "Table"}}));
    const ProgramRun missing = run({"check", folder.file("board.net")});
    EXPECT_NE(missing.out.find("the Table row T of " + folder.file("config/10.0/fp-lib-table") + " names " +
                               folder.file("none.table") + ", which does not exist"),
              std::string::npos)
        << missing.out;
}

// What KiCad 10.0.7's first start writes when answered with its defaults:
// one row of type Table naming the template table KiCad installs, whose
// rows name the stock libraries. With no option but the netlist, check
// must give the verdicts the template's rows give when they stand in the
// global table themselves. /usr/share/kicad is the test's own, in a
// mount namespace of the program's.
TEST_F(Cli, WorksWithTheTableAFreshKicadWrites) {
    const std::string stock = folder.file("kicad");
    for (const char* library : {"Resistor_SMD", "Capacitor_SMD"}) {
        writeFootprint(stock + "/footprints/" + library + ".pretty", std::string(library).substr(0, 1) + "_0603_1608Metric",
                       {"1", "2"});
        writeFootprint(stock + "/footprints/" + library + ".pretty", std::string(library).substr(0, 1) + "_0805_2012Metric",
                       {"1", "2"});
    }
    const std::string rows = libraryTable({{"Capacitor_SMD", "${KICAD10_FOOTPRINT_DIR}/Capacitor_SMD.pretty"},
                                           {"Resistor_SMD", "${KICAD10_FOOTPRINT_DIR}/Resistor_SMD.pretty"}});
    makeFolders(stock + "/template");
    writeBytes(stock + "/template/fp-lib-table", rows);
    const char kWizardTable[] =
        "(fp_lib_table\n\t(version 7)\n\t(lib (name \"KiCad\") (type \"Table\") (uri \"/usr/share/kicad/template/fp-lib-table\") "
        "(options \"\") (descr \"KiCad Default Libraries\"))\n)\n";
    writeBytes(folder.file("board.net"), R"((export (version "E")
  (components
    (comp (ref "R1") (value "10k") (footprint "Resistor_SMD:R_0603_1608Metric"))
    (comp (ref "R2") (value "1k") (footprint "R_0805_2012Metric"))
    (comp (ref "R3") (value "1k") (footprint "KiCad:R_0603_1608Metric"))
    (comp (ref "C1") (value "1u") (footprint "Capacitor_SMD:C_0402_1005Metric")))
  (nets (net (code "1") (name "A") (node (ref "R1") (pin "1")) (node (ref "R2") (pin "1")))))
)");
    const auto kicadHome = [this, stock](const std::string& table) {
        const std::string home = folder.file("home");
        makeFolders(home + "/.config/kicad/10.0");
        writeBytes(home + "/.config/kicad/10.0/fp-lib-table", table);
        return [home, stock] {
            setenv("HOME", home.c_str(), 1);
            unsetenv("XDG_CONFIG_HOME");
            for (const char* variable : {"KICAD10_FOOTPRINT_DIR", "KICAD9_FOOTPRINT_DIR", "KICAD10_TEMPLATE_DIR"})
                unsetenv(variable);
            // A file system of its own over /usr/share, with the test's KiCad in it.
            return privateMounts() && mount("tmpfs", "/usr/share", "tmpfs", 0, "size=64k") == 0 &&
                   mkdir("/usr/share/kicad", 0755) == 0 &&
                   mount(stock.c_str(), "/usr/share/kicad", nullptr, MS_BIND, nullptr) == 0;
        };
    };
    const std::vector<std::string> check = {"check", folder.file("board.net"), "--json"};
    const ProgramRun wizard = runProgram(MORV_FOOTPRINTS, check, folder, kicadHome(kWizardTable));
    if (wizard.status == kCannotSetUp) GTEST_SKIP() << "no mount namespace here";
    const ProgramRun template_ = runProgram(MORV_FOOTPRINTS, check, folder, kicadHome(rows));
    ASSERT_EQ(wizard.status, 1) << wizard.err;
    ASSERT_EQ(template_.status, 1) << template_.err;
    const nlohmann::json fromWizard = nlohmann::json::parse(wizard.out)["components"];
    const nlohmann::json fromTemplate = nlohmann::json::parse(template_.out)["components"];
    const char* const kResolved[] = {"Resistor_SMD:R_0603_1608Metric", "Resistor_SMD:R_0805_2012Metric", nullptr, nullptr};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fromWizard[i]["found"], fromTemplate[i]["found"]) << i;
        EXPECT_EQ(fromWizard[i]["resolved"], fromTemplate[i]["resolved"]) << i;
        EXPECT_EQ(fromWizard[i]["resolved"], kResolved[i] ? nlohmann::json(kResolved[i]) : nlohmann::json(nullptr)) << i;
    }
    EXPECT_NE(fromWizard[2]["reason"].get<std::string>().find("'KiCad' is a row of type Table"), std::string::npos);
    // Suggestions come from the nested table's libraries too.
    EXPECT_EQ(fromWizard[3]["candidates"], fromTemplate[3]["candidates"]);
    EXPECT_FALSE(fromWizard[3]["candidates"].empty());
}

// A footprint text of 50,000 characters is checked, suggested for and
// mapped like a short one (a matcher that recursed per character ran out
// of stack on it and took the program with it).
// Of many tables, check's summary names three, and how many more; so for
// Table rows naming tables that do not exist.
TEST_F(Cli, NamesThreeTablesOfManyInItsSummary) {
    std::vector<TableRow> rows = {{"Lib", "${MORV_LIBS}/Lib.pretty"}};
    for (int i = 0; i < 6; ++i) {
        const std::string table = folder.file("t" + std::to_string(i) + ".table");
        writeBytes(table, libraryTable({}));
        rows.push_back({"T" + std::to_string(i), table, false, "Table"});
        rows.push_back({"Gone" + std::to_string(i), folder.file("gone" + std::to_string(i) + ".table"), false, "Table"});
    }
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable(rows));
    const ProgramRun checked = run({"check", folder.file("board.net")});
    EXPECT_EQ(checked.status, 1) << checked.err;
    EXPECT_NE(checked.out.find(folder.file("t1.table") + " and 4 more tables they name\n"), std::string::npos) << checked.out;
    EXPECT_EQ(checked.out.find(folder.file("t2.table")), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("gone2.table, which does not exist"), std::string::npos) << checked.out;
    EXPECT_EQ(checked.out.find("gone3.table"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("and 3 more Table rows name tables that do not exist"), std::string::npos) << checked.out;
}

TEST_F(Cli, ChecksAndMapsAFootprintOfFiftyThousandCharacters) {
    std::string footprint = "0805";
    while (footprint.size() < 50000) footprint += "_X";
    std::string board = kBoard;
    board.replace(board.find("\"0805\""), 6, "\"" + footprint + "\""); // R2's
    writeBytes(folder.file("board.net"), board);
    const ProgramRun checked = run({"check", folder.file("board.net")});
    EXPECT_EQ(checked.status, 1) << checked.err;
    EXPECT_NE(checked.out.find(footprint + "' for R2 (4k7):\n  1. Lib:R_0805_2012Metric\n"), std::string::npos)
        << checked.out.substr(0, 400);
    EXPECT_NE(checked.out.find("'0805' for C1 (100n):\n  1. Lib:C_0805_2012Metric\n"), std::string::npos);

    const ProgramRun mapped = run({"map", folder.file("board.net"), "-o", folder.file("board.map")});
    EXPECT_EQ(mapped.status, 0) << mapped.err;
    EXPECT_NE(readBytes(folder.file("board.map")).find("\n\"" + footprint + "\" \"R\" \"Lib:R_0805_2012Metric\"\n"), std::string::npos);
}

// Parts whose pins are named by what they do, on older names, taken
// through check, map as written and apply, then read back as KiCad reads
// the file: each pin on the pad its datasheet gives, with KiCad's symbols
// (of the tests' own) and without them; a pinout nobody agrees on keeps
// its pins' names, and check still names the part.
TEST_F(Cli, TakesPinsNamedByWhatTheyDoToTheirDatasheetPads) {
    const std::vector<std::string> two = {"1", "2"}, three = {"1", "2", "3"};
    const std::string stock = folder.file("stock");
    writeFootprint(stock + "/Diode_THT.pretty", "D_DO-41_SOD81_P10.16mm_Horizontal", two);
    writeFootprint(stock + "/Capacitor_THT.pretty", "CP_Radial_D10.0mm_P5.00mm", two);
    writeFootprint(stock + "/Package_TO_SOT_THT.pretty", "TO-92_Inline", three);
    writeFootprint(stock + "/Package_TO_SOT_THT.pretty", "TO-220-3_Vertical", three);
    writeFootprint(stock + "/Package_TO_SOT_SMD.pretty", "SOT-23", three);
    std::vector<TableRow> rows;
    for (const char* library : {"Diode_THT", "Capacitor_THT", "Package_TO_SOT_THT", "Package_TO_SOT_SMD"})
        rows.push_back({library, stock + "/" + library + ".pretty"});
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable(rows));
    writeBytes(stock + "/Transistor_BJT.kicad_sym",
               symbolLibrary({{"2N3904", "", "Package_TO_SOT_THT:TO-92_Inline", {{"E", "1"}, {"B", "2"}, {"C", "3"}}},
                              {"BC547", "", "Package_TO_SOT_THT:TO-92_Inline", {{"C", "1"}, {"B", "2"}, {"E", "3"}}}}));
    writeBytes(stock + "/Transistor_FET.kicad_sym",
               symbolLibrary({{"BSS138", "", "Package_TO_SOT_SMD:SOT-23", {{"G", "1"}, {"S", "2"}, {"D", "3"}}}}));
    writeBytes(stock + "/Regulator_Linear.kicad_sym",
               symbolLibrary({{"LM7805_TO220", "", "Package_TO_SOT_THT:TO-220-3_Vertical", {{"IN", "1"}, {"GND", "2"}, {"OUT", "3"}}}}));
    const std::string symbols = libraryTable({{"Transistor_BJT", stock + "/Transistor_BJT.kicad_sym"},
                                              {"Transistor_FET", stock + "/Transistor_FET.kicad_sym"},
                                              {"Regulator_Linear", stock + "/Regulator_Linear.kicad_sym"}},
                                             "sym_lib_table");
    writeBytes(folder.file("board.net"), R"((export (version "E")
  (components
    (comp (ref "D1") (value "1N4007") (footprint "DO41") (tstamps "00000001"))
    (comp (ref "C1") (value "100u") (footprint "RB.2/.4") (tstamps "00000002"))
    (comp (ref "U1") (value "LM7805") (footprint "TO220") (tstamps "00000003"))
    (comp (ref "Q1") (value "2N3904") (footprint "TO92") (tstamps "00000004"))
    (comp (ref "Q2") (value "BC547B") (footprint "TO92") (tstamps "00000005"))
    (comp (ref "Q3") (value "BSS138") (footprint "SOT23") (tstamps "00000006"))
    (comp (ref "Q6") (value "2N2222") (footprint "TO92") (tstamps "00000007")))
  (nets
    (net (code "1") (name "VIN") (node (ref "D1") (pin "A")))
    (net (code "2") (name "VRAW") (node (ref "D1") (pin "K")) (node (ref "C1") (pin "+")) (node (ref "U1") (pin "IN")))
    (net (code "3") (name "GND") (node (ref "C1") (pin "-")) (node (ref "U1") (pin "GND")) (node (ref "Q1") (pin "E"))
      (node (ref "Q2") (pin "E")) (node (ref "Q3") (pin "S")) (node (ref "Q6") (pin "E")))
    (net (code "4") (name "5V") (node (ref "U1") (pin "OUT")))
    (net (code "5") (name "B1") (node (ref "Q1") (pin "B")))
    (net (code "6") (name "C1") (node (ref "Q1") (pin "C")))
    (net (code "7") (name "B2") (node (ref "Q2") (pin "B")))
    (net (code "8") (name "C2") (node (ref "Q2") (pin "C")))
    (net (code "9") (name "G3") (node (ref "Q3") (pin "G")))
    (net (code "10") (name "D3") (node (ref "Q3") (pin "D")))
    (net (code "11") (name "B6") (node (ref "Q6") (pin "B")))
    (net (code "12") (name "C6") (node (ref "Q6") (pin "C")))))
)");
    // By the datasheets: each part's pads and their nets.
    const std::map<std::string, std::map<std::string, std::string>> kDatasheet = {
        {"D1", {{"1", "VRAW"}, {"2", "VIN"}}},           {"C1", {{"1", "VRAW"}, {"2", "GND"}}},
        {"U1", {{"1", "VRAW"}, {"2", "GND"}, {"3", "5V"}}}, {"Q1", {{"1", "GND"}, {"2", "B1"}, {"3", "C1"}}},
        {"Q2", {{"1", "C2"}, {"2", "B2"}, {"3", "GND"}}},   {"Q3", {{"1", "G3"}, {"2", "GND"}, {"3", "D3"}}},
    };
    for (const bool withSymbols : {true, false}) {
        const std::string symbolTable = folder.file("config/10.0/sym-lib-table");
        if (withSymbols) writeBytes(symbolTable, symbols);
        if (!withSymbols) remove(symbolTable.c_str());
        const ProgramRun mapped = run({"map", folder.file("board.net"), "-o", folder.file("board.map")});
        ASSERT_EQ(mapped.status, 0) << mapped.err;
        const ProgramRun applied = run({"apply", folder.file("board.net"), folder.file("board.map"), "-o", folder.file("fixed.net")});
        ASSERT_EQ(applied.status, 0) << applied.err;
        kicad::Board board;
        std::string error;
        ASSERT_TRUE(kicad::readBoard(readBytes(folder.file("fixed.net")), &board, &error)) << error;
        size_t onDatasheetPads = 0;
        for (const kicad::Part& part : board.parts) {
            const auto datasheet = kDatasheet.find(part.reference);
            std::map<std::string, std::string> pads(part.pins.begin(), part.pins.end());
            // Mapped wholly to the datasheet's pads, or left as drawn: never a wrong pad.
            const bool renamed = datasheet != kDatasheet.end() && pads == datasheet->second;
            const bool asDrawn = std::all_of(part.pins.begin(), part.pins.end(),
                                             [](const std::pair<std::string, std::string>& pin) { return !isdigit(pin.first[0]); });
            EXPECT_TRUE(renamed || asDrawn) << part.reference << (withSymbols ? " with" : " without") << " symbols";
            onDatasheetPads += renamed;
        }
        // KiCad's conventions and the makers' verified rows need no symbol.
        EXPECT_GE(onDatasheetPads, withSymbols ? 6u : 3u) << readBytes(folder.file("board.map"));
        const ProgramRun again = run({"check", folder.file("fixed.net")});
        EXPECT_EQ(again.status, 1);
        EXPECT_NE(again.out.find("Q6  'TO92'"), std::string::npos) << again.out;
    }
}

// map --board keeps R2's footprint from the board, and C1's, which no
// library holds, with a note; it writes over neither the board nor the
// netlist.
TEST_F(Cli, MapWithABoardKeepsWhatTheBoardHas) {
    writeBytes(folder.file("board.kicad_pcb"), R"((kicad_pcb (version 20260206) (generator "pcbnew")
	(footprint "Lib:R_1206_3216Metric" (property "Reference" "R2") (path "/00000000-0000-0000-0000-000000000002")
		(pad "1" smd rect (net "A")) (pad "2" smd rect (net "B")))
	(footprint "Old:C_0805" (property "Reference" "C1") (path "/00000000-0000-0000-0000-000000000003")
		(pad "1" smd rect (net "A")) (pad "2" smd rect (net "B")))
))");
    const std::string board = readBytes(folder.file("board.kicad_pcb"));
    for (const char* output : {"board.kicad_pcb", "board.net"}) {
        const ProgramRun refused = run({"map", folder.file("board.net"), "--board", folder.file("board.kicad_pcb"), "-o", folder.file(output)});
        EXPECT_EQ(refused.status, 2) << output;
        EXPECT_EQ(refused.err.rfind("morv-footprints: the output " + folder.file(output) + " is ", 0), 0u) << refused.err;
        EXPECT_NE(refused.err.find(", which this run reads\n"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(readBytes(folder.file("board.kicad_pcb")), board);
    EXPECT_EQ(readBytes(folder.file("board.net")), kBoard);
    const ProgramRun mapped = run({"map", folder.file("board.net"), "--board", folder.file("board.kicad_pcb"), "-o", folder.file("new.map")});
    EXPECT_EQ(mapped.status, 0) << mapped.err;
    EXPECT_EQ(mapped.out, "C1: the board's footprint 'Old:C_0805' is in none of your libraries (no library is called 'Old' in the "
                          "tables): kept, as KiCad placed it and keeps it on import; its library may have been removed since\n"
                          "Wrote " + folder.file("new.map") + ": of 3 parts, 2 as on the board, 0 as the maps give them, 0 left to "
                          "the suggestions\n");
    const ProgramRun applied = run({"apply", folder.file("board.net"), folder.file("new.map"), "-o", folder.file("fixed.net")});
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_NE(applied.out.find("R2: '0805' -> 'Lib:R_1206_3216Metric'"), std::string::npos) << applied.out;
    EXPECT_NE(applied.out.find("C1: '0805' -> 'Old:C_0805'"), std::string::npos) << applied.out;
    EXPECT_NE(applied.out.find("2 of 3 footprints changed"), std::string::npos) << applied.out;
}

struct BadCall {
    const char* label;
    std::vector<std::string> arguments; // {board} and {folder} stand for their paths
    const char* netlist;                // written to board.net, or null to leave the good one
    const char* table;                  // written to the global table, or null
    const char* message;                // what stderr must begin with after "morv-footprints: "
};

const BadCall kBadCalls[] = {
    {"no command", {}, nullptr, nullptr, "no command given"},
    {"unknown command", {"mend", "{board}"}, nullptr, nullptr, "unknown command mend"},
    {"apply without output", {"apply", "{board}", "{folder}/x.map"}, nullptr, nullptr, "apply needs either -o OUT or --in-place"},
    {"apply with two outputs", {"apply", "{board}", "{folder}/x.map", "-o", "{folder}/y.net", "--in-place"}, nullptr, nullptr,
     "give apply -o OUT or --in-place, not both"},
    {"no configuration", {"check", "{board}", "--kicad-config", "{folder}/nowhere"}, nullptr, nullptr,
     "{folder}/nowhere: no such KiCad configuration folder"},
    {"map without output", {"map", "{board}"}, nullptr, nullptr, "map needs -o MAP"},
    {"a board for check", {"check", "{board}", "--board", "{folder}/b.kicad_pcb"}, nullptr, nullptr, "--board goes with map"},
    {"maps without a board", {"map", "{board}", "{folder}/x.map", "-o", "{folder}/y.map"}, nullptr, nullptr,
     "too many file names: {folder}/x.map (maps go with --board)"},
    {"not a board", {"map", "{board}", "--board", "{board}", "-o", "{folder}/y.map"}, nullptr, nullptr,
     "{board}:1: not a KiCad board: no (kicad_pcb ...)"},
    {"missing board", {"map", "{board}", "--board", "{folder}/none.kicad_pcb", "-o", "{folder}/y.map"}, nullptr, nullptr,
     "cannot read {folder}/none.kicad_pcb"},
    {"missing netlist", {"check", "{folder}/none.net"}, nullptr, nullptr, "cannot read {folder}/none.net"},
    {"not a netlist", {"check", "{board}"}, "hello\n", nullptr, "{board}:1: not a KiCad netlist"},
    {"short legacy line", {"check", "{board}"}, "# EESchema Netlist Version 1.1\n(\n ( /1 R_0603 R1\n )\n)\n", nullptr,
     "{board}:3: a part's line needs four fields"},
    {"cut off", {"check", "{board}"}, "(export (version \"E\")\n  (components\n    (comp (ref \"R1\")\n", nullptr,
     "{board}:3: the list opened here is never closed"},
    {"two refs", {"check", "{board}"}, "(export (components (comp (ref \"R1\" \"R2\"))))\n", nullptr,
     "{board}:1: (ref ...) must hold exactly one text"},
    {"two pins in a node", {"check", "{board}"},
     "(export (components (comp (ref \"R1\")))\n (nets (net (code \"1\") (node (ref \"R1\") (pin \"1\" \"2\")))))\n", nullptr,
     "{board}:2: (pin ...) must hold exactly one text"},
    {"malformed table", {"check", "{board}"}, nullptr, "(fp_lib_table\n  (lib (name \"A\")(type \"KiCad\")))\n",
     "{folder}/config/10.0/fp-lib-table:2: a (lib ...) without (uri ...)"},
    {"unset variable", {"check", "{board}"}, nullptr, "(fp_lib_table\n  (lib (name \"A\")(type \"KiCad\")(uri \"${NOWHERE_SET}\")))\n",
     "{folder}/config/10.0/fp-lib-table:2: ${NOWHERE_SET} in the uri of \"A\" is set nowhere"},
};

void PrintTo(const BadCall& row, std::ostream* out) { *out << row.label; }

class CliBadCalls : public Cli, public ::testing::WithParamInterface<BadCall> {
protected:
    std::string filled(std::string text) {
        for (const auto& name : {std::make_pair(std::string("{board}"), folder.file("board.net")),
                                 std::make_pair(std::string("{folder}"), folder.path())})
            for (size_t at = text.find(name.first); at != std::string::npos; at = text.find(name.first))
                text.replace(at, name.first.size(), name.second);
        return text;
    }
};

TEST_P(CliBadCalls, AreRefusedWithStatusTwoAndWhereAndWhat) {
    const BadCall& row = GetParam();
    if (row.netlist != nullptr) writeBytes(folder.file("board.net"), row.netlist);
    if (row.table != nullptr) writeBytes(folder.file("config/10.0/fp-lib-table"), row.table);
    std::vector<std::string> arguments;
    for (const std::string& argument : row.arguments) arguments.push_back(filled(argument));
    const ProgramRun result = run(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("morv-footprints: " + filled(row.message), 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(Calls, CliBadCalls, ::testing::ValuesIn(kBadCalls), ByLabel());

// A device that never ends: /dev/zero, or where a machine lacks it
// /dev/urandom.
std::string endlessDevice() { return fileExists("/dev/zero") ? "/dev/zero" : "/dev/urandom"; }

// A FIFO would block a reader that waited for its writer, and an endless
// device would fill the memory: each input of each kind is refused as it
// is opened. The footprint files are those of a verdict (R1's) and of a
// suggestion only (C1's), both read through one cache.
TEST_F(Cli, RefusesInputsThatAreNoRegularFiles) {
    const std::string endless = endlessDevice();
    const struct {
        const char* label;
        std::string file; // made a FIFO, or a link to the endless device
        bool fifo;
        std::vector<std::string> arguments;
    } kCases[] = {
        {"netlist", endless, false, {"check", endless}},
        {"netlist", folder.file("fifo.net"), true, {"check", folder.file("fifo.net")}},
        {"table", folder.file("config/10.0/fp-lib-table"), true, {"check", folder.file("board.net")}},
        {"kicad_common.json", folder.file("config/10.0/kicad_common.json"), true, {"check", folder.file("board.net")}},
        {"found footprint", folder.file("Lib.pretty/R_0805_2012Metric.kicad_mod"), false, {"check", folder.file("board.net")}},
        {"suggested footprint", folder.file("Lib.pretty/C_0805_2012Metric.kicad_mod"), true, {"map", folder.file("board.net"), "-o", folder.file("out.map")}},
        {"map", folder.file("zero.map"), false, {"apply", folder.file("board.net"), folder.file("zero.map"), "-o", folder.file("out.net")}},
        {"board", folder.file("fifo.kicad_pcb"), true, {"map", folder.file("board.net"), "--board", folder.file("fifo.kicad_pcb"), "-o", folder.file("out.map")}},
    };
    for (const auto& row : kCases) {
        SetUp();
        const bool device = row.file == endless;
        if (!device) unlink(row.file.c_str());
        if (row.fifo) {
            ASSERT_EQ(mkfifo(row.file.c_str(), 0600), 0) << row.file;
        } else if (!device) {
            ASSERT_EQ(symlink(endless.c_str(), row.file.c_str()), 0) << row.file;
        }
        const ProgramRun refused = run(row.arguments);
        EXPECT_EQ(refused.status, 2) << row.label << ": " << refused.err;
        EXPECT_NE(refused.err.find(row.file + " is not a regular file\n"), std::string::npos) << row.label << ": " << refused.err;
        EXPECT_EQ(refused.out, "") << row.label;
        EXPECT_FALSE(fileExists(folder.file("out.map")) || fileExists(folder.file("out.net"))) << row.label;
        if (!device) unlink(row.file.c_str());
    }
}

// A symbol library a part's pins send check to is refused, with status 2,
// when it is no regular file or is larger than 256 MiB (a sparse file here).
TEST_F(Cli, RefusesASymbolLibraryThatIsNoRegularFileOrPastItsLimit) {
    writeFootprint(folder.file("Lib.pretty"), "TO-92_Inline", {"1", "2", "3"});
    writeBytes(folder.file("board.net"), R"((export (version "E")
  (components
    (comp (ref "Q1") (value "2N3904") (footprint "TO92") (tstamps "00000001")))
  (nets
    (net (code "1") (name "A") (node (ref "Q1") (pin "E")))
    (net (code "2") (name "B") (node (ref "Q1") (pin "B")))
    (net (code "3") (name "C") (node (ref "Q1") (pin "C")))))
)");
    const std::string library = folder.file("Transistor_BJT.kicad_sym");
    writeBytes(folder.file("config/10.0/sym-lib-table"), libraryTable({{"Transistor_BJT", library}}, "sym_lib_table"));
    const struct {
        const char* label;
        const char* says;
    } kCases[] = {{"a FIFO", " is not a regular file\n"},
                  {"a link to an endless device", " is not a regular file\n"},
                  {"one byte past 256 MiB", " is larger than the 256 MiB a symbol library may be\n"}};
    for (const auto& row : kCases) {
        unlink(library.c_str());
        if (row.label[2] == 'F') {
            ASSERT_EQ(mkfifo(library.c_str(), 0600), 0);
        } else if (row.label[2] == 'l') {
            ASSERT_EQ(symlink(endlessDevice().c_str(), library.c_str()), 0);
        } else {
            writeBytes(library, "");
            ASSERT_EQ(truncate(library.c_str(), (off_t(256) << 20) + 1), 0);
        }
        const ProgramRun refused = run({"check", folder.file("board.net")});
        EXPECT_EQ(refused.status, 2) << row.label << ": " << refused.err;
        EXPECT_NE(refused.err.find(library + row.says), std::string::npos) << row.label << ": " << refused.err;
        EXPECT_EQ(refused.out, "") << row.label;
    }
    unlink(library.c_str());
}

// A file that holds more than its size says (as /proc's do) is read no
// further than one byte past the limit; one that fits is read whole.
TEST(ReadFile, StopsOneBytePastTheLimitWhateverTheFileSays) {
    std::string text, error;
    bool refused = false;
    EXPECT_FALSE(host::readFile("/proc/self/status", host::FileLimit{8, "a test's file"}, &text, &error, &refused));
    EXPECT_TRUE(refused);
    EXPECT_EQ(error, "/proc/self/status is larger than the 8 bytes a test's file may be");
    EXPECT_TRUE(host::readFile("/proc/self/status", host::FileLimit{1 << 20, "a test's file"}, &text, &error, &refused));
    EXPECT_EQ(text.rfind("Name:", 0), 0u);
    EXPECT_FALSE(host::readFile("/nowhere/at/all", host::FileLimit{8, "a test's file"}, &text, &error, &refused));
    EXPECT_FALSE(refused) << "a missing file is unreadable, not refused";
}

// The input is replaced only with --in-place, whatever its name; a map
// that cannot be applied leaves the old output as it was.
TEST_F(Cli, ApplyKeepsEveryOldFileUnlessWholeAndAsked) {
    writeBytes(folder.file("good.map"), "\"0805\" \"R\" \"Lib:R_0805_2012Metric\"\n");
    ASSERT_EQ(symlink(folder.file("board.net").c_str(), folder.file("link.net").c_str()), 0);
    for (const std::string& output : {folder.file("board.net"), folder.file("link.net"), folder.file("good.map")}) {
        const ProgramRun refused = run({"apply", folder.file("board.net"), folder.file("good.map"), "-o", output});
        EXPECT_EQ(refused.status, 2) << output;
        const bool map = output == folder.file("good.map");
        EXPECT_NE(refused.err.find(map ? "which this run reads" : "to write over it, give --in-place"), std::string::npos)
            << refused.err;
        EXPECT_EQ(refused.out, "");
    }
    EXPECT_EQ(readBytes(folder.file("board.net")), kBoard);

    const std::string legacy = "# EESchema Netlist Version 1.1 created 2026/12/25 10:00:00\r\n(\r\n"
                               " ( /00000001 0805 R1 10k\r\n   (  1 A  )\r\n )\r\n)\r\n*\r\n";
    writeBytes(folder.file("legacy.net"), legacy);
    writeBytes(folder.file("blank.map"), "\"0805\" \"R\" \"Lib:R 0805\"\n");
    writeBytes(folder.file("out.net"), "old");
    const ProgramRun blank = run({"apply", folder.file("legacy.net"), folder.file("blank.map"), "-o", folder.file("out.net")});
    EXPECT_EQ(blank.status, 2);
    EXPECT_NE(blank.err.find("which a legacy line cannot carry"), std::string::npos) << blank.err;
    EXPECT_EQ(blank.out, "") << "a change reported that was not made";
    EXPECT_EQ(readBytes(folder.file("out.net")), "old");

    const ProgramRun inPlace = run({"apply", folder.file("legacy.net"), folder.file("good.map"), "--in-place"});
    EXPECT_EQ(inPlace.status, 0) << inPlace.err;
    std::string expected = legacy;
    expected.replace(expected.find("0805"), 4, "R_0805_2012Metric");
    EXPECT_EQ(readBytes(folder.file("legacy.net")), expected);
    for (const std::string& name : listFolder(folder.path())) EXPECT_EQ(name.find(".morv-"), std::string::npos) << name;
}

// A footprint text holding a NUL goes into the map as it is, and the
// line, filled in, applies to the part.
TEST_F(Cli, AppliesItsOwnMapLineForAFootprintTextHoldingANul) {
    const std::string footprint = "08" + std::string(1, '\0') + "05";
    writeBytes(folder.file("board.net"), "(export (version \"E\")\n  (components\n    (comp (ref \"U1\") (value \"XYZZY\") "
                                         "(footprint \"" + footprint + "\") (tstamps \"00000001\")))\n  (nets))\n");
    ASSERT_EQ(run({"map", folder.file("board.net"), "-o", folder.file("out.map")}).status, 0);
    std::string map = readBytes(folder.file("out.map"));
    const std::string line = "# \"" + footprint + "\" \"U\" \"?\"";
    const size_t at = map.find(line);
    ASSERT_NE(at, std::string::npos) << map;
    map.replace(at, line.size(), "\"" + footprint + "\" \"U\" \"Lib:R_0805_2012Metric\"");
    writeBytes(folder.file("out.map"), map);
    const ProgramRun applied = run({"apply", folder.file("board.net"), folder.file("out.map"), "-o", folder.file("out.net")});
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_NE(readBytes(folder.file("out.net")).find("(footprint \"Lib:R_0805_2012Metric\")"), std::string::npos);
}

// A footprint text and a prefix holding '\', '"' and a tab go into the map
// escaped, and apply takes the map's own line for them.
TEST_F(Cli, AppliesItsOwnMapForTextsThatNeedEscapes) {
    // The netlist's name, which the map's comments give, holds a line end too.
    const std::string board = folder.file("board\nodd.net");
    writeBytes(board, R"((export (version "E")
  (components
    (comp (ref "R\\\"1") (value "4k7") (footprint "0805 \\ \"x\"\t") (tstamps "00000002")))
  (nets
    (net (code "1") (name "A") (node (ref "R\\\"1") (pin "1")))
    (net (code "2") (name "B") (node (ref "R\\\"1") (pin "2")))))
)");
    EXPECT_EQ(run({"check", board}).status, 1);
    const ProgramRun mapped = run({"map", board, "-o", folder.file("board.map")});
    ASSERT_EQ(mapped.status, 0) << mapped.err;
    const ProgramRun applied = run({"apply", board, folder.file("board.map"), "-o", folder.file("fixed.net")});
    ASSERT_EQ(applied.status, 0) << applied.err << readBytes(folder.file("board.map"));
    EXPECT_NE(applied.out.find("1 of 1 footprints changed"), std::string::npos) << applied.out;
    EXPECT_EQ(applied.err, "");
    EXPECT_EQ(run({"check", folder.file("fixed.net")}).status, 0) << readBytes(folder.file("fixed.net"));
}

// Transistors whose pins an older library named E, B and C, and a
// footprint whose pads are numbers: a map whose lines send each pin to its
// pad, by footprint, by value and by reference, takes them to a board on
// which check finds every pad. Two nets sent to one pad are refused.
TEST_F(Cli, AppliesPinsToPadsSoThatEveryPinHasItsPad) {
    writeFootprint(folder.file("Lib.pretty"), "TO-92_Inline", {"1", "2", "3"});
    writeBytes(folder.file("board.net"), R"((export (version "E")
  (components
    (comp (ref "Q1") (value "2N3904") (footprint "TO92") (tstamps "00000001"))
    (comp (ref "Q2") (value "BC547") (footprint "TO92") (tstamps "00000002"))
    (comp (ref "Q3") (value "2N3904") (footprint "Lib:TO-92_Inline") (tstamps "00000003")))
  (nets
    (net (code "1") (name "VCC") (node (ref "Q1") (pin "C")) (node (ref "Q2") (pin "C")) (node (ref "Q3") (pin "C")))
    (net (code "2") (name "IN") (node (ref "Q1") (pin "B")) (node (ref "Q2") (pin "B")) (node (ref "Q3") (pin "B")))
    (net (code "3") (name "GND") (node (ref "Q1") (pin "E")) (node (ref "Q2") (pin "E")) (node (ref "Q3") (pin "E")))))
)");
    EXPECT_EQ(run({"check", folder.file("board.net")}).status, 1);
    writeBytes(folder.file("pins.map"), "\"TO92\" \"Q\" \"Lib:TO-92_Inline\" \"E\"=\"1\" \"B\"=\"2\" \"C\"=\"3\"\n"
                                        "\"TO92\" \"Q\" \"BC547\" \"Lib:TO-92_Inline\" \"C\"=\"1\" \"B\"=\"2\" \"E\"=\"3\"\n"
                                        "\"Q3\" \"Lib:TO-92_Inline\" \"E\"=\"1\" \"B\"=\"2\" \"C\"=\"3\"\n");
    const ProgramRun applied = run({"apply", folder.file("board.net"), folder.file("pins.map"), "-o", folder.file("fixed.net")});
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(applied.err, "");
    for (const char* line : {"Q1: 'TO92' -> 'Lib:TO-92_Inline' (", "Q1: pins 'C' -> '3', 'B' -> '2', 'E' -> '1' (",
                             "Q3: pins 'C' -> '3', 'B' -> '2', 'E' -> '1' (", "2 of 3 footprints changed; pins renamed on 3 parts"})
        EXPECT_NE(applied.out.find(line), std::string::npos) << line << "\n" << applied.out;
    EXPECT_NE(applied.out.find("Q2: pins 'C' -> '1', 'B' -> '2', 'E' -> '3' (" + folder.file("pins.map") + " line 2)"),
              std::string::npos)
        << applied.out;
    const std::string fixed = readBytes(folder.file("fixed.net"));
    EXPECT_NE(fixed.find("(node (ref \"Q2\") (pin \"1\") (pinfunction \"C\"))"), std::string::npos) << fixed;
    const ProgramRun checked = run({"check", folder.file("fixed.net"), "--json"});
    EXPECT_EQ(checked.status, 0) << checked.out;
    const nlohmann::json report = nlohmann::json::parse(checked.out);
    ASSERT_EQ(report["components"].size(), 3u);
    for (const nlohmann::json& part : report["components"]) {
        EXPECT_EQ(part["resolved"], "Lib:TO-92_Inline") << part;
        EXPECT_EQ(part["reason"], nullptr) << part;
    }

    writeBytes(folder.file("bad.map"), "\"Q1\" \"Lib:TO-92_Inline\" \"E\"=\"1\" \"B\"=\"1\"\n");
    const ProgramRun refused = run({"apply", folder.file("board.net"), folder.file("bad.map"), "-o", folder.file("bad.net")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("Q1 (line 3): the pins 'B' on the net 'IN' and 'E' on the net 'GND' would both go to the pad '1'"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_FALSE(fileExists(folder.file("bad.net")));
}

// Pins named by what they do get their pads from the symbol libraries the
// tables beside fp-lib-table name, the makers' table and KiCad's footprint
// conventions: check shows each map and its source, --json gives it per
// part, map writes it per value, apply takes it, and the board checked
// again notes how each polarized part's leads are numbered, without
// changing the exit status. A pinout nobody knows gets no map, only the
// line to fill in; without any symbol library the table and conventions
// still work.
TEST_F(Cli, ProposesPinMapsFromTheirSourcesAndNotesPolarity) {
    writeFootprint(folder.file("Package_TO_SOT_THT.pretty"), "TO-92_Inline", {"1", "2", "3"});
    writeFootprint(folder.file("Diode_THT.pretty"), "D_DO-35_SOD27_P7.62mm_Horizontal", {"1", "2"});
    writeBytes(folder.file("config/10.0/fp-lib-table"),
               libraryTable({{"Package_TO_SOT_THT", "${MORV_LIBS}/Package_TO_SOT_THT.pretty"},
                             {"Diode_THT", "${MORV_LIBS}/Diode_THT.pretty"}}));
    writeBytes(folder.file("config/10.0/sym-lib-table"),
               libraryTable({{"Transistor_BJT", "${MORV_LIBS}/Transistor_BJT.kicad_sym"}}, "sym_lib_table"));
    writeBytes(folder.file("Transistor_BJT.kicad_sym"),
               symbolLibrary({{"TESTQ1", "", "Package_TO_SOT_THT:TO-92_Inline", {{"B", "1"}, {"E", "2"}, {"C", "3"}}}}));
    std::string components, nets;
    const std::vector<std::vector<std::string>> parts = {
        {"Q1", "2N3904", "TO92", "E", "B", "C"}, {"Q2", "BC547", "TO92", "C", "B", "E"}, {"Q3", "TESTQ1", "TO92", "E", "B", "C"},
        {"Q4", "2N2222", "TO92", "E", "B", "C"}, {"D1", "1N4148", "DO35", "A", "K"}};
    int code = 0;
    for (const std::vector<std::string>& part : parts) {
        components += "    (comp (ref \"" + part[0] + "\") (value \"" + part[1] + "\") (footprint \"" + part[2] + "\"))\n";
        for (size_t pin = 3; pin < part.size(); ++pin) {
            const std::string net = std::to_string(++code);
            nets += "    (net (code \"" + net + "\") (name \"N" + net + "\") (node (ref \"" + part[0] + "\") (pin \"" + part[pin] +
                    "\")))\n";
        }
    }
    writeBytes(folder.file("board.net"), "(export (version \"E\")\n  (components\n" + components + "  )\n  (nets\n" + nets + "  ))\n");

    const ProgramRun text = run({"check", folder.file("board.net")});
    EXPECT_EQ(text.status, 1);
    for (const char* shown : {"     E=1 B=2 C=3 (2N3904 in TO-92, the makers' table: ", "     C=1 B=2 E=3 (BC546-BC548 in TO-92",
                              "     B=1 E=2 C=3 (Transistor_BJT:TESTQ1, KiCad's symbol)\n",
                              "     K=1 A=2 (KiCad's diode footprints: cathode on pad 1)\n",
                              "    note: no pin map for Q4 (2N2222) on Package_TO_SOT_THT:TO-92_Inline: the makers give 2N2222 in TO-92 "
                              "more than one pinout",
                              "Symbols:   1 libraries, from " })
        EXPECT_NE(text.out.find(shown), std::string::npos) << shown << "\n" << text.out;
    const nlohmann::json report = nlohmann::json::parse(run({"check", folder.file("board.net"), "--json"}).out)["components"];
    EXPECT_EQ(report[0]["pin_map"], nlohmann::json({{"E", "1"}, {"B", "2"}, {"C", "3"}}));
    EXPECT_EQ(report[2]["pin_map"], nlohmann::json({{"B", "1"}, {"E", "2"}, {"C", "3"}}));
    EXPECT_EQ(report[3]["pin_map"], nullptr);
    ASSERT_EQ(report[3]["notes"].size(), 1u);
    EXPECT_EQ(report[4]["pin_map"], nlohmann::json({{"K", "1"}, {"A", "2"}}));
    EXPECT_EQ(report[4]["notes"], nlohmann::json::array());

    ASSERT_EQ(run({"map", folder.file("board.net"), "-o", folder.file("board.map")}).status, 0);
    const std::string map = readBytes(folder.file("board.map"));
    for (const char* line :
         {"\n\"TO92\" \"Q\" \"2N3904\" \"Package_TO_SOT_THT:TO-92_Inline\" \"E\"=\"1\" \"B\"=\"2\" \"C\"=\"3\"  # 2N3904 in TO-92",
          "\n\"TO92\" \"Q\" \"BC547\" \"Package_TO_SOT_THT:TO-92_Inline\" \"C\"=\"1\" \"B\"=\"2\" \"E\"=\"3\"  # ",
          "\n# \"TO92\" \"Q\" \"2N2222\" \"Package_TO_SOT_THT:TO-92_Inline\" \"E\"=\"?\" \"B\"=\"?\" \"C\"=\"?\"  # pinout unknown: "
          "write the pad of each pin\n",
          "\n\"DO35\" \"D\" \"Diode_THT:D_DO-35_SOD27_P7.62mm_Horizontal\" \"K\"=\"1\" \"A\"=\"2\"  # KiCad's diode footprints"})
        EXPECT_NE(map.find(line), std::string::npos) << line << "\n" << map;
    const ProgramRun applied = run({"apply", folder.file("board.net"), folder.file("board.map"), "-o", folder.file("fixed.net")});
    ASSERT_EQ(applied.status, 0) << applied.err;
    const ProgramRun again = run({"check", folder.file("fixed.net"), "--json"});
    EXPECT_EQ(again.status, 1) << "Q4 is still not found";
    const nlohmann::json fixed = nlohmann::json::parse(again.out)["components"];
    EXPECT_EQ(fixed[0]["notes"], nlohmann::json({"2N3904 on TO-92_Inline has E on pad 1, B on pad 2, C on pad 3 (2N3904 in TO-92, "
                                                 "the makers' table: " + std::string(footprints::pinoutTable()[0].source) +
                                                 "): check that Q1's pins 1, 2, 3 are its E, B, C"}));
    EXPECT_EQ(fixed[4]["notes"], nlohmann::json({"KiCad's diode footprints have the cathode on pad 1: check that D1's pin 1 is its cathode"}));
    EXPECT_EQ(fixed[3]["footprint"], "TO92");

    // Notes say what to check; they leave the exit status as it was.
    writeBytes(folder.file("found.net"), "(export (version \"E\")\n  (components\n    (comp (ref \"D2\") (value \"1N4148\") "
                                         "(footprint \"Diode_THT:D_DO-35_SOD27_P7.62mm_Horizontal\")))\n  (nets\n    (net (code \"1\") "
                                         "(name \"A\") (node (ref \"D2\") (pin \"1\")) (node (ref \"D2\") (pin \"2\")))))\n");
    const ProgramRun found = run({"check", folder.file("found.net")});
    EXPECT_EQ(found.status, 0) << found.out;
    EXPECT_NE(found.out.find("note: KiCad's diode footprints have the cathode on pad 1: check that D2's pin 1 is its cathode"),
              std::string::npos)
        << found.out;

    // No symbol library anywhere: the makers' table and the conventions alone.
    unlink(folder.file("config/10.0/sym-lib-table").c_str());
    const ProgramRun alone = run({"check", folder.file("board.net"), "--json"});
    EXPECT_EQ(alone.status, 1) << alone.err;
    const nlohmann::json bare = nlohmann::json::parse(alone.out)["components"];
    EXPECT_EQ(bare[0]["pin_map"], nlohmann::json({{"E", "1"}, {"B", "2"}, {"C", "3"}}));
    EXPECT_EQ(bare[2]["pin_map"], nullptr);
    EXPECT_EQ(bare[4]["pin_map"], nlohmann::json({{"K", "1"}, {"A", "2"}}));
    EXPECT_NE(run({"check", folder.file("board.net")}).out.find("Symbols:   no symbol library table: pin maps from KiCad's "
                                                                "footprint conventions and the makers' table alone"),
              std::string::npos);
}

// A board's netlist of parts {reference, value, footprint, pin[=function]...}.
std::string boardOf(const std::vector<std::vector<std::string>>& parts) {
    std::string components, nets;
    int code = 0;
    for (const std::vector<std::string>& part : parts) {
        components += "    (comp (ref \"" + part[0] + "\") (value \"" + part[1] + "\") (footprint \"" + part[2] + "\"))\n";
        for (size_t pin = 3; pin < part.size(); ++pin) {
            const std::string net = std::to_string(++code);
            const size_t equals = part[pin].find('=');
            const std::string function =
                equals == std::string::npos ? "" : " (pinfunction \"" + part[pin].substr(equals + 1) + "\")";
            nets += "    (net (code \"" + net + "\") (name \"N" + net + "\") (node (ref \"" + part[0] + "\") (pin \"" +
                    part[pin].substr(0, equals) + "\")" + function + "))\n";
        }
    }
    return "(export (version \"E\")\n  (components\n" + components + "  )\n  (nets\n" + nets + "  ))\n";
}

// A map kept from one export gives a value's pinout to that value alone:
// the next export's BC547 and LM7905 on the same footprint texts as a
// mapped 2N3904 and LM7805 get nothing from it, and keep their pins.
TEST_F(Cli, KeepsAValuesPinoutForThatValueInAMapKeptForTheNextExport) {
    writeFootprint(folder.file("Package_TO_SOT_THT.pretty"), "TO-92_Inline", {"1", "2", "3"});
    writeFootprint(folder.file("Package_TO_SOT_THT.pretty"), "TO-220-3_Vertical", {"1", "2", "3"});
    writeBytes(folder.file("config/10.0/fp-lib-table"),
               libraryTable({{"Package_TO_SOT_THT", "${MORV_LIBS}/Package_TO_SOT_THT.pretty"}}));
    writeBytes(folder.file("config/10.0/sym-lib-table"),
               libraryTable({{"Regulator_Linear", "${MORV_LIBS}/Regulator_Linear.kicad_sym"}}, "sym_lib_table"));
    writeBytes(folder.file("Regulator_Linear.kicad_sym"),
               symbolLibrary({{"LM7805_TO220", "", "Package_TO_SOT_THT:TO-220-3_Vertical", {{"VI", "1"}, {"GND", "2"}, {"VO", "3"}}},
                              {"LM7905_TO220", "", "Package_TO_SOT_THT:TO-220-3_Vertical", {{"GND", "1"}, {"VI", "2"}, {"VO", "3"}}}}));
    const std::vector<std::string> q1 = {"Q1", "2N3904", "TO92", "E", "B", "C"}, u1 = {"U1", "LM7805", "TO220", "IN", "GND", "OUT"};
    writeBytes(folder.file("first.net"), boardOf({q1, u1}));
    ASSERT_EQ(run({"map", folder.file("first.net"), "-o", folder.file("kept.map")}).status, 0);
    const std::string map = readBytes(folder.file("kept.map"));
    EXPECT_NE(map.find("\n\"TO92\" \"Q\" \"2N3904\" \"Package_TO_SOT_THT:TO-92_Inline\" \"E\"=\"1\" \"B\"=\"2\" \"C\"=\"3\"  # 2N3904 in TO-92"),
              std::string::npos)
        << map;
    EXPECT_NE(map.find("\n\"TO220\" \"U\" \"LM7805\" \"Package_TO_SOT_THT:TO-220-3_Vertical\" \"IN\"=\"1\" \"GND\"=\"2\" \"OUT\"=\"3\"  # "
                       "Regulator_Linear:LM7805_TO220, KiCad's symbol"),
              std::string::npos)
        << map;

    writeBytes(folder.file("next.net"), boardOf({q1, u1, {"Q2", "BC547", "TO92", "C", "B", "E"}, {"U2", "LM7905", "TO220", "GND", "IN", "OUT"}}));
    const ProgramRun applied = run({"apply", folder.file("next.net"), folder.file("kept.map"), "-o", folder.file("next-kicad.net")});
    ASSERT_EQ(applied.status, 0) << applied.err;
    const std::string next = readBytes(folder.file("next-kicad.net"));
    for (const char* kept : {"(comp (ref \"Q2\") (value \"BC547\") (footprint \"TO92\"))", "(comp (ref \"U2\") (value \"LM7905\") (footprint \"TO220\"))",
                             "(node (ref \"Q2\") (pin \"C\"))", "(node (ref \"U2\") (pin \"GND\"))", "(node (ref \"U2\") (pin \"IN\"))"})
        EXPECT_NE(next.find(kept), std::string::npos) << kept << "\n" << next;
    const ProgramRun again = run({"check", folder.file("next-kicad.net"), "--json"});
    EXPECT_EQ(again.status, 1) << "Q2 and U2 are still to map";
    const nlohmann::json parts = nlohmann::json::parse(again.out)["components"];
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0]["found"], true);
    EXPECT_EQ(parts[1]["found"], true);
    EXPECT_EQ(parts[2]["found"], false);
    EXPECT_EQ(parts[3]["found"], false);
    for (const nlohmann::json& part : parts) EXPECT_FALSE(part.contains("contradictions")) << part;
}

// A pin function the netlist gives ((pinfunction ...)) that the part's
// known pinout puts on another pad is named, in the text and the JSON,
// and check exits with 1; functions that agree change nothing.
TEST_F(Cli, HoldsEachPinFunctionAgainstThePartsPinout) {
    writeFootprint(folder.file("Package_TO_SOT_THT.pretty"), "TO-92_Inline", {"1", "2", "3"});
    writeFootprint(folder.file("Diode_THT.pretty"), "D_DO-35_SOD27_P7.62mm_Horizontal", {"1", "2"});
    writeBytes(folder.file("config/10.0/fp-lib-table"),
               libraryTable({{"Package_TO_SOT_THT", "${MORV_LIBS}/Package_TO_SOT_THT.pretty"},
                             {"Diode_THT", "${MORV_LIBS}/Diode_THT.pretty"}}));
    const std::string to92 = "Package_TO_SOT_THT:TO-92_Inline", do35 = "Diode_THT:D_DO-35_SOD27_P7.62mm_Horizontal";
    writeBytes(folder.file("right.net"), boardOf({{"Q1", "BC547", to92, "1=C", "2=B", "3=E"}, {"D1", "1N4148", do35, "1=K", "2=A"},
                                                  {"Q2", "XYZ123", to92, "1=E", "2=B", "3=C"}}));
    const ProgramRun right = run({"check", folder.file("right.net")});
    EXPECT_EQ(right.status, 0) << right.out;
    EXPECT_EQ(right.out.find("PIN ON ANOTHER PAD"), std::string::npos) << right.out;

    writeBytes(folder.file("wrong.net"), boardOf({{"Q1", "BC547", to92, "1=E", "2=B", "3=C"}, {"D1", "1N4148", do35, "1=A", "2=K"}}));
    const ProgramRun wrong = run({"check", folder.file("wrong.net")});
    EXPECT_EQ(wrong.status, 1) << wrong.out;
    for (const char* said : {"PIN ON ANOTHER PAD: Q1's pin 1 is E in the netlist, but BC547 on TO-92_Inline has C on pad 1 and E on pad 3 "
                             "(BC546-BC548 in TO-92, the makers' table: onsemi BC546/D",
                             "PIN ON ANOTHER PAD: Q1's pin 3 is C in the netlist",
                             "PIN ON ANOTHER PAD: D1's pin 1 is A in the netlist, but 1N4148 on D_DO-35_SOD27_P7.62mm_Horizontal has K on "
                             "pad 1 and A on pad 2 (KiCad's diode footprints: cathode on pad 1)",
                             "2 of 2 parts have a pin whose function the netlist names on another pad"})
        EXPECT_NE(wrong.out.find(said), std::string::npos) << said << "\n" << wrong.out;
    const nlohmann::json parts = nlohmann::json::parse(run({"check", folder.file("wrong.net"), "--json"}).out)["components"];
    ASSERT_TRUE(parts[0].contains("contradictions")) << parts[0];
    EXPECT_EQ(parts[0]["contradictions"].size(), 2u);
    EXPECT_EQ(parts[0]["found"], true);
}

// A found footprint without a pad for one of the part's pins: KiCad places
// the part with that pin unconnected, which check counts as a problem.
TEST_F(Cli, CountsAFoundFootprintWithoutAPadForAPin) {
    writeBytes(folder.file("board.net"), R"((export (version "E")
  (components
    (comp (ref "R1") (value "10k") (footprint "Lib:R_0805_2012Metric") (tstamps "00000001")))
  (nets
    (net (code "1") (name "A") (node (ref "R1") (pin "1")))
    (net (code "2") (name "B") (node (ref "R1") (pin "2")) (node (ref "R1") (pin "3")))))
)");
    const ProgramRun text = run({"check", folder.file("board.net")});
    EXPECT_EQ(text.status, 1) << text.out;
    EXPECT_NE(text.out.find("PADS MISSING"), std::string::npos) << text.out;
    const ProgramRun json = run({"check", folder.file("board.net"), "--json"});
    EXPECT_EQ(json.status, 1) << json.out;
    const nlohmann::json r1 = nlohmann::json::parse(json.out)["components"][0];
    EXPECT_EQ(r1["found"], true);
    EXPECT_EQ(r1["resolved"], "Lib:R_0805_2012Metric");
    ASSERT_TRUE(r1["reason"].is_string()) << r1;
    EXPECT_NE(r1["reason"].get<std::string>().find("'3'"), std::string::npos) << r1;
}

// KIPRJMOD is the project's whole path, however --project was spelled: a
// relative one, run from the folder above, must not be taken from the
// project folder a second time.
TEST_F(Cli, TakesARelativeProjectFromTheFolderItIsRunIn) {
    writeFootprint(folder.file("proj/Mine.pretty"), "R_Mine", {"1", "2"});
    writeBytes(folder.file("proj/fp-lib-table"), libraryTable({{"Mine", "${KIPRJMOD}/Mine.pretty"}}));
    std::string board = kBoard;
    board.replace(board.find("\"Lib:R_0805_2012Metric\""), 23, "\"Mine:R_Mine\"");
    writeBytes(folder.file("board.net"), board);
    const std::string here = folder.path();
    const ProgramRun checked =
        runProgram(MORV_FOOTPRINTS,
                   {"check", "board.net", "--json", "--project", "proj", "--kicad-config", "config", "--var",
                    "MORV_LIBS=" + here},
                   folder, [&here] { return chdir(here.c_str()) == 0; });
    ASSERT_EQ(checked.status, 1) << checked.err;
    const nlohmann::json r1 = nlohmann::json::parse(checked.out)["components"][0];
    EXPECT_EQ(r1["resolved"], "Mine:R_Mine") << r1;
}

// The output is replaced whole, never written into: another name of the
// old output keeps its bytes, and a write that fails midway leaves the old
// output as it was, with no file left beside it.
TEST_F(Cli, ReplacesAnOutputWholeOrNotAtAll) {
    writeBytes(folder.file("good.map"), "\"0805\" \"R\" \"Lib:R_0805_2012Metric\"\n");
    const std::string out = folder.file("out");
    const std::vector<std::vector<std::string>> writers = {
        {"apply", folder.file("board.net"), folder.file("good.map"), "-o", out},
        {"map", folder.file("board.net"), "-o", out},
    };
    // Far below either output, far above any message.
    const auto smallFiles = [] {
        const rlimit limit{300, 300};
        return signal(SIGXFSZ, SIG_IGN) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    for (const std::vector<std::string>& writer : writers) {
        SCOPED_TRACE(writer[0]);
        writeBytes(folder.file("kept"), "old\n");
        unlink(out.c_str());
        ASSERT_EQ(link(folder.file("kept").c_str(), out.c_str()), 0);
        const ProgramRun linked = run(writer);
        EXPECT_EQ(linked.status, 0) << linked.err;
        EXPECT_EQ(readBytes(folder.file("kept")), "old\n");
        EXPECT_GT(readBytes(out).size(), 300u);

        writeBytes(out, "old\n");
        std::vector<std::string> arguments = writer;
        if (writer[0] == "map")
            arguments.insert(arguments.end(), {"--kicad-config", folder.file("config"), "--var", "MORV_LIBS=" + folder.path()});
        const ProgramRun failed = runProgram(MORV_FOOTPRINTS, arguments, folder, smallFiles);
        ASSERT_NE(failed.status, kCannotSetUp) << failed.err;
        EXPECT_EQ(failed.status, 2);
        EXPECT_EQ(failed.err.rfind("morv-footprints: cannot write " + out + ": ", 0), 0u) << failed.err;
        EXPECT_EQ(readBytes(out), "old\n");
        for (const std::string& name : listFolder(folder.path())) EXPECT_EQ(name.find(".morv-"), std::string::npos) << name;
    }
}

} // namespace

namespace {

constexpr bool kSanitized = MORV_SANITIZED;

// No output may be a file the run reads, by any name: check's page and
// map's file are refused over the netlist, the tables, kicad_common.json,
// a footprint file and a symbol library the run read (for Q1's pins), and
// each is left as it was.
TEST_F(Cli, RefusesAnOutputThatIsOneOfTheRunsInputs) {
    const std::string project = folder.file("project");
    makeFolders(project);
    writeFootprint(folder.file("Lib.pretty"), "TO-92_Inline", {"1", "2", "3"});
    std::string board = kBoard;
    board.replace(board.find("  (nets"), 0,
                  "    (comp (ref \"Q1\") (value \"MINE1\") (footprint \"TO92\") (tstamps \"00000004\")))\n");
    board.replace(board.find("(tstamps \"00000003\")))"), 22, "(tstamps \"00000003\"))");
    board.replace(board.rfind(")))"), 0, ") (net (code \"3\") (name \"Q\") (node (ref \"Q1\") (pin \"E\"))");
    writeBytes(folder.file("board.net"), board);
    writeBytes(project + "/Mine.kicad_sym",
               symbolLibrary({{"MINE1", "", "Lib:TO-92_Inline", {{"E", "1"}, {"B", "2"}, {"C", "3"}}}}));
    writeBytes(project + "/sym-lib-table", libraryTable({{"Mine", "${KIPRJMOD}/Mine.kicad_sym"}}, "sym_lib_table"));
    writeBytes(folder.file("config/10.0/kicad_common.json"), "{\"environment\": {\"vars\": {}}}");
    const std::string table = folder.file("config/10.0/fp-lib-table"), other = folder.file("other-name");
    ASSERT_EQ(link(table.c_str(), other.c_str()), 0);
    const std::string inputs[] = {folder.file("board.net"), table, other, folder.file("config/10.0/kicad_common.json"),
                                  folder.file("Lib.pretty/R_0805_2012Metric.kicad_mod"), project + "/Mine.kicad_sym",
                                  project + "/sym-lib-table"};
    for (const std::string& input : inputs) {
        const std::string before = readBytes(input);
        for (const char* command : {"check", "map"}) {
            SCOPED_TRACE(std::string(command) + " over " + input);
            const ProgramRun refused = run({command, folder.file("board.net"), command[0] == 'c' ? "--html" : "-o", input,
                                            "--project", project});
            EXPECT_EQ(refused.status, 2) << refused.err;
            EXPECT_EQ(refused.err.rfind("morv-footprints: the output " + input + " is ", 0), 0u) << refused.err;
            EXPECT_NE(refused.err.find(", which this run reads\n"), std::string::npos) << refused.err;
            EXPECT_EQ(refused.out, "");
            EXPECT_TRUE(readBytes(input) == before);
        }
    }
}

// An output that exists and is no regular file (a FIFO, a device, a link
// to one), a link to nothing or a file marked read-only (whoever runs
// the program, root too) is refused and left as it is: never opened,
// never replaced.
TEST_F(Cli, RefusesAnOutputThatIsNoRegularFile) {
    const std::string fifo = folder.file("fifo"), linkToNull = folder.file("null-link"), device = folder.file("null");
    const std::string dangling = folder.file("dangling"), readOnly = folder.file("read-only");
    const std::string linkToReadOnly = folder.file("read-only-link");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/null", linkToNull.c_str()), 0);
    ASSERT_EQ(symlink("nowhere", dangling.c_str()), 0);
    writeBytes(readOnly, "keep me");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    ASSERT_EQ(symlink("read-only", linkToReadOnly.c_str()), 0);
    std::vector<std::pair<std::string, std::string>> outputs = {
        {fifo, fifo + " is not a regular file"},
        {linkToNull, linkToNull + " is not a regular file"},
        {dangling, dangling + " is a link to no file: No such file or directory"},
        {readOnly, "cannot write " + readOnly + ": it is read-only"},
        {linkToReadOnly, "cannot write " + linkToReadOnly + ": it is read-only"}};
    // Only root makes a device, here a null device of the test's own.
    if (geteuid() == 0 && mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        outputs.emplace_back(device, device + " is not a regular file");
    // A folder marked read-only keeps out root too, whom the system would let in.
    const std::string locked = folder.file("locked");
    if (geteuid() == 0) {
        makeFolders(locked);
        writeBytes(locked + "/out", "keep me");
        ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
        outputs.emplace_back(locked + "/out", "cannot write " + locked + "/out: the folder " + locked + " is read-only");
    }
    writeBytes(folder.file("good.map"), "\"0805\" \"R\" \"Lib:R_0805_2012Metric\"\n");
    for (const auto& output : outputs) {
        struct stat was {};
        ASSERT_EQ(lstat(output.first.c_str(), &was), 0);
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"check", folder.file("board.net"), "--html", output.first},
              std::vector<std::string>{"map", folder.file("board.net"), "-o", output.first},
              std::vector<std::string>{"apply", folder.file("board.net"), folder.file("good.map"), "-o", output.first}}) {
            SCOPED_TRACE(arguments[0] + " to " + output.first);
            const ProgramRun refused = run(arguments);
            EXPECT_EQ(refused.status, 2);
            EXPECT_EQ(refused.err, "morv-footprints: " + output.second + "\n");
            struct stat is {};
            ASSERT_EQ(lstat(output.first.c_str(), &is), 0);
            EXPECT_EQ(is.st_mode, was.st_mode);
            EXPECT_EQ(is.st_ino, was.st_ino);
        }
    }
    EXPECT_EQ(readBytes(readOnly), "keep me");
    EXPECT_FALSE(fileExists(folder.file("nowhere")));
}

// Every output named through a link (map's, apply's, check's page, and
// apply's netlist in place) is written to the file the link names, which
// keeps its mode; the link stays a link.
TEST_F(Cli, WritesEachOutputThroughALinkAndKeepsItsMode) {
    writeBytes(folder.file("good.map"), "\"0805\" \"R\" \"Lib:R_0805_2012Metric\"\n");
    makeFolders(folder.file("real"));
    writeBytes(folder.file("real/in-place.net"), kBoard);
    const std::string inPlace = folder.file("in-place.net");
    ASSERT_EQ(symlink("real/in-place.net", inPlace.c_str()), 0);
    const std::vector<std::pair<std::vector<std::string>, std::string>> writers = {
        {{"map", folder.file("board.net"), "-o", folder.file("out.map")}, "\"0805\" \"R\" "},
        {{"apply", folder.file("board.net"), folder.file("good.map"), "-o", folder.file("out.net")},
         "(footprint \"Lib:R_0805_2012Metric\") (tstamps \"00000002\")"},
        {{"check", folder.file("board.net"), "--html", folder.file("out.html")}, "<html"},
        {{"apply", inPlace, folder.file("good.map"), "--in-place"}, "(footprint \"Lib:R_0805_2012Metric\") (tstamps \"00000002\")"},
    };
    for (const auto& writer : writers) {
        const std::string& output = writer.first[0] == "apply" && writer.first[1] == inPlace ? inPlace : writer.first.back();
        SCOPED_TRACE(writer.first[0] + " to " + output);
        const std::string target = folder.file("real/" + output.substr(output.rfind('/') + 1));
        if (output != inPlace) {
            writeBytes(target, "old\n");
            ASSERT_EQ(symlink(target.c_str(), output.c_str()), 0);
        }
        ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        const ProgramRun ran = run(writer.first);
        EXPECT_LE(ran.status, 1) << ran.err;
        EXPECT_NE(readBytes(target).find(writer.second), std::string::npos);
        struct stat info {};
        ASSERT_EQ(lstat(output.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
    for (const std::string& name : listFolder(folder.file("real"))) EXPECT_EQ(name.find(".morv-"), std::string::npos) << name;
}

// apply --in-place on a netlist named through a link writes the file the
// link names, and the link stays; a name of 250 bytes, all a file system
// takes and more than one with a suffix after it, is written too.
TEST_F(Cli, WritesInPlaceThroughALinkAndUnderALongName) {
    writeBytes(folder.file("good.map"), "\"0805\" \"R\" \"Lib:R_0805_2012Metric\"\n");
    makeFolders(folder.file("real"));
    writeBytes(folder.file("real/board.net"), kBoard);
    ASSERT_EQ(symlink(folder.file("real/board.net").c_str(), folder.file("link.net").c_str()), 0);
    const ProgramRun inPlace = run({"apply", folder.file("link.net"), folder.file("good.map"), "--in-place"});
    EXPECT_EQ(inPlace.status, 0) << inPlace.err;
    struct stat info {};
    ASSERT_EQ(lstat(folder.file("link.net").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_NE(readBytes(folder.file("real/board.net")).find("(footprint \"Lib:R_0805_2012Metric\") (tstamps \"00000002\")"),
              std::string::npos);

    const std::string longName = folder.file(std::string(246, 'm') + ".map");
    const ProgramRun mapped = run({"map", folder.file("board.net"), "-o", longName});
    EXPECT_EQ(mapped.status, 0) << mapped.err;
    EXPECT_NE(readBytes(longName).find("\"0805\" \"R\" "), std::string::npos);
    for (const std::string& name : listFolder(folder.path())) EXPECT_EQ(name.find(".morv-"), std::string::npos) << name;
}

// No text of an input reaches the terminal as a control (C0 but the line
// feed, NUL too; C1) or a bidi override: check's lines, apply's report
// and its warnings write them as JSON would, and --json reads as the same
// JSON.
TEST_F(Cli, WritesNoControlOfAnInputToTheTerminal) {
    const std::string esc = "\x1b[2J", csi = "\xC2\x9B", rlo = "\xE2\x80\xAE", lri = "\xE2\x81\xA6";
    const std::string reference = "R" + csi + "2", footprint = "08" + rlo + "05" + esc + lri + std::string(1, '\0');
    writeBytes(folder.file("board.net"), "(export (version \"E\")\n  (components\n    (comp (ref \"" + reference +
                                             "\") (value \"1k\") (footprint \"" + footprint +
                                             "\")))\n  (nets\n    (net (code \"1\") (name \"A\") (node (ref \"" +
                                             reference + "\") (pin \"1\")))))\n");
    const std::string shownReference = "R\\u009b2", shownFootprint = "08\\u202e05\\u001b[2J\\u2066\\u0000";
    const auto clean = [](const std::string& text) {
        for (const char c : text)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7f') return false;
        return text.find("\xC2\x9B") == std::string::npos && text.find("\xE2\x80\xAE") == std::string::npos &&
               text.find("\xE2\x81\xA6") == std::string::npos;
    };
    const ProgramRun checked = run({"check", folder.file("board.net")});
    EXPECT_EQ(checked.status, 1) << checked.err;
    EXPECT_TRUE(clean(checked.out)) << checked.out;
    EXPECT_NE(checked.out.find(shownReference + "  '" + shownFootprint + "'"), std::string::npos) << checked.out;
    const ProgramRun json = run({"check", folder.file("board.net"), "--json"});
    EXPECT_TRUE(clean(json.out)) << json.out;
    EXPECT_EQ(nlohmann::json::parse(json.out)["components"][0]["footprint"], footprint);

    writeBytes(folder.file("pins.map"), "\"" + reference + "\" \"Lib:" + rlo + "R\" \"" + csi + "\"=\"1\"\n");
    const ProgramRun applied = run({"apply", folder.file("board.net"), folder.file("pins.map"), "-o", folder.file("out.net")});
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_TRUE(clean(applied.out)) << applied.out;
    EXPECT_TRUE(clean(applied.err)) << applied.err;
    EXPECT_NE(applied.out.find(shownReference + ": '" + shownFootprint + "' -> 'Lib:\\u202eR'"), std::string::npos)
        << applied.out;
    EXPECT_NE(applied.err.find(shownReference + " has no pin '\\u009b'"), std::string::npos) << applied.err;
}

// A pair that names a pin the part does not have changes nothing for it:
// said once per line and pin, naming the line and a part, with how many
// others of the line lack it too.
TEST_F(Cli, WarnsOfAPairNamingAPinThePartLacks) {
    writeBytes(folder.file("pins.map"), "# the resistors\n\"0805\" \"R\" \"Lib:R_0805_2012Metric\" \"1\"=\"1\" \"X\"=\"2\"\n"
                                        "\"C1\" \"Lib:C_0805_2012Metric\" \"3\"=\"1\"\n");
    const ProgramRun applied = run({"apply", folder.file("board.net"), folder.file("pins.map"), "-o", folder.file("out.net")});
    EXPECT_EQ(applied.status, 0) << applied.err;
    const std::string map = folder.file("pins.map");
    EXPECT_EQ(applied.err, "morv-footprints: warning: " + map + " line 2: R2 has no pin 'X', so \"X\"=\"2\" changes nothing\n"
                           "morv-footprints: warning: " + map + " line 3: C1 has no pin '3', so \"3\"=\"1\" changes nothing\n");
}

// Of a line's parts, the first that lacks a pin is named, with the count
// of the others that lack it, whichever parts before it have it.
TEST_F(Cli, NamesTheFirstPartOfALineThatLacksAPin) {
    writeBytes(folder.file("board.net"), R"((export (version "E")
  (components
    (comp (ref "R2") (value "1k") (footprint "0805"))
    (comp (ref "R3") (value "1k") (footprint "0805"))
    (comp (ref "R4") (value "1k") (footprint "0805")))
  (nets
    (net (code "1") (name "A") (node (ref "R2") (pin "1")) (node (ref "R3") (pin "1")))
    (net (code "2") (name "B") (node (ref "R2") (pin "2")) (node (ref "R4") (pin "2")))))
)");
    writeBytes(folder.file("pins.map"), "\"0805\" \"R\" \"Lib:R_0805_2012Metric\" \"X\"=\"3\" \"2\"=\"1\" \"1\"=\"2\"\n");
    const ProgramRun applied = run({"apply", folder.file("board.net"), folder.file("pins.map"), "-o", folder.file("out.net")});
    EXPECT_EQ(applied.status, 0) << applied.err;
    const std::string at = "morv-footprints: warning: " + folder.file("pins.map") + " line 1: ";
    EXPECT_EQ(applied.err, at + "R4 has no pin '1', so \"1\"=\"2\" changes nothing\n" + at +
                               "R3 has no pin '2', so \"2\"=\"1\" changes nothing\n" + at +
                               "R2 has no pin 'X' (nor have 2 other parts of the line), so \"X\"=\"3\" changes nothing\n");
}

// Whatever goes to stdout must get there: a full disk, or a file size
// limit the program was not told to survive, is exit status 2 and says
// why; an output past that limit keeps the old file, with nothing beside it.
TEST_F(Cli, FailsWhenAWriteFailsAndKeepsTheOldOutput) {
    const ProgramRun full = runProgram(MORV_FOOTPRINTS,
                                       {"check", folder.file("board.net"), "--json", "--kicad-config", folder.file("config"),
                                        "--var", "MORV_LIBS=" + folder.path()},
                                       folder, [] {
                                           const int device = open("/dev/full", O_WRONLY);
                                           return device >= 0 && dup2(device, 1) == 1;
                                       });
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "morv-footprints: cannot write to the standard output: No space left on device\n");
    // Far more than stdio's buffer, which drops what it could not write:
    // the reason is the first failed write's.
    std::string board = "(export (version \"E\")\n  (components\n";
    for (int i = 1; i <= 300; ++i) board += "    (comp (ref \"R" + std::to_string(i) + "\") (value \"10k\") (footprint \"0805\"))\n";
    writeBytes(folder.file("many.net"), board + "  )\n  (nets))\n");
    const ProgramRun fuller = runProgram(MORV_FOOTPRINTS,
                                         {"check", folder.file("many.net"), "--json", "--kicad-config", folder.file("config"),
                                          "--var", "MORV_LIBS=" + folder.path()},
                                         folder, [] {
                                             const int device = open("/dev/full", O_WRONLY);
                                             return device >= 0 && dup2(device, 1) == 1;
                                         });
    EXPECT_EQ(fuller.status, 2);
    EXPECT_EQ(fuller.err, "morv-footprints: cannot write to the standard output: No space left on device\n");

    const std::string out = folder.file("out.map");
    writeBytes(out, "old\n");
    const ProgramRun limited = runProgram(MORV_FOOTPRINTS,
                                          {"map", folder.file("board.net"), "-o", out, "--kicad-config",
                                           folder.file("config"), "--var", "MORV_LIBS=" + folder.path()},
                                          folder, [] {
                                              const rlimit limit{200, 200};
                                              return signal(SIGXFSZ, SIG_DFL) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &limit) == 0;
                                          });
    EXPECT_EQ(limited.status, 2);
    EXPECT_EQ(limited.err, "morv-footprints: cannot write " + out + ": File too large\n");
    EXPECT_EQ(readBytes(out), "old\n");
    for (const std::string& name : listFolder(folder.path())) EXPECT_EQ(name.find(".morv-"), std::string::npos) << name;
}

// Out of memory is one line and exit status 2, never an abort. Not under
// the sanitizers, whose shadow memory takes more address space than the
// limit gives.
TEST_F(Cli, SaysWhenItRunsOutOfMemory) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
    std::string board = "(export (version \"E\")\n  (components\n";
    for (int i = 1; i <= 200000; ++i)
        board += "    (comp (ref \"R" + std::to_string(i) + "\") (value \"10k\") (footprint \"Lib:R_0805_2012Metric\"))\n";
    writeBytes(folder.file("big.net"), board + "  )\n  (nets))\n");
    const ProgramRun run = runProgram(MORV_FOOTPRINTS,
                                      {"check", folder.file("big.net"), "--kicad-config", folder.file("config"), "--var",
                                       "MORV_LIBS=" + folder.path()},
                                      folder, [] {
                                          const rlimit limit{48 << 20, 48 << 20};
                                          return setrlimit(RLIMIT_AS, &limit) == 0;
                                      });
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "morv-footprints: out of memory: the inputs need more than this process can have "
                       "(docs/footprints.md, \"Limits\")\n");
    EXPECT_EQ(run.out, "");
}

} // namespace
