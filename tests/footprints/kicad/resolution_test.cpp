// What KiCad 10.0.7 does with a footprint text, as a table of the
// spellings measured in its board editor (docs/footprints.md): each row
// is a text, the form of the netlist it stands in, and what KiCad did.
#include <gtest/gtest.h>

#include <string>

#include "kicad/netlist_file.h"
#include "kicad/resolution.h"
#include "library_fixture.h"
#include "platform/files.h"
#include "test_files.h"

namespace {

using footprints::Verdict;

// Tables as the measurements had them. The project's: Zed listed first but
// last by nickname, both holding R_0603_1608Metric; a disabled row; a row
// whose folder is gone; a file that is no footprint before a good one of
// the same name, and one alone. The global one: a library whose name the
// project's shadows with a disabled row, a nickname given twice, a type in
// lower case, a file whose suffix is in upper case, a row of type Table.
class Resolution : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string project = folder.file("project"), config = folder.file("config");
        writeFootprint(project + "/Test.pretty", "R_0603", {"1", "2"});
        writeFootprint(project + "/Test.pretty", "R_0603_", {"1", "2"});
        writeFootprint(project + "/Test.pretty", "DIP14", numberedPads(14));
        writeFootprint(project + "/Test.pretty", "R_c_d", {"1", "2"});
        writeFootprint(project + "/Test.pretty", "R_e_f", {"1", "2"});
        writeFootprint(project + "/Test.pretty", "Pads", {"1", "2", "A1", "b"});
        writeFootprint(project + "/Zed.pretty", "R_0603_1608Metric", {"1", "2"});
        writeFootprint(project + "/Resistor_SMD.pretty", "R_0603_1608Metric", {"1", "2"});
        writeFootprint(project + "/Off.pretty", "Only_In_Off", {"1"});
        writeFootprint(project + "/Zproj.pretty", "PG1", {"1"});
        writeFootprint(project + "/Zok.pretty", "Garbage", {"1"});
        makeFolders(project + "/Aaa.pretty");
        writeBytes(project + "/Aaa.pretty/Garbage.kicad_mod", "hello world\n");
        writeBytes(project + "/Aaa.pretty/Only_Garbage.kicad_mod", "(footprint \"Only_Garbage\"\n");
        // Files KiCad cannot read beside one it can: the rest stays found.
        writeFootprint(project + "/Aaa.pretty", "Good", {"1", "2"});
        writeBytes(project + "/Aaa.pretty/Empty.kicad_mod", "");
        writeBytes(project + "/Aaa.pretty/Bom.kicad_mod", "\xEF\xBB\xBF(footprint \"Bom\" (pad \"1\" smd rect))\n");
        writeBytes(project + "/Aaa.pretty/Nan.kicad_mod", "(footprint \"Nan\"\n (pad \"1\" smd rect (at nan inf)))\n");
        writeBytes(project + "/Aaa.pretty/Grouped.kicad_mod",
                   "(footprint \"Grouped\"\n (group \"\" (uuid \"a\")\n  (pad \"1\" smd rect)))\n");
        writeBytes(project + "/Aaa.pretty/Foo.kicad_mod", "(footprint \"Foo\"\n (foo 1)\n (pad \"1\" smd rect))\n");
        writeBytes(project + "/Aaa.pretty/Stray.kicad_mod", "(footprint \"Stray\" (pad \"1\" smd rect))\n))\n");
        writeBytes(project + "/fp-lib-table",
                   libraryTable({{"Zed", "${KIPRJMOD}/Zed.pretty"},
                                 {"Test", "${KIPRJMOD}/Test.pretty"},
                                 {"Resistor_SMD", "${KIPRJMOD}/Resistor_SMD.pretty"},
                                 {"Off", "${KIPRJMOD}/Off.pretty", true},
                                 {"Gone", "${KIPRJMOD}/Gone.pretty"},
                                 {"Zproj", "${KIPRJMOD}/Zproj.pretty"},
                                 {"Dis", "${KIPRJMOD}/Zproj.pretty", true},
                                 {"Zok", "${KIPRJMOD}/Zok.pretty"},
                                 {"Aaa", "${KIPRJMOD}/Aaa.pretty"}}));
        writeFootprint(config + "/Aglob.pretty", "PG1", {"1"});
        writeFootprint(config + "/DisG.pretty", "B1", {"1"});
        writeFootprint(config + "/DupA.pretty", "Y5", {"1"});
        writeFootprint(config + "/DupB.pretty", "Y3", {"1"});
        writeFootprint(config + "/Low.pretty", "L1", {"1"});
        makeFolders(config + "/Ext.pretty");
        makeFolders(config + "/10.0");
        writeFootprint(config + "/Nested.pretty", "N1", {"1"});
        writeBytes(config + "/nested.table", libraryTable({{"Nested", config + "/Nested.pretty"}}));
        writeBytes(config + "/Ext.pretty/R_UP.KICAD_MOD", readBytes(config + "/Low.pretty/L1.kicad_mod"));
        writeBytes(config + "/10.0/fp-lib-table",
                   libraryTable({{"Aglob", config + "/Aglob.pretty"},
                                 {"Dis", config + "/DisG.pretty"},
                                 {"Dup", config + "/DupA.pretty"},
                                 {"Dup", config + "/DupB.pretty"},
                                 {"Low", config + "/Low.pretty", false, "kicad"},
                                 {"Ext", config + "/Ext.pretty"},
                                 {"KiCad", config + "/nested.table", false, "Table"}}));
        footprints::Problem problem;
        ASSERT_TRUE(footprints::loadLibraries({config, project, {}}, &libraries, &problem)) << problem.message;
    }

    TempFolder folder;
    footprints::LibrarySet libraries;
};

struct Spelling {
    const char* form; // "sexpr" or "legacy"
    std::string footprint;
    Verdict verdict;
    const char* resolved; // Library:Name when found
};

const Spelling kSpellings[] = {
    {"sexpr", "Test:R_0603", Verdict::found, "Test:R_0603"},
    // A bare name goes to the first library by nickname, not by the table's order.
    {"sexpr", "R_0603_1608Metric", Verdict::found, "Resistor_SMD:R_0603_1608Metric"},
    {"sexpr", ":R_0603_1608Metric", Verdict::found, "Resistor_SMD:R_0603_1608Metric"},
    {"sexpr", "Resistor_SMD:", Verdict::noFootprint, nullptr},
    {"sexpr", "", Verdict::noFootprint, nullptr},
    // A second ':', a tab, CR and LF become '_' in the name; other control
    // characters stay, as they do in the nickname.
    {"sexpr", "Resistor_SMD::R_0603_1608Metric", Verdict::noSuchFootprint, nullptr},
    {"sexpr", "Test:R_0603\t", Verdict::found, "Test:R_0603_"},
    {"sexpr", "Test:R_0603\r", Verdict::found, "Test:R_0603_"},
    {"sexpr", "Test:R_0603\n", Verdict::found, "Test:R_0603_"},
    {"sexpr", "Test:R_0603\x01", Verdict::noSuchFootprint, nullptr},
    {"sexpr", "Test:R_0603\x7F", Verdict::noSuchFootprint, nullptr},
    {"sexpr", "Test\t:R_0603", Verdict::noSuchNickname, nullptr},
    // Nothing is trimmed.
    {"sexpr", " Test:R_0603", Verdict::noSuchNickname, nullptr},
    {"sexpr", "Test:R_0603 ", Verdict::noSuchFootprint, nullptr},
    // Case counts, in nicknames and names.
    {"sexpr", "test:R_0603", Verdict::nicknameCase, nullptr},
    {"sexpr", "Test:r_0603", Verdict::nameCase, nullptr},
    {"sexpr", "Test.pretty:R_0603", Verdict::folderAsNickname, nullptr},
    {"sexpr", "Test:R_0603.kicad_mod", Verdict::noSuchFootprint, nullptr},
    {"sexpr", "MyLib:R_0603", Verdict::noSuchNickname, nullptr},
    {"sexpr", "Off:Only_In_Off", Verdict::disabledRow, nullptr},
    {"sexpr", "Only_In_Off", Verdict::noSuchFootprint, nullptr},
    {"sexpr", "Gone:R_0603", Verdict::missingFolder, nullptr},
    {"sexpr", "Test:DIP14", Verdict::found, "Test:DIP14"},
    // Both tables searched as one for a bare name, the project's no first.
    {"sexpr", "PG1", Verdict::found, "Aglob:PG1"},
    // A disabled project row hides the global row of its nickname.
    {"sexpr", "Dis:B1", Verdict::disabledRow, nullptr},
    {"sexpr", "B1", Verdict::noSuchFootprint, nullptr},
    // A nickname given twice is its last row's.
    {"sexpr", "Dup:Y3", Verdict::found, "Dup:Y3"},
    {"sexpr", "Dup:Y5", Verdict::noSuchFootprint, nullptr},
    // A file that is no footprint is passed over by a bare name.
    {"sexpr", "Garbage", Verdict::found, "Zok:Garbage"},
    {"sexpr", "Aaa:Garbage", Verdict::unreadableFootprint, nullptr},
    {"sexpr", "Only_Garbage", Verdict::unreadableFootprint, nullptr},
    // A file KiCad cannot read is not found; the rest of its library is.
    {"sexpr", "Aaa:Good", Verdict::found, "Aaa:Good"},
    {"sexpr", "Aaa:Empty", Verdict::unreadableFootprint, nullptr},
    {"sexpr", "Aaa:Bom", Verdict::unreadableFootprint, nullptr},
    {"sexpr", "Aaa:Nan", Verdict::unreadableFootprint, nullptr},
    {"sexpr", "Aaa:Grouped", Verdict::unreadableFootprint, nullptr},
    {"sexpr", "Aaa:Foo", Verdict::unreadableFootprint, nullptr},
    {"sexpr", "Aaa:Stray", Verdict::found, "Aaa:Stray"},
    // A Table row's rows are libraries of their own; its nickname is none.
    {"sexpr", "Nested:N1", Verdict::found, "Nested:N1"},
    {"sexpr", "N1", Verdict::found, "Nested:N1"},
    {"sexpr", "KiCad:N1", Verdict::tableNickname, nullptr},
    {"sexpr", "Low:L1", Verdict::found, "Low:L1"},
    {"sexpr", "Ext:R_UP", Verdict::noSuchFootprint, nullptr},
    // '\', '<', '>' and '"' become '_' in the name; '/' stays, never found.
    {"sexpr", "Test:R_c\\d", Verdict::found, "Test:R_c_d"},
    {"sexpr", "Test:R_e<f", Verdict::found, "Test:R_e_f"},
    {"sexpr", "Test:R_e>f", Verdict::found, "Test:R_e_f"},
    {"sexpr", "Test:R_e/f", Verdict::noSuchFootprint, nullptr},
    {"sexpr", std::string("Test:R_0603\xFF"), Verdict::noFootprint, nullptr},
    // The legacy reader takes the whole text as a bare name.
    {"legacy", "R_0603", Verdict::found, "Test:R_0603"},
    {"legacy", "R_0603_1608Metric", Verdict::found, "Resistor_SMD:R_0603_1608Metric"},
    {"legacy", "Test:R_0603", Verdict::legacyLibraryName, nullptr},
    {"legacy", ":R_0603", Verdict::legacyLibraryName, nullptr},
    {"legacy", "", Verdict::noFootprint, nullptr},
};

void PrintTo(const Spelling& row, std::ostream* out) { *out << row.form << " '" << row.footprint << "'"; }

class Spellings : public Resolution, public ::testing::WithParamInterface<Spelling> {};

TEST_P(Spellings, AreResolvedAsKicadResolvedThem) {
    const Spelling& row = GetParam();
    footprints::NetlistPart part;
    part.reference = "R1";
    part.footprint = row.footprint;
    const auto form = std::string(row.form) == "legacy" ? footprints::NetlistForm::legacy : footprints::NetlistForm::sexpr;
    const footprints::Resolution resolution = footprints::resolveFootprint(part, form, libraries);
    EXPECT_EQ(resolution.verdict, row.verdict) << resolution.reason;
    if (row.resolved != nullptr) {
        EXPECT_EQ(footprints::resolvedId(resolution), row.resolved);
    }
    EXPECT_EQ(resolution.reason.empty(), row.verdict == Verdict::found && !resolution.bare);
}

INSTANTIATE_TEST_SUITE_P(Kicad10, Spellings, ::testing::ValuesIn(kSpellings));

// A footprint found without a pad for a pin is placed with that pin
// unconnected; pads and pins compare as texts, exactly.
// A file KiCad cannot read is named, with its line and why.
TEST_F(Resolution, NamesTheFileKicadCannotReadAndWhy) {
    footprints::NetlistPart part;
    part.reference = "R1";
    const struct {
        const char* footprint;
        const char* says;
    } kCases[] = {
        {"Aaa:Nan", "Nan.kicad_mod:2: 'nan' in a (at ...), where KiCad 10.0.7 reads a number"},
        {"Aaa:Grouped", "Grouped.kicad_mod:3: (pad ...) in a (group ...), which is no list KiCad 10.0.7 reads there"},
        {"Aaa:Foo", "Foo.kicad_mod:2: (foo ...) in a (footprint ...)"},
    };
    for (const auto& each : kCases) {
        part.footprint = each.footprint;
        const footprints::Resolution resolution =
            footprints::resolveFootprint(part, footprints::NetlistForm::sexpr, libraries);
        EXPECT_EQ(resolution.reason.rfind("KiCad cannot read the footprint: " + folder.file("project"), 0), 0u)
            << resolution.reason;
        EXPECT_NE(resolution.reason.find(each.says), std::string::npos) << resolution.reason;
    }
}

TEST_F(Resolution, PinsWithoutAPadAreAProblemOfTheirOwn) {
    const struct {
        std::vector<std::string> pins;
        Verdict verdict;
        const char* named;
    } kCases[] = {
        {{"1", "2", "A1", "b"}, Verdict::found, nullptr},
        {{"1", "2", "3"}, Verdict::missingPads, "pin '3',"},
        {{"a1", "B"}, Verdict::missingPads, "pins 'a1', 'B',"},
        {{"01"}, Verdict::missingPads, "pin '01',"},
    };
    for (const auto& row : kCases) {
        footprints::NetlistPart part;
        part.reference = "U1";
        part.footprint = "Test:Pads";
        part.pins = row.pins;
        const footprints::Resolution resolution = footprints::resolveFootprint(part, footprints::NetlistForm::sexpr, libraries);
        EXPECT_EQ(resolution.verdict, row.verdict) << resolution.reason;
        EXPECT_EQ(footprints::resolvedId(resolution), "Test:Pads");
        if (row.named != nullptr) {
            EXPECT_NE(resolution.reason.find(row.named), std::string::npos) << resolution.reason;
        }
    }
}

// A library of a type read nowhere here may hold anything: Library:Name in
// it, or a bare name no other library holds while it is enabled, cannot be
// told, and is no problem either.
TEST_F(Resolution, LibrariesOfOtherTypesAreNotChecked) {
    footprints::LibrarySet withLegacy = libraries;
    footprints::Library legacy;
    legacy.nickname = "Leg";
    legacy.type = "Legacy";
    legacy.folder = folder.file("leg.mod");
    withLegacy.libraries.push_back(legacy);
    legacy.nickname = "Lower";
    legacy.type = "table";
    withLegacy.libraries.push_back(legacy);
    const struct {
        const char* footprint;
        footprints::NetlistForm form;
        Verdict verdict;
        const char* says;
    } kCases[] = {
        {"Leg:DO35", footprints::NetlistForm::sexpr, Verdict::notChecked, "of type 'Legacy', which morv-footprints cannot read"},
        {"DO35", footprints::NetlistForm::sexpr, Verdict::notChecked, "KiCad may find it in Leg"},
        {"DO35", footprints::NetlistForm::legacy, Verdict::notChecked, "KiCad may find it in Leg"},
        {"Test:R_0603", footprints::NetlistForm::sexpr, Verdict::found, ""},
        {"Test:DO35", footprints::NetlistForm::sexpr, Verdict::noSuchFootprint, "has no footprint 'DO35'"},
        {"Lower:DO35", footprints::NetlistForm::sexpr, Verdict::unreadableLibrary, "from which KiCad 10.0.7 reads nothing"},
    };
    for (const auto& row : kCases) {
        footprints::NetlistPart part;
        part.reference = "D1";
        part.footprint = row.footprint;
        const footprints::Resolution resolution = footprints::resolveFootprint(part, row.form, withLegacy);
        EXPECT_EQ(resolution.verdict, row.verdict) << row.footprint << ": " << resolution.reason;
        EXPECT_NE(resolution.reason.find(row.says), std::string::npos) << resolution.reason;
    }
    EXPECT_FALSE(footprints::isProblem(Verdict::notChecked));
}

// KiCad's order of nicknames for a bare name, pair by pair as measured:
// the first of each pair won over the second.
TEST(NicknameOrder, IsKicadsPairByPair) {
    const std::pair<const char*, const char*> kPairs[] = {
        {"aaa", "Bbb"}, {"aaa", "_x"}, {"Bbb", "_x"}, {"1lib", "aaa"}, {"Lib9", "Lib10"}, {"Lib2", "Lib10"},
        {"lib9", "Lib10"}, {"a-b", "a_b"}, {"aB", "a_b"}, {"x", "x1"}, {"Lib09a", "Lib9b"}, {"Lib9a", "Lib09b"},
        {"a-b", "aab"}, {"aab", "a{b"}, {"aab", "a[b"}, {"zX", "\xC3\x84X"}, {"\xC3\xA4" "a", "\xC3\x84" "b"},
        {"\xC3\x84" "a", "\xC3\xA4" "b"}, {"LIB9", "lib10"}, {"x 1", "x.1"}, {"a-", "a1"}, {"b ", "b1"}, {"c", "c1"},
        {"d01", "d1x"}, {"e9c", "e10b"}, {"g-1", "g0"}, {"h1.5", "h1.10"}, {"Z", "["}, {"A", "`"},
        {"t", "\xC3\x9F"}, {"\xC4\xB1", "J"}, {"\xC5\xBF", "T"}, {"y0", "y_"}, {"m{", "m~"},
        // Runs of ten digits and more, as KiCad reads them.
        {"Big4294967297", "Big5"}, {"2147483648", "5"}, {"2147483600", "5"}, {"5", "2147483599"},
        {"5", "2000000000"}, {"5", "9999999999"}, {"12345678901", "5"}, {"99999999999", "2000000000"},
        {"2147483647", "2147483648"},
    };
    for (const auto& pair : kPairs) {
        EXPECT_TRUE(footprints::nicknameBefore(pair.first, pair.second)) << pair.first << " before " << pair.second;
        EXPECT_FALSE(footprints::nicknameBefore(pair.second, pair.first)) << pair.second << " after " << pair.first;
    }
    // Ties: neither before the other.
    for (const auto& tie : {std::make_pair("Lib9", "Lib09"), std::make_pair("abc", "ABC")})
        EXPECT_FALSE(footprints::nicknameBefore(tie.first, tie.second) || footprints::nicknameBefore(tie.second, tie.first));
}

// A legacy line split at a blank or a parenthesis shifts the fields, and
// the part KiCad reads is named after the shifted field.
TEST_F(Resolution, LegacyLinesSplitAtABlankOrParenthesisAreReportedAsSplit) {
    const std::string file = "# EESchema Netlist Version 1.1 created 2026/12/25 10:00:00\r\n(\r\n"
                             " ( /00000001 Resistor_SMD: R_0603_1608Metric R1 10k\r\n )\r\n"
                             " ( /00000002 Hirose_DF40HC(3.0)-30DS R2 v\r\n )\r\n"
                             " ( /00000003 R_0603 R3 10k 1%\r\n )\r\n)\r\n*\r\n";
    footprints::Netlist netlist;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::readNetlist(file, &netlist, &problem)) << problem.message;
    ASSERT_EQ(netlist.parts.size(), 3u);
    EXPECT_EQ(netlist.parts[0].reference, "R_0603_1608Metric");
    EXPECT_EQ(netlist.parts[1].reference, "3.0");
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(footprints::resolveFootprint(netlist.parts[i], netlist.form, libraries).verdict, Verdict::legacySplit);
    // A value cut at its blank leaves the footprint as it was.
    EXPECT_EQ(footprints::resolveFootprint(netlist.parts[2], netlist.form, libraries).verdict, Verdict::found);
}

} // namespace
