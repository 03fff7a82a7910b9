#include "pin_maps.h"

#include <ctype.h>
#include <stdlib.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "package_names.h"
#include "pinout_table.h"

namespace footprints {
namespace {

// What a pin or a lead does; a name may stand for more than one.
enum Role : unsigned {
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
};

constexpr unsigned kTransistorRoles = kEmitter | kBase | kCollector | kGate | kDrain | kSource;
constexpr unsigned kRegulatorRoles = kInput | kOutput | kGround | kAdjust;

struct RoleName {
    const char* name;
    unsigned roles;
};
const RoleName kRoleNames[] = {
    {"A", kAnode},          {"AN", kAnode},         {"ANODE", kAnode},         {"K", kCathode},
    {"KA", kCathode},       {"CA", kCathode},       {"CATHODE", kCathode},     {"KATHODE", kCathode},
    {"C", kCathode | kCollector}, {"COLLECTOR", kCollector}, {"E", kEmitter},  {"EMITTER", kEmitter},
    {"B", kBase},           {"BASE", kBase},        {"G", kGate},              {"GATE", kGate},
    {"D", kDrain},          {"DRAIN", kDrain},      {"S", kSource},            {"SOURCE", kSource},
    {"IN", kInput},         {"VI", kInput},         {"VIN", kInput},           {"INPUT", kInput},
    {"OUT", kOutput},       {"VO", kOutput},        {"VOUT", kOutput},         {"OUTPUT", kOutput},
    {"GND", kGround},       {"COM", kGround},       {"COMMON", kGround},       {"GROUND", kGround},
    {"ADJ", kAdjust},       {"ADJUST", kAdjust},    {"ADJ/GND", kAdjust | kGround}, {"GND/ADJ", kAdjust | kGround},
    {"REF", kReference},    {"+VS", kSupply},       {"VS", kSupply},           {"V+", kSupply},
    {"+V", kSupply},        {"VCC", kSupply},       {"VDD", kSupply},          {"+", kPlus},
    {"-", kMinus},
};

// A name as the roles read it: upper case, without blanks and without
// KiCad's marks for sub- and superscript and overbar ("+V_{S}" is "+VS").
std::string plainName(const std::string& name) {
    std::string out;
    for (size_t at = 0; at < name.size(); ++at) {
        const char c = name[at];
        if ((c == '_' || c == '^' || c == '~') && at + 1 < name.size() && name[at + 1] == '{') {
            ++at;
            continue;
        }
        if (c == '}' || c == ' ' || c == '\t') continue;
        out += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

unsigned rolesOf(const std::string& name) {
    const std::string plain = plainName(name);
    for (const RoleName& each : kRoleNames)
        if (plain == each.name) return each.roles;
    return 0;
}

bool startsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// Pads ordered as numbers first ("2" before "10"), then as texts.
bool padBefore(const std::string& a, const std::string& b) {
    if (isNumbered(a) && isNumbered(b) && a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

void sortByPad(std::vector<std::pair<std::string, std::string>>* pairs) {
    std::stable_sort(pairs->begin(), pairs->end(), [](const std::pair<std::string, std::string>& a,
                                                      const std::pair<std::string, std::string>& b) {
        return padBefore(a.second, b.second);
    });
}

// Whether the numbered pads are 1 and 2 alone; stops at a third number,
// however many pads the footprint has.
bool padsOneAndTwo(const MapTarget& target) {
    bool one = false, two = false;
    for (const Pad& pad : target.footprint->pads) {
        if (pad.number.empty()) continue;
        if (pad.number != "1" && pad.number != "2") return false;
        (pad.number == "1" ? one : two) = true;
    }
    return one && two;
}

bool isDiodeFootprint(const MapTarget& target) {
    return (startsWith(target.library, "Diode_") && startsWith(target.name, "D_")) ||
           (startsWith(target.library, "LED_") && startsWith(target.name, "LED_"));
}

bool isPolarizedCapacitor(const MapTarget& target) {
    return startsWith(target.library, "Capacitor_") && startsWith(target.name, "CP_");
}

const char* diodeKind(const MapTarget& target) { return startsWith(target.library, "LED_") ? "LED" : "diode"; }

// A pad's number of a symbol's pin: KiCad 10 writes a pin on several pads
// as "[2,3,6,7]" or "[1-4]".
std::vector<std::string> padsOfNumber(const std::string& number) {
    if (number.size() < 2 || number.front() != '[' || number.back() != ']') return {number};
    std::vector<std::string> pads;
    const std::string inside = number.substr(1, number.size() - 2);
    for (size_t start = 0; start <= inside.size();) {
        size_t end = inside.find(',', start);
        if (end == std::string::npos) end = inside.size();
        const std::string item = inside.substr(start, end - start);
        const size_t dash = item.find('-');
        if (dash != std::string::npos && isNumbered(item.substr(0, dash)) && isNumbered(item.substr(dash + 1))) {
            const long first = atol(item.c_str()), last = atol(item.c_str() + dash + 1);
            for (long pad = first; pad <= last && pad - first < 256; ++pad) pads.push_back(std::to_string(pad));
        } else if (!item.empty()) {
            pads.push_back(item);
        }
        start = end + 1;
    }
    return pads;
}

std::string symbolNames(const std::vector<FoundSymbol>& symbols) {
    std::string out;
    for (size_t i = 0; i < symbols.size() && i < 2; ++i) out += (i == 0 ? "" : ", ") + symbols[i].library + ":" + symbols[i].name;
    if (symbols.size() > 2) out += ", ...";
    return out + (symbols.size() == 1 ? ", KiCad's symbol" : ", KiCad's symbols");
}

// Whether a symbol drawn on `footprint` is one for the target: its very
// name, or one of the same leads.
bool fitsTarget(const std::string& footprint, const MapTarget& target, const std::string& package) {
    if (footprint.empty()) return false;
    const size_t colon = footprint.find(':');
    if ((colon == std::string::npos ? footprint : footprint.substr(colon + 1)) == target.name) return true;
    const std::string other = packageKey(footprint);
    return !other.empty() && !package.empty() && leadPackage(other) == leadPackage(package);
}

// The starts of the nicknames of KiCad's libraries that hold the symbols
// of parts with three leads or two, and where to look for a part's
// symbols: by its kind, and by what its pins do; in all of them when
// neither says.
const char* const kSymbolLibraries[] = {"Transistor_", "Diode", "LED", "Regulator_", "Reference_Voltage", "Sensor_Temperature"};

std::vector<std::string> librariesFor(const std::string& prefix, const std::string& value, const std::vector<std::string>& pins) {
    unsigned roles = 0;
    for (const std::string& pin : pins) roles |= rolesOf(pin);
    const PartKind kind = partKind(prefix, value);
    const bool chip = kind == PartKind::chip, diode = kind == PartKind::diode || kind == PartKind::led;
    const bool junction = (roles & (kAnode | kCathode)) != 0;
    const bool wanted[] = {kind == PartKind::transistor || (roles & kTransistorRoles) != 0,
                           diode || junction,
                           diode || junction,
                           chip || (roles & kRegulatorRoles) != 0,
                           chip || diode || junction || (roles & kReference) != 0,
                           chip || (roles & kSupply) != 0};
    std::vector<std::string> starts;
    for (size_t i = 0; i < sizeof wanted / sizeof wanted[0]; ++i)
        if (wanted[i]) starts.push_back(kSymbolLibraries[i]);
    if (starts.empty()) starts.assign(std::begin(kSymbolLibraries), std::end(kSymbolLibraries));
    return starts;
}

} // namespace

// A value's pinout in one package: each pad and what its lead is called by
// the sources that agree on it, each lead found by its pad and by what
// its names do, so that a symbol of many pins is read and met in a time
// that grows as n log n.
struct PinMaps::Pinout {
    struct Lead {
        std::string pad;
        std::vector<std::string> names; // in the sources' order
        std::set<std::string> named;    // the same
        unsigned roles = 0;             // those of its names that have any
        std::set<std::string> plain;    // the plain names of those that have none
    };
    std::vector<Lead> leads;
    std::map<std::string, size_t> byPad;                // indices into leads
    std::map<std::string, std::vector<size_t>> byPlain; // the leads of a plain name without roles
    std::vector<size_t> byRole[16];                     // the leads of each role
    std::string source, why;

    bool found() const { return !source.empty(); }

    void add(const std::string& pad, const std::string& name) {
        const auto known = byPad.emplace(pad, leads.size());
        if (known.second) leads.push_back(Lead{pad, {}, {}, 0, {}});
        const size_t index = known.first->second;
        Lead& lead = leads[index];
        if (!lead.named.insert(name).second) return;
        lead.names.push_back(name);
        const unsigned roles = rolesOf(name), fresh = roles & ~lead.roles;
        lead.roles |= roles;
        for (unsigned bit = 0; bit < 16; ++bit)
            if ((fresh & (1u << bit)) != 0) byRole[bit].push_back(index);
        if (roles == 0 && lead.plain.insert(plainName(name)).second) byPlain[plainName(name)].push_back(index);
    }

    // The leads a pin meets, in their order: a pin and a name meet when
    // they share a role, or when neither has one and their plain names are
    // the same.
    std::vector<size_t> met(const std::string& pin) const {
        const unsigned roles = rolesOf(pin);
        std::vector<size_t> leadsMet;
        const auto plainly = roles == 0 ? byPlain.find(plainName(pin)) : byPlain.end();
        if (plainly != byPlain.end()) leadsMet = plainly->second;
        for (unsigned bit = 0; bit < 16; ++bit)
            if ((roles & (1u << bit)) != 0) leadsMet.insert(leadsMet.end(), byRole[bit].begin(), byRole[bit].end());
        std::sort(leadsMet.begin(), leadsMet.end());
        leadsMet.erase(std::unique(leadsMet.begin(), leadsMet.end()), leadsMet.end());
        return leadsMet;
    }

    // Agree where both say what a pad is: some name of each meets (met).
    bool agrees(const Pinout& other) const {
        for (const Lead& lead : leads) {
            const auto same = other.byPad.find(lead.pad);
            if (same == other.byPad.end()) continue;
            const Lead& theirs = other.leads[same->second];
            if ((lead.roles & theirs.roles) == 0 && !shareAny(lead.plain, theirs.plain)) return false;
        }
        return true;
    }

    void merge(const Pinout& other) {
        for (const Lead& lead : other.leads)
            for (const std::string& name : lead.names) add(lead.pad, name);
    }

    std::string text() const {
        std::string out;
        for (const Lead& lead : leads) out += (out.empty() ? "" : " ") + lead.names.front() + "=" + lead.pad;
        return out;
    }

    // Everything it holds, each text after its length: equal for equal pinouts.
    std::string content() const {
        std::string out;
        const auto add = [&out](const std::string& text) { out += std::to_string(text.size()) + ":" + text; };
        add(source);
        add(why);
        for (const Lead& lead : leads) {
            add(lead.pad);
            out += std::to_string(lead.names.size()) + ";";
            for (const std::string& name : lead.names) add(name);
        }
        return out;
    }

private:
    static bool shareAny(const std::set<std::string>& a, const std::set<std::string>& b) {
        const std::set<std::string>& fewer = a.size() < b.size() ? a : b;
        const std::set<std::string>& more = a.size() < b.size() ? b : a;
        for (const std::string& name : fewer)
            if (more.count(name) != 0) return true;
        return false;
    }
};

namespace {

using Pinout = PinMaps::Pinout;

Pinout pinoutOfSymbol(const FoundSymbol& symbol) {
    Pinout pinout;
    for (const SymbolPin& pin : symbol.pins)
        for (const std::string& pad : padsOfNumber(pin.number)) pinout.add(pad, pin.name);
    return pinout;
}

Pinout pinoutOfRow(const PinoutRow& row) {
    Pinout pinout;
    for (const auto& pad : rowPads(row)) pinout.add(pad.first, pad.second);
    return pinout;
}

// The pins sent to the pinout's pads on the target, or false with why.
bool assign(const std::vector<std::string>& pins, const Pinout& pinout, const MapTarget& target, PinMapProposal* proposal) {
    std::set<std::string> used;
    for (const std::string& pin : pins) {
        std::vector<const Pinout::Lead*> met;
        for (size_t lead : pinout.met(pin)) met.push_back(&pinout.leads[lead]);
        if (met.empty()) return proposal->why = "its pin " + pin + " is none of the leads " + pinout.text(), false;
        // Several pads are one lead when they share a name (VO on 2 and 4).
        const Pinout::Lead* lowest = met.front();
        for (const Pinout::Lead* lead : met) {
            const auto shared = std::find_if(lead->names.begin(), lead->names.end(),
                                             [&met](const std::string& name) { return met.front()->named.count(name) != 0; });
            if (shared == lead->names.end())
                return proposal->why = "its pin " + pin + " could be more than one lead of " + pinout.text(), false;
            if (padBefore(lead->pad, lowest->pad)) lowest = lead;
        }
        if (!target.footprint->hasPad(lowest->pad))
            return proposal->why = target.name + " has no pad " + lowest->pad + " for the pin " + pin, false;
        if (!used.insert(lowest->pad).second) return proposal->why = "two of its pins would share pad " + lowest->pad, false;
        proposal->pairs.emplace_back(pin, lowest->pad);
        for (const Pinout::Lead* lead : met)
            if (lead != lowest && target.footprint->hasPad(lead->pad))
                proposal->notes.push_back("pad " + lead->pad + " of " + target.name + " is " + pin + " too, and no pin goes there: "
                                          "KiCad leaves it without a net");
    }
    const std::string package = packageKey(target.name);
    const bool tabOfItsOwn = package == "SOT-223 (tab pad 4)" || package == "TO-252-3_TabPin4";
    if (tabOfItsOwn && target.footprint->hasPad("4") && used.count("4") == 0) {
        bool noted = false;
        for (const std::string& note : proposal->notes) noted = noted || note.rfind("pad 4 ", 0) == 0;
        if (!noted)
            proposal->notes.push_back("pad 4 of " + target.name + " is the tab, and no pin goes there: KiCad leaves it "
                                      "without a net (the " + leadPackage(package) + " footprints named _TabPin2 number the "
                                      "tab 2)");
    }
    return true;
}

} // namespace

PinMaps::PinMaps(const LibrarySet* symbols)
    : symbols_(symbols == nullptr || symbols->libraries.empty() ? nullptr : new SymbolLibraries(*symbols)) {}

PinMaps::~PinMaps() = default;

std::vector<FoundSymbol> PinMaps::symbolsOf(const std::string& normalized, const std::string& package,
                                            const std::vector<std::string>& starts) {
    if (symbols_ == nullptr || normalized.empty()) return {};
    std::string key = normalized + "\n" + package;
    for (const std::string& start : starts) key += "\n" + start;
    const auto known = found_.find(key);
    if (known != found_.end()) return known->second;
    std::vector<FoundSymbol> found = symbols_->withBase(normalized, starts);
    // Else the symbols named by the longest start of the value that the
    // table reads as one family with it (BC547 for BC547BTA, LM7805_TO220
    // for LM7805CT); never a shorter one than the longest that has any.
    std::vector<const PinoutRow*> rows;
    for (const PinoutRow* row : pinoutRows(normalized, package))
        if (row->status == PinoutStatus::agreed || row->status == PinoutStatus::unverified) rows.push_back(row);
    for (size_t length = normalized.size() - 1; found.empty() && !rows.empty() && length > 0; --length) {
        const std::string start = normalized.substr(0, length);
        bool family = false;
        for (const PinoutRow* row : rows) family = family || matchesRow(*row, start);
        if (family) found = symbols_->withBase(start, starts);
    }
    return found_[key] = found;
}

const PinMaps::Pinout& PinMaps::valuePinout(const std::string& prefix, const std::string& value,
                                            const std::vector<std::string>& pins, const MapTarget& target) {
    const std::vector<std::string> starts = librariesFor(prefix, value, pins);
    std::string key = value + "\n" + target.name;
    for (const std::string& start : starts) key += "\n" + start;
    std::shared_ptr<const Pinout>& known = pinouts_[key];
    if (known == nullptr) {
        std::shared_ptr<const Pinout> made(new Pinout(pinoutOf(value, starts, target)));
        known = alike_.emplace(made->content(), made).first->second;
    }
    return *known;
}

PinMaps::Pinout PinMaps::pinoutOf(const std::string& value, const std::vector<std::string>& starts, const MapTarget& target) {
    Pinout none;
    const std::string normalized = normalizedValue(value), package = packageKey(target.name);
    const std::vector<const PinoutRow*> rows = package.empty() ? std::vector<const PinoutRow*>{} : pinoutRows(normalized, package);
    const PinoutRow* row = nullptr;
    Pinout table;
    for (const PinoutRow* each : rows) {
        if (each->status == PinoutStatus::disputed)
            return none.why = "the makers give " + value + " in " + package + " more than one pinout (" + each->source + ")", none;
        if (each->status == PinoutStatus::noProposal)
            return none.why = value + " names a part of another package than " + package + " (" + each->source + ")", none;
        const Pinout own = pinoutOfRow(*each);
        if (row != nullptr && !table.agrees(own))
            return none.why = "the makers' table gives " + value + " in " + package + " more than one pinout", none;
        if (row == nullptr) row = each;
        table.merge(own);
    }
    const std::vector<FoundSymbol> found = symbolsOf(normalized, package, starts);
    std::vector<FoundSymbol> fitting;
    Pinout drawn;
    for (const FoundSymbol& symbol : found) {
        if (!fitsTarget(symbol.footprint, target, package)) continue;
        Pinout own = pinoutOfSymbol(symbol);
        if (!fitting.empty() && !drawn.agrees(own))
            return none.why = "KiCad's symbols " + fitting.front().library + ":" + fitting.front().name + " and " + symbol.library +
                              ":" + symbol.name + " give " + value + " different pads",
                   none;
        if (fitting.empty()) drawn = std::move(own);
        else drawn.merge(own);
        fitting.push_back(symbol);
    }
    if (!fitting.empty() && row != nullptr && !drawn.agrees(table))
        return none.why = "KiCad's symbol " + fitting.front().library + ":" + fitting.front().name + " gives " + drawn.text() +
                          ", the makers' table " + table.text() + " (" + row->family + " in " + package + ")",
               none;
    if (!fitting.empty()) {
        drawn.merge(table);
        drawn.source = symbolNames(fitting);
        return drawn;
    }
    if (row != nullptr && row->status == PinoutStatus::agreed) {
        table.source = std::string(row->family) + " in " + package + ", the makers' table: " + row->source;
        return table;
    }
    if (row != nullptr)
        return none.why = "the makers' table holds " + value + " in " + package + " only as KiCad's symbol " + row->symbols +
                          " has it, and no symbol here confirms it",
               none;
    if (found.size() == 1)
        return none.why = "KiCad's symbol " + found.front().library + ":" + found.front().name + " draws " + value + " on " +
                          (found.front().footprint.empty() ? "no footprint" : found.front().footprint) + ", not on " + target.name,
               none;
    if (!found.empty()) {
        std::string names;
        for (size_t i = 0; i < found.size() && i < 3; ++i) names += (i == 0 ? "" : ", ") + found[i].library + ":" + found[i].name;
        return none.why = "KiCad's symbols of " + value + " (" + names + (found.size() > 3 ? ", ..." : "") +
                          ") are drawn on other footprints than " + target.name,
               none;
    }
    none.why = package.empty() ? "no pinout is known here for " + value + " on " + target.name
                               : "no pinout of " + value + " in " + package + " is known here: no KiCad symbol and no row of the makers' table";
    return none;
}

PinMapProposal PinMaps::propose(const std::string& prefix, const std::string& value, const std::vector<std::string>& pins,
                                const MapTarget& target) {
    PinMapProposal proposal;
    for (const std::string& pin : pins)
        if (isNumbered(pin)) return proposal.why = "its pin " + pin + " is a number, which no map renames", proposal;
    const bool twoPads = padsOneAndTwo(target);
    if (twoPads && pins.size() == 2 && isDiodeFootprint(target)) {
        // C is the cathode where the other pin is the anode.
        const bool anodeFirst = (rolesOf(pins[0]) & kAnode) != 0, anodeSecond = (rolesOf(pins[1]) & kAnode) != 0;
        const auto isCathode = [](const std::string& pin, bool otherIsAnode) {
            const unsigned roles = rolesOf(pin);
            return roles == kCathode || (otherIsAnode && (roles & kCathode) != 0);
        };
        if ((anodeFirst && isCathode(pins[1], true)) || (anodeSecond && isCathode(pins[0], true))) {
            for (const std::string& pin : pins) proposal.pairs.emplace_back(pin, (rolesOf(pin) & kAnode) != 0 ? "2" : "1");
            sortByPad(&proposal.pairs);
            proposal.source = std::string("KiCad's ") + diodeKind(target) + " footprints: cathode on pad 1";
            return proposal;
        }
    }
    if (twoPads && pins.size() == 2 && isPolarizedCapacitor(target) && rolesOf(pins[0]) + rolesOf(pins[1]) == kPlus + kMinus &&
        rolesOf(pins[0]) != rolesOf(pins[1])) {
        for (const std::string& pin : pins) proposal.pairs.emplace_back(pin, rolesOf(pin) == kPlus ? "1" : "2");
        sortByPad(&proposal.pairs);
        proposal.source = "KiCad's polarized capacitor footprints: + on pad 1";
        return proposal;
    }
    const Pinout& pinout = valuePinout(prefix, value, pins, target);
    if (!pinout.found()) return proposal.why = pinout.why, proposal;
    if (!assign(pins, pinout, target, &proposal)) {
        proposal.pairs.clear();
        proposal.notes.clear();
        proposal.why = pinout.source + " knows " + value + " in " + target.name + ", but " + proposal.why;
        return proposal;
    }
    proposal.source = pinout.source;
    sortByPad(&proposal.pairs);
    return proposal;
}

std::string PinMaps::polarityNote(const std::string& reference, const std::string& prefix, const std::string& value,
                                  const MapTarget& target) {
    const PartKind kind = partKind(prefix, value);
    const bool twoPads = padsOneAndTwo(target);
    if (twoPads && isDiodeFootprint(target) && kind != PartKind::capacitor)
        return std::string("KiCad's ") + diodeKind(target) + " footprints have the cathode on pad 1: check that " + reference +
               "'s pin 1 is its cathode";
    if (twoPads && isPolarizedCapacitor(target))
        return "KiCad's polarized capacitor footprints have + on pad 1: check that " + reference + "'s pin 1 is its + lead";
    const std::string package = packageKey(target.name);
    if (package.empty() || (kind != PartKind::transistor && kind != PartKind::chip && kind != PartKind::diode &&
                            kind != PartKind::led && kind != PartKind::unknown))
        return "";
    const Pinout& pinout = valuePinout(prefix, value, {}, target);
    if (pinout.found()) {
        std::string leads, pads, names;
        for (const Pinout::Lead& lead : pinout.leads) {
            if (!target.footprint->hasPad(lead.pad)) continue;
            leads += (leads.empty() ? "" : ", ") + lead.names.front() + " on pad " + lead.pad;
            pads += (pads.empty() ? "" : ", ") + lead.pad;
            names += (names.empty() ? "" : ", ") + lead.names.front();
        }
        return value + " on " + target.name + " has " + leads + " (" + pinout.source + "): check that " + reference +
               "'s pins " + pads + " are its " + names;
    }
    if (kind != PartKind::transistor) return "";
    return "KiCad's " + leadPackage(package) + " footprints number the leads as the makers do, and no pinout of " + value +
           " is known here: check " + reference + "'s pin numbers against its datasheet";
}

bool isNumbered(const std::string& pin) {
    if (pin.empty()) return false;
    for (const char c : pin)
        if (!isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string pairsText(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& pair : pairs) out += (out.empty() ? "" : " ") + pair.first + "=" + pair.second;
    return out;
}

} // namespace footprints
