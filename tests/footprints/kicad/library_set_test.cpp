// Which tables and libraries KiCad reads for a board: the newest version
// folder, the project table first and shadowing, variables from their
// sources in order, and every problem named by its file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "case_name.h"
#include "kicad/library_set.h"
#include "library_fixture.h"
#include "platform/files.h"
#include "test_files.h"

namespace {

using namespace std::string_literals;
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
                         {"Hidden", folder.file("new")}, {"GlobalRel", "../mine"}});
    globalTable("8.99", {{"Lib", folder.file("old")}});
    makeFolders(project());
    writeBytes(project() + "/fp-lib-table",
               libraryTable({{"Other", "${KIPRJMOD}/../mine"}, {"Hidden", folder.file("new"), true}, {"Rel", "../mine"}}));
    LibrarySet set;
    Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({config(), project(), {}}, &set, &problem)) << problem.message;
    EXPECT_EQ(set.version, "10.0");
    ASSERT_EQ(set.libraries.size(), 5u);
    EXPECT_EQ(set.libraries[0].nickname, "Other");
    EXPECT_EQ(set.libraries[0].table, footprints::joinPath(project(), "fp-lib-table"));
    EXPECT_EQ(set.libraries[0].names, std::vector<std::string>{"Mine"});
    EXPECT_EQ(set.libraries[1].nickname, "Lib");
    EXPECT_EQ(set.libraries[1].names, std::vector<std::string>{"New"});
    EXPECT_TRUE(byNickname(set, "Hidden")->disabled);
    // A relative path is the project folder's, in the global table too.
    EXPECT_EQ(byNickname(set, "Rel")->names, std::vector<std::string>{"Mine"});
    EXPECT_EQ(byNickname(set, "GlobalRel")->names, std::vector<std::string>{"Mine"});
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

// A row of type Table stands for the rows of the table it names, in its
// place, as KiCad 10.0.7 was measured reading them: its own nickname is no
// library, a disabled one hides its rows, a missing table gives none, a
// nested row of an outer row's nickname takes its place wholly, and the
// nested rows follow the rules of any row (variables; a relative path
// from the project's folder). The type is "Table" exactly: "table" nests
// nothing. Table rows of the global tables are read before any project
// is open, so KIPRJMOD is empty in them; the project's are the project's.
TEST_F(Libraries, ReadsTheRowsOfATableRowInItsPlace) {
    for (const char* name : {"first", "inner", "deeper", "project-lib", "last", "hidden", "mine"})
        writeFootprint(folder.file(name), name, {"1"});
    writeBytes(folder.file("deeper.table"), libraryTable({{"Deeper", folder.file("deeper")}}));
    writeBytes(folder.file("inner.table"),
               libraryTable({{"Inner", "${MORV_HERE}/inner"}, {"Nest", "${MORV_HERE}/deeper.table", false, "Table"},
                             {"Relative", "project-lib"}, {"First", folder.file("inner")}}));
    writeBytes(folder.file("hidden.table"), libraryTable({{"Hidden", folder.file("hidden")}}));
    globalTable("10.0", {{"First", folder.file("first")},
                         {"KiCad", folder.file("inner.table"), false, "Table"},
                         {"Off", folder.file("hidden.table"), true, "Table"},
                         {"Gone", folder.file("no.table"), false, "Table"},
                         {"AtStart", "${KIPRJMOD}/project.table", false, "Table"},
                         {"Lower", folder.file("hidden.table"), false, "table"},
                         {"Last", folder.file("last")}});
    writeFootprint(project() + "/project-lib", "project-lib", {"1"});
    writeBytes(project() + "/project.table", libraryTable({{"Mine", folder.file("mine")}}));
    writeBytes(project() + "/fp-lib-table", libraryTable({{"Own", "project.table", false, "Table"}}));
    LibrarySet set;
    Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({config(), project(), {{"MORV_HERE", folder.path()}}}, &set, &problem))
        << problem.text();
    std::vector<std::string> nicknames;
    for (const Library& library : set.libraries) nicknames.push_back(library.nickname);
    EXPECT_EQ(nicknames, (std::vector<std::string>{"First", "Inner", "Deeper", "Relative", "Lower", "Last", "Mine"}));
    EXPECT_EQ(byNickname(set, "First")->names, std::vector<std::string>{"inner"});
    EXPECT_EQ(byNickname(set, "Inner")->table, folder.file("inner.table"));
    EXPECT_EQ(byNickname(set, "Relative")->names, std::vector<std::string>{"project-lib"});
    EXPECT_FALSE(byNickname(set, "Lower")->readable);
    EXPECT_EQ(byNickname(set, "Mine")->table, footprints::joinPath(project(), "project.table"));
    ASSERT_EQ(set.nested.size(), 6u);
    EXPECT_EQ(set.nested[0].nickname, "KiCad");
    EXPECT_TRUE(set.nested[2].disabled);
    EXPECT_TRUE(set.nested[3].missing);
    EXPECT_EQ(set.nested[4].path, "/project.table");
    EXPECT_TRUE(set.nested[4].missing);
    EXPECT_FALSE(set.nested[5].missing);
}

// KICAD<any number>_FOOTPRINT_DIR, set nowhere, is what this version's
// KICAD10_FOOTPRINT_DIR is, set or not; so for the symbol and 3D model
// folders. A variable set is its own. The template folder is known under
// KICAD10_TEMPLATE_DIR alone. As KiCad 10.0.7 was measured resolving them.
TEST_F(Libraries, ResolvesOlderVersionsFoldersAsThisVersionsOnes) {
    std::vector<TableRow> rows;
    for (const char* version : {"0", "5", "6", "08", "8", "9", "10", "11", "99"})
        rows.push_back({"F"s + version, "${KICAD"s + version + "_FOOTPRINT_DIR}/F.pretty"});
    for (const char* version : {"6", "10"}) {
        rows.push_back({"S"s + version, "${KICAD"s + version + "_SYMBOL_DIR}/S"});
        rows.push_back({"M"s + version, "${KICAD"s + version + "_3DMODEL_DIR}/M"});
    }
    rows.push_back({"T10", "${KICAD10_TEMPLATE_DIR}/T"});
    globalTable("10.0", rows);
    LibrarySet set;
    Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({config(), "", {}}, &set, &problem)) << problem.text();
    const std::string stock = footprints::defaultFootprintFolder("10.0") + "/F.pretty";
    for (const char* version : {"0", "5", "6", "08", "8", "9", "10", "11", "99"})
        EXPECT_EQ(byNickname(set, "F"s + version)->folder, stock) << version;
    EXPECT_EQ(byNickname(set, "S6")->folder, footprints::defaultSymbolFolder("10.0") + "/S");
    EXPECT_EQ(byNickname(set, "M6")->folder, footprints::defaultModelFolder("10.0") + "/M");
    EXPECT_EQ(byNickname(set, "T10")->folder, footprints::defaultTemplateFolder("10.0") + "/T");

    writeBytes(config() + "/10.0/kicad_common.json",
               R"({"environment": {"vars": {"KICAD10_FOOTPRINT_DIR": "/ten", "KICAD8_FOOTPRINT_DIR": "/eight"}}})");
    ASSERT_TRUE(footprints::loadLibraries({config(), "", {}}, &set, &problem)) << problem.text();
    EXPECT_EQ(byNickname(set, "F8")->folder, "/eight/F.pretty");
    EXPECT_EQ(byNickname(set, "F9")->folder, "/ten/F.pretty");
    EXPECT_EQ(byNickname(set, "F6")->folder, "/ten/F.pretty");

    for (const char* unknown : {"KICAD9_TEMPLATE_DIR", "KICADX_FOOTPRINT_DIR", "KICAD_8_FOOTPRINT_DIR", "KICAD8_FOOTPRINT_DIRX",
                                "KICAD_FOOTPRINT_DIR", "KISYSMOD", "kicad8_footprint_dir"}) {
        globalTable("10.0", {{"U", "${"s + unknown + "}/U"}});
        ASSERT_FALSE(footprints::loadLibraries({config(), "", {}}, &set, &problem)) << unknown;
        EXPECT_NE(problem.message.find("${"s + unknown + "} in the uri of \"U\" is set nowhere"), std::string::npos)
            << problem.text();
    }
}

// Variables within variables are expanded to no more than a path can be:
// eight levels of ten references would be ten gigabytes.
TEST_F(Libraries, StopsAUriThatVariablesWithinVariablesMakeTooLong) {
    std::string vars;
    for (int level = 0; level < 8; ++level) {
        std::string value;
        for (int i = 0; i < 10; ++i) value += level == 7 ? "abcdefghij" : "${V" + std::to_string(level + 1) + "}";
        vars += (vars.empty() ? "" : ", ") + ("\"V" + std::to_string(level) + "\": \"" + value + "\"");
    }
    globalTable("10.0", {{"Huge", "/${V0}"}});
    writeBytes(config() + "/10.0/kicad_common.json", "{\"environment\": {\"vars\": {" + vars + "}}}");
    LibrarySet set;
    Problem problem;
    ASSERT_FALSE(footprints::loadLibraries({config(), "", {}}, &set, &problem));
    EXPECT_EQ(problem.line, 3);
    EXPECT_NE(problem.message.find("the uri of \"Huge\" expands, through variables within variables, past 64 KiB"),
              std::string::npos)
        << problem.text();
    // Within the limit it is whole: ten references of ten letters.
    writeBytes(config() + "/10.0/kicad_common.json",
               "{\"environment\": {\"vars\": {\"V0\": \"${V1}${V1}\", \"V1\": \"abcdefghij\"}}}");
    ASSERT_TRUE(footprints::loadLibraries({config(), "", {}}, &set, &problem)) << problem.text();
    EXPECT_EQ(byNickname(set, "Huge")->folder, "/abcdefghijabcdefghij");
}

// A library table is read only up to 16 MiB.
TEST_F(Libraries, RefusesATablePastItsLimit) {
    const std::string row = "\t(lib (name \"A\")(type \"KiCad\")(uri \"/a\")(options \"\")(descr \"\"))\n";
    std::string text = "(fp_lib_table\n\t(version 7)\n";
    while (text.size() + row.size() + 2 <= (size_t(16) << 20)) text += row;
    text += std::string((size_t(16) << 20) - text.size() - 2, ' ') + ")\n";
    makeFolders(config() + "/10.0");
    writeBytes(config() + "/10.0/fp-lib-table", text);
    LibrarySet set;
    Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({config(), "", {}}, &set, &problem)) << problem.text();
    writeBytes(config() + "/10.0/fp-lib-table", text + " ");
    ASSERT_FALSE(footprints::loadLibraries({config(), "", {}}, &set, &problem));
    EXPECT_NE(problem.text().find("is larger than the 16 MiB a library table may be"), std::string::npos) << problem.text();
}

// Symbol libraries are found as footprint libraries are: sym-lib-table
// beside the newest fp-lib-table, then the project's, rows of type Table
// read in their place, one library per nickname, KiCad's own symbol folder
// for KICAD10_SYMBOL_DIR; a library is its .kicad_sym file. No symbol
// table anywhere is no problem; one that is not a symbol table is.
TEST_F(Libraries, FindsSymbolLibrariesByTheRulesOfFootprintTables) {
    globalTable("9.0", {});
    globalTable("10.0", {});
    makeFolders(project());
    for (const char* name : {"a.kicad_sym", "a2.kicad_sym", "b.kicad_sym", "project/mine.kicad_sym"}) writeBytes(folder.file(name), "");
    writeBytes(folder.file("nested.table"),
               libraryTable({{"B", folder.file("b.kicad_sym")}, {"A", folder.file("a2.kicad_sym")}}, "sym_lib_table"));
    writeBytes(config() + "/9.0/sym-lib-table", libraryTable({{"Old", folder.file("a.kicad_sym")}}, "sym_lib_table"));
    writeBytes(config() + "/10.0/sym-lib-table",
               libraryTable({{"A", folder.file("a.kicad_sym")},
                             {"KiCad", folder.file("nested.table"), false, "Table"},
                             {"Off", folder.file("a.kicad_sym"), true},
                             {"Stock", "${KICAD10_SYMBOL_DIR}/Stock.kicad_sym"}},
                            "sym_lib_table"));
    writeBytes(project() + "/sym-lib-table", libraryTable({{"B", "${KIPRJMOD}/mine.kicad_sym"}}, "sym_lib_table"));
    LibrarySet set;
    Problem problem;
    ASSERT_TRUE(footprints::loadSymbolLibraries({config(), project(), {}}, &set, &problem)) << problem.text();
    std::vector<std::string> nicknames;
    for (const Library& library : set.libraries) nicknames.push_back(library.nickname);
    EXPECT_EQ(nicknames, (std::vector<std::string>{"A", "B", "Off", "Stock"}));
    EXPECT_EQ(set.tables.size(), 3u);
    EXPECT_EQ(byNickname(set, "A")->folder, folder.file("a2.kicad_sym"));
    EXPECT_TRUE(byNickname(set, "A")->readable);
    EXPECT_EQ(byNickname(set, "A")->kind, footprints::TableKind::symbols);
    EXPECT_FALSE(byNickname(set, "A")->project);
    EXPECT_EQ(byNickname(set, "B")->folder, project() + "/mine.kicad_sym");
    EXPECT_TRUE(byNickname(set, "B")->project);
    EXPECT_TRUE(byNickname(set, "Off")->disabled);
    EXPECT_EQ(byNickname(set, "Stock")->folder, footprints::defaultSymbolFolder("10.0") + "/Stock.kicad_sym");
    EXPECT_TRUE(byNickname(set, "Stock")->folderMissing);
    EXPECT_FALSE(byNickname(set, "Stock")->readable);

    writeBytes(project() + "/sym-lib-table", libraryTable({{"B", "mine.kicad_sym"}}));
    ASSERT_FALSE(footprints::loadSymbolLibraries({config(), project(), {}}, &set, &problem));
    EXPECT_EQ(problem.line, 1);
    EXPECT_EQ(problem.file, footprints::joinPath(project(), "sym-lib-table"));
    EXPECT_NE(problem.message.find("not a symbol library table: no (sym_lib_table ...)"), std::string::npos) << problem.text();

    for (const std::string& table : {project() + "/sym-lib-table", config() + "/10.0/sym-lib-table"}) std::remove(table.c_str());
    ASSERT_TRUE(footprints::loadSymbolLibraries({config(), project(), {}}, &set, &problem)) << problem.text();
    EXPECT_TRUE(set.libraries.empty());
    EXPECT_TRUE(set.tables.empty());
}

// A table that takes itself in, directly or through others, would be read
// for ever (KiCad 10.0.7 crashes at start on one): refused, naming the row
// and the tables in the loop; so is nesting past any sane depth.
TEST_F(Libraries, RefusesATableThatTakesItselfIn) {
    const std::string global = config() + "/10.0/fp-lib-table", other = folder.file("other.table");
    struct Loop {
        const char* label;
        std::vector<TableRow> global, other;
        const char* file; // the table whose row closes the loop
    };
    const Loop loops[] = {
        {"itself", {{"Self", global, false, "Table"}}, {}, "fp-lib-table"},
        {"through another", {{"A", other, false, "Table"}}, {{"B", global, false, "Table"}}, "other.table"},
        {"by another spelling", {{"A", other, false, "Table"}}, {{"B", config() + "/10.0/./fp-lib-table", false, "Table"}},
         "other.table"},
    };
    for (const Loop& loop : loops) {
        globalTable("10.0", loop.global);
        writeBytes(other, libraryTable(loop.other));
        LibrarySet set;
        Problem problem;
        ASSERT_FALSE(footprints::loadLibraries({config(), "", {}}, &set, &problem)) << loop.label;
        EXPECT_NE(problem.file.find(loop.file), std::string::npos) << loop.label << ": " << problem.text();
        EXPECT_EQ(problem.line, 3) << loop.label;
        EXPECT_NE(problem.message.find("which is already being read"), std::string::npos) << problem.text();
    }
    // Sixteen tables, the global one and fifteen below it, are read; a
    // seventeenth is refused.
    const auto nested = [this](int depth) { return folder.file("t" + std::to_string(depth)); };
    for (int depth = 1; depth <= 16; ++depth)
        writeBytes(nested(depth), libraryTable({{"T" + std::to_string(depth), nested(depth + 1), false, "Table"}}));
    writeBytes(nested(15), libraryTable({}));
    globalTable("10.0", {{"T", nested(1), false, "Table"}});
    LibrarySet set;
    Problem problem;
    EXPECT_TRUE(footprints::loadLibraries({config(), "", {}}, &set, &problem)) << problem.text();
    writeBytes(nested(15), libraryTable({{"T15", nested(16), false, "Table"}}));
    writeBytes(nested(16), libraryTable({}));
    ASSERT_FALSE(footprints::loadLibraries({config(), "", {}}, &set, &problem));
    EXPECT_NE(problem.message.find("deeper than 16"), std::string::npos) << problem.text();
}

struct BadSetup {
    const char* label;
    std::string table;  // the global table's text
    const char* common; // kicad_common.json, or null
    int line;
    const char* message; // a part of what must be said
};

const std::string kHundredThousandDigits = "{\"environment\": {},\n \"x\": " + std::string(100000, '9') + "}";

const BadSetup kBadSetups[] = {
    {"unset variable", "(fp_lib_table\n (lib (name \"A\")(type \"KiCad\")(uri \"/x\"))\n (lib (name \"B\")(type \"KiCad\")(uri \"${MORV_NOWHERE}/b\")))\n",
     nullptr, 3, "${MORV_NOWHERE} in the uri of \"B\" is set nowhere"},
    {"text over two lines", "(fp_lib_table\n (lib (name \"A)(type\n \"KiCad\")(uri \"/x\")))\n", nullptr, 3,
     "(name ...) must hold one value, closed at once by its ')'"},
    {"unclosed text", "(fp_lib_table\n (lib (name \"A))\n", nullptr, 2, "a quoted text that is never closed"},
    {"not a table", "(sym_lib_table)\n", nullptr, 1, "not a footprint library table"},
    {"row without uri", "(fp_lib_table\n\n (lib (name \"A\")(type \"KiCad\")))\n", nullptr, 3, "without (uri ...)"},
    {"table cut short", "(fp_lib_table\n (lib (name \"A\")(type \"KiCad\")(uri \"/x\"))\n", nullptr, 1, "never closed"},
    {"malformed settings", "(fp_lib_table)\n", "{\"environment\":\n {\"vars\": }}", 2, "malformed JSON"},
    {"number past a double", "(fp_lib_table)\n", "{\"environment\":\n {\"vars\": {\"X\": \"x\"}},\n \"zoom\": 1e400}", 3,
     "number 1e400 is too large to read"},
    {"number of 100,000 digits", "(fp_lib_table)\n", kHundredThousandDigits.c_str(), 2,
     "number 999999999999999999999999... (100000 characters) is too large to read"},
    {"NUL in a uri", "(fp_lib_table\n (lib (name \"A\")(type \"KiCad\")\n  (uri \"/x\0/y\")))\n"s, nullptr, 3,
     "(uri ...) holds a NUL byte"},
    {"relative Table row", "(fp_lib_table\n (lib (name \"T\")(type \"Table\")(uri \"t/fp-lib-table\")))\n", nullptr, 2,
     "which KiCad 10.0.7 takes from the folder it was started in"},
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

// A table as KiCad 10.0.7 reads one, measured in its board editor (and,
// for symbol tables, its own tool): blanks only where it takes them, no
// comments, no list it does not know; of a field given twice, the last.
struct TableText {
    const char* label;
    std::string text;
    int line;          // 0: read, giving W, X (its uri) and Y
    const char* says;  // a part of the refusal
    const char* xUri = "/two";
};

const char kW[] = "\t(lib (name \"W\")(type \"KiCad\")(uri \"/w\")(options \"\")(descr \"\"))\n";
const char kY[] = "\t(lib (name \"Y\")(type \"KiCad\")(uri \"/y\")(options \"\")(descr \"\"))\n";

// W, then X as given, then Y, in a table of this head.
std::string table(const std::string& x, const std::string& before = "", const std::string& after = "",
                  const char* head = "fp_lib_table") {
    return before + "(" + head + "\n\t(version 7)\n" + kW + x + kY + ")\n" + after;
}

std::string rowX(const std::string& inside) {
    return "\t(lib " + inside + ")\n";
}

const std::string kX = "(name \"X\")(type \"KiCad\")(uri \"/two\")";

const TableText kTableTexts[] = {
    {"as KiCad writes it", table(rowX(kX + "(options \"\")(descr \"\")")), 0, ""},
    {"two (uri ...): the last counts", table(rowX("(name \"X\")(type \"KiCad\")(uri \"/one\")(uri \"/two\")")), 0, ""},
    {"two (name ...): the last counts", table(rowX("(name \"Q\")(name \"X\")(type \"KiCad\")(uri \"/two\")")), 0, ""},
    {"blanks between a row's lists and before its ')'", table("\t( lib  " + kX + " (hidden)  )\n"), 0, ""},
    {"any blank after a list's name", table(rowX("(name\n\"X\")(type\t\"KiCad\")(uri\r\n\"/two\")")), 0, ""},
    {"unquoted values, one holding a quote", table(rowX("(name X)(type KiCad)(uri /two)(descr a\"b)")), 0, ""},
    {"a quoted text over two lines, a NUL in a description, '#' in a text",
     table(rowX(kX + "(options \"a\nb\")(descr \"#\0\")"s)), 0, ""},
    {"CR line ends, form feeds, no final line end", [] {
         std::string text = table(rowX(kX), "", "");
         for (char& c : text)
             if (c == '\n') c = '\r';
         return text.substr(0, text.size() - 1) + "\f\v";
     }(), 0, ""},
    {"no blank at all after the table's name", "(fp_lib_table(lib (name \"W\")(type \"KiCad\")(uri \"/w\"))" + rowX(kX) + kY + ")", 0, ""},
    {"no version, and any version", table(rowX(kX)).replace(table(rowX(kX)).find("(version 7)"), 11, "(version x)"), 0, ""},
    {"a blank line first", table(rowX(kX), "\n"), 1, "a blank before the table's first '('"},
    {"a blank first", table(rowX(kX), " "), 1, "a blank before the table's first '('"},
    {"a byte-order mark", table(rowX(kX), "\xEF\xBB\xBF"), 1, "a byte-order mark before"},
    {"a comment first", table(rowX(kX), "# made by hand\n"), 1, "a '#' comment before"},
    {"a comment line between rows", table("# the next row\n" + rowX(kX)), 4, "a '#' comment, which KiCad 10.0.7 does not read"},
    {"a comment after the table", table(rowX(kX), "", "# end\n"), 7, "a '#' comment after the table"},
    {"a list after the table", table(rowX(kX), "", "(foo)\n"), 7, "more after the table's last ')'"},
    {"(name \"X\" ) with a blank before its ')'", table(rowX("(name \"X\" )(type \"KiCad\")(uri \"/two\")")), 4,
     "(name ...) must hold one value, closed at once by its ')'"},
    {"(disabled ) with a blank before its ')'", table(rowX(kX + "(disabled )")), 4, "(disabled) holds something"},
    {"( name \"X\") with a blank after its '('", table(rowX("( name \"X\")(type \"KiCad\")(uri \"/two\")")), 4,
     "a blank after a '(' in a (lib ...)"},
    {"(name\"X\") without a blank", table(rowX("(name\"X\")(type \"KiCad\")(uri \"/two\")")), 4,
     "(name\"X\" ...) in a (lib ...), which KiCad 10.0.7 does not read"},
    {"(lib(name ...", table("\t(lib" + kX + ")\n"), 4, "no blank after '(lib'"},
    {"an empty row", table("\t(lib )\n"), 4, "an empty (lib ...)"},
    {"(foo \"bar\") in a row", table(rowX(kX + "(foo \"bar\")")), 4, "(foo ...) in a (lib ...), which KiCad 10.0.7 does not read"},
    {"a word in a row", table(rowX("junk " + kX)), 4, "'junk' in a (lib ...)"},
    {"(foo \"bar\") in the table", table("\t(foo \"bar\")\n" + rowX(kX)), 4, "(foo ...) in the table"},
    {"(version ...) after a row", table(rowX(kX) + "\t(version 7)\n"), 5, "(version ...) after a row or twice"},
    {"(Lib ...) in upper case", table("\t(Lib " + kX + ")\n"), 4, "(Lib ...) in the table"},
    {"(type \"KiCad\" \"x\")", table(rowX("(name \"X\")(type \"KiCad\" \"x\")(uri \"/two\")")), 4, "(type ...) must hold one value"},
    {"(disabled yes)", table(rowX(kX + "(disabled yes)")), 4, "(disabled) holds something"},
    {"a '\\\"' in a text, which is no escape", table(rowX(kX + "(descr \"a\\\"b\")")), 4, "(descr ...) must hold one value"},
    {"a blank after the first '('", "( fp_lib_table)\n", 1, "a blank after the table's first '('"},
    {"an empty file", "", 1, "an empty file before the table's first '('"},
    {"a symbol table's name", table(rowX(kX), "", "", "sym_lib_table"), 1, "not a footprint library table"},
    {"a row without its type, from which KiCad reads nothing", table(rowX("(name \"X\")(uri \"/two\")")), 4,
     "a (lib ...) without (type ...), from which KiCad 10.0.7 reads no library"},
};

void PrintTo(const TableText& row, std::ostream* out) { *out << row.label; }

class TableTexts : public ::testing::TestWithParam<TableText> {};

TEST_P(TableTexts, AreReadAsKicadReadsThem) {
    const TableText& row = GetParam();
    std::vector<footprints::LibraryRow> rows;
    Problem problem;
    const bool read = footprints::readLibraryTable(row.text, &rows, &problem);
    if (row.line > 0) {
        ASSERT_FALSE(read);
        EXPECT_EQ(problem.line, row.line) << problem.message;
        EXPECT_NE(problem.message.find(row.says), std::string::npos) << problem.message;
        EXPECT_TRUE(rows.empty());
        return;
    }
    ASSERT_TRUE(read) << problem.text();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].nickname, "W");
    EXPECT_EQ(rows[1].nickname, "X");
    EXPECT_EQ(rows[1].uri, row.xUri);
    EXPECT_EQ(rows[2].nickname, "Y");
    EXPECT_EQ(rows[2].uri, "/y");
}

INSTANTIATE_TEST_SUITE_P(Tables, TableTexts, ::testing::ValuesIn(kTableTexts), ByLabel());

// A table KiCad refuses gives it no library, wherever it stands: as the
// global table it is taken for missing, and KiCad's first-start setup
// comes up; as the project's or a nested one, it is passed over without
// a word. Either way morv-footprints stops on it, naming it and why.
TEST_F(Libraries, NamesWhatKicadDoesWithATableItRefuses) {
    const std::string broken = table("# a comment\n" + rowX(kX));
    struct Place {
        const char* label;
        std::string file; // the broken one
        const char* says;
    };
    const std::string global = footprints::joinPath(footprints::joinPath(config(), "10.0"), "fp-lib-table"),
                      nested = folder.file("nested.table"),
                      own = footprints::joinPath(project(), "fp-lib-table");
    const Place places[] = {
        {"global", global, "it takes it for missing and starts its first-start setup"},
        {"nested", nested, "reads no row of this table, without a word"},
        {"project", own, "reads no row of this table, without a word"},
    };
    for (const Place& place : places) {
        globalTable("10.0", {{"T", nested, false, "Table"}});
        makeFolders(project());
        writeBytes(nested, libraryTable({}));
        writeBytes(own, libraryTable({}));
        writeBytes(place.file, broken);
        LibrarySet set;
        Problem problem;
        ASSERT_FALSE(footprints::loadLibraries({config(), project(), {}}, &set, &problem)) << place.label;
        EXPECT_EQ(problem.file, place.file) << place.label;
        EXPECT_EQ(problem.line, 4) << place.label;
        EXPECT_NE(problem.message.find("a '#' comment"), std::string::npos) << problem.text();
        EXPECT_NE(problem.message.find(place.says), std::string::npos) << problem.text();
    }
}

TEST_F(Libraries, NoTableAnywhereIsAProblem) {
    makeFolders(config() + "/10.0");
    LibrarySet set;
    Problem problem;
    ASSERT_FALSE(footprints::loadLibraries({config(), "", {}}, &set, &problem));
    EXPECT_NE(problem.message.find("no footprint library table"), std::string::npos) << problem.message;
}

} // namespace
