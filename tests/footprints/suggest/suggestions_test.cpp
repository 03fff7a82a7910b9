// Suggestions for the names older libraries give footprints: for at least
// 9 in 10 of the cases of each table, fixtures/old-names.tsv (written here)
// and fixtures/real-names.tsv (from public designs), a footprint a person
// would take is among the first three, from libraries made of the names,
// pads, descriptions and tags of KiCad's own (fixtures/library-names.tsv).
// And what every suggestion must be: a fit for every pin, plain before
// hand-solder, after none that contradicts what the name states.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "check.h"
#include "kicad/footprint_files.h"
#include "library_fixture.h"
#include "platform/files.h"
#include "report/report.h"
#include "suggest/name_facts.h"
#include "suggest/package_names.h"
#include "suggest/suggestions.h"
#include "suggest/sureness.h"
#include "test_files.h"
#include "text.h"

namespace {

std::vector<std::vector<std::string>> tsvRows(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(readBytes(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::istringstream cells(text);
    for (std::string cell; std::getline(cells, cell, by);) parts.push_back(cell);
    return parts;
}

struct OldName {
    std::string name, prefix, value;
    std::vector<std::string> pins, acceptable;
};

class Suggestions : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempFolder;
        std::map<std::string, bool> libraries;
        for (const auto& row : tsvRows(MORV_FOOTPRINT_FIXTURES "/library-names.tsv")) {
            writeFootprint(folder->file(row[0] + ".pretty"), row[1], row.size() > 2 ? split(row[2], ',') : std::vector<std::string>{},
                           row.size() > 3 ? row[3] : "", row.size() > 4 ? row[4] : "");
            libraries[row[0]] = true;
        }
        std::vector<TableRow> table;
        for (const auto& library : libraries) table.push_back({library.first, folder->file(library.first + ".pretty")});
        makeFolders(folder->file("config/10.0"));
        writeBytes(folder->file("config/10.0/fp-lib-table"), libraryTable(table));
        set = new footprints::LibrarySet;
        footprints::Problem problem;
        ASSERT_TRUE(footprints::loadLibraries({folder->file("config"), "", {}}, set, &problem)) << problem.message;
    }
    static void TearDownTestSuite() {
        delete set;
        delete folder;
    }

    // A netlist of these parts, each on nets of its own, named prefix + row.
    static footprints::Netlist netlistOf(const std::vector<OldName>& names) {
        footprints::Netlist netlist;
        for (size_t i = 0; i < names.size(); ++i) {
            footprints::NetlistPart part;
            part.reference = names[i].prefix + std::to_string(i + 1);
            part.value = names[i].value;
            part.footprint = names[i].name;
            part.pins = names[i].pins;
            netlist.parts.push_back(part);
        }
        return netlist;
    }

    static TempFolder* folder;
    static footprints::LibrarySet* set;
};

TempFolder* Suggestions::folder = nullptr;
footprints::LibrarySet* Suggestions::set = nullptr;

std::vector<OldName> namesOf(const std::string& table) {
    std::vector<OldName> names;
    const auto rows = tsvRows(std::string(MORV_FOOTPRINT_FIXTURES "/") + table);
    for (size_t i = 1; i < rows.size(); ++i) // after the header
        names.push_back(OldName{rows[i][0], rows[i][1], rows[i][2], split(rows[i][3], ','), split(rows[i][4], '|')});
    return names;
}

class Tables : public Suggestions, public ::testing::WithParamInterface<const char*> {};

TEST_P(Tables, PutWhatAPersonWouldTakeAmongTheFirstThreeForNineInTen) {
    const std::vector<OldName> names = namesOf(GetParam());
    ASSERT_GE(names.size(), 100u);
    const footprints::Netlist netlist = netlistOf(names);
    const footprints::Check check = footprints::checkNetlist(netlist, *set, 5);
    std::vector<const footprints::PartGroup*> groupOf(names.size(), nullptr);
    for (const footprints::PartGroup& group : check.groups)
        for (size_t part : group.parts) groupOf[part] = &group;
    size_t inFirstThree = 0, sureRight = 0, sureWrong = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<std::string> offered;
        if (check.verdicts[i].verdict == footprints::Verdict::found) offered.push_back(footprints::resolvedId(check.verdicts[i]));
        if (groupOf[i] != nullptr)
            for (const footprints::Suggestion& suggestion : groupOf[i]->suggestions) {
                offered.push_back(suggestion.library + ":" + suggestion.name);
                // A pad for every pin, as its own number or through the suggestion's pin map.
                for (const std::string& pin : groupOf[i]->pins) {
                    std::string pad = pin;
                    for (const auto& pair : suggestion.pinMap)
                        if (pair.first == pin) pad = pair.second;
                    EXPECT_TRUE(suggestion.footprint->hasPad(pad)) << names[i].name << ": " << suggestion.name << " pin " << pin;
                }
            }
        bool hit = false;
        for (size_t k = 0; k < offered.size() && k < 3; ++k)
            for (const std::string& acceptable : names[i].acceptable) hit = hit || offered[k] == acceptable;
        inFirstThree += hit;
        // What the map writes as a line to apply must be a footprint a person takes.
        if (groupOf[i] != nullptr && !groupOf[i]->suggestions.empty() && groupOf[i]->suggestions[0].sure) {
            const std::string first = groupOf[i]->suggestions[0].library + ":" + groupOf[i]->suggestions[0].name;
            const bool right = std::find(names[i].acceptable.begin(), names[i].acceptable.end(), first) != names[i].acceptable.end();
            sureRight += right;
            sureWrong += !right;
            if (!right) printf("sure and wrong: %s %s %s -> %s\n", names[i].name.c_str(), names[i].prefix.c_str(), names[i].value.c_str(), first.c_str());
        }
        if (!hit) printf("not among the first three: %s %s %s -> %s\n", names[i].name.c_str(), names[i].prefix.c_str(),
                         names[i].value.c_str(), offered.empty() ? "nothing" : offered[0].c_str());
    }
    printf("%s: a footprint a person would take among the first three: %zu of %zu; sure and right %zu, sure and wrong %zu\n",
           GetParam(), inFirstThree, names.size(), sureRight, sureWrong);
    EXPECT_GE(10 * inFirstThree, 9 * names.size());
    EXPECT_LE(50 * sureWrong, names.size());
}

// Rank by what the name says: of each table's suggestions, none whose name
// contradicts what the old name states comes before one that does not,
// and none of the other polarity before one of the same or none.
TEST_P(Tables, PutNoneThatContradictsTheNameBeforeOneThatDoesNot) {
    const std::vector<OldName> names = namesOf(GetParam());
    const footprints::Check check = footprints::checkNetlist(netlistOf(names), *set, 5);
    size_t ranked = 0;
    for (const footprints::PartGroup& group : check.groups) {
        const OldName& first = names[group.parts[0]];
        const std::string text = group.footprint.substr(group.footprint.find(':') + 1);
        const footprints::NameFacts stated =
            footprints::readName(text, footprints::partKind(first.prefix, first.value), group.pins.size(), first.value).stated;
        int worst = 0;
        for (const footprints::Suggestion& suggestion : group.suggestions) {
            if (footprints::lowered(suggestion.name) == footprints::lowered(text)) continue;
            const footprints::Agreement agreement =
                footprints::compareFacts(stated, footprints::footprintFacts(suggestion.library, suggestion.name));
            const int against = agreement.contradictions > 0 ? 2 : agreement.polarity ? 0 : 1;
            EXPECT_GE(against, worst) << group.footprint << ": " << suggestion.name << " after one that contradicts more";
            worst = std::max(worst, against);
            ++ranked;
        }
    }
    EXPECT_GT(ranked, names.size());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Tables, ::testing::Values("old-names.tsv", "real-names.tsv"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('-'));
                         });

// Every suggestion has a pad for every pin of every part of its group;
// parts that share a text and prefix share one group, other prefixes not.
TEST_F(Suggestions, FitEveryPinOfTheirGroupAndGroupByTextAndPrefix) {
    const footprints::Netlist netlist = netlistOf({{"SOT223", "U", "LM1117", {"1", "2", "3"}, {}},
                                                   {"SOT223", "U", "AMS1117", {"1", "2", "3", "4"}, {}},
                                                   {"0805", "R", "10k", {"1", "2"}, {}},
                                                   {"0805", "C", "100n", {"1", "2"}, {}},
                                                   {"0805", "R", "1k", {"1", "2"}, {}}});
    const footprints::Check check = footprints::checkNetlist(netlist, *set, 5);
    ASSERT_EQ(check.groups.size(), 3u);
    EXPECT_EQ(check.groups[0].parts, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(check.groups[1].parts, (std::vector<size_t>{2, 4}));
    EXPECT_EQ(check.groups[2].parts, (std::vector<size_t>{3}));
    for (const footprints::PartGroup& group : check.groups) {
        ASSERT_FALSE(group.suggestions.empty()) << group.footprint;
        for (const footprints::Suggestion& suggestion : group.suggestions)
            for (const std::string& pin : group.pins) EXPECT_TRUE(suggestion.footprint->hasPad(pin)) << suggestion.name << " pin " << pin;
    }
    EXPECT_EQ(check.groups[0].suggestions[0].name, "SOT-223");
    EXPECT_EQ(check.groups[1].suggestions[0].name, "R_0805_2012Metric");
    EXPECT_EQ(check.groups[1].suggestions[1].name, "R_0805_2012Metric_Pad1.20x1.40mm_HandSolder");
    EXPECT_EQ(check.groups[2].suggestions[0].name, "C_0805_2012Metric");
}

// A name that asks for hand soldering gets it first; a name no rule reads
// is matched by its words; a name in another library is found there.
TEST_F(Suggestions, FollowTheNameAsGiven) {
    const footprints::Netlist netlist = netlistOf({{"R_0805_HandSoldering", "R", "1k", {"1", "2"}, {}},
                                                   {"Mine:SOIC-8_3.9x4.9mm_P1.27mm", "U", "NE555", {"1", "8"}, {}},
                                                   {"BNC", "J", "Video", {"1", "2"}, {}}});
    const footprints::Check check = footprints::checkNetlist(netlist, *set, 5);
    ASSERT_EQ(check.groups.size(), 3u);
    EXPECT_EQ(check.groups[0].suggestions.at(0).name, "R_0805_2012Metric_Pad1.20x1.40mm_HandSolder");
    EXPECT_EQ(check.groups[1].suggestions.at(0).library + ":" + check.groups[1].suggestions.at(0).name,
              "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm");
    ASSERT_FALSE(check.groups[2].suggestions.empty());
    EXPECT_EQ(check.groups[2].suggestions[0].name.rfind("BNC_", 0), 0u) << check.groups[2].suggestions[0].name;
}

// A name that states its geometry gets the footprint of that geometry,
// whatever the rest of its family; a maker's part number finds the
// footprint whose name holds it, its series' xx standing for any two
// characters, or whose descr does (PHAP33xx, Molex's 22-27-2021).
TEST_F(Suggestions, FollowWhatTheNameStatesAndTheDescriptions) {
    const footprints::Netlist netlist = netlistOf({{"C_Disc_D5_P2.5", "C", "100n", {"1", "2"}, {}},
                                                   {"PHAP3305", "SW", "RESET", {"1", "2"}, {}},
                                                   {"22-27-2021", "J", "PWR", {"1", "2"}, {}},
                                                   {"ACY400", "R", "10k", {"1", "2"}, {}},
                                                   {"USB-B1HS01", "J", "USB", {"1", "2", "3", "4"}, {}}});
    const footprints::Check check = footprints::checkNetlist(netlist, *set, 5);
    ASSERT_EQ(check.groups.size(), 5u);
    EXPECT_EQ(check.groups[0].suggestions.at(0).name, "C_Disc_D5.0mm_W2.5mm_P2.50mm");
    EXPECT_EQ(check.groups[1].suggestions.at(0).name.rfind("SW_PUSH_6mm_H", 0), 0u) << check.groups[1].suggestions[0].name;
    EXPECT_EQ(check.groups[2].suggestions.at(0).name, "Molex_KK-254_AE-6410-02A_1x02_P2.54mm_Vertical");
    EXPECT_EQ(check.groups[3].suggestions.at(0).name, "R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal");
    EXPECT_EQ(check.groups[4].suggestions.at(0).name, "USB_B_OST_USB-B1HSxx_Horizontal");
}

// A part number is a whole run of a footprint's name or description: a
// run's trailing x's stand for any character, but only after three or
// more others; a dashed number is whole between bytes that are neither
// letters, digits nor '-'.
TEST(PartNumbers, NameOnlyFootprintsThatHoldThemWhole) {
    TempFolder folder;
    const std::string library = folder.file("Parts.pretty");
    writeFootprint(library, "Key_MJTP12xx", {"1", "2"});
    writeFootprint(library, "Key_MJTP1", {"1", "2"});
    writeFootprint(library, "Sw_Series", {"1", "2"}, "switch series PHAP33xx");
    writeFootprint(library, "Sw_Short", {"1", "2"}, "phxxxx");
    writeFootprint(library, "Sw_Long", {"1", "2"}, "ph12xx ph1234x");
    writeFootprint(library, "Con_Whole", {"1", "2"}, "Molex 22-27-2021 header");
    writeFootprint(library, "Con_Longer", {"1", "2"}, "Molex 22-27-2021-1 header, x22-27-2021");
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable({{"Parts", library}}));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.text();
    footprints::FootprintFiles files;
    const footprints::SuggestionIndex index(set, &files);
    const struct {
        const char* name;
        std::vector<std::string> found;
    } kNames[] = {{"MJTP1243", {"Key_MJTP12xx"}},
                  {"PHAP3305", {"Sw_Series"}},
                  {"PH1234", {"Sw_Long"}},
                  {"22-27-2021", {"Con_Whole"}}};
    for (const auto& row : kNames) {
        std::vector<std::string> names;
        for (const footprints::Suggestion& suggestion : index.suggest({row.name, "SW", {"X"}, {"1", "2"}}, 5))
            names.push_back(suggestion.name);
        EXPECT_EQ(names, row.found) << row.name;
    }
}

// A footprint that many parts are placed on and many groups are offered
// is read once and held once.
TEST(Footprints, AreHeldOnceForEveryPartAndGroupThatShowsThem) {
    TempFolder folder;
    writeFootprint(folder.file("Diode_X.pretty"), "D_A", {"1", "2"});
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable({{"Diode_X", folder.file("Diode_X.pretty")}}));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.text();
    footprints::Netlist netlist;
    for (const char* reference : {"D1", "D2", "X1", "Y1"}) {
        footprints::NetlistPart part;
        part.reference = reference;
        part.footprint = reference[0] == 'D' ? "Diode_X:D_A" : "Other:D_A";
        part.pins = {"1", "2"};
        netlist.parts.push_back(part);
    }
    const footprints::Check check = footprints::checkNetlist(netlist, set, 5);
    ASSERT_EQ(check.placed.size(), 2u) << "the diodes found, which have notes";
    ASSERT_EQ(check.groups.size(), 2u);
    const footprints::Footprint* held = check.placed.at(0).get();
    EXPECT_EQ(check.placed.at(1).get(), held);
    for (const footprints::PartGroup& group : check.groups) {
        ASSERT_EQ(group.suggestions.size(), 1u) << group.prefix;
        EXPECT_EQ(group.suggestions[0].footprint.get(), held) << group.prefix;
    }
}

// The failures seen on designs nobody here wrote, each against a library
// that holds the footprint it got: a suggestion is sure only where it is
// right, and the map writes no other as a line to apply.
TEST(SureSuggestions, GiveNoFootprintThatTheNameThePrefixOrThePinsSpeakAgainst) {
    TempFolder folder;
    const auto leads = [](double pitch, double size, const char* type) {
        return std::vector<FixturePad>{{"1", 0, 0, size, type}, {"2", pitch, 0, size, type}};
    };
    const std::vector<std::tuple<const char*, const char*, std::vector<FixturePad>>> stock = {
        {"Capacitor_THT", "CP_Radial_D6.3mm_P2.50mm", leads(2.5, 1.6, "thru_hole")},
        {"Capacitor_THT", "CP_Radial_D10.0mm_P5.00mm", leads(5, 2, "thru_hole")},
        {"Capacitor_THT", "C_Disc_D5.0mm_W2.5mm_P5.00mm", leads(5, 1.6, "thru_hole")},
        {"Capacitor_SMD", "CP_Elec_6.3x5.4", leads(5.4, 2.2, "smd")},
        {"Capacitor_SMD", "CP_Elec_6.3x7.7", leads(5.4, 2.2, "smd")},
        {"Capacitor_Tantalum_SMD", "CP_EIA-3216-18_Kemet-A", leads(2.8, 1.2, "smd")},
        {"Resistor_SMD", "R_0402_1005Metric", leads(1, 0.6, "smd")},
        {"Resistor_THT", "R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal", leads(10.16, 1.6, "thru_hole")},
        {"Package_LGA", "LGA-8_3x5mm_P1.25mm", {{"1", 0, 0, 0.6, "smd"}, {"2", 1.25, 0, 0.6, "smd"}, {"3", 2.5, 0, 0.6, "smd"},
                                                 {"4", 3.75, 0, 0.6, "smd"}, {"5", 3.75, 3, 0.6, "smd"}, {"6", 2.5, 3, 0.6, "smd"},
                                                 {"7", 1.25, 3, 0.6, "smd"}, {"8", 0, 3, 0.6, "smd"}}},
        {"Connector_Hirose", "Hirose_DF12_DF12C3.0-10DS-0.5V_2x05_P0.50mm_Vertical", leads(0.5, 0.3, "smd")},
        {"LED_SMD", "LED_0805_2012Metric", leads(1.9, 1.1, "smd")},
        {"Diode_SMD", "D_0805_2012Metric", leads(1.9, 1.1, "smd")},
    };
    std::map<std::string, bool> libraries;
    for (const auto& each : stock) {
        writeFootprintPads(folder.file(std::string(std::get<0>(each)) + ".pretty"), std::get<1>(each), std::get<2>(each));
        libraries[std::get<0>(each)] = true;
    }
    std::vector<TableRow> table;
    for (const auto& library : libraries) table.push_back({library.first, folder.file(library.first + ".pretty")});
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable(table));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.message;

    struct Case {
        const char* text;
        const char* prefix;
        const char* value;
        std::vector<std::string> pins;
        const char* sure; // the footprint that must be the sure first; null where none may be
    };
    const Case cases[] = {
        {"CP_6.3x11", "C", "100u", {"+", "-"}, "CP_Radial_D6.3mm_P2.50mm"},
        {"R0402", "R", "10k", {"1", "2"}, "R_0402_1005Metric"},
        {"R_0402", "R", "10k", {"1", "2"}, "R_0402_1005Metric"},
        {"C_RAD_200MIL", "C", "100n", {"1", "2"}, "C_Disc_D5.0mm_W2.5mm_P5.00mm"},
        {"C2V10", "C", "1000u", {"1", "2"}, "CP_Radial_D10.0mm_P5.00mm"},
        {"CAPAE660X540N", "C", "47u", {"1", "2"}, "CP_Elec_6.3x5.4"},
        {"ELKO_6.3X7.7_SMD", "C", "47u", {"1", "2"}, "CP_Elec_6.3x7.7"},
        {"LED_0805", "D", "LTST-C170", {"1", "2"}, "LED_0805_2012Metric"},
        {"0805", "D", "LTST-C170", {"1", "2"}, nullptr},
        {"RADIAL_CAP", "C", "10u", {"1", "2"}, nullptr},
    };
    footprints::Netlist netlist;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        footprints::NetlistPart part;
        part.reference = std::string(cases[i].prefix) + std::to_string(i + 1);
        part.value = cases[i].value;
        part.footprint = cases[i].text;
        part.pins = cases[i].pins;
        netlist.parts.push_back(part);
    }
    const footprints::Check check = footprints::checkNetlist(netlist, set, 5);
    ASSERT_EQ(check.groups.size(), sizeof cases / sizeof cases[0]);
    for (const footprints::PartGroup& group : check.groups) {
        const Case& c = cases[group.parts.front()];
        const bool sure = !group.suggestions.empty() && group.suggestions.front().sure;
        if (c.sure == nullptr) {
            EXPECT_FALSE(sure) << c.text << ": " << group.suggestions.front().name;
            continue;
        }
        ASSERT_TRUE(sure) << c.text << (group.suggestions.empty() ? ": none" : ": " + footprints::toChoose(group.suggestions.front()));
        EXPECT_EQ(group.suggestions.front().name, c.sure) << c.text;
    }
    // The map as written: a line to apply for the sure ones alone.
    const std::string map = footprints::mapText(footprints::Report{"board.net", netlist, set, check}, "1.0");
    EXPECT_NE(map.find("\n\"CP_6.3x11\" \"C\" \"Capacitor_THT:CP_Radial_D6.3mm_P2.50mm\""), std::string::npos) << map;
    EXPECT_NE(map.find("\n# to choose: a chip land for a D"), std::string::npos) << map;
    EXPECT_NE(map.find("\n# \"0805\" \"D\" "), std::string::npos) << map;
    EXPECT_EQ(map.find("\n\"0805\""), std::string::npos) << map;
}

// A maker's part number of letters and digits dashed, in a name no rule
// reads, finds the footprint that holds it; a package's name so written
// (DO-201AD) is read by the rules, not as a part number.
TEST(PartNumbers, DashedLettersAndDigitsInANameNoRuleReads) {
    TempFolder folder;
    writeFootprint(folder.file("Connector_Audio.pretty"), "Jack_3.5mm_CUI_SJ1-3523N_Horizontal", {"1", "2", "3"});
    writeFootprint(folder.file("Connector_Audio.pretty"), "Jack_3.5mm_CUI_SJ1-3515N_Horizontal", {"1", "2", "3"});
    writeFootprint(folder.file("Diode_THT.pretty"), "D_DO-201AD_P15.24mm_Horizontal", {"1", "2"});
    writeFootprint(folder.file("Diode_THT.pretty"), "D_DO-201AD_Up", {"1", "2"});
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"),
               libraryTable({{"Connector_Audio", folder.file("Connector_Audio.pretty")}, {"Diode_THT", folder.file("Diode_THT.pretty")}}));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.message;
    footprints::Netlist netlist;
    for (const char* text : {"Headphone_Jack_3.5mm_SJ1-3523N", "DO-201AD"}) {
        footprints::NetlistPart part;
        part.reference = text[0] == 'H' ? "J1" : "D1";
        part.footprint = text;
        part.pins = text[0] == 'H' ? std::vector<std::string>{"1", "2", "3"} : std::vector<std::string>{"1", "2"};
        netlist.parts.push_back(part);
    }
    const footprints::Check check = footprints::checkNetlist(netlist, set, 5);
    ASSERT_EQ(check.groups.size(), 2u);
    EXPECT_EQ(check.groups[0].suggestions.at(0).name, "Jack_3.5mm_CUI_SJ1-3523N_Horizontal");
    EXPECT_EQ(check.groups[1].suggestions.at(0).name, "D_DO-201AD_P15.24mm_Horizontal");
}

// A name no rule reads that names a part, a value of its own or a part
// number: the footprint KiCad's symbol of that part is drawn on, looked
// for in every library where those of the part's kind lack it; a name of
// another part than the value gets the value's symbol's footprint, but
// never as a sure one; a name of no part gets none of them.
TEST(PartNumbers, TakeTheFootprintOfTheSymbolOfThePartANameNames) {
    TempFolder folder;
    writeFootprint(folder.file("Diode_THT.pretty"), "D_DO-35_SOD27_P7.62mm_Horizontal", {"1", "2"});
    writeFootprint(folder.file("Diode_THT.pretty"), "D_DO-41_SOD81_P10.16mm_Horizontal", {"1", "2"});
    writeFootprint(folder.file("Package_TO_SOT_THT.pretty"), "TO-220-3_Vertical", {"1", "2", "3"});
    writeFootprint(folder.file("Package_TO_SOT_THT.pretty"), "TO-92_Inline", {"1", "2", "3"});
    writeFootprint(folder.file("Package_LGA.pretty"), "LGA-8_2.5x2.5mm_P0.65mm", numberedPads(8));
    writeFootprint(folder.file("Package_SO.pretty"), "SOIC-8_3.9x4.9mm_P1.27mm", numberedPads(8));
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"),
               libraryTable({{"Diode_THT", folder.file("Diode_THT.pretty")},
                             {"Package_TO_SOT_THT", folder.file("Package_TO_SOT_THT.pretty")},
                             {"Package_LGA", folder.file("Package_LGA.pretty")},
                             {"Package_SO", folder.file("Package_SO.pretty")}}));
    writeBytes(folder.file("config/10.0/sym-lib-table"),
               libraryTable({{"Diode", folder.file("Diode.kicad_sym")},
                             {"Transistor_FET", folder.file("Transistor_FET.kicad_sym")},
                             {"Sensor_Weather", folder.file("Sensor_Weather.kicad_sym")}},
                            "sym_lib_table"));
    writeBytes(folder.file("Diode.kicad_sym"),
               symbolLibrary({{"XD4148", "", "Diode_THT:D_DO-35_SOD27_P7.62mm_Horizontal", {{"K", "1"}, {"A", "2"}}}}));
    writeBytes(folder.file("Transistor_FET.kicad_sym"),
               symbolLibrary({{"QF740", "", "Package_TO_SOT_THT:TO-220-3_Vertical", {{"G", "1"}, {"D", "2"}, {"S", "3"}}}}));
    writeBytes(folder.file("Sensor_Weather.kicad_sym"),
               symbolLibrary({{"SNS280", "", "Package_LGA:LGA-8_2.5x2.5mm_P0.65mm",
                               {{"GND", "1"}, {"CSB", "2"}, {"SDI", "3"}, {"SCK", "4"}, {"SDO", "5"}, {"VIO", "6"}, {"GND", "7"}, {"VDD", "8"}}}}));
    footprints::LibrarySet set, symbols;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.message;
    ASSERT_TRUE(footprints::loadSymbolLibraries({folder.file("config"), "", {}}, &symbols, &problem)) << problem.message;
    struct Case {
        const char* text;
        const char* reference;
        const char* value;
        std::vector<std::string> pins;
        const char* first; // empty: none
        bool sure;
    };
    const std::vector<std::string> eight = numberedPads(8);
    const Case cases[] = {
        {"DIODE-XD4148", "D1", "", {"1", "2"}, "D_DO-35_SOD27_P7.62mm_Horizontal", true},
        {"SNS280.fp", "U1", "SNS280", eight, "LGA-8_2.5x2.5mm_P0.65mm", true},
        {"QF3607", "Q1", "QF740", {"1", "2", "3"}, "TO-220-3_Vertical", false},
        {"MYPART", "Q2", "QF740", {"1", "2", "3"}, "", false},
    };
    footprints::Netlist netlist;
    for (const Case& c : cases) {
        footprints::NetlistPart part;
        part.reference = c.reference;
        part.value = c.value;
        part.footprint = c.text;
        part.pins = c.pins;
        netlist.parts.push_back(part);
    }
    const footprints::Check check = footprints::checkNetlist(netlist, set, 5, &symbols);
    ASSERT_EQ(check.groups.size(), sizeof cases / sizeof cases[0]);
    for (const footprints::PartGroup& group : check.groups) {
        const Case& c = cases[group.parts.front()];
        if (c.first[0] == 0) {
            EXPECT_TRUE(group.suggestions.empty()) << c.text << ": " << group.suggestions.front().name;
            continue;
        }
        EXPECT_EQ(group.suggestions.empty() ? "nothing" : group.suggestions.front().name, c.first) << c.text;
        if (!group.suggestions.empty()) {
            EXPECT_EQ(group.suggestions.front().sure, c.sure) << c.text << ": " << footprints::toChoose(group.suggestions.front());
        }
    }
}

// The names seen read wherever their package word stands and whatever
// follows it, and what a part's pins say of it: each gets the footprint
// a person takes first.
TEST(Suggest, ReadThePackageWordWhateverFollowsAndWhatThePinsSay) {
    TempFolder folder;
    const std::vector<std::pair<const char*, std::vector<const char*>>> stock = {
        {"Package_TO_SOT_SMD", {"SOT-23", "SOT-23-3", "SOT-23-5", "SOT-23-6", "TSOT-23-6", "TO-252-2", "SOT-89-3", "SOT-363_SC-70-6",
                                "SC-70-8_Handsoldering"}},
        {"Package_TO_SOT_THT", {"TO-220-3_Vertical", "TO-220-3_Horizontal_TabDown", "TO-220-5_Vertical", "TO-220-5_P3.4x3.7mm_StaggerOdd_Lead3.8mm_Vertical",
                                "TO-220-5_P3.4x3.8mm_StaggerOdd_Lead7.13mm_TabDown"}},
        {"Package_DIP", {"DIP-8_W7.62mm", "DIP-8_W7.62mm_Socket"}},
        {"Oscillator", {"Oscillator_DIP-8"}},
        {"Package_SO", {"TSSOP-16_4.4x5mm_P0.65mm", "HTSSOP-16-1EP_4.4x5mm_P0.65mm_EP3.4x5mm"}},
        {"Capacitor_THT", {"C_Disc_D5.0mm_W2.5mm_P5.00mm", "C_Disc_D5.0mm_W2.5mm_P2.50mm"}},
        {"Crystal", {"Crystal_HC49-4H_Vertical", "Crystal_SMD_TXC_AX_8045-2Pin_8.0x4.5mm", "Crystal_SMD_3225-4Pin_3.2x2.5mm"}},
        {"Diode_THT", {"D_DO-41_SOD81_P7.62mm_Horizontal", "D_DO-41_SOD81_P10.16mm_Horizontal"}},
        {"Resistor_THT", {"R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal", "R_Axial_DIN0309_L9.0mm_D3.2mm_P12.70mm_Horizontal"}},
        {"TerminalBlock_Phoenix",
         {"TerminalBlock_Phoenix_MKDS-1,5-2-5.08_1x02_P5.08mm_Horizontal", "TerminalBlock_Phoenix_MC-1,5-2-3.81_1x02_P3.81mm_Horizontal"}},
    };
    const std::map<std::string, std::vector<std::string>> pads = {
        {"SOT-23-5", numberedPads(5)}, {"SOT-23-6", numberedPads(6)}, {"TSOT-23-6", numberedPads(6)},
        {"SOT-363_SC-70-6", numberedPads(6)}, {"SC-70-8_Handsoldering", numberedPads(8)},
        {"TO-220-5_Vertical", numberedPads(5)}, {"TO-220-5_P3.4x3.7mm_StaggerOdd_Lead3.8mm_Vertical", numberedPads(5)},
        {"TO-220-5_P3.4x3.8mm_StaggerOdd_Lead7.13mm_TabDown", numberedPads(5)}, {"DIP-8_W7.62mm", numberedPads(8)},
        {"DIP-8_W7.62mm_Socket", numberedPads(8)}, {"Oscillator_DIP-8", {"1", "4", "5", "8"}},
        {"TSSOP-16_4.4x5mm_P0.65mm", numberedPads(16)}, {"HTSSOP-16-1EP_4.4x5mm_P0.65mm_EP3.4x5mm", numberedPads(17)},
        {"SOT-23", numberedPads(3)}, {"SOT-23-3", numberedPads(3)}, {"TO-220-3_Vertical", numberedPads(3)},
        {"TO-220-3_Horizontal_TabDown", numberedPads(3)},
        {"Crystal_SMD_3225-4Pin_3.2x2.5mm", numberedPads(4)},
    };
    std::vector<TableRow> table;
    for (const auto& library : stock) {
        for (const char* name : library.second) {
            const auto own = pads.find(name);
            writeFootprint(folder.file(std::string(library.first) + ".pretty"), name, own == pads.end() ? numberedPads(2) : own->second);
        }
        table.push_back({library.first, folder.file(std::string(library.first) + ".pretty")});
    }
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable(table));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.message;
    std::vector<std::string> sixteen = numberedPads(16);
    sixteen.push_back("EPAD");
    const std::vector<OldName> names = {
        {"TO-220(V2)_LARGE_PADS_ON_A_2MM_HEATSINK", "U", "REG", {"1", "2", "3"}, {"Package_TO_SOT_THT:TO-220-3_Vertical"}},
        {"TO-220(HOR2)_LARGE_PADS", "Q", "NPN", {"1", "2", "3"}, {"Package_TO_SOT_THT:TO-220-3_Horizontal_TabDown"}},
        {"SOT95P240X110-3N", "Q", "NPN", {"1", "2", "3"}, {"Package_TO_SOT_SMD:SOT-23"}},
        {"Multiwatt-5_Staggered_Horizontal", "U", "AMP", numberedPads(5),
         {"Package_TO_SOT_THT:TO-220-5_P3.4x3.8mm_StaggerOdd_Lead7.13mm_TabDown"}},
        {"DIP8", "OSC", "", {"1", "4", "5", "8"}, {"Oscillator:Oscillator_DIP-8"}},
        {"TSSOP16", "U", "DRV", sixteen, {"Package_SO:HTSSOP-16-1EP_4.4x5mm_P0.65mm_EP3.4x5mm"}},
        {"HC49-U", "C", "22p", {"1", "2"}, {"Capacitor_THT:C_Disc_D5.0mm_W2.5mm_P5.00mm"}},
        {"XTAL_8045", "Y", "12MHz", {"1", "2"}, {"Crystal:Crystal_SMD_TXC_AX_8045-2Pin_8.0x4.5mm"}},
        {"DO41-7.6", "D", "1N4001", {"1", "2"}, {"Diode_THT:D_DO-41_SOD81_P7.62mm_Horizontal"}},
        {"R050", "R", "10k", {"1", "2"}, {"Resistor_THT:R_Axial_DIN0309_L9.0mm_D3.2mm_P12.70mm_Horizontal"}},
        {"T150-2", "J", "PWR", {"1", "2"}, {"TerminalBlock_Phoenix:TerminalBlock_Phoenix_MC-1,5-2-3.81_1x02_P3.81mm_Horizontal"}},
    };
    footprints::Netlist netlist;
    for (size_t i = 0; i < names.size(); ++i) {
        footprints::NetlistPart part;
        part.reference = names[i].prefix + std::to_string(i + 1);
        part.value = names[i].value;
        part.footprint = names[i].name;
        part.pins = names[i].pins;
        netlist.parts.push_back(part);
    }
    const footprints::Check check = footprints::checkNetlist(netlist, set, 5);
    ASSERT_EQ(check.groups.size(), names.size());
    for (const footprints::PartGroup& group : check.groups) {
        const OldName& name = names[group.parts.front()];
        EXPECT_EQ(group.suggestions.empty() ? "nothing" : group.suggestions.front().library + ":" + group.suggestions.front().name,
                  name.acceptable.front())
            << name.name;
    }
}

// An order code of ten digits or more names its series in a descr that
// gives a sibling of it (the last three digits are the part's value); a
// shorter one, its very self. A maker's name glued to another word in a
// name no rule reads still meets the footprint's word.
TEST(PartNumbers, OrderCodesBySeriesAndMakersGluedToWords) {
    TempFolder folder;
    writeFootprint(folder.file("Inductor_SMD.pretty"), "L_Maker_XY-5050", {"1", "2"}, "Inductor, Maker, XY-5050, https://example.com/7412345680470.pdf");
    writeFootprint(folder.file("Inductor_SMD.pretty"), "L_Maker_XY-6060", {"1", "2"}, "Inductor, Maker, XY-6060, https://example.com/7412345690470.pdf");
    writeFootprint(folder.file("TerminalBlock.pretty"), "TerminalBlock_Maker_1x02", {"1", "2"}, "order code 9912345");
    writeFootprint(folder.file("Module.pretty"), "Acmeboard_Breakout-8_10x20mm", numberedPads(8));
    writeFootprint(folder.file("Module.pretty"), "Stepper_Driver-8_10x20mm", numberedPads(8));
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"),
               libraryTable({{"Inductor_SMD", folder.file("Inductor_SMD.pretty")},
                             {"TerminalBlock", folder.file("TerminalBlock.pretty")},
                             {"Module", folder.file("Module.pretty")}}));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.message;
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"7412345690100", "L_Maker_XY-6060"}, {"9912345", "TerminalBlock_Maker_1x02"}, {"9912346", ""}, {"ACMEBOARDDRIVER-2", "Acmeboard_Breakout-8_10x20mm"}};
    footprints::Netlist netlist;
    for (size_t i = 0; i < cases.size(); ++i) {
        footprints::NetlistPart part;
        part.reference = (i == 0 ? "L" : i < 3 ? "J" : "U") + std::to_string(i + 1);
        part.footprint = cases[i].first;
        part.pins = i == 3 ? numberedPads(8) : std::vector<std::string>{"1", "2"};
        netlist.parts.push_back(part);
    }
    const footprints::Check check = footprints::checkNetlist(netlist, set, 5);
    ASSERT_EQ(check.groups.size(), cases.size());
    for (const footprints::PartGroup& group : check.groups) {
        const auto& c = cases[group.parts.front()];
        EXPECT_EQ(group.suggestions.empty() ? "" : group.suggestions.front().name, c.second) << c.first;
    }
}

// An order code of ten digits or more in a footprint's name names its
// series in all but its last three digits, the part's value: another value
// of the series finds it (Wuerth's 74439346100 for a 74439346068), a code
// that differs before those three, one of another length, or a shorter
// code that differs anywhere does not.
TEST(PartNumbers, OrderCodesInNamesByTheirSeries) {
    TempFolder folder;
    const std::string library = folder.file("Parts.pretty");
    writeFootprint(library, "L_Maker_74439346100", {"1", "2"});
    writeFootprint(library, "TerminalBlock_Maker_123456789", {"1", "2"});
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable({{"Parts", library}}));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.text();
    footprints::FootprintFiles files;
    const footprints::SuggestionIndex index(set, &files);
    const struct {
        const char* name;
        const char* found;
    } kCodes[] = {{"74439346068", "L_Maker_74439346100"}, {"74439346100", "L_Maker_74439346100"},
                  {"74439356100", ""},                    {"74439340068", ""},
                  {"744393461000", ""},
                  {"7443934610", ""},                     {"123456789", "TerminalBlock_Maker_123456789"},
                  {"123456780", ""}};
    for (const auto& code : kCodes) {
        const std::vector<footprints::Suggestion> suggestions = index.suggest({code.name, "L", {"X"}, {"1", "2"}}, 5);
        EXPECT_EQ(suggestions.empty() ? "" : suggestions.front().name, code.found) << code.name;
    }
}

// A name no rule reads, by its words and part numbers: a series' number
// finds the footprints whose names hold it before their options' letters
// (PTS645 in PTS645Sx43), not one whose digits go on; a word met whole
// comes before one met only as a word's start (MICROSD's microSD before
// Micro-MaTch), two words in a row meet the one word a footprint writes
// them as (MICRO_SD), and a unit meets no more than its number does; a
// number written as a series, x for any character, finds the footprints
// of that series, with or without dashes (QRS1-351XN, QRS2-10XX for
// QRS2-100x, NR3015 for NR-30xx).
TEST(Words, MeetWholeWordsSeriesAndWordsWrittenAsOne) {
    TempFolder folder;
    const std::string library = folder.file("Parts.pretty");
    writeFootprint(library, "SW_Maker_PTS645Sx43", {"1", "2"});
    writeFootprint(library, "SW_Maker_PTS6451Sx", {"1", "2"});
    writeFootprint(library, "Key_SMD_Red", {"1", "2"});
    writeFootprint(library, "Conn_Micro-Match_1x08", numberedPads(8));
    writeFootprint(library, "Card_microSD_Maker", numberedPads(10));
    writeFootprint(library, "Wire_Solder_1x02_P12mm", {"1", "2"});
    writeFootprint(library, "Buzzer_Maker_12x9", {"1", "2"});
    writeFootprint(library, "Jack_Maker_QRS1-3515N", {"1", "2"});
    writeFootprint(library, "Key_Maker_QRS2-100x", {"1", "2"});
    // Each more of those names' words than the series it names.
    writeFootprint(library, "Jack_QRS_1_XN", {"1", "2"});
    writeFootprint(library, "Key_QRS_2_10_XX", {"1", "2"});
    writeFootprint(library, "L_Maker_NR-30xx", {"1", "2"});
    writeFootprint(library, "L_NR_3015_Other", {"1", "2"});
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable({{"Parts", library}}));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.text();
    footprints::FootprintFiles files;
    const footprints::SuggestionIndex index(set, &files);
    const struct {
        const char* name;
        const char* prefix;
        size_t pins;
        const char* first;
    } kNames[] = {{"KEY_SMD_PTS645_RED", "SW", 2, "SW_Maker_PTS645Sx43"}, {"KEY_SMD_PTS64_RED", "SW", 2, "Key_SMD_Red"},
                  {"MICROSD", "J", 8, "Card_microSD_Maker"},   {"MICRO_SD", "J", 8, "Card_microSD_Maker"},
                  {"BUZZER-12MM", "BZ", 2, "Buzzer_Maker_12x9"}, {"WIDGET-12MM", "BZ", 2, ""},
                  {"QRS1-351XN", "J", 2, "Jack_Maker_QRS1-3515N"}, {"QRS2-10XX", "SW", 2, "Key_Maker_QRS2-100x"},
                  {"QRS3-10XX", "SW", 2, "Key_QRS_2_10_XX"}, {"NR3015", "L", 2, "L_Maker_NR-30xx"}};
    for (const auto& row : kNames) {
        std::vector<std::string> pins;
        for (size_t pin = 1; pin <= row.pins; ++pin) pins.push_back(std::to_string(pin));
        const std::vector<footprints::Suggestion> suggestions = index.suggest({row.name, row.prefix, {""}, pins}, 5);
        EXPECT_EQ(suggestions.empty() ? "" : suggestions.front().name, row.first) << row.name;
    }
}

// A capacitor on leads whose value only a can holds is a can; parts of one
// group are a can only when every value says so (a 100n beside a 100u on
// RADIAL_8MM keeps the name's pitch).
TEST(Suggest, TakeACanByTheValuesOfEveryPart) {
    TempFolder folder;
    const std::string library = folder.file("Capacitor_THT.pretty");
    writeFootprint(library, "C_Disc_D7.5mm_W5.0mm_P7.50mm", {"1", "2"});
    writeFootprint(library, "CP_Radial_D8.0mm_P3.50mm", {"1", "2"});
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable({{"Capacitor_THT", library}}));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.text();
    footprints::FootprintFiles files;
    const footprints::SuggestionIndex index(set, &files);
    const struct {
        std::vector<std::string> values;
        const char* first;
    } kGroups[] = {{{"100u"}, "CP_Radial_D8.0mm_P3.50mm"},
                   {{"100n"}, "C_Disc_D7.5mm_W5.0mm_P7.50mm"},
                   {{"100u", "100n"}, "C_Disc_D7.5mm_W5.0mm_P7.50mm"},
                   {{"100n", "100u"}, "C_Disc_D7.5mm_W5.0mm_P7.50mm"},
                   {{"100u", "470u"}, "CP_Radial_D8.0mm_P3.50mm"}};
    for (const auto& group : kGroups) {
        const std::vector<footprints::Suggestion> suggestions = index.suggest({"RADIAL_8MM", "C", group.values, {"1", "2"}}, 5);
        ASSERT_FALSE(suggestions.empty()) << group.values.front();
        EXPECT_EQ(suggestions.front().name, group.first) << group.values.front() << " of " << group.values.size();
    }
}

// The one place that decides whether a footprint takes a part's pins.
TEST(FitsPins, NeedsAPadOfTheSameNumberForEveryPin) {
    footprints::Footprint usb;
    for (const char* number : {"1", "2", "3", "4", "SH", "SH"}) usb.pads.push_back(footprints::Pad{number, "rect", {}, 0, 1, 1, "smd"});
    EXPECT_TRUE(footprints::fitsPins(usb, {"1", "2", "3", "4"}));
    EXPECT_TRUE(footprints::fitsPins(usb, {"SH", "1"}));
    EXPECT_TRUE(footprints::fitsPins(usb, {}));
    EXPECT_FALSE(footprints::fitsPins(usb, {"1", "2", "3", "4", "5"}));
    EXPECT_FALSE(footprints::fitsPins(usb, {"sh"}));
}

// A footprint whose name matches but whose file KiCad cannot read was never
// held against the pins: the group without suggestions says it could not
// be read, and why, not that it has no pad for them.
TEST(NoSuggestion, SaysWhichFootprintKicadCannotReadAndWhy) {
    TempFolder folder;
    // Two names an 0805 resistor's text is read as, apart in more than case
    // (Windows' file systems hold names apart only so).
    const std::string bad = "R_0805_2012Metric_Pad1.20x1.40mm_HandSolder";
    writeFootprint(folder.file("G.pretty"), "R_0805_2012Metric", {"1", "2"});
    writeBytes(folder.file("G.pretty/" + bad + ".kicad_mod"), "(footprint \"" + bad + "\"\n (layer \"F.Cu\")\n");
    writeBytes(folder.file("G.pretty/QZ9.kicad_mod"), "");
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable({{"G", folder.file("G.pretty")}}));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.text();
    ASSERT_FALSE(set.libraries.empty());
    // The file as the program names it, in the system's own way.
    const auto fileOf = [&set](const std::string& name) { return footprints::FootprintFiles::pathOf(set.libraries[0], name); };
    const std::string unread =
        "KiCad cannot read G:" + bad + ": " + fileOf(bad) + ":1: the list opened here is never closed: the file ends inside it";
    const struct {
        const char* footprint;
        std::string said;
    } cases[] = {
        {"G:QZ9", "KiCad cannot read G:QZ9: " + fileOf("QZ9") + ":1"},
        {"X:0805", unread + "; none of the other 1 footprints whose names match has a pad for every pin these parts use"},
        {"X:R0805", unread + "; none of the other 1 footprints whose names match has a pad for every pin these parts use"},
    };
    for (const auto& c : cases) {
        footprints::Netlist netlist;
        footprints::NetlistPart part;
        part.reference = "R1";
        part.footprint = c.footprint;
        part.pins = {"1", "2", "3"};
        netlist.parts.push_back(part);
        const footprints::Check check = footprints::checkNetlist(netlist, set, 5);
        ASSERT_EQ(check.groups.size(), 1u) << c.footprint;
        ASSERT_TRUE(check.groups[0].suggestions.empty()) << c.footprint;
        EXPECT_EQ(footprints::noSuggestion(check.groups[0]).substr(0, c.said.size()), c.said) << c.footprint;
        EXPECT_EQ(footprints::noSuggestion(check.groups[0]).find("pad"), c.said.find("pad")) << c.footprint;
    }
    // With none unreadable the words are as they were.
    footprints::Netlist netlist;
    footprints::NetlistPart part;
    part.reference = "R1";
    part.footprint = "X:R_0805";
    part.pins = {"1", "2", "3"};
    netlist.parts.push_back(part);
    std::remove(folder.file("G.pretty/" + bad + ".kicad_mod").c_str());
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.text();
    const footprints::Check check = footprints::checkNetlist(netlist, set, 5);
    ASSERT_EQ(check.groups.size(), 1u);
    EXPECT_EQ(footprints::noSuggestion(check.groups[0]),
              "none of the 1 footprints whose names match has a pad for every pin these parts use");
}

// Rows of other nicknames naming one folder: its names are ranked once for
// each kind of nickname, each name offered once, under the first row of the
// tables' order that ranks it best (a resistor's library by its nickname
// before others), as many names as a folder named once gives.
TEST(SharedFolders, OfAFolderManyRowsNameAreEachNameOnceUnderItsFirstRow) {
    TempFolder folder;
    for (const char* name : {"R_0805_2012Metric", "R_0805_2012Metric_Pad1.20x1.40mm_HandSolder", "R_0805_2012Metric_A",
                             "R_0805_2012Metric_B", "R_0805_2012Metric_C", "R_0805_2012Metric_D"})
        writeFootprint(folder.file("R.pretty"), name, {"1", "2"});
    std::vector<TableRow> rows;
    for (int i = 0; i < 200; ++i) rows.push_back({"Mine" + std::to_string(i), folder.file("R.pretty")});
    rows.push_back({"Resistor_Mine", folder.file("R.pretty")});
    rows.push_back({"Resistor_Late", folder.file("R.pretty")});
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"), libraryTable(rows));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.text();
    footprints::FootprintFiles files;
    const footprints::SuggestionIndex index(set, &files);
    const std::vector<footprints::Suggestion> got = index.suggest({"Old:R_0805", "R", {"10k"}, {"1", "2"}, nullptr}, 5);
    ASSERT_EQ(got.size(), 5u);
    std::set<std::string> names;
    for (const footprints::Suggestion& each : got) {
        EXPECT_EQ(each.library, "Resistor_Mine") << each.name;
        names.insert(each.name);
    }
    EXPECT_EQ(names.size(), got.size());
}

// KiCad's footprint filters: the same answer as a table of every prefix of
// the pattern against every prefix of the text, for every pattern and text
// of a few bytes; and a pattern of many '*' that fails at its last byte
// answers at once (tried every way the '*' can split the text, it took
// longer than any test may).
bool wildcardByTable(const std::string& pattern, const std::string& text) {
    std::vector<std::vector<bool>> takes(pattern.size() + 1, std::vector<bool>(text.size() + 1, false));
    takes[0][0] = true;
    for (size_t p = 1; p <= pattern.size(); ++p)
        for (size_t t = 0; t <= text.size(); ++t) {
            const char c = pattern[p - 1];
            if (c == '*') takes[p][t] = takes[p - 1][t] || (t > 0 && takes[p][t - 1]);
            else if (t > 0) takes[p][t] = takes[p - 1][t - 1] && (c == '?' || tolower(c) == tolower(text[t - 1]));
        }
    return takes[pattern.size()][text.size()];
}

std::vector<std::string> allTexts(const std::string& alphabet, size_t longest) {
    std::vector<std::string> out{""};
    for (size_t at = 0; at < out.size(); ++at)
        if (out[at].size() < longest)
            for (const char c : alphabet) out.push_back(out[at] + c);
    return out;
}

TEST(FootprintFilters, MatchAsKicadDoesWhateverTheirStars) {
    for (const std::string& pattern : allTexts("aB*?", 5))
        for (const std::string& text : allTexts("ab", 6))
            ASSERT_EQ(footprints::wildcardMatches(pattern, text), wildcardByTable(pattern, text)) << pattern << " " << text;
    EXPECT_TRUE(footprints::wildcardMatches("SOT?23*", "sot-23-5"));
    EXPECT_FALSE(footprints::wildcardMatches("SOT?23*", "SOT23"));
    EXPECT_TRUE(footprints::wildcardMatches("Package_TO_SOT_SMD:SOT*", "Package_TO_SOT_SMD:SOT-223"));
    const std::string many = "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
    EXPECT_FALSE(footprints::wildcardMatches(many, std::string(200, 'a')));
    EXPECT_TRUE(footprints::wildcardMatches(many, std::string(200, 'a') + "b"));
}

} // namespace
