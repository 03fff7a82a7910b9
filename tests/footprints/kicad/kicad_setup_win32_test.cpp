// Windows only, run under Wine: KiCad for Windows' own layout, the global
// table in %APPDATA%\kicad\10.0 and the footprints under Program Files,
// found with no option given, through paths beyond ASCII; folders and
// footprints named beyond any ANSI code page, listed and read; and a name
// that differs only in case is said to be found, perhaps, on Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kicad/library_set.h"
#include "kicad/resolution.h"
#include "library_fixture.h"
#include "platform/files.h"
#include "test_files.h"
#include "wide_text.h"

namespace {

// A variable set for one test and put back as it was after it.
class Environment {
public:
    Environment(const std::string& name, const std::string& value) : name_(name) {
        had_ = footprints::environmentVariable(name, &old_);
        if (value.empty()) {
            clearEnvironment(name);
        } else {
            setEnvironment(name, value);
        }
    }
    ~Environment() {
        if (had_) {
            setEnvironment(name_, old_);
        } else {
            clearEnvironment(name_);
        }
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

TEST(WindowsKicad, DefaultsToProgramFilesWhenTheVariableIsSetNowhere) {
    const Environment wide("ProgramW6432", ""), programs("ProgramFiles", "");
    EXPECT_EQ(footprints::defaultFootprintFolder("10.0"), "C:\\Program Files\\KiCad\\10.0\\share\\kicad\\footprints");
    EXPECT_EQ(footprints::defaultSymbolFolder("10.0"), "C:\\Program Files\\KiCad\\10.0\\share\\kicad\\symbols");
    EXPECT_EQ(footprints::defaultTemplateFolder("10.0"), "C:\\Program Files\\KiCad\\10.0\\share\\kicad\\template");
}

TEST(WindowsKicad, FindsTheGlobalTableAndTheStockFootprintsAsKicadForWindowsLaysThemOut) {
    TempFolder folder;
    const std::string appData = folder.file("Roaming \xC3\xA9t\xC3\xA9"), programs = folder.file("Program Files");
    const Environment roaming("APPDATA", appData), wide("ProgramW6432", programs), files("ProgramFiles", programs);
    const std::string stock = programs + "\\KiCad\\10.0\\share\\kicad\\footprints";
    writeFootprint(stock + "\\R\xC3\xA9sistance.pretty", "R_0603_1608Metric", {"1", "2"});
    makeFolders(appData + "\\kicad\\9.0");
    makeFolders(appData + "\\kicad\\10.0");
    writeBytes(appData + "\\kicad\\10.0\\fp-lib-table",
               libraryTable({{"R\xC3\xA9sistance", "${KICAD10_FOOTPRINT_DIR}/R\xC3\xA9sistance.pretty"}}));

    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({}, &set, &problem)) << problem.file << ": " << problem.message;
    EXPECT_EQ(set.version, "10.0");
    ASSERT_EQ(set.libraries.size(), 1u);
    EXPECT_EQ(set.libraries[0].folder, stock + "/R\xC3\xA9sistance.pretty");
    EXPECT_EQ(set.libraries[0].names, std::vector<std::string>{"R_0603_1608Metric"});

    footprints::NetlistPart part;
    part.footprint = "R\xC3\xA9sistance:R_0603_1608Metric";
    EXPECT_EQ(footprints::resolveFootprint(part, footprints::NetlistForm::sexpr, set).verdict, footprints::Verdict::found);
    part.footprint = "R\xC3\xA9sistance:r_0603_1608metric";
    const footprints::Resolution other = footprints::resolveFootprint(part, footprints::NetlistForm::sexpr, set);
    EXPECT_EQ(other.verdict, footprints::Verdict::nameCase);
    EXPECT_NE(other.reason.find("on Windows, whose file names ignore case, KiCad may find it"), std::string::npos)
        << other.reason;
}

// What KiCad 10's first start writes on Windows when answered with its
// defaults: one row of type Table naming the template table under Program
// Files, in forward slashes (or through KICAD10_TEMPLATE_DIR, set nowhere,
// which KiCad makes that folder). With no option at all, the verdicts must
// be those the template's rows give when they stand in the table
// themselves.
TEST(WindowsKicad, WorksWithTheTableAFreshKicadWrites) {
    TempFolder folder;
    const std::string appData = folder.file("Roaming"), programs = folder.file("Program Files");
    const Environment roaming("APPDATA", appData), wide("ProgramW6432", programs), files("ProgramFiles", programs);
    const Environment footprintDir("KICAD10_FOOTPRINT_DIR", ""), templateDir("KICAD10_TEMPLATE_DIR", "");
    const std::string share = programs + "\\KiCad\\10.0\\share\\kicad";
    writeFootprint(share + "\\footprints\\Resistor_SMD.pretty", "R_0603_1608Metric", {"1", "2"});
    writeFootprint(share + "\\footprints\\Resistor_SMD.pretty", "R_0805_2012Metric", {"1", "2"});
    const std::string rows = libraryTable({{"Resistor_SMD", "${KICAD10_FOOTPRINT_DIR}/Resistor_SMD.pretty"}});
    makeFolders(share + "\\template");
    writeBytes(share + "\\template\\fp-lib-table", rows);
    std::string forward = share + "\\template\\fp-lib-table";
    for (char& c : forward) c = c == '\\' ? '/' : c;
    const auto wizardTable = [](const std::string& uri) {
        return "(fp_lib_table\n\t(version 7)\n\t(lib (name \"KiCad\") (type \"Table\") (uri \"" + uri +
               "\") (options \"\") (descr \"KiCad Default Libraries\"))\n)\n";
    };
    makeFolders(appData + "\\kicad\\10.0");
    const auto verdicts = [&](const std::string& table) {
        writeBytes(appData + "\\kicad\\10.0\\fp-lib-table", table);
        footprints::LibrarySet set;
        footprints::Problem problem;
        EXPECT_TRUE(footprints::loadLibraries({}, &set, &problem)) << problem.text();
        std::vector<std::string> out;
        for (const char* text : {"Resistor_SMD:R_0603_1608Metric", "R_0805_2012Metric", "KiCad:R_0603_1608Metric",
                                 "Resistor_SMD:R_1206_3216Metric"}) {
            footprints::NetlistPart part;
            part.footprint = text;
            const footprints::Resolution resolution = footprints::resolveFootprint(part, footprints::NetlistForm::sexpr, set);
            out.push_back(footprints::isProblem(resolution.verdict) ? "-" : footprints::resolvedId(resolution));
        }
        return out;
    };
    const std::vector<std::string> expected = {"Resistor_SMD:R_0603_1608Metric", "Resistor_SMD:R_0805_2012Metric", "-", "-"};
    EXPECT_EQ(verdicts(rows), expected);
    EXPECT_EQ(verdicts(wizardTable(forward)), expected);
    EXPECT_EQ(verdicts(wizardTable("${KICAD10_TEMPLATE_DIR}/fp-lib-table")), expected);
}

// Cyrillic and Japanese need the wide API in every ANSI code page the
// tests run in, 1252 above all.
TEST(WindowsKicad, ListsAndReadsFoldersAndFootprintsNamedBeyondTheAnsiCodePage) {
    TempFolder folder;
    const std::string cyrillic = "\xD0\xA0\xD0\xB5\xD0\xB7\xD0\xB8\xD1\x81\xD1\x82\xD0\xBE\xD1\x80\xD1\x8B"; // Резисторы
    const std::string japanese = "\xE6\x8A\xB5\xE6\x8A\x97_0603"; // 抵抗_0603
    const std::string library = folder.file(cyrillic + ".pretty");
    writeFootprint(library, japanese, {"1", "2"});
    makeFolders(library + "\\" + japanese + ".pretty");

    std::vector<footprints::FolderEntry> entries;
    footprints::FolderProblem unlisted;
    ASSERT_TRUE(footprints::listFolder(library, &entries, &unlisted)) << unlisted.reason;
    ASSERT_EQ(entries.size(), 2u);
    std::sort(entries.begin(), entries.end(),
              [](const footprints::FolderEntry& a, const footprints::FolderEntry& b) { return a.name < b.name; });
    EXPECT_EQ(entries[0].name, japanese + ".kicad_mod");
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, japanese + ".pretty");
    EXPECT_TRUE(entries[1].isFolder);
    EXPECT_TRUE(footprints::isFolder(library));
    wchar_t start[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, start), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(host::wide(library).c_str()));
    const std::string whole = footprints::absolutePath(japanese + ".pretty");
    ASSERT_TRUE(SetCurrentDirectoryW(start));
    EXPECT_EQ(whole, library + "\\" + japanese + ".pretty");
    EXPECT_TRUE(footprints::fileExists(footprints::joinPath(library, entries[0].name)));
    EXPECT_FALSE(footprints::listFolder(library + "\\" + japanese, &entries, &unlisted));
    EXPECT_TRUE(unlisted.missing) << unlisted.reason;
    // A text that is not UTF-8 names no file, and throws nothing.
    EXPECT_FALSE(footprints::listFolder(library + "\xFF", &entries, &unlisted));
    EXPECT_FALSE(unlisted.missing);
    EXPECT_FALSE(footprints::isFolder(library + "\xFF"));

    const std::string config = folder.file("config");
    makeFolders(config + "\\10.0");
    writeBytes(config + "\\10.0\\fp-lib-table", libraryTable({{cyrillic, library}}));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({config, "", {}}, &set, &problem)) << problem.file << ": " << problem.message;
    ASSERT_EQ(set.libraries.size(), 1u);
    EXPECT_EQ(set.libraries[0].names, std::vector<std::string>{japanese});
    footprints::NetlistPart part;
    part.footprint = cyrillic + ":" + japanese;
    part.pins = {"1", "2"};
    const footprints::Resolution found = footprints::resolveFootprint(part, footprints::NetlistForm::sexpr, set);
    EXPECT_EQ(found.verdict, footprints::Verdict::found) << found.reason;
}

} // namespace
