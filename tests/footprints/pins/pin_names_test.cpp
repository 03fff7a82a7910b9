// Pin names as EDA tools spell them, read through the one table the
// program holds, and values against the names KiCad gives its symbols.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "case_name.h"
#include "pins/pin_names.h"
#include "pins/symbol_names.h"

namespace {

using footprints::Spelling;

// Every row is a role the program knows, a plain spelling, and either a
// KiCad symbol (Library:Name) or "-"; KiCad's own pins are read by the
// rows that cite one, a design's by all.
TEST(PinNameTable, EveryRowMeansItsRoleToThePinsItIsFor) {
    std::set<std::string> roles;
    for (const auto& role : footprints::roleNames()) roles.insert(role.first);
    ASSERT_FALSE(footprints::pinNameTable().empty());
    for (const footprints::PinNameRow& row : footprints::pinNameTable()) {
        SCOPED_TRACE(row.role + " " + row.spelling + " " + row.symbol);
        EXPECT_EQ(roles.count(row.role), 1u);
        EXPECT_EQ(footprints::plainName(row.spelling), row.spelling);
        EXPECT_NE(footprints::pinRoles(row.spelling) & row.roles, 0u);
        const size_t colon = row.symbol.find(':');
        if (row.symbol == "-") continue;
        EXPECT_TRUE(colon != std::string::npos && colon > 0 && colon + 1 < row.symbol.size());
        EXPECT_NE(footprints::leadRoles(row.spelling) & row.roles, 0u);
    }
}

struct Meeting {
    const char* pin;
    const char* lead;
    bool meets;
};

void PrintTo(const Meeting& row, std::ostream* out) { *out << row.pin << " against " << row.lead; }

// A design's pin against a KiCad symbol's or a makers' row's lead.
const Meeting kMeetings[] = {
    {"C", "K", true},            {"CATHODE", "K", true},   {"VIN", "VI", true},        {"IN", "V_{IN}", true},
    {"VO", "OUT", true},         {"VOUT", "VO", true},     {"T1", "A1", true},         {"MT2", "A2", true},
    {"T1", "A2", false},         {"GND(ADJ)", "ADJ/GND", true}, {"ADJ", "ADJ/GND", true}, {"OUT@2", "VO", true},
    {"VCC", "+V_{S}", true},     {"ON/!OFF", "EN", true},  {"EN", "~{SHDN}", true},    {"NC/FB", "NC", true},
    {"EP", "PAD", true},         {"EXP", "EP", true},      {"EMIT", "E", true},        {"COL", "C", true},
    {"COM", "GND", true},        {"CA", "K", true},
    // KiCad's CA is a common anode and its COM a diode pair's middle: no
    // design's cathode or ground is them.
    {"K", "CA", false},          {"GND", "COM", false},    {"COM", "COM", true},
    {"E", "B", false},           {"A", "A1", false},       {"G", "S", false},          {"X1", "X1", true},
    {"PLUS", "+", true},         {"NEG", "-", true},       {"MINUS", "+", false},      {"TAB", "EP", true},
};

class PinNames : public ::testing::TestWithParam<Meeting> {};

TEST_P(PinNames, MeetTheLeadsTheySpell) {
    EXPECT_EQ(footprints::meets(GetParam().pin, GetParam().lead), GetParam().meets);
}

INSTANTIATE_TEST_SUITE_P(Spellings, PinNames, ::testing::ValuesIn(kMeetings));

TEST(PinNames, ReadEaglesForms) {
    EXPECT_EQ(footprints::eaglePin("P$1"), "1");
    EXPECT_EQ(footprints::eaglePin("p$12"), "12");
    for (const char* other : {"P$", "P$0", "P$1A", "PS1", "P1", "$1"}) EXPECT_EQ(footprints::eaglePin(other), "") << other;
    EXPECT_EQ(footprints::prefixedPin("P1"), "1");
    EXPECT_EQ(footprints::prefixedPin("p100"), "100");
    for (const char* other : {"P", "P0", "P01", "P1A", "P$1", "PA1", "1", "P1234567"}) EXPECT_EQ(footprints::prefixedPin(other), "") << other;
    EXPECT_EQ(footprints::eagleFunction("OUT@2"), "OUT");
    EXPECT_EQ(footprints::eagleIndex("OUT@2"), 2);
    EXPECT_EQ(footprints::eagleIndex("GND@12"), 12);
    for (const char* plain : {"OUT", "@2", "GND@", "A@B"}) EXPECT_EQ(footprints::eagleIndex(plain), -1) << plain;
    EXPECT_EQ(footprints::eagleFunction("GND@"), "GND@");
    EXPECT_EQ(footprints::plainName("+V_{S}"), "+VS");
    EXPECT_EQ(footprints::plainName("~{en} "), "EN");
}

struct Spelled {
    const char* value; // as normalizedValue gives it
    const char* name;
    Spelling how;
};

void PrintTo(const Spelled& row, std::ostream* out) { *out << row.value << " as " << row.name; }

const Spelled kSpellings[] = {
    {"BC547", "BC547", Spelling::exactly},
    {"TSR1-2450", "TSR_1-2450", Spelling::exactly},
    {"MCP1700T-3302E/TT", "MCP1700x-330xxTT", Spelling::ordered},
    {"MCP1700T-3302E/TT", "MCP1700x-300xxTT", Spelling::none},
    {"MCP1754ST-3302E_CB", "MCP1754S-3302xCB", Spelling::ordered},
    {"IRLML6402TRPBF", "IRLML6402", Spelling::ordered},
    {"AP2112K-3.3TRG1", "AP2112K-3.3", Spelling::ordered},
    {"LM1117IMPX-3.3/NOPB", "LM1117MP-3.3", Spelling::ordered},
    {"LM1117IMPX-3.3/NOPB", "LM1117MP-ADJ", Spelling::none},
    {"LM7805CT", "LM7805_TO220", Spelling::ordered},
    {"2N7002-7-F", "2N7002", Spelling::ordered},
    {"BC847B,215", "BC847B", Spelling::ordered},
    {"BC547-STRAIGHT", "BC547", Spelling::ordered},
    {"2N3904-TO92", "2N3904", Spelling::ordered},
    {"TL431", "TL431LP", Spelling::packaged},
    {"MIC5205-3.3", "MIC5205-3.3YM5", Spelling::packaged},
    {"78L05", "L78L05_TO92", Spelling::prefixed},
    {"7805", "MC7805", Spelling::prefixed},
    // What changes the part is no maker's addition.
    {"BAT54C", "BAT54", Spelling::none},
    {"BAT54S", "BAT54", Spelling::none},
    {"BC5479", "BC547", Spelling::none},
    {"LM78L05", "LM7805_TO220", Spelling::none},
    {"LM7805", "LM78L05_TO92", Spelling::none},
    {"LM317", "LM31", Spelling::none},
    {"LM31", "LM317", Spelling::none},
    {"3904", "MMBT3904", Spelling::none},
    {"BC547-FOO", "BC547", Spelling::none},
    // A family's name, its members' codes left out.
    {"MIC5219", "MIC5219-3.3YM5", Spelling::family},
    {"AB1234", "AB1234x-33xxCD", Spelling::family},
    {"AB1234T", "AB1234x-33xxCD", Spelling::family},
    {"MIC521", "MIC5219-3.3YM5", Spelling::none},
    {"AB12", "AB1234x-33xxCD", Spelling::none},
    {"ABC", "ABC-1234", Spelling::none},
};

class SymbolNames : public ::testing::TestWithParam<Spelled> {};

TEST_P(SymbolNames, AreSpelledAsMakersOrderParts) {
    EXPECT_EQ(static_cast<int>(footprints::spells(GetParam().value, GetParam().name)), static_cast<int>(GetParam().how));
}

INSTANTIATE_TEST_SUITE_P(Values, SymbolNames, ::testing::ValuesIn(kSpellings));

TEST(SymbolNames, AreFiledByTheirLettersAndFirstDigits) {
    EXPECT_EQ(footprints::lookupKey("LM1117MP-3.3"), "LM11");
    EXPECT_EQ(footprints::lookupKey("LM1117IMPX-3.3/NOPB"), "LM11");
    EXPECT_EQ(footprints::lookupKey("MCP1700x-330xxTT"), "MCP17");
    EXPECT_EQ(footprints::lookupKey("2N3904"), "2");
    EXPECT_EQ(footprints::lookupKey("LM7805_TO220"), "LM78");
    EXPECT_EQ(footprints::lookupKey("Relay"), "");
    EXPECT_EQ(footprints::lookupKey("LMx117"), "");
    EXPECT_EQ(footprints::digitsKey("L78L05_TO92"), "78");
    EXPECT_EQ(footprints::digitsKey("MMBT3904"), "");
    EXPECT_EQ(footprints::digitsKey("2N3904"), "");
    EXPECT_EQ(footprints::nameBase("LM317_TO-220"), "LM317");
    EXPECT_EQ(footprints::nameBase("Q_NPN_EBC"), "Q_NPN_EBC");
    EXPECT_TRUE(footprints::isWildcard("MCP1700x-330xxTT", 7));
    EXPECT_TRUE(footprints::isWildcard("MCP1700x-330xxTT", 13));
    EXPECT_FALSE(footprints::isWildcard("Crystal_xtal", 8));
    EXPECT_EQ(footprints::spells(std::string(65, 'A'), std::string(65, 'A')), Spelling::none);
}

} // namespace
