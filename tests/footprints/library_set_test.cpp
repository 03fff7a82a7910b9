// Which tables and libraries KiCad reads for a board: the newest version
// folder, the project table first and shadowing, variables from their
// sources in order, and every problem named by its file and line.
#include <gtest/gtest.h>

#include <string>

#include "files.h"
#include "library_fixture.h"
#include "library_set.h"
#include "case_name.h"
#include "test_files.h"

namespace {

using footprints::Library;
using footprints::LibrarySet;
using footprints::SetupOptions;
using footprints::Problem;

const Library* byNickname(const LibrarySet& set, const std::string& nickname) {
    for (const Library& library : set.libraries)
        if (library.nickname == nickname) return &library;
    return nullptr;
}

class Libraries : public ::testing::Test {
protected:
    std::string config() const { return folder.file("config"); }
    std::string project() const { return folder.file("project"); }

    void globalTable(const std::string& version, const std::vector<TableRow>& rows) {
        makeFolders(config() + "/" + version);
        writeBytes(config() + "/" + version + "/fp-lib-table", libraryTable(rows));
    }

    TempFolder folder;
};

// One library per nickname, the global rows first: a project row, or a
// later row of the same table, takes an earlier one's place wholly, as
// KiCad 10.0.7 was seen to (docs/footprints.md).
TEST_F(Libraries, TakesTheNewestVersionFolderAndOneRowPerNickname) {
    writeFootprint(folder.file("old"), "Old", {"1"});
    writeFootprint(folder.file("new"), "New", {"1"});
    writeFootprint(folder.file("mine"), "Mine", {"1"});
    globalTable("9.0", {{"Lib", folder.file("old")}});
    globalTable("10.0", {{"Other", folder.file("new")}, {"Lib", folder.file("old")}, {"Lib", folder.file("new")},
                         {"Hidden", folder.file("new")}});
    globalTable("8.99", {{"Lib", folder.file("old")}});
    makeFolders(project());
    writeBytes(project() + "/fp-lib-table",
               libraryTable({{"Other", "${KIPRJMOD}/../mine"}, {"Hidden", folder.file("new"), true}, {"Rel", "../mine"}}));
    LibrarySet set;
    Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({config(), project(), {}}, &set, &problem)) << problem.message;
    EXPECT_EQ(set.version, "10.0");
    ASSERT_EQ(set.libraries.size(), 4u);
    EXPECT_EQ(set.libraries[0].nickname, "Other");
    EXPECT_EQ(set.libraries[0].table, footprints::joinPath(project(), "fp-lib-table"));
    EXPECT_EQ(set.libraries[0].names, std::vector<std::string>{"Mine"});
    EXPECT_EQ(set.libraries[1].nickname, "Lib");
    EXPECT_EQ(set.libraries[1].names, std::vector<std::string>{"New"});
    EXPECT_TRUE(byNickname(set, "Hidden")->disabled);
    // A relative path is the project folder's.
    EXPECT_EQ(byNickname(set, "Rel")->names, std::vector<std::string>{"Mine"});
    // A version folder given itself is taken as it is.
    ASSERT_TRUE(footprints::loadLibraries({config() + "/9.0", "", {}}, &set, &problem)) << problem.message;
    EXPECT_EQ(byNickname(set, "Lib")->names, std::vector<std::string>{"Old"});
}

// --var first, then KIPRJMOD, kicad_common.json, the environment and
// KiCad's own footprint folder, in the three ways of writing a variable,
// with variables in their values set too.
TEST_F(Libraries, SetsVariablesFromTheirSourcesInOrder) {
    globalTable("10.0", {{"FromVar", "${MORV_A}"},
                         {"FromCommon", "$(MORV_B)"},
                         {"FromEnvironment", "$MORV_C/c"},
                         {"Nested", "${MORV_D}"},
                         {"Stock", "${KICAD10_FOOTPRINT_DIR}/Stock.pretty"},
                         {"Stock9", "${KICAD9_FOOTPRINT_DIR}/Stock.pretty"}});
    writeBytes(config() + "/10.0/kicad_common.json",
               R"({"environment": {"vars": {"MORV_A": "/common/a", "MORV_B": "/common/b", "MORV_D": "${MORV_C}/d"}}})");
    setEnvironment("MORV_A", "/environment/a");
    setEnvironment("MORV_B", "/environment/b");
    setEnvironment("MORV_C", "/environment");
    LibrarySet set;
    Problem problem;
    const bool loaded = footprints::loadLibraries({config(), "", {{"MORV_A", "/var/a"}}}, &set, &problem);
    for (const char* name : {"MORV_A", "MORV_B", "MORV_C"}) clearEnvironment(name);
    ASSERT_TRUE(loaded) << problem.message;
    EXPECT_EQ(byNickname(set, "FromVar")->folder, "/var/a");
    EXPECT_EQ(byNickname(set, "FromCommon")->folder, "/common/b");
    EXPECT_EQ(byNickname(set, "FromEnvironment")->folder, "/environment/c");
    EXPECT_EQ(byNickname(set, "Nested")->folder, "/environment/d");
    EXPECT_EQ(byNickname(set, "Stock")->folder, footprints::defaultFootprintFolder("10.0") + "/Stock.pretty");
    EXPECT_EQ(byNickname(set, "Stock9")->folder, footprints::defaultFootprintFolder("10.0") + "/Stock.pretty");
    EXPECT_TRUE(byNickname(set, "FromVar")->folderMissing);
}

struct BadSetup {
    const char* label;
    const char* table;  // the global table's text
    const char* common; // kicad_common.json, or null
    int line;
    const char* message; // a part of what must be said
};

const BadSetup kBadSetups[] = {
    {"unset variable", "(fp_lib_table\n (lib (name \"A\")(type \"KiCad\")(uri \"/x\"))\n (lib (name \"B\")(type \"KiCad\")(uri \"${MORV_NOWHERE}/b\")))\n",
     nullptr, 3, "${MORV_NOWHERE} in the uri of \"B\" is set nowhere"},
    {"unclosed text", "(fp_lib_table\n (lib (name \"A)(type\n \"KiCad\")(uri \"/x\")))\n", nullptr, 2, "quoted text is not closed"},
    {"not a table", "(sym_lib_table)\n", nullptr, 1, "not a footprint library table"},
    {"row without uri", "(fp_lib_table\n\n (lib (name \"A\")(type \"KiCad\")))\n", nullptr, 3, "without (uri ...)"},
    {"table cut short", "(fp_lib_table\n (lib (name \"A\")(type \"KiCad\")(uri \"/x\"))\n", nullptr, 1, "never closed"},
    {"malformed settings", "(fp_lib_table)\n", "{\"environment\":\n {\"vars\": }}", 2, "malformed JSON"},
    {"relative without a project", "(fp_lib_table\n (lib (name \"A\")(type \"KiCad\")(uri \"lib/a.pretty\")))\n", nullptr, 2,
     "the uri of \"A\" is relative, which KiCad takes from the project's folder: give --project"},
};

void PrintTo(const BadSetup& row, std::ostream* out) { *out << row.label; }

class BadSetups : public Libraries, public ::testing::WithParamInterface<BadSetup> {};

TEST_P(BadSetups, AreProblemsNamingTheFileAndLine) {
    const BadSetup& row = GetParam();
    makeFolders(config() + "/10.0");
    writeBytes(config() + "/10.0/fp-lib-table", row.table);
    if (row.common != nullptr) writeBytes(config() + "/10.0/kicad_common.json", row.common);
    LibrarySet set;
    Problem problem;
    ASSERT_FALSE(footprints::loadLibraries({config(), "", {}}, &set, &problem));
    EXPECT_EQ(problem.line, row.line) << problem.message;
    EXPECT_NE(problem.message.find(row.message), std::string::npos) << problem.message;
    EXPECT_NE(problem.file.find(row.common != nullptr ? "kicad_common.json" : "fp-lib-table"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Tables, BadSetups, ::testing::ValuesIn(kBadSetups), ByLabel());

TEST_F(Libraries, NoTableAnywhereIsAProblem) {
    makeFolders(config() + "/10.0");
    LibrarySet set;
    Problem problem;
    ASSERT_FALSE(footprints::loadLibraries({config(), "", {}}, &set, &problem));
    EXPECT_NE(problem.message.find("no footprint library table"), std::string::npos) << problem.message;
}

} // namespace
