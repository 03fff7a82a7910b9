// What a pin's name says its lead does, as EDA tools spell it: the names
// of KiCad's own symbols (K, VI, VO, A1, EP), the other spellings older
// libraries and other tools give the same leads (C for a cathode, VIN,
// OUT, T1, EXP), Eagle's P$n for a symbol's pin n and NAME@n for one
// function on several pads.
//
// The spellings are a table, one row a line: a role, a spelling, and the
// KiCad 10.0.7 symbol one of whose pins of that role is spelled so ("-"
// where none is: a spelling of other tools alone).
//
// Contract:
//  - pinNameTable gives the rows in the table's order, each role one of
//    roleNames and each spelling a plain name (below).
//  - plainName is a name in upper case without blanks and without KiCad's
//    marks for sub- and superscript and overbar (+V_{S} is +VS, ~{EN} EN).
//  - eagleFunction is the name before Eagle's "@n" (OUT@2 is OUT), the
//    plain name itself where there is none; eagleIndex is that n, or -1.
//  - eaglePin is n for Eagle's P$n (P$12 gives 12), else empty;
//    prefixedPin n for Pn (P12 gives 12), else empty. n is a number from
//    1 of at most six digits.
//  - pinRoles are the roles of every row whose spelling is the pin's
//    eagleFunction; leadRoles those of the rows that cite a KiCad symbol
//    alone, as KiCad's own pins are read: KiCad's CA (a common anode) and
//    COM (a diode pair's middle) say nothing, a design's CA and COM do.
//  - meets(pin, lead) is true when their eagleFunctions are the same or a
//    role of the pin's is one of the lead's; a name of parts between '/'
//    that no row spells (NC/FB) meets where one of its parts does:
//    nameParts gives those parts, or the name itself where it has none.
#ifndef MORV_FOOTPRINTS_PIN_NAMES_H
#define MORV_FOOTPRINTS_PIN_NAMES_H

#include <string>
#include <vector>

namespace footprints {

// What a lead does; a name may stand for more than one.
enum PinRole : unsigned {
    kAnode = 1u << 0,
    kCathode = 1u << 1,
    kEmitter = 1u << 2,
    kBase = 1u << 3,
    kCollector = 1u << 4,
    kGate = 1u << 5,
    kDrain = 1u << 6,
    kSource = 1u << 7,
    kInput = 1u << 8,
    kOutput = 1u << 9,
    kGround = 1u << 10,
    kAdjust = 1u << 11,
    kReference = 1u << 12,
    kSupply = 1u << 13,
    kPlus = 1u << 14,
    kMinus = 1u << 15,
    kExposedPad = 1u << 16,
    kMainTerminal1 = 1u << 17,
    kMainTerminal2 = 1u << 18,
    kEnable = 1u << 19,
};

struct PinNameRow {
    std::string role;     // as roleNames spells it
    std::string spelling; // a plain name
    std::string symbol;   // "Library:Name", or "-"
    unsigned roles = 0;   // the role's bit
};

const std::vector<PinNameRow>& pinNameTable();

// The roles by name, each once: "anode", "cathode", ...
std::vector<std::pair<std::string, unsigned>> roleNames();

std::string plainName(const std::string& name);
std::string eagleFunction(const std::string& name);
int eagleIndex(const std::string& name);
std::string eaglePin(const std::string& name);
std::string prefixedPin(const std::string& name);

unsigned pinRoles(const std::string& pin);
unsigned leadRoles(const std::string& lead);
bool meets(const std::string& pin, const std::string& lead);
std::vector<std::string> nameParts(const std::string& name);

} // namespace footprints

#endif
