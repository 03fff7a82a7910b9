// Which pad of a footprint each of a part's pins goes to, when the part
// names its pins by what they do (A, K, E, B, C, IN, GND, OUT, +, -) and
// the footprint numbers its pads; and what to check on a polarized part
// whose pins are numbers already. A map is never guessed: it comes from a
// source named with it, or there is none, with why.
//
// Contract:
//  - propose tries, in this order:
//    1. KiCad's footprint conventions, by the footprint and the pins'
//       names alone. A footprint named D_* in a library Diode_*, or LED_*
//       in a library LED_*, with the numbered pads 1 and 2 alone, takes an
//       anode (A, AN, ANODE) on pad 2 and a cathode (K, KA, CA, CATHODE,
//       KATHODE, or C where the other pin is an anode) on pad 1; a CP_*
//       footprint of a library Capacitor_* with pads 1 and 2 alone takes +
//       on pad 1 and - on pad 2.
//    2. The part's value (normalizedValue): KiCad's symbols whose base
//       (symbolBase) is the value, or starts it when the value and the
//       base both match one row of the makers' table for the footprint's
//       package (pinout_table.h); of those, the ones whose footprint is
//       the candidate or of its leads (leadPackage); and the table's rows
//       for the value and package. Symbols are looked for in the libraries
//       of the part's kind and pins (Transistor_*, Regulator_*,
//       Reference_Voltage, Sensor_Temperature, Diode, LED) and the
//       project's own (symbol_library.h).
//  - The pins meet the leads of a symbol or a row by what they do, each
//    name in any case with blanks and KiCad's _{ } ^{ } ~{ } marks left
//    out: IN VI VIN INPUT; OUT VO VOUT OUTPUT; GND COM COMMON GROUND; ADJ
//    ADJUST (ADJ/GND either); REF; +VS VS V+ +V VCC VDD; E EMITTER; B BASE;
//    C (collector or cathode) COLLECTOR; G GATE; D DRAIN; S SOURCE; A AN
//    ANODE; K KA CA CATHODE KATHODE; + and -; any other name itself. Every
//    pin must meet one lead (a lead on several pads goes to the lowest, and
//    a note names the others), no two pins one pad, and every pad must be
//    the footprint's. A pin named by a number is never sent elsewhere.
//  - There is no map, and why says so, when: a row for the value and
//    package is disputed or noProposal; KiCad's symbols of that value are
//    all of another package, and the table has no agreed row for this
//    one; the sources found give different pads (two symbols, or a
//    symbol and the table); the only row is unverified and no KiCad
//    symbol agrees with it; the pins meet none of the leads; or nothing
//    is known of the value on that footprint.
//  - A map's source names it: "Transistor_BJT:2N3904, KiCad's symbol";
//    "KiCad's diode footprints: cathode on pad 1"; "BC546-BC548 in
//    TO-92, the makers' table: verified: onsemi BC546/D ...". Its notes
//    name a lead's other pads and a tab pad (SOT-223's 4) no pin reaches.
//  - polarityNote, for a part whose pins are the footprint's pads, names
//    how the footprint numbers a polarized part's leads: a diode's or an
//    LED's cathode on pad 1, a polarized capacitor's + on pad 1 (by the
//    footprints above), a transistor's or a regulator's leads by its
//    value's pinout where one is known, else, for a transistor on a TO or
//    SOT footprint of the table's packages, that its pins follow the
//    makers' lead numbers; empty for any other part.
#ifndef MORV_FOOTPRINTS_PIN_MAPS_H
#define MORV_FOOTPRINTS_PIN_MAPS_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "footprint_file.h"
#include "library_set.h"
#include "symbol_library.h"

namespace footprints {

struct PinMapProposal {
    std::vector<std::pair<std::string, std::string>> pairs; // pin to pad, in the pins' order
    std::string source; // empty when there is no map
    std::string why;    // when there is none
    std::vector<std::string> notes;

    bool found() const { return !source.empty(); }
};

// The footprint a map is for.
struct MapTarget {
    std::string library;
    std::string name;
    const Footprint* footprint = nullptr;
};

class PinMaps {
public:
    // symbols may be null: none are installed.
    explicit PinMaps(const LibrarySet* symbols);
    ~PinMaps();
    PinMaps(const PinMaps&) = delete;
    PinMaps& operator=(const PinMaps&) = delete;

    PinMapProposal propose(const std::string& prefix, const std::string& value, const std::vector<std::string>& pins,
                           const MapTarget& target);
    std::string polarityNote(const std::string& reference, const std::string& prefix, const std::string& value,
                             const MapTarget& target);

    // Null when no symbol libraries are installed.
    const SymbolLibraries* symbols() const { return symbols_.get(); }

    // A value's leads in one package, from the sources that agree on them.
    struct Pinout;

private:
    // The value's pinout on the target, each value, footprint and set of
    // libraries worked out once.
    const Pinout& valuePinout(const std::string& prefix, const std::string& value, const std::vector<std::string>& pins,
                              const MapTarget& target);
    Pinout pinoutOf(const std::string& value, const std::vector<std::string>& starts, const MapTarget& target);
    std::vector<FoundSymbol> symbolsOf(const std::string& normalized, const std::string& package,
                                       const std::vector<std::string>& starts);

    std::unique_ptr<SymbolLibraries> symbols_;
    std::map<std::string, std::vector<FoundSymbol>> found_; // by value, package and libraries
    std::map<std::string, std::shared_ptr<const Pinout>> pinouts_; // by value, footprint and libraries
    // Each pinout once, by what it holds: the footprints of one package
    // share their value's.
    std::map<std::string, std::shared_ptr<const Pinout>> alike_;
};

// Whether a pin's name is a number: a pad already.
bool isNumbered(const std::string& pin);

// "E=1 B=2 C=3".
std::string pairsText(const std::vector<std::pair<std::string, std::string>>& pairs);

} // namespace footprints

#endif
