#include "suggest/sureness.h"

#include <ctype.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "pins/lead_order.h"
#include "pins/pin_maps.h"
#include "pins/pin_names.h"
#include "text.h"

namespace footprints {
namespace {

struct LibraryKind {
    const char* start;
    PartKind kind;
};

// KiCad's libraries by the kind of part they hold.
const LibraryKind kLibraryKinds[] = {
    {"Resistor_", PartKind::resistor},     {"Potentiometer_", PartKind::resistor}, {"Capacitor_", PartKind::capacitor},
    {"Inductor_", PartKind::inductor},     {"Ferrite", PartKind::inductor},        {"Diode_", PartKind::diode},
    {"LED_", PartKind::led},               {"Crystal", PartKind::crystal},         {"Oscillator", PartKind::oscillator},
    {"Connector", PartKind::connector},    {"TerminalBlock", PartKind::connector}, {"Package_", PartKind::chip},
    {"Transistor_", PartKind::chip},       {"Fuse", PartKind::fuse},               {"Battery", PartKind::battery},
    {"Button_Switch_", PartKind::switcher}, {"TestPoint", PartKind::testPoint},    {"Jumper", PartKind::jumper},
};

bool isPassive(PartKind kind) {
    return kind == PartKind::resistor || kind == PartKind::capacitor || kind == PartKind::inductor || kind == PartKind::led ||
           kind == PartKind::fuse || kind == PartKind::battery || kind == PartKind::testPoint || kind == PartKind::jumper;
}

bool isDiodeKind(PartKind kind) { return kind == PartKind::diode || kind == PartKind::led; }

// The words of a value that make a D a diode, not an LED.
bool valueSaysDiode(const std::string& value) {
    for (const std::string& word : tokenWords(value))
        for (const char* diode : {"DIODE", "ZENER", "SCHOTTKY", "TVS", "RECTIFIER"})
            if (word == diode) return true;
    return false;
}

std::string id(const CandidateView& candidate) { return *candidate.library + ":" + *candidate.name; }

bool isChipPassive(PartKind kind) { return kind == PartKind::resistor || kind == PartKind::capacitor || kind == PartKind::inductor; }

// The kind a value's unit says: F a capacitor's, H an inductor's, ohms or
// R a resistor's (100nF, 4.7 uH, 10R, 1 kOhm); unknown for a bare number
// (4k7) or a part number.
PartKind valueUnitKind(const std::string& value) {
    std::string text;
    for (const char c : value)
        if (!isspace(static_cast<unsigned char>(c))) text += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    size_t at = 0;
    while (at < text.size() && (isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.' || text[at] == ',')) ++at;
    if (at == 0) return PartKind::unknown;
    // A multiplier before the unit: p, n, u or µ, m, k, M, G.
    const size_t multiplier = at;
    while (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x80) ++at;
    if (at == multiplier && at + 1 < text.size() && strchr("PNUMKG", text[at]) != nullptr) ++at;
    size_t end = at;
    while (end < text.size() && isalpha(static_cast<unsigned char>(text[end]))) ++end;
    const std::string unit = text.substr(at, end - at);
    if (unit == "F") return PartKind::capacitor;
    if (unit == "H") return PartKind::inductor;
    if (unit == "R" || unit == "OHM" || unit == "OHMS") return PartKind::resistor;
    if (unit == "HZ") return PartKind::crystal;
    return PartKind::unknown;
}

// Whether a footprint of a library's kind takes a part whose value is a
// frequency (8MHz, 32.768 kHz): a crystal's or an oscillator's does, and a
// chip's package (an oscillator's can) or one of no kind said. Only the
// frequency says so: a ferrite's 600R@100MHz is an impedance, and the
// prefix already holds a value's other units to their kind.
bool takesValueKind(PartKind library, PartKind unit) {
    if (unit != PartKind::crystal || library == PartKind::unknown || library == PartKind::chip) return true;
    return library == PartKind::crystal || library == PartKind::oscillator;
}

// Words a name may carry past its package that say nothing against any
// footprint: a file's extension, a mounting (the reading holds it to the
// footprint's), a land's make-up or print, a package's own name, a lead
// free mark, an old library's version, or a standing the footprints are
// ranked by.
bool neutralWord(const std::string& word) {
    static const char* const kNeutral[] = {"FP",  "MOD", "KICAD", "LIB", "SMD", "SMT", "THT", "PTH", "TH",  "PAD", "PADS",
                                           "BIG", "SMALL", "LARGE", "HAND", "HANDSOLDERING", "SOLDERING", "REFLOW", "WAVE", "NEW", "OLD",
                                           "LF", "PB", "FREE", "ROHS", "V", "VER", "REV", "ALT", "PACKAGE", "PKG", "SILK",
                                           "NOSILK", "NO", "KIT", "OVAL", "MOLDED", "VERTICAL", "STRAIGHT", "MALE", "ROUND", "SQUARE", "LONGPADS"};
    return std::any_of(std::begin(kNeutral), std::end(kNeutral), [&word](const char* each) { return word == each; });
}

// A part that states a size in millimetres, mil or inches (2MM, 100MIL,
// 1.27MM): that size in millimetres, else 0.
double statedSize(const std::string& part) {
    size_t digits = 0;
    while (digits < part.size() && (isdigit(static_cast<unsigned char>(part[digits])) || part[digits] == '.')) ++digits;
    if (digits == 0) return 0;
    const std::string unit = part.substr(digits);
    const double value = strtod(part.substr(0, digits).c_str(), nullptr);
    if (unit == "MM") return value;
    if (unit == "MIL" || unit == "MILS") return value * 0.0254;
    if (unit == "IN" || unit == "INCH") return value * 25.4;
    return 0;
}

// gEDA/PCB's HEADER<n>_<k>: the k may be the rows or an instance's
// number, so of more than two pins (where one row and two differ) the
// rows are not known. The pins of the name when it is one, else 0.
size_t gedaHeaderPins(const std::string& text) {
    const std::string name = lowered(text.substr(text.rfind(':') + 1));
    size_t at = 6, pins = 0;
    if (name.compare(0, at, "header") != 0) return 0;
    for (; at < name.size() && isdigit(static_cast<unsigned char>(name[at])); ++at) pins = pins * 10 + static_cast<size_t>(name[at] - '0');
    if (pins == 0 || at + 1 >= name.size() || name[at] != '_') return 0;
    for (size_t i = at + 1; i < name.size(); ++i)
        if (!isdigit(static_cast<unsigned char>(name[i]))) return 0;
    return pins;
}

// The first thing the name says past its package that the first does not
// account for: a word no rule read and none is neutral, or a size that is
// not the first's pitch (taken as one: a pin header's 2MM). A bare number
// says nothing a doubt could name. One doubt says enough, and a name of
// many such words costs no more than its first.
std::vector<std::string> unreadDoubts(const PartsClaim& claim, const CandidateView& first) {
    std::vector<std::string> doubts;
    if (claim.reading->unread.empty()) return doubts;
    const std::string leadOrder = statedLeadOrder(claim.footprintText);
    for (const std::string& part : claim.reading->unread) {
        if (!doubts.empty()) break;
        const double size = statedSize(part);
        const Measure& pitch = first.facts->pitch;
        if (size > 0 && pitch.stated()) {
            if (fabs(size - pitch.value) > std::max(pitch.tolerance, 0.03 * size))
                doubts.push_back("the name says '" + part + "', and " + id(first) + " has another pitch");
            continue;
        }
        const bool letters = std::any_of(part.begin(), part.end(), [](char c) { return isalpha(static_cast<unsigned char>(c)); });
        // A lead order (EBC) is the pin map's to read, a kind (DIODE) the kind's.
        const bool readElsewhere = part == leadOrder || kindOfName(part) != PartKind::unknown;
        if (size == 0 && (!letters || neutralWord(part) || readElsewhere)) continue;
        doubts.push_back("the name also says '" + part + "', which " + id(first) + " does not account for");
    }
    return doubts;
}

// An older library's chip land named for one passive (C0402) under
// another (an L), whose value says nothing against the prefix: the chip's
// size is the land, and the part is what its prefix says.
bool chipOfOtherPassive(const PartsClaim& claim, const CandidateView& first) {
    const std::string& code = claim.reading->stated.chipCode;
    const PartKind unit = valueUnitKind(claim.value);
    return isChipPassive(claim.prefixKind) && isChipPassive(claim.nameKind) && !code.empty() && first.facts->chipCode == code &&
           footprintKind(*first.library, *first.name) == claim.prefixKind && (unit == PartKind::unknown || unit == claim.prefixKind);
}

// Each fact a name may state, alone, and what of the part it is: its land,
// its outline as drawn, its height, its count of leads.
enum class FactOf { land, body, height, count };

struct Fact {
    const char* name;
    FactOf of;
    void (*keep)(const NameFacts&, NameFacts*);
};

const Fact kFacts[] = {
    {"pitch", FactOf::land, [](const NameFacts& f, NameFacts* o) { o->pitch = f.pitch, o->otherPitch = f.otherPitch; }},
    // A body of two sides compares with a length or diameter and a width or height.
    {"body", FactOf::body,
     [](const NameFacts& f, NameFacts* o) {
         o->sideA = f.sideA, o->sideB = f.sideB, o->length = f.length, o->diameter = f.diameter;
         o->width = f.width, o->height = f.height;
     }},
    {"diameter", FactOf::body, [](const NameFacts& f, NameFacts* o) { o->diameter = f.diameter; }},
    {"length", FactOf::body, [](const NameFacts& f, NameFacts* o) { o->length = f.length; }},
    {"width", FactOf::body, [](const NameFacts& f, NameFacts* o) { o->width = f.width; }},
    {"height", FactOf::height, [](const NameFacts& f, NameFacts* o) { o->height = f.height; }},
    {"pin count", FactOf::count, [](const NameFacts& f, NameFacts* o) { o->pins = f.pins; }},
    {"rows", FactOf::land, [](const NameFacts& f, NameFacts* o) { o->rows = f.rows; }},
    {"exposed pad", FactOf::land, [](const NameFacts& f, NameFacts* o) { o->exposedPad = f.exposedPad; }},
    {"chip size", FactOf::land, [](const NameFacts& f, NameFacts* o) { o->chipCode = f.chipCode; }},
    {"mounting", FactOf::land, [](const NameFacts& f, NameFacts* o) { o->surfaceMount = f.surfaceMount; }},
    {"dielectric", FactOf::land, [](const NameFacts& f, NameFacts* o) { o->dielectric = f.dielectric; }},
};

// The agreement of two names on one fact; on the outline alone, without
// a height, for a fact of the body.
Agreement agreementOn(const Fact& fact, const NameFacts& stated, const NameFacts& candidate, bool outline = false) {
    NameFacts a, b;
    fact.keep(stated, &a);
    fact.keep(candidate, &b);
    if (outline && fact.of == FactOf::body) a.height = b.height = Measure{};
    return compareFacts(a, b);
}

bool contradicts(const Fact& fact, const NameFacts& stated, const NameFacts& candidate, bool outline = false) {
    return agreementOn(fact, stated, candidate, outline).contradictions > 0;
}

// The facts of `stated` that `candidate` contradicts, by name.
std::string contradicted(const NameFacts& stated, const NameFacts& candidate) {
    std::string out;
    for (const Fact& fact : kFacts)
        if (contradicts(fact, stated, candidate)) out += (out.empty() ? "" : ", ") + std::string(fact.name);
    return out.empty() ? "what it states" : out;
}

// Whether two names state against each other a fact of that kind (of
// the body, its outline as drawn).
bool apart(const NameFacts& a, const NameFacts& b, FactOf of) {
    for (const Fact& fact : kFacts)
        if (fact.of == of && (contradicts(fact, a, b, true) || contradicts(fact, b, a, true))) return true;
    return false;
}

// How close a footprint's outline is to what the parts' name states and
// makes likely of it; negative when it contradicts either.
double bodyCloseness(const PartsClaim& claim, const NameFacts& facts) {
    double closeness = 0;
    for (const Fact& fact : kFacts) {
        if (fact.of != FactOf::body) continue;
        for (const NameFacts* said : {&claim.reading->stated, &claim.reading->likely}) {
            const Agreement agreement = agreementOn(fact, *said, facts, true);
            if (agreement.contradictions > 0) return -1;
            closeness += agreement.closeness;
        }
    }
    return closeness;
}

// Whether the parts' name tells two outlines apart, for a: a is closer to
// what it states or makes likely by half a tolerance or more.
bool bodyToldApart(const PartsClaim& claim, const NameFacts& a, const NameFacts& b) {
    const double first = bodyCloseness(claim, a);
    return first >= 0 && first >= bodyCloseness(claim, b) + 0.5;
}

// The parts of a name that say how the part stands or lies on the board.
std::set<std::string> orientationOf(const std::string& name) {
    static const char* const kWords[] = {"Vertical", "Horizontal", "Angled", "Straight", "TabUp", "TabDown", "Lying", "Standing"};
    std::set<std::string> out;
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('_', start), name.size());
        for (const char* word : kWords)
            if (name.compare(start, end - start, word) == 0) out.insert(word);
        start = end + 1;
    }
    return out;
}

const char* mountName(int surfaceMount) { return surfaceMount == 1 ? "SMD" : "through-hole"; }

// "switches", "batteries", "resistors".
std::string plural(const std::string& kind) {
    if (kind.back() == 'h') return kind + "es";
    if (kind.back() == 'y') return kind.substr(0, kind.size() - 1) + "ies";
    return kind + "s";
}

// "an inductor", "an LED", "a resistor".
std::string withArticle(const char* kind) {
    const char c = kind[0];
    const bool vowel = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'L';
    return std::string(vowel ? "an " : "a ") + kind;
}

// The pads the parts' pins reach, through the pin map where there is one.
// A pin the map names twice goes to its last pad.
std::set<std::string> padsReached(const CandidateView& candidate, const std::vector<std::string>& pins) {
    std::unordered_map<std::string, const std::string*> padOf;
    if (candidate.pinMap != nullptr)
        for (const auto& pair : *candidate.pinMap) padOf[pair.first] = &pair.second;
    std::set<std::string> reached;
    for (const std::string& pin : pins) {
        const auto mapped = padOf.find(pin);
        reached.insert(mapped == padOf.end() ? pin : *mapped->second);
    }
    return reached;
}

// The highest pin number the parts name: a footprint's pads up to it are
// theirs, those their netlist leaves out unconnected (1, 3 and 4 of a DPAK
// are its pad 2 too).
size_t highestNumber(const std::vector<std::string>& pins) {
    size_t highest = 0;
    for (const std::string& pin : pins)
        if (isNumbered(pin) && pin.size() <= 6) highest = std::max(highest, static_cast<size_t>(atol(pin.c_str())));
    return highest;
}

// Numbered pads the pins leave without a part's lead, beyond what the
// name vouches for: its pin count, the parts' own numbering, or an
// exposed pad its footprint names.
std::string padsBeyondPins(const PartsClaim& claim, const CandidateView& candidate) {
    std::set<std::string> numbered;
    for (const Pad& pad : candidate.footprint->pads)
        if (isNumbered(pad.number)) numbered.insert(pad.number);
    const std::set<std::string> reached = padsReached(candidate, claim.pins);
    const size_t highest = highestNumber(claim.pins);
    size_t beyond = 0, unreached = 0;
    for (const std::string& pad : numbered) {
        if (reached.count(pad) != 0) continue;
        ++unreached;
        beyond += pad.size() > 6 || static_cast<size_t>(atol(pad.c_str())) > highest;
    }
    const size_t exposed = candidate.facts->exposedPad == 1 ? 1 : 0;
    const size_t stated = claim.reading->stated.pins;
    // A part on half of a footprint's pads or fewer is some other part.
    const size_t used = numbered.size() - unreached;
    if (numbered.size() > 4 && 2 * used <= numbered.size())
        return id(candidate) + " has " + std::to_string(numbered.size()) + " numbered pads and the parts use " + std::to_string(used);
    if (beyond <= exposed || (stated > 0 && numbered.size() - exposed == stated)) return "";
    return id(candidate) + " has " + std::to_string(numbered.size()) + " numbered pads and the parts use " +
           std::to_string(claim.pins.size()) + " pins: the name says nothing of the others";
}

// The pad numbers and whether any pad of each goes through a hole.
std::map<std::string, bool> holesByNumber(const Footprint& footprint) {
    std::map<std::string, bool> out;
    for (const Pad& pad : footprint.pads)
        if (!pad.number.empty()) out[pad.number] = out[pad.number] || pad.type == "thru_hole";
    return out;
}

// Holes within a drill's step of each other, side for side: a lead that
// goes through one goes through the other.
bool sameHole(const Pad& a, const Pad& b) {
    const auto sides = [](const Pad& pad) {
        return std::make_pair(std::min(pad.drillWidth, pad.drillHeight), std::max(pad.drillWidth, pad.drillHeight));
    };
    const auto x = sides(a), y = sides(b);
    return fabs(x.first - y.first) <= kDrillStep && fabs(x.second - y.second) <= kDrillStep;
}

// Both through holes of a known drill: the lead goes where the hole is,
// and the copper around it (a DIP's long pads) takes it alike.
bool drilledAlike(const Pad& a, const Pad& b) {
    const auto drilled = [](const Pad& pad) { return pad.type == "thru_hole" && pad.drillWidth > 0 && pad.drillHeight > 0; };
    return drilled(a) && drilled(b);
}

// Within 0.25 mm of each other, of sizes within a quarter of each other
// (a hand-solder land, an exposed pad of another size, is another land)
// or both drilled, and with the same hole.
bool alike(const Pad& a, const Pad& b) {
    const auto near = [](double x, double y) { return fabs(x - y) <= std::max(0.1, 0.25 * std::max(x, y)); };
    const bool sized = near(a.width, b.width) && near(a.height, b.height);
    const bool turned = near(a.width, b.height) && near(a.height, b.width);
    return hypot(a.at.x - b.at.x, a.at.y - b.at.y) <= 0.25 && (sized || turned || drilledAlike(a, b)) && sameHole(a, b);
}

// Whether every pad of a (or, with unnumbered, every pad of a without a
// number) has a pad of b of its number within 0.25 mm, and each number
// goes through a hole in both or in neither.
bool padsAmong(const Footprint& a, const Footprint& b, bool unnumbered) {
    const std::map<std::string, bool> holes = holesByNumber(b);
    for (const auto& number : holesByNumber(a)) {
        const auto other = holes.find(number.first);
        if (other == holes.end() || other->second != number.second) return false;
    }
    // Pads without a number too: a mounting hole makes another land.
    for (const Pad& pad : a.pads) {
        if (unnumbered && !pad.number.empty()) continue;
        bool near = false;
        for (const Pad& other : b.pads) near = near || (other.number == pad.number && other.type == pad.type && alike(pad, other));
        if (!near) return false;
    }
    return true;
}

// Whether every pad of a has one of b at its place, of its size, type and
// hole, whatever their numbers, and b no more pads: one land numbered
// otherwise (TO-252-3_TabPin4 and _TabPin2).
bool samePlaces(const Footprint& a, const Footprint& b) {
    if (a.pads.size() != b.pads.size()) return false;
    for (const Pad& pad : a.pads) {
        bool near = false;
        for (const Pad& other : b.pads) near = near || (other.type == pad.type && alike(pad, other));
        if (!near) return false;
    }
    return true;
}

size_t numberedPads(const Footprint& footprint) {
    std::set<std::string> numbers;
    for (const Pad& pad : footprint.pads)
        if (isNumbered(pad.number)) numbers.insert(pad.number);
    return numbers.size();
}

// Two leads through holes bend to any pitch: the pitch makes no other package.
bool bentLeads(const CandidateView& a) {
    return numberedPads(*a.footprint) == 2 && mountOf(*a.library, *a.facts, *a.footprint) == 0;
}

// A name without its pitches: D_DO-35_SOD27_P7.62mm_Horizontal is
// D_DO-35_SOD27_Horizontal.
std::string withoutPitch(const std::string& name) {
    std::string out;
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('_', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (start == 0 || !readNameFacts("_" + part).pitch.stated()) out += (start == 0 ? "" : "_") + part;
        start = end + 1;
    }
    return out;
}

// Whether a value states a power (1W, 0.25 W, 1/4W): a resistor's body.
bool valueSaysPower(const std::string& value) {
    for (size_t at = value.find_first_of("Ww"); at != std::string::npos; at = value.find_first_of("Ww", at + 1)) {
        size_t before = at;
        while (before > 0 && value[before - 1] == ' ') --before;
        const bool number = before > 0 && isdigit(static_cast<unsigned char>(value[before - 1]));
        if (number && (at + 1 == value.size() || !isalpha(static_cast<unsigned char>(value[at + 1])))) return true;
    }
    return false;
}

bool statesBody(const NameFacts& facts) {
    return facts.sideA.stated() || facts.diameter.stated() || facts.length.stated() || facts.width.stated();
}

// A resistor lying between its two holes (R_Axial_…_Horizontal): its body
// is its power, which a name and value that state neither body nor power
// leave at the common one the ranking puts first; the land is the part's.
bool lyingResistor(const CandidateView& candidate) {
    const std::string& name = *candidate.name;
    return footprintKind(*candidate.library, name) == PartKind::resistor && bentLeads(candidate) &&
           name.find("_Axial_") != std::string::npos && orientationOf(name) == std::set<std::string>{"Horizontal"};
}

bool bodyLeftToPower(const PartsClaim& claim, const CandidateView& a, const CandidateView& b) {
    return lyingResistor(a) && lyingResistor(b) && !statesBody(claim.reading->stated) && !statesBody(claim.reading->likely) &&
           !valueSaysPower(claim.value) && sameLand(*a.footprint, *b.footprint);
}

// Of one package for these parts: of one kind, and two leads through
// holes on a body of one name, or the same land, stood the same way, with
// nothing stated apart but a height, a count of leads (which the land
// settles) and an outline the parts' name tells apart: the parts go on
// either alike.
bool samePackage(const PartsClaim& claim, const CandidateView& a, const CandidateView& b) {
    if (footprintKind(*a.library, *a.name) != footprintKind(*b.library, *b.name)) return false;
    if (bentLeads(a) && bentLeads(b) && withoutPitch(*a.name) == withoutPitch(*b.name)) return true;
    if (apart(*a.facts, *b.facts, FactOf::land) || orientationOf(*a.name) != orientationOf(*b.name)) return false;
    if (apart(*a.facts, *b.facts, FactOf::body) && !bodyToldApart(claim, *a.facts, *b.facts) && !bodyLeftToPower(claim, a, b))
        return false;
    return sameLand(*a.footprint, *b.footprint);
}

// Whether a part of a name states a fact, first or later in a name: a
// count, a grid or a size (SO-16, SOT-23-5, 1x02, 3.9x4.9mm) is no part
// number.
bool statesFact(const std::string& part) {
    for (const NameFacts& facts : {readNameFacts(part), readNameFacts("_" + part)})
        if (facts.pins != 0 || facts.rows != 0 || facts.pitch.stated() || statesBody(facts) || !facts.chipCode.empty()) return true;
    return false;
}

// Whether a part of the footprint's name between underscores, a maker's
// part number of letters and digits, stands whole in the text: B2P-VH of
// JST_VH_B2P-VH_1x02_P3.96mm_Vertical in JST_B2P-VH(LF)(SN), where the
// longer B2P-VH-FB-B does not.
bool holdsWhole(const std::string& text, const std::string& name) {
    const std::string lower = lowered(text);
    const auto joins = [](char c) { return isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('_', start), name.size());
        const std::string part = lowered(name.substr(start, end - start));
        start = end + 1;
        const bool digits = part.find_first_of("0123456789") != std::string::npos;
        const bool letters = std::any_of(part.begin(), part.end(), [](char c) { return isalpha(static_cast<unsigned char>(c)); });
        if (part.size() < 4 || !digits || !letters || statesFact(part)) continue;
        for (size_t at = lower.find(part); at != std::string::npos; at = lower.find(part, at + 1))
            if ((at == 0 || !joins(lower[at - 1])) && (at + part.size() == lower.size() || !joins(lower[at + part.size()]))) return true;
    }
    return false;
}

// Whether KiCad's symbols of the parts' value draw it on the first and
// not on the other: the symbol of that very part names its package (a
// part KiCad draws on one footprint comes in that one). Two leads through
// holes compare by body alone (a 1N4004 on DO-41, whatever pitch its leads
// are bent to). asked: the footprints, once asked for.
bool valueSaysWhich(const PartsClaim& claim, const CandidateView& first, const CandidateView& other,
                    std::pair<bool, std::vector<std::string>>* asked) {
    if (!claim.valueFootprints) return false;
    if (!asked->first) *asked = {true, claim.valueFootprints()};
    const bool bent = bentLeads(first) && bentLeads(other);
    const auto drawnOn = [asked, bent](const CandidateView& candidate) {
        for (const std::string& id : asked->second) {
            const size_t colon = id.find(':');
            if (colon == std::string::npos || id.compare(0, colon, *candidate.library) != 0) continue;
            const std::string name = id.substr(colon + 1);
            if (bent ? withoutPitch(name) == withoutPitch(*candidate.name) : name == *candidate.name) return true;
        }
        return false;
    };
    return drawnOn(first) && !drawnOn(other);
}

} // namespace

const char* kindName(PartKind kind) {
    switch (kind) {
    case PartKind::resistor: return "resistor";
    case PartKind::capacitor: return "capacitor";
    case PartKind::inductor: return "inductor";
    case PartKind::diode: return "diode";
    case PartKind::led: return "LED";
    case PartKind::transistor: return "transistor";
    case PartKind::chip: return "chip";
    case PartKind::connector: return "connector";
    case PartKind::crystal: return "crystal";
    case PartKind::oscillator: return "oscillator";
    case PartKind::fuse: return "fuse";
    case PartKind::battery: return "battery";
    case PartKind::switcher: return "switch";
    case PartKind::testPoint: return "test point";
    case PartKind::jumper: return "jumper";
    case PartKind::unknown: break;
    }
    return "part";
}

PartKind libraryKind(const std::string& nickname) {
    for (const LibraryKind& each : kLibraryKinds)
        if (nickname.compare(0, std::string(each.start).size(), each.start) == 0) return each.kind;
    return PartKind::unknown;
}

PartKind footprintKind(const std::string& library, const std::string& name) {
    const PartKind kind = libraryKind(library);
    return kind != PartKind::unknown ? kind : kindOfName(name);
}

bool takesKind(PartKind library, PartKind part, size_t pins) {
    if (part == PartKind::unknown || library == part) return true;
    if (library == PartKind::unknown)
        return !isPassive(part) && part != PartKind::diode && part != PartKind::crystal && part != PartKind::oscillator;
    switch (part) {
    case PartKind::resistor: return library == PartKind::chip && pins > 2;
    case PartKind::diode:
    case PartKind::transistor: return library == PartKind::chip;
    case PartKind::chip: return !isPassive(library);
    // A socket for a chip, or a connector named by a package: the name says.
    case PartKind::connector: return library == PartKind::chip;
    case PartKind::battery:
    case PartKind::testPoint:
    case PartKind::jumper: return library == PartKind::connector;
    case PartKind::switcher: return library == PartKind::unknown;
    default: return false;
    }
}

PartsClaim partsClaim(const std::string& prefix, const std::string& value, const NameReading& reading,
                      const std::string& footprintText, const std::vector<std::string>& pins) {
    PartsClaim claim;
    claim.reading = &reading;
    claim.footprintText = footprintText;
    claim.value = value;
    claim.pins = pins;
    claim.prefixKind = partKind(prefix, value);
    claim.nameKind = reading.kind;
    const PartKind a = claim.prefixKind, b = claim.nameKind;
    claim.kind = refinedKind(a, b);
    // X is a connector or a crystal: the name says which; and a name
    // written KiCad's way, R_0603_HandSoldering, is the footprint of its kind
    // whatever part stands on it.
    const bool either = (prefix.size() == 1 && (prefix[0] == 'X' || prefix[0] == 'x')) || reading.kindByFamily;
    if (either && b != PartKind::unknown) claim.kind = b;
    claim.conflict = !either && a != PartKind::unknown && a != PartKind::chip && b != PartKind::unknown && a != b &&
                     !(isDiodeKind(a) && isDiodeKind(b));
    claim.chipDiodeOrLed = claim.kind == PartKind::diode && b == PartKind::unknown && !valueSaysDiode(value);
    return claim;
}

bool signedPins(const std::vector<std::string>& pins) {
    return std::any_of(pins.begin(), pins.end(), [](const std::string& pin) { return (pinRoles(pin) & (kPlus | kMinus)) != 0; });
}

int mountOfLibrary(const std::string& nickname) {
    const std::string wrapped = "_" + nickname + "_";
    if (wrapped.find("_SMD_") != std::string::npos) return 1;
    if (wrapped.find("_THT_") != std::string::npos) return 0;
    return -1;
}

NameFacts footprintFacts(const std::string& library, const std::string& name) {
    NameFacts facts = readNameFacts(name);
    const int mount = mountOfLibrary(library);
    if (mount >= 0) facts.surfaceMount = mount;
    return facts;
}

int mountOf(const std::string& library, const NameFacts& facts, const Footprint& footprint) {
    const int byLibrary = mountOfLibrary(library);
    if (byLibrary >= 0) return byLibrary;
    if (facts.surfaceMount >= 0) return facts.surfaceMount;
    bool any = false, hole = false;
    for (const Pad& pad : footprint.pads) {
        if (!isNumbered(pad.number)) continue;
        any = true;
        hole = hole || pad.type == "thru_hole";
    }
    return any ? (hole ? 0 : 1) : -1;
}

bool sameLand(const Footprint& a, const Footprint& b) {
    if (numberedPads(a) != numberedPads(b) || holesByNumber(a).size() != holesByNumber(b).size()) return false;
    return (padsAmong(a, b, false) || padsAmong(b, a, false)) && padsAmong(a, b, true) && padsAmong(b, a, true);
}

std::vector<std::string> doubtsOf(const PartsClaim& claim, const CandidateView& first, const std::vector<CandidateView>& others) {
    std::vector<std::string> doubts;
    const NameFacts& stated = claim.reading->stated;
    const std::string text = "'" + claim.footprintText + "'";
    if (first.ground == Ground::words) doubts.push_back("no rule reads " + text + ": it is matched by its words alone");
    if (first.ground != Ground::name) {
        const Agreement agreement = compareFacts(stated, *first.facts);
        if (agreement.contradictions > 0)
            doubts.push_back(id(first) + " does not have the " + contradicted(stated, *first.facts) + " " + text + " states");
        if (!agreement.polarity)
            doubts.push_back(id(first) + " is for a capacitor " + (stated.polarised == 1 ? "without" : "with") + " polarity");
        const int mount = mountOf(*first.library, *first.facts, *first.footprint);
        if (stated.surfaceMount >= 0 && mount >= 0 && mount != stated.surfaceMount && agreement.contradictions == 0)
            doubts.push_back(text + " is " + mountName(stated.surfaceMount) + ", " + id(first) + " " + mountName(mount));
    }
    const PartKind library = footprintKind(*first.library, *first.name);
    if (!takesKind(library, claim.kind, claim.pins.size()))
        doubts.push_back("the parts are " + plural(kindName(claim.kind)) + ", and " + id(first) + " is " +
                         (library == PartKind::unknown ? "not named as one of theirs" : withArticle(kindName(library)) + "'s"));
    const PartKind unit = valueUnitKind(claim.value);
    if (!takesValueKind(library, unit))
        doubts.push_back("the value '" + claim.value + "' is " + (unit == PartKind::crystal ? "a frequency" : withArticle(kindName(unit)) + "'s") +
                         ", and " + id(first) + " is " + withArticle(kindName(library)) + "'s");
    for (std::string& doubt : unreadDoubts(claim, first)) doubts.push_back(std::move(doubt));
    if (gedaHeaderPins(claim.footprintText) > 2)
        doubts.push_back(text + " may count its rows after the '_' or number an instance: how many rows is yours to choose");
    if (claim.conflict && !chipOfOtherPassive(claim, first))
        doubts.push_back(text + " says " + withArticle(kindName(claim.nameKind)) + ", the prefix " + withArticle(kindName(claim.prefixKind)));
    if (claim.chipDiodeOrLed && library == PartKind::diode && !first.facts->chipCode.empty())
        doubts.push_back("a chip land for a D: neither the name nor the value says whether it is a diode or an LED");
    const std::string beyond = padsBeyondPins(claim, first);
    if (!beyond.empty()) doubts.push_back(beyond);
    const bool renumbered = claim.unfittingFootprint != nullptr && samePlaces(*claim.unfittingFootprint, *first.footprint);
    if (!claim.unfitting.empty() && claim.unfittingByName >= first.byName + kFallback && !renumbered)
        doubts.push_back("the footprint the name reads best, " + claim.unfitting + ", has no pad for some of the parts' pins");
    // A later one that holds whole the maker's part number the first holds
    // only in part (B8B-ZR-SM4-TF, not B8B-ZR) is the part the name gives.
    if (!holdsWhole(claim.footprintText, *first.name))
        for (const CandidateView& other : others)
            if (holdsWhole(claim.footprintText, *other.name)) {
                doubts.push_back(id(other) + " holds the part number " + text + " gives, and " + id(first) + " does not");
                break;
            }
    // A rival is one that agrees as well, of another package, nearly as high.
    std::pair<bool, std::vector<std::string>> valueFootprints; // asked for once, when needed
    for (const CandidateView& other : others) {
        if (first.score - other.score >= kCloseSecond) break;
        // The name as given, or a maker's part number it holds, says which.
        const bool named = (first.ground >= Ground::partNumber && other.ground < Ground::partNumber) ||
                           (first.ground != Ground::words && holdsWhole(claim.footprintText, *first.name) &&
                            !holdsWhole(claim.footprintText, *other.name));
        if (named || samePackage(claim, first, other) || !doubtsOf(claim, other, {}).empty()) continue;
        if (valueSaysWhich(claim, first, other, &valueFootprints)) continue;
        doubts.push_back(id(other) + ", another package, ranks nearly as high: the name does not say which");
        break;
    }
    return doubts;
}

} // namespace footprints
