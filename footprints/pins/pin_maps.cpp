#include "pins/pin_maps.h"

#include <ctype.h>
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "pins/lead_order.h"
#include "pins/pin_names.h"
#include "pins/pinout_table.h"
#include "suggest/package_names.h"

namespace footprints {
namespace {

constexpr unsigned kTransistorRoles = kEmitter | kBase | kCollector | kGate | kDrain | kSource | kMainTerminal1 | kMainTerminal2;
constexpr unsigned kRegulatorRoles = kInput | kOutput | kGround | kAdjust;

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

// The highest of the numbered pads where they are 1 to it, every one
// there and no other; 0 otherwise.
long numberedOneTo(const Footprint& footprint) {
    long highest = 0;
    std::vector<bool> seen;
    for (const Pad& pad : footprint.pads) {
        if (pad.number.empty()) continue;
        if (!isNumbered(pad.number) || pad.number.size() > 4) return 0;
        const long number = atol(pad.number.c_str());
        if (number < 1) return 0;
        if (static_cast<size_t>(number) >= seen.size()) seen.resize(static_cast<size_t>(number) + 1, false);
        seen[static_cast<size_t>(number)] = true;
        highest = std::max(highest, number);
    }
    for (long pad = 1; pad <= highest; ++pad)
        if (!seen[static_cast<size_t>(pad)]) return 0;
    return highest;
}

// Whether the pad of that number is the footprint's largest, by far: one
// pad larger than twice any other numbered pad (a tab, an exposed pad).
bool largestPad(const Footprint& footprint, const std::string& number) {
    double own = 0, others = 0;
    size_t count = 0;
    for (const Pad& pad : footprint.pads) {
        if (pad.number.empty()) continue;
        const double area = pad.width * pad.height;
        if (pad.number == number) own = std::max(own, area), ++count;
        else others = std::max(others, area);
    }
    return count == 1 && own > 2 * others;
}

// KiCad's pad after the leads, a tab or an exposed pad, where the numbered
// pads are 1 to N+1: N+1, of a footprint named "...-N-1EP..." (the pad
// may be split in several of that number), or of any other whose pad N+1
// is its largest by far, after two leads or more (SOT-223's tab 4); empty
// for any other footprint.
std::string exposedPadOf(const MapTarget& target) {
    const long highest = numberedOneTo(*target.footprint);
    if (highest < 2) return "";
    const std::string last = std::to_string(highest);
    const std::string& name = target.name;
    const size_t mark = name.find("-1EP");
    if (mark == std::string::npos || mark == 0) return highest >= 3 && largestPad(*target.footprint, last) ? last : "";
    size_t start = mark;
    while (start > 0 && isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    if (start == mark || start == 0 || name[start - 1] != '-' || mark - start > 4) return "";
    return atol(name.c_str() + start) + 1 == highest ? last : "";
}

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

// A footprint's name without KiCad's hand-solder variant's suffix: the
// variant has the plain one's pads, larger.
std::string plainVariant(const std::string& name) {
    for (const char* suffix : {"_HandSoldering", "_Handsoldering", "_HandSolder"}) {
        const std::string end(suffix);
        if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
            return name.substr(0, name.size() - end.size());
    }
    return name;
}

// Whether a symbol drawn on `footprint` is one for the target: its very
// name or its hand-solder variant, or one of the same leads.
bool fitsTarget(const std::string& footprint, const MapTarget& target, const std::string& package) {
    if (footprint.empty()) return false;
    const size_t colon = footprint.find(':');
    const std::string name = colon == std::string::npos ? footprint : footprint.substr(colon + 1);
    if (plainVariant(name) == plainVariant(target.name)) return true;
    const std::string other = packageKey(footprint);
    return !other.empty() && !package.empty() && leadPackage(other) == leadPackage(package);
}

// The starts of the nicknames of KiCad's libraries that hold the symbols
// of parts with few leads, and where to look for a part's symbols first:
// by its kind, and by what its pins do; in all of them when neither says.
const char* const kSymbolLibraries[] = {"Transistor_", "Triac_Thyristor", "Diode", "LED", "Regulator_", "Reference_Voltage",
                                        "Sensor_Temperature"};

std::vector<std::string> librariesFor(const std::string& prefix, const std::string& value, const std::vector<std::string>& pins) {
    unsigned roles = 0;
    for (const std::string& pin : pins) roles |= pinRoles(pin);
    const PartKind kind = partKind(prefix, value);
    const bool chip = kind == PartKind::chip, diode = kind == PartKind::diode || kind == PartKind::led;
    const bool junction = (roles & (kAnode | kCathode)) != 0, transistor = kind == PartKind::transistor || (roles & kTransistorRoles) != 0;
    const bool regulator = chip || (roles & kRegulatorRoles) != 0;
    const bool wanted[] = {transistor,
                           transistor || junction,
                           diode || junction,
                           diode || junction,
                           regulator,
                           chip || diode || junction || (roles & kReference) != 0,
                           chip || (roles & kSupply) != 0};
    std::vector<std::string> starts;
    for (size_t i = 0; i < sizeof wanted / sizeof wanted[0]; ++i)
        if (wanted[i]) starts.push_back(kSymbolLibraries[i]);
    if (starts.empty()) starts.assign(std::begin(kSymbolLibraries), std::end(kSymbolLibraries));
    return starts;
}

// Whether a value names a part rather than a quantity: letters and at
// least two digits (BC547, 78L05, TSR 1-2450), not 10u, 4k7, 2.2uF/25V.
bool isPartNumber(const std::string& normalized) {
    size_t digits = 0, letters = 0;
    for (const char c : normalized) {
        digits += isdigit(static_cast<unsigned char>(c)) != 0;
        letters += isalpha(static_cast<unsigned char>(c)) != 0;
    }
    if (digits < 2 || letters == 0) return false;
    // A quantity: a number, a multiplier or a unit, perhaps a rating after.
    size_t at = 0;
    while (at < normalized.size() && (isdigit(static_cast<unsigned char>(normalized[at])) || normalized[at] == '.' || normalized[at] == ','))
        ++at;
    if (at == 0) return true;
    const std::string rest = normalized.substr(at);
    static const char* const kUnits[] = {"", "P", "N", "U", "M", "K", "G", "R", "F", "H", "V", "W", "A", "PF", "NF", "UF", "MF",
                                         "UH", "MH", "NH", "OHM", "KOHM", "MOHM", "HZ", "KHZ", "MHZ"};
    for (const char* unit : kUnits) {
        const std::string start(unit);
        if (rest.compare(0, start.size(), start) != 0) continue;
        size_t end = start.size();
        while (end < rest.size() && end - start.size() < 3 && isdigit(static_cast<unsigned char>(rest[end]))) ++end;
        if (end == rest.size() || rest[end] == '/' || rest[end] == '%') return false;
    }
    return true;
}

// A value as the sources may know it: whole, and where it is words, a
// part number with the voltage another word gives (3.3V MIC5205 is
// MIC5205-3.3), then the part number alone.
std::vector<std::string> valueReadings(const std::string& value) {
    std::vector<std::string> readings = {normalizedValue(value)};
    std::vector<std::string> words;
    for (size_t start = 0; start < value.size();) {
        size_t end = value.find_first_of(" \t", start);
        if (end == std::string::npos) end = value.size();
        if (end > start) words.push_back(normalizedValue(value.substr(start, end - start)));
        start = end + 1;
    }
    if (words.size() < 2) return readings;
    std::string part, volts;
    for (const std::string& word : words) {
        const size_t digits = word.find_first_not_of("0123456789.");
        if (digits != std::string::npos && digits > 0 && word.compare(digits, std::string::npos, "V") == 0) volts = word.substr(0, digits);
        else if (part.empty() && isPartNumber(word)) part = word;
    }
    if (part.empty()) return readings;
    if (!volts.empty()) readings.push_back(part + "-" + volts);
    readings.push_back(part);
    return readings;
}

bool isPower(const std::string& type) { return type == "power_in" || type == "power_out"; }

} // namespace

// A value's pinout in one package: its leads, each with its pads and what
// the sources that agree on it call it. Each lead is found by its pads,
// and the leads a pin meets by what their names do, so that a symbol of
// many pins is read, compared and met in a time that grows as n log n.
struct PinMaps::Pinout {
    struct Lead {
        std::vector<std::string> pads; // in pad order
        std::vector<std::string> names;
    };
    std::vector<Lead> leads;
    std::string source, why;
    bool unknown = false; // no symbol and no row know the value at all

    bool found() const { return !source.empty(); }

    const Lead* leadOf(const std::string& pad) const {
        const auto first = firstOfPad_.find(pad);
        return first == firstOfPad_.end() ? nullptr : &leads[first->second];
    }

    size_t addLead() {
        leads.emplace_back();
        met_.reset();
        return leads.size() - 1;
    }

    void addName(size_t lead, const std::string& name) {
        if (name.empty() || !names_.emplace(lead, name).second) return;
        leads[lead].names.push_back(name);
        met_.reset();
    }

    // Its pads are put in pad order by ordered(), once they are all added.
    void addPad(size_t lead, const std::string& pad) {
        if (!pads_.emplace(lead, pad).second) return;
        leads[lead].pads.push_back(pad);
        const auto first = firstOfPad_.emplace(pad, lead).first;
        first->second = std::min(first->second, lead);
    }

    void ordered() {
        for (Lead& lead : leads) std::stable_sort(lead.pads.begin(), lead.pads.end(), padBefore);
    }

    // The pinout of these leads, as they are written.
    static Pinout of(const std::vector<Lead>& leads) {
        Pinout pinout;
        for (const Lead& lead : leads) pinout.take(lead);
        return pinout;
    }

    // Agree where both have a pad: some name of each meets, or neither
    // names it (a symbol that names no pin cannot confirm one that does).
    bool agrees(const Pinout& other) const {
        std::set<std::pair<const Lead*, const Lead*>> compared;
        for (const Lead& lead : leads)
            for (const std::string& pad : lead.pads) {
                const Lead* theirs = other.leadOf(pad);
                if (theirs == nullptr || (lead.names.empty() && theirs->names.empty())) continue;
                if (lead.names.empty() || theirs->names.empty()) return false;
                if (compared.emplace(&lead, theirs).second && !namesMeet(lead, *theirs)) return false;
            }
        return true;
    }

    void merge(const Pinout& other) {
        for (const Lead& lead : other.leads) {
            const Lead* mine = nullptr;
            for (const std::string& pad : lead.pads)
                if (mine == nullptr) mine = leadOf(pad);
            if (mine == nullptr) {
                take(lead);
                continue;
            }
            const size_t index = static_cast<size_t>(mine - leads.data());
            for (const std::string& pad : lead.pads)
                if (leadOf(pad) == nullptr) addPad(index, pad);
            for (const std::string& name : lead.names) addName(index, name);
        }
        ordered();
    }

    // The leads a pin meets, each once, in their order.
    std::vector<const Lead*> met(const std::string& pin) const {
        if (met_ == nullptr) met_ = std::make_shared<const Meeting>(*this);
        std::vector<size_t> found;
        met_->find(pin, &found);
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::vector<const Lead*> out;
        for (size_t lead : found) out.push_back(&leads[lead]);
        return out;
    }

    // Everything it holds, each text after its length: equal for equal pinouts.
    std::string content() const {
        std::string out;
        const auto add = [&out](const std::string& text) { out += std::to_string(text.size()) + ":" + text; };
        add(source);
        add(why);
        add(unknown ? "unknown" : "");
        for (const Lead& lead : leads) {
            out += std::to_string(lead.pads.size()) + "," + std::to_string(lead.names.size()) + ";";
            for (const std::string& pad : lead.pads) add(pad);
            for (const std::string& name : lead.names) add(name);
        }
        return out;
    }

    // "E=1 B=2 C=3", by pad.
    std::string text() const {
        std::vector<std::pair<std::string, std::string>> pads;
        for (const Lead& lead : leads)
            for (const std::string& pad : lead.pads) pads.emplace_back(lead.names.empty() ? "?" : lead.names.front(), pad);
        sortByPad(&pads);
        return pairsText(pads);
    }

private:
    // Which leads a pin meets (pin_names.h, meets): the leads by what each
    // of their names is whole and by what each of its parts is.
    class Meeting {
    public:
        explicit Meeting(const Pinout& pinout) {
            for (size_t lead = 0; lead < pinout.leads.size(); ++lead)
                for (const std::string& name : pinout.leads[lead].names) {
                    whole_.add(name, lead);
                    for (const std::string& part : nameParts(name)) parts_.add(part, lead);
                }
        }

        void find(const std::string& pin, std::vector<size_t>* found) const {
            whole_.find(pin, found);
            for (const std::string& part : nameParts(pin)) parts_.find(part, found);
        }

    private:
        struct Names {
            std::map<std::string, std::vector<size_t>> byFunction;
            std::map<int, std::vector<size_t>> byRole; // by a bit of leadRoles

            void add(const std::string& name, size_t lead) {
                byFunction[eagleFunction(name)].push_back(lead);
                const unsigned roles = leadRoles(name);
                for (int bit = 0; bit < 32; ++bit)
                    if ((roles >> bit & 1u) != 0) byRole[bit].push_back(lead);
            }

            void find(const std::string& pin, std::vector<size_t>* found) const {
                const auto add = [found](const std::vector<size_t>& more) { found->insert(found->end(), more.begin(), more.end()); };
                const auto function = byFunction.find(eagleFunction(pin));
                if (function != byFunction.end()) add(function->second);
                const unsigned roles = pinRoles(pin);
                for (const auto& role : byRole)
                    if ((roles >> role.first & 1u) != 0) add(role.second);
            }
        };
        Names whole_, parts_;
    };

    // Whether some name of each is, as KiCad or the makers' table spells
    // it, the other's lead: the same function, or a role both have.
    static bool namesMeet(const Lead& a, const Lead& b) {
        std::set<std::string> functions;
        unsigned roles = 0;
        for (const std::string& name : a.names) {
            functions.insert(eagleFunction(name));
            roles |= leadRoles(name);
        }
        for (const std::string& name : b.names)
            if (functions.count(eagleFunction(name)) != 0 || (roles & leadRoles(name)) != 0) return true;
        return false;
    }

    // A lead like another's, its own names and pads.
    void take(const Lead& lead) {
        const size_t index = addLead();
        for (const std::string& pad : lead.pads) addPad(index, pad);
        for (const std::string& name : lead.names) addName(index, name);
    }

    std::map<std::string, size_t> firstOfPad_;           // the first lead of each pad
    std::set<std::pair<size_t, std::string>> pads_, names_; // each lead's, once
    mutable std::shared_ptr<const Meeting> met_;          // made when first asked, anew once a name is added
};

namespace {

using Pinout = PinMaps::Pinout;

// Where a symbol's pins join: a lead's first pin by its name and place,
// and by its name where it is power, for the pins after it.
struct FirstPins {
    std::map<std::tuple<std::string, int, std::string, std::string>, size_t> atPlace;
    std::map<std::string, size_t> powered;

    // The first lead a pin of that name joins by them, or SIZE_MAX.
    size_t joins(const SymbolPin& pin) const {
        size_t lead = SIZE_MAX;
        const auto place = atPlace.find(std::make_tuple(pin.name, pin.unit, pin.x, pin.y));
        if (place != atPlace.end()) lead = place->second;
        const auto power = isPower(pin.type) ? powered.find(pin.name) : powered.end();
        if (power != powered.end()) lead = std::min(lead, power->second);
        return lead;
    }

    void add(const SymbolPin& pin, size_t lead) {
        atPlace.emplace(std::make_tuple(pin.name, pin.unit, pin.x, pin.y), lead);
        if (isPower(pin.type)) powered.emplace(pin.name, lead);
    }
};

// A symbol's leads: a pin each, joined where KiCad makes them one: to the
// first lead that has one of its pads, or whose first pin has its name
// and its place, or, both power pins, its name.
Pinout pinoutOfSymbol(const FoundSymbol& symbol) {
    Pinout pinout;
    FirstPins firsts;
    for (const SymbolPin& pin : symbol.pins) {
        const std::string name = pin.name == "~" ? "" : pin.name;
        const std::vector<std::string> pads = padsOfNumber(pin.number);
        size_t joined = name.empty() ? SIZE_MAX : firsts.joins(pin);
        for (const std::string& pad : pads)
            if (const Pinout::Lead* lead = pinout.leadOf(pad)) joined = std::min(joined, static_cast<size_t>(lead - pinout.leads.data()));
        if (joined == SIZE_MAX) {
            joined = pinout.addLead();
            firsts.add(pin, joined);
        }
        for (const std::string& pad : pads) pinout.addPad(joined, pad);
        pinout.addName(joined, name);
    }
    pinout.ordered();
    return pinout;
}

// A row's leads: pads of one name are one lead (a tab and its pin).
Pinout pinoutOfRow(const PinoutRow& row) {
    Pinout pinout;
    std::map<std::string, size_t> named;
    for (const auto& pad : rowPads(row)) {
        const auto lead = named.emplace(pad.second, pinout.leads.size());
        if (lead.second) {
            pinout.addLead();
            pinout.leads.back().names.push_back(pad.second);
        }
        pinout.addPad(lead.first->second, pad.first);
    }
    pinout.ordered();
    return pinout;
}

// KiCad's footprint conventions as a pinout: a diode's cathode on pad 1, a
// polarized capacitor's + on pad 1. Not found for any other footprint.
Pinout conventionPinout(const MapTarget& target, const std::string& prefix, const std::string& value) {
    Pinout pinout;
    if (!padsOneAndTwo(target)) return pinout;
    if (isDiodeFootprint(target) && partKind(prefix, value) != PartKind::capacitor) {
        pinout = Pinout::of({{{"1"}, {"K"}}, {{"2"}, {"A"}}});
        pinout.source = std::string("KiCad's ") + diodeKind(target) + " footprints: cathode on pad 1";
    } else if (isPolarizedCapacitor(target)) {
        pinout = Pinout::of({{{"1"}, {"+", "A"}}, {{"2"}, {"-", "K"}}});
        pinout.source = "KiCad's polarized capacitor footprints: + on pad 1";
    }
    return pinout;
}

std::string padList(const std::vector<std::string>& pads) {
    std::string out;
    for (size_t i = 0; i < pads.size(); ++i) out += (i == 0 ? "" : i + 1 == pads.size() ? " and " : ", ") + pads[i];
    return out;
}

// The leads a pin meets, each once.
std::vector<const Pinout::Lead*> leadsMet(const std::string& pin, const Pinout& pinout) { return pinout.met(pin); }

// The leads each pin meets, narrowed where other pins settle them: a pin
// that meets one lead alone takes it from every pin that meets others too
// (an optocoupler's C is its cathode where COL is the collector). Leads of
// one name stay as they are: which of them is which, no name says.
std::vector<std::vector<const Pinout::Lead*>> narrowedLeads(const std::vector<std::string>& pins, const Pinout& pinout) {
    std::vector<std::vector<const Pinout::Lead*>> met;
    for (const std::string& pin : pins) met.push_back(leadsMet(pin, pinout));
    const auto oneName = [](const std::vector<const Pinout::Lead*>& leads) {
        for (const Pinout::Lead* lead : leads)
            if (lead->names.empty() || eagleFunction(lead->names.front()) != eagleFunction(leads.front()->names.front())) return false;
        return true;
    };
    // The pins that meet each lead; a settled pin taken in the order that
    // rounds over the pins in turn would take it: once, since what it takes
    // is gone after, and where its round has passed a pin it settles, that
    // pin waits for the next round.
    std::unordered_map<const Pinout::Lead*, std::vector<size_t>> meeting;
    std::set<size_t> waiting;
    for (size_t p = 0; p < met.size(); ++p) {
        for (const Pinout::Lead* lead : met[p]) meeting[lead].push_back(p);
        if (met[p].size() == 1) waiting.insert(p);
    }
    for (size_t round = 0; !waiting.empty();) {
        auto next = waiting.lower_bound(round);
        if (next == waiting.end()) next = waiting.begin();
        const size_t settled = *next;
        waiting.erase(next);
        round = settled + 1;
        for (size_t other : meeting[met[settled].front()]) {
            std::vector<const Pinout::Lead*>& leads = met[other];
            if (other == settled || leads.size() < 2 || oneName(leads)) continue;
            const auto taken = std::find(leads.begin(), leads.end(), met[settled].front());
            if (taken == leads.end()) continue;
            leads.erase(taken);
            if (leads.size() == 1) waiting.insert(other);
        }
    }
    return met;
}

// The pins sent to the pinout's pads on the target, or false with why.
bool assign(const std::vector<std::string>& pins, const Pinout& pinout, const MapTarget& target, PinMapProposal* proposal) {
    // Each pin's lead, or its pad where the footprint alone gives it (an
    // exposed pad the pinout does not name).
    std::vector<const Pinout::Lead*> leadOfPin;
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::vector<std::vector<const Pinout::Lead*>> candidates = narrowedLeads(pins, pinout);
    for (size_t p = 0; p < pins.size(); ++p) {
        const std::string& pin = pins[p];
        const std::vector<const Pinout::Lead*>& met = candidates[p];
        if (met.size() > 1) {
            std::vector<std::string> pads;
            bool oneName = true;
            for (const Pinout::Lead* lead : met) {
                pads.insert(pads.end(), lead->pads.begin(), lead->pads.end());
                oneName = oneName && eagleFunction(lead->names.front()) == eagleFunction(met.front()->names.front());
            }
            std::stable_sort(pads.begin(), pads.end(), padBefore);
            if (oneName)
                return proposal->why = met.front()->names.front() + " is on separate leads, pads " + padList(pads) +
                                       ": which of them the pin " + pin + " is, nothing here says",
                       false;
            return proposal->why = "its pin " + pin + " could be more than one lead of " + pinout.text(), false;
        }
        const std::string exposed = (pinRoles(pin) & kExposedPad) != 0 ? exposedPadOf(target) : "";
        if (met.empty() && exposed.empty()) return proposal->why = "its pin " + pin + " is none of the leads " + pinout.text(), false;
        leadOfPin.push_back(met.empty() ? nullptr : met.front());
        if (met.empty()) pairs.emplace_back(pin, exposed);
    }
    // A lead's pins take its pads in turn (Eagle's OUT@1, OUT@2), on the
    // pads the footprint has.
    std::vector<std::string> used;
    for (const auto& pair : pairs) used.push_back(pair.second);
    std::map<const Pinout::Lead*, std::vector<size_t>> pinsOn;
    for (size_t p = 0; p < pins.size(); ++p)
        if (leadOfPin[p] != nullptr) pinsOn[leadOfPin[p]].push_back(p);
    for (const Pinout::Lead& lead : pinout.leads) {
        const auto found = pinsOn.find(&lead);
        if (found == pinsOn.end()) continue;
        std::vector<size_t>& on = found->second;
        std::stable_sort(on.begin(), on.end(), [&pins](size_t a, size_t b) { return eagleIndex(pins[a]) < eagleIndex(pins[b]); });
        std::vector<std::string> pads;
        for (const std::string& pad : lead.pads)
            if (target.footprint->hasPad(pad)) pads.push_back(pad);
        if (pads.empty()) return proposal->why = target.name + " has no pad " + padList(lead.pads) + " for the pin " + pins[on[0]], false;
        if (on.size() > pads.size())
            return proposal->why = "its pins " + pins[on[0]] + " and " + pins[on[1]] + " would share pad " + pads[0], false;
        for (size_t i = 0; i < on.size(); ++i) {
            pairs.emplace_back(pins[on[i]], pads[i]);
            used.push_back(pads[i]);
        }
        for (size_t i = on.size(); i < pads.size(); ++i)
            proposal->notes.push_back("pad " + pads[i] + " of " + target.name + " is " + pins[on[0]] +
                                      " too, and no pin goes there: KiCad leaves it without a net");
    }
    // The first pad that two pins would share.
    std::map<std::string, size_t> uses;
    for (const std::string& pad : used) ++uses[pad];
    for (const std::string& pad : used)
        if (uses[pad] > 1) return proposal->why = "two of its pins would share pad " + pad, false;
    // Back in the pins' order.
    std::multimap<std::string, const std::pair<std::string, std::string>*> pairsOf;
    for (const auto& pair : pairs) pairsOf.emplace(pair.first, &pair);
    for (const std::string& pin : pins) {
        const auto range = pairsOf.equal_range(pin);
        for (auto at = range.first; at != range.second; ++at) proposal->pairs.push_back(*at->second);
    }
    const std::string package = packageKey(target.name);
    const bool tabOfItsOwn = package == "SOT-223 (tab pad 4)" || package == "TO-252-3_TabPin4";
    if (tabOfItsOwn && target.footprint->hasPad("4") && uses.count("4") == 0) {
        bool noted = false;
        for (const std::string& note : proposal->notes) noted = noted || note.rfind("pad 4 ", 0) == 0;
        if (!noted)
            proposal->notes.push_back("pad 4 of " + target.name + " is the tab, and no pin goes there: KiCad leaves it "
                                      "without a net (the " + leadPackage(package) + " footprints named _TabPin2 number the "
                                      "tab 2)");
    }
    return true;
}

// Numbered pins stay on their pads; an exposed pad goes to the footprint's.
bool numberedAndExposed(const std::vector<std::string>& pins, const std::vector<std::string>& numbers, const MapTarget& target,
                        PinMapProposal* proposal) {
    std::set<std::string> used;
    const std::string exposed = exposedPadOf(target);
    for (size_t i = 0; i < pins.size(); ++i) {
        const std::string pad = isNumbered(numbers[i]) ? numbers[i] : exposed;
        if (pad.empty()) return proposal->why = target.name + " has no exposed pad by KiCad's naming for the pin " + pins[i], false;
        if (!target.footprint->hasPad(pad)) return proposal->why = target.name + " has no pad " + pad + " for the pin " + pins[i], false;
        if (!used.insert(pad).second) return proposal->why = "two of its pins would share pad " + pad, false;
        proposal->pairs.emplace_back(pins[i], pad);
    }
    return true;
}

// The map the footprint text's lead order gives (lead_order.h), on a
// footprint whose numbered pads are 1 to as many as the order's letters,
// or those and KiCad's tab after them; not found on any other.
PinMapProposal statedProposal(const std::string& order, const std::vector<std::string>& pins, const MapTarget& target) {
    PinMapProposal stated;
    if (order.empty()) return stated;
    const long highest = numberedOneTo(*target.footprint), leads = static_cast<long>(order.size());
    const bool tab = highest == leads + 1 && exposedPadOf(target) == std::to_string(highest);
    stated.pairs = highest == leads || tab ? leadOrderPairs(order, pins) : stated.pairs;
    if (stated.pairs.empty()) return stated;
    if (tab)
        stated.notes.push_back("pad " + std::to_string(highest) + " of " + target.name +
                               " is the tab, and no pin goes there: KiCad leaves it without a net");
    stated.source = "the footprint text states the lead order " + order + ", KiCad's numbering of it (" + leadOrderSymbol(order) + ")";
    // It holds for the values it was checked with: another may contradict it.
    stated.ofValue = true;
    sortByPad(&stated.pairs);
    return stated;
}

// Whether the value's map, in the proposal, agrees with the lead order the
// footprint text states; the order reversed on a row of pads is the part
// turned round on the old board, and its own map stands, with a note.
// Where they disagree, the proposal holds no map and says why.
bool agreesWithStated(const std::string& order, const PinMapProposal& stated, const Pinout& pinout, const MapTarget& target,
                      PinMapProposal* proposal) {
    std::vector<std::pair<std::string, std::string>> own = proposal->pairs;
    sortByPad(&own);
    if (own == stated.pairs) return true;
    if (reversedPairs(own, stated.pairs, order.size()) && padsInRow(*target.footprint, order.size())) {
        proposal->notes.push_back("the footprint text " + target.text + " states the lead order " + order + ", the reverse of " +
                                  pinout.source + ": the part sat turned round on it, and here its leads go to their own pads");
        return true;
    }
    proposal->pairs.clear();
    proposal->notes.clear();
    proposal->why = "the footprint text " + target.text + " states the lead order " + order + " (" + pairsText(stated.pairs) + ", as " +
                    leadOrderSymbol(order) + "), but " + pinout.source + " gives " + pairsText(own) + " on " + target.name;
    return false;
}

} // namespace

PinMaps::PinMaps(const LibrarySet* symbols)
    : symbols_(symbols == nullptr || symbols->libraries.empty() ? nullptr : new SymbolLibraries(*symbols)) {}

PinMaps::~PinMaps() = default;

std::vector<FoundSymbol> PinMaps::symbolsIn(const std::string& normalized, const std::vector<std::string>& starts) {
    std::vector<FoundSymbol> found = symbols_->withBase(normalized, starts);
    // Else the symbols named by the longest start of the value that the
    // table reads as one family with it (BC547 for BC547BTA, LM7805_TO220
    // for LM7805CT); never a shorter one than the longest that has any.
    // The family is the table's in any package: the symbols' footprints say which fits.
    std::vector<const PinoutRow*> rows;
    for (const PinoutRow& row : pinoutTable())
        if ((row.status == PinoutStatus::agreed || row.status == PinoutStatus::unverified) && matchesRow(row, normalized))
            rows.push_back(&row);
    for (size_t length = normalized.size() - 1; found.empty() && !rows.empty() && length > 0; --length) {
        const std::string start = normalized.substr(0, length);
        bool family = false;
        for (const PinoutRow* row : rows) family = family || matchesRow(*row, start);
        if (family) found = symbols_->withBase(start, starts);
    }
    if (!found.empty()) return found;
    // Else the names the value spells, the best way any does.
    std::vector<std::pair<Spelling, FoundSymbol>> spelled = symbols_->spelledBy(normalized, starts);
    Spelling best = Spelling::none;
    for (const auto& each : spelled)
        if (best == Spelling::none || each.first < best) best = each.first;
    for (auto& each : spelled)
        if (each.first == best) found.push_back(std::move(each.second));
    return found;
}

std::vector<FoundSymbol> PinMaps::symbolsOf(const std::string& normalized, const std::string& package,
                                            const std::vector<std::string>& starts, bool everyLibrary) {
    if (symbols_ == nullptr || normalized.empty()) return {};
    std::string key = normalized + "\n" + package + (everyLibrary ? "\nall" : "");
    for (const std::string& start : starts) key += "\n" + start;
    const auto known = found_.find(key);
    if (known != found_.end()) return known->second;
    std::vector<FoundSymbol> found = symbolsIn(normalized, starts);
    // A value the libraries of its kind lack may be in any other; but one
    // of the makers' table is a family whose symbols are of those kinds.
    const bool tabled = std::any_of(pinoutTable().begin(), pinoutTable().end(),
                                    [&normalized](const PinoutRow& row) { return matchesRow(row, normalized); });
    if (found.empty() && everyLibrary && !starts.empty() && isPartNumber(normalized) && !tabled) found = symbolsIn(normalized, {});
    return found_[key] = found;
}

const PinMaps::Pinout& PinMaps::valuePinout(const std::string& prefix, const std::string& value,
                                            const std::vector<std::string>& pins, const MapTarget& target, bool everyLibrary) {
    const std::vector<std::string> starts = librariesFor(prefix, value, pins);
    std::string key = value + "\n" + target.name + (everyLibrary ? "\nall" : "");
    for (const std::string& start : starts) key += "\n" + start;
    std::shared_ptr<const Pinout>& known = pinouts_[key];
    if (known == nullptr) {
        std::shared_ptr<const Pinout> made(new Pinout(pinoutOf(value, starts, target, everyLibrary)));
        known = alike_.emplace(made->content(), made).first->second;
    }
    return *known;
}

PinMaps::Pinout PinMaps::pinoutOf(const std::string& value, const std::vector<std::string>& starts, const MapTarget& target,
                                  bool everyLibrary) {
    Pinout none;
    const std::string package = packageKey(target.name);
    // The first reading of the value that the table or the symbols know;
    // a row that refuses it asks no symbol.
    std::string normalized;
    std::vector<const PinoutRow*> rows;
    std::vector<FoundSymbol> found;
    for (const std::string& reading : valueReadings(value)) {
        normalized = reading;
        rows = package.empty() ? std::vector<const PinoutRow*>{} : pinoutRows(normalized, package);
        const bool refused = std::any_of(rows.begin(), rows.end(), [](const PinoutRow* row) {
            return row->status == PinoutStatus::disputed || row->status == PinoutStatus::noProposal;
        });
        if (!refused) found = symbolsOf(normalized, package, starts, everyLibrary);
        if (!rows.empty() || !found.empty()) break;
    }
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
    std::vector<FoundSymbol> fitting;
    Pinout drawn;
    const FoundSymbol* unnamed = nullptr;
    for (const FoundSymbol& symbol : found) {
        if (!fitsTarget(symbol.footprint, target, package)) continue;
        // A symbol whose pins have no names says nothing of which lead is which.
        const bool named = symbol.pins.empty() || std::any_of(symbol.pins.begin(), symbol.pins.end(), [](const SymbolPin& pin) {
                               return !pin.name.empty() && pin.name != "~";
                           });
        if (!named) {
            unnamed = &symbol;
            continue;
        }
        const Pinout own = pinoutOfSymbol(symbol);
        if (!fitting.empty() && !drawn.agrees(own))
            return none.why = "KiCad's symbols " + fitting.front().library + ":" + fitting.front().name + " and " + symbol.library +
                              ":" + symbol.name + " give " + value + " different pads",
                   none;
        fitting.push_back(symbol);
        drawn.merge(own);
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
    none.unknown = row == nullptr && unnamed != nullptr;
    if (none.unknown)
        return none.why = "KiCad's symbol " + unnamed->library + ":" + unnamed->name + " of " + value +
                          " names none of its pins, so which pad each is it does not say",
               none;
    if (row != nullptr) {
        std::string symbols = row->symbols;
        const bool several = symbols.find(' ') != std::string::npos;
        for (size_t blank = symbols.find(' '); blank != std::string::npos; blank = symbols.find(' ', blank + 2)) symbols.replace(blank, 1, ", ");
        return none.why = "the makers' table holds " + value + " in " + package + " only as KiCad's " + (several ? "symbols " : "symbol ") +
                          symbols + (several ? " have" : " has") + " it, and no symbol here confirms it",
               none;
    }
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
    none.unknown = true;
    none.why = package.empty() ? "no pinout is known here for " + value + " on " + target.name
                               : "no pinout of " + value + " in " + package + " is known here: no KiCad symbol and no row of the makers' table";
    return none;
}

PinMapProposal PinMaps::propose(const std::string& prefix, const std::string& value, const std::vector<std::string>& pins,
                                const MapTarget& target) {
    PinMapProposal proposal;
    // Eagle's P$n is the pin n, and so is Pn where every pin is named so.
    const bool prefixed = !pins.empty() && std::all_of(pins.begin(), pins.end(), [](const std::string& pin) {
        return !prefixedPin(pin).empty();
    });
    std::vector<std::string> numbers;
    bool eagle = false, named = false;
    for (const std::string& pin : pins) {
        const std::string pad = prefixed ? prefixedPin(pin) : eaglePin(pin);
        eagle = eagle || !pad.empty();
        numbers.push_back(pad.empty() ? pin : pad);
        named = named || !isNumbered(numbers.back());
    }
    const auto numbered = std::find_if(numbers.begin(), numbers.end(), isNumbered);
    if (numbered != numbers.end()) {
        // Numbers stay on their pads: the pins beside them may only be an
        // exposed pad, which the footprint's name places.
        const std::string& pin = pins[static_cast<size_t>(numbered - numbers.begin())];
        bool exposedOnly = true;
        for (size_t i = 0; i < pins.size(); ++i) exposedOnly = exposedOnly && (isNumbered(numbers[i]) || (pinRoles(pins[i]) & kExposedPad) != 0);
        if ((!eagle && !named) || !exposedOnly) return proposal.why = "its pin " + pin + " is a number, which no map renames", proposal;
        // Eagle's pins stand for a footprint of as many pads, no other.
        std::unordered_set<std::string> pads;
        for (const Pad& pad : target.footprint->pads)
            if (!pad.number.empty()) pads.insert(pad.number);
        if (!named && pads.size() != pins.size())
            return proposal.why = target.name + " has " + std::to_string(pads.size()) + " pads for the " + std::to_string(pins.size()) +
                                  (prefixed ? " pins named Pn" : " pins Eagle numbers"),
                   proposal;
        if (!numberedAndExposed(pins, numbers, target, &proposal)) return proposal.pairs.clear(), proposal;
        proposal.source = named      ? "KiCad's exposed-pad footprints: the pad after the leads"
                          : prefixed ? "pins named Pn: the pin n"
                                     : "Eagle's P$n: the symbol's pin n";
        sortByPad(&proposal.pairs);
        return proposal;
    }
    const bool twoPads = padsOneAndTwo(target);
    if (twoPads && pins.size() == 2 && isDiodeFootprint(target)) {
        // C is the cathode where the other pin is the anode.
        const bool anodeFirst = (pinRoles(pins[0]) & kAnode) != 0, anodeSecond = (pinRoles(pins[1]) & kAnode) != 0;
        const auto isCathode = [](const std::string& pin) { return (pinRoles(pin) & kCathode) != 0; };
        if ((anodeFirst && isCathode(pins[1]) && !anodeSecond) || (anodeSecond && isCathode(pins[0]) && !anodeFirst)) {
            for (const std::string& pin : pins) proposal.pairs.emplace_back(pin, (pinRoles(pin) & kAnode) != 0 ? "2" : "1");
            sortByPad(&proposal.pairs);
            proposal.source = std::string("KiCad's ") + diodeKind(target) + " footprints: cathode on pad 1";
            return proposal;
        }
    }
    if (twoPads && pins.size() == 2 && isPolarizedCapacitor(target)) {
        // + or an anode, and - or a cathode (a tantalum's A and C).
        const auto positive = [](const std::string& pin) { return (pinRoles(pin) & (kPlus | kAnode)) != 0; };
        const auto negative = [](const std::string& pin) { return (pinRoles(pin) & (kMinus | kCathode)) != 0; };
        if ((positive(pins[0]) && negative(pins[1]) && !positive(pins[1])) || (positive(pins[1]) && negative(pins[0]) && !positive(pins[0]))) {
            for (const std::string& pin : pins) proposal.pairs.emplace_back(pin, positive(pin) ? "1" : "2");
            sortByPad(&proposal.pairs);
            proposal.source = "KiCad's polarized capacitor footprints: + on pad 1";
            return proposal;
        }
    }
    const Pinout& pinout = valuePinout(prefix, value, pins, target, true);
    const std::string order = statedLeadOrder(target.text);
    const PinMapProposal stated = statedProposal(order, pins, target);
    if (stated.found() && pinout.unknown) return stated;
    if (!pinout.found()) return proposal.why = pinout.why, proposal;
    if (!assign(pins, pinout, target, &proposal)) {
        proposal.pairs.clear();
        proposal.notes.clear();
        proposal.why = pinout.source + " knows " + value + " in " + target.name + ", but " + proposal.why;
        return proposal;
    }
    if (stated.found() && !agreesWithStated(order, stated, pinout, target, &proposal)) return proposal;
    proposal.source = pinout.source;
    proposal.ofValue = true;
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
    const Pinout& pinout = valuePinout(prefix, value, {}, target, false);
    if (pinout.found()) {
        std::vector<std::pair<std::string, std::string>> onPads;
        for (const Pinout::Lead& lead : pinout.leads)
            for (const std::string& pad : lead.pads)
                if (target.footprint->hasPad(pad)) onPads.emplace_back(lead.names.empty() ? "?" : lead.names.front(), pad);
        sortByPad(&onPads);
        std::string leads, pads, names;
        for (const auto& each : onPads) {
            leads += (leads.empty() ? "" : ", ") + each.first + " on pad " + each.second;
            pads += (pads.empty() ? "" : ", ") + each.second;
            names += (names.empty() ? "" : ", ") + each.first;
        }
        return value + " on " + target.name + " has " + leads + " (" + pinout.source + "): check that " + reference +
               "'s pins " + pads + " are its " + names;
    }
    if (kind != PartKind::transistor) return "";
    return "KiCad's " + leadPackage(package) + " footprints number the leads as the makers do, and no pinout of " + value +
           " is known here: check " + reference + "'s pin numbers against its datasheet";
}

std::string PinMaps::contradiction(const std::string& reference, const std::string& prefix, const std::string& value,
                                   const MapTarget& target, const std::string& pad, const std::string& function) {
    if (function.empty() || target.footprint == nullptr) return "";
    const Pinout conventions = conventionPinout(target, prefix, value);
    const Pinout& pinout = conventions.found() ? conventions : valuePinout(prefix, value, {function}, target, true);
    if (!pinout.found()) return "";
    const Pinout::Lead* here = pinout.leadOf(pad);
    if (here != nullptr)
        for (const std::string& name : here->names)
            if (meets(function, name)) return "";
    std::vector<std::string> elsewhere;
    for (const Pinout::Lead* lead : leadsMet(function, pinout))
        for (const std::string& each : lead->pads) elsewhere.push_back(each);
    if (elsewhere.empty()) return "";
    std::stable_sort(elsewhere.begin(), elsewhere.end(), padBefore);
    const std::string what = here == nullptr || here->names.empty() ? "no lead" : here->names.front();
    return reference + "'s pin " + pad + " is " + function + " in the netlist, but " +
           (value.empty() ? std::string("the part") : value) + " on " + target.name + " has " + what + " on pad " + pad + " and " +
           function + " on pad " + padList(elsewhere) + " (" + pinout.source + ")";
}

ValueFootprints PinMaps::valueFootprints(const std::string& prefix, const std::string& value, const std::vector<std::string>& pins,
                                         bool everyLibrary) {
    ValueFootprints out;
    const std::vector<FoundSymbol> found = symbolsOf(normalizedValue(value), "", librariesFor(prefix, value, pins), everyLibrary);
    for (const FoundSymbol& symbol : found) {
        if (!symbol.footprint.empty() && std::find(out.footprints.begin(), out.footprints.end(), symbol.footprint) == out.footprints.end())
            out.footprints.push_back(symbol.footprint);
        for (size_t start = 0; start < symbol.filters.size();) {
            size_t end = symbol.filters.find(' ', start);
            if (end == std::string::npos) end = symbol.filters.size();
            const std::string filter = symbol.filters.substr(start, end - start);
            if (!filter.empty() && std::find(out.filters.begin(), out.filters.end(), filter) == out.filters.end())
                out.filters.push_back(filter);
            start = end + 1;
        }
    }
    if (!found.empty()) out.source = symbolNames(found);
    return out;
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
