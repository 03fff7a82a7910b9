// morv-footprints run as a user runs it: check's exit status and JSON, the
// cycle check, map, apply, check, each kind of bad input refused with the
// file, line and what is wrong, every input that is no regular file
// refused without waiting on it, and no output file replaced unless whole.
// POSIX only: it starts the program in a child process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host_platform.h"
#include "library_fixture.h"
#include "run_program.h"
#include "case_name.h"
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
                              {"resolved", "Lib:C_0805_2012Metric"}, {"reason", nullptr}, {"candidates", nlohmann::json::array()}}));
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
    {"missing netlist", {"check", "{folder}/none.net"}, nullptr, nullptr, "cannot read {folder}/none.net"},
    {"not a netlist", {"check", "{board}"}, "hello\n", nullptr, "{board}:1: not a KiCad netlist"},
    {"short legacy line", {"check", "{board}"}, "# EESchema Netlist Version 1.1\n(\n ( /1 R_0603 R1\n )\n)\n", nullptr,
     "{board}:3: a part's line needs four fields"},
    {"cut off", {"check", "{board}"}, "(export (version \"E\")\n  (components\n    (comp (ref \"R1\")\n", nullptr,
     "{board}:3: the list opened here is never closed"},
    {"two refs", {"check", "{board}"}, "(export (components (comp (ref \"R1\" \"R2\"))))\n", nullptr,
     "{board}:1: (ref ...) must hold exactly one text"},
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

} // namespace
