// Which pad of a footprint each of a part's pins goes to, when the part
// names its pins by what they do (A, K, E, B, C, IN, GND, OUT, +, -) and
// the footprint numbers its pads; and what to check on a polarized part
// whose pins are numbers already. A map is never guessed: it comes from a
// source named with it, or there is none, with why.
//
// Contract:
//  - A pin meets a lead by what it does (pin_names.h: meets): a design's
//    spellings of a role against the spellings KiCad's symbols and the
//    makers' table use for it.
//  - Eagle's P$n is the pin n, and so is Pn where every pin of the part is
//    named so (P1 to P100). A part whose pins are all numbers (or P$n, or
//    Pn) gets no map, but for P$n or Pn pins sent to their pads n on a
//    footprint of as many numbered pads as the part has pins; one with
//    numbers and named pins gets one only where every named pin is an
//    exposed pad or a tab (EP, EXP, PAD, TAB, ...) and the footprint has
//    one after its leads: where its numbered pads are 1 to N+1, pad N+1 of
//    a name "...-N-1EP...", or of any other name where N is 2 or more and
//    N+1 is one pad larger than twice any other numbered one (SOT-223's
//    tab 4). Every pin of the part is in its map, a number on its own pad.
//  - propose tries, for named pins, in this order:
//    1. KiCad's footprint conventions, by the footprint and the pins' names
//       alone. A footprint named D_* in a library Diode_*, or LED_* in a
//       library LED_*, with the numbered pads 1 and 2 alone, takes an anode
//       on pad 2 and a cathode (K, KA, CA, CATHODE, KATHODE, or C or CA
//       where the other pin is an anode) on pad 1; a CP_* footprint of a
//       library Capacitor_* with pads 1 and 2 alone takes + (or an anode)
//       on pad 1 and - (or a cathode) on pad 2.
//    2. The part's value (normalizedValue): KiCad's symbols that the value
//       names, the first of these that finds any: whose base (symbolBase)
//       is the value; whose base starts it when the value and the base
//       both match one row of the makers' table (pinout_table.h); that the value spells exactly, as
//       ordered, with the maker's letters left out or as their family
//       (symbol_names.h), the best of these found. They are looked for in the
//       libraries of the part's kind and pins (Transistor_*,
//       Triac_Thyristor, Regulator_*, Reference_Voltage,
//       Sensor_Temperature, Diode*, LED*) and the project's own, and, for a
//       map or a pin function, where none is found there and the value
//       reads as a part number (letters and two digits, no quantity such as
//       10u) that no row of the makers' table matches, in every library
//       (symbol_library.h). Of
//       those, the ones whose footprint is the candidate, its hand-solder
//       variant, or of its leads (leadPackage) count; with the table's
//       rows for the value and package.
//    3. The lead order the part's footprint text (MapTarget::text) states
//       (lead_order.h), where the pins are its letters and the footprint's
//       numbered pads are 1 to as many, or those and KiCad's tab after
//       them: each pin on its letter's place, as KiCad's symbols of that
//       order number them. It gives the map only where nothing is known of
//       the value; where the value's pinout gives other pads there is no
//       map, and why names both, but for the order reversed on a footprint
//       whose pads stand in one row (the part turned round on the old
//       board), where the value's map stands and a note says so. A map from
//       it is ofValue: a value it was not checked with may contradict it.
//  - A symbol's leads are its pins, joined only where KiCad makes them one
//    lead: a pin on several pads ([1-4]), pins of one name in one unit at
//    one place, power pins of one name. A pin meets one lead or none: a
//    name on separate leads (another unit, a series pair, an array) gives
//    no map, saying which pads. A lead on several pads takes its pin on the
//    lowest the footprint has, and a note names the others; pins of one
//    function with Eagle's @1, @2 take its pads in turn. No two pins share
//    a pad, and every pad is the footprint's.
//  - There is no map, and why says so, when: a row for the value and
//    package is disputed or noProposal; KiCad's symbols of that value are
//    all of another package, and the table has no agreed row for this
//    one; the sources found give different pads (two symbols, or a
//    symbol and the table); the only row is unverified and no KiCad
//    symbol agrees with it; the pins meet none of the leads, or a name
//    repeated on separate leads; or nothing is known of the value on that
//    footprint.
//  - A map's source names it: "Transistor_BJT:2N3904, KiCad's symbol";
//    "KiCad's diode footprints: cathode on pad 1"; "BC546-BC548 in
//    TO-92, the makers' table: onsemi BC546/D ..."; ofValue is true for a
//    map from the value's pinout, which holds for that value alone. Its
//    notes name a lead's other pads and a tab pad (SOT-223's 4) no pin
//    reaches.
//  - polarityNote, for a part whose pins are the footprint's pads, names
//    how the footprint numbers a polarized part's leads: a diode's or an
//    LED's cathode on pad 1, a polarized capacitor's + on pad 1 (by the
//    footprints above), a transistor's or a regulator's leads by its
//    value's pinout where one is known, else, for a transistor on a TO or
//    SOT footprint of the table's packages, that its pins follow the
//    makers' lead numbers; empty for any other part.
//  - contradiction, for a pin on a pad with the function the netlist
//    gives it ((pinfunction ...)), names the known pinout (conventions or
//    the value's) when the function meets another pad's lead and not that
//    pad's; empty when it agrees or nothing is known.
//  - valueFootprints are the footprints and ki_fp_filters of the symbols
//    the value names, found as for a pin map (with everyLibrary, in every
//    library where those of its kind hold none), each once, in the
//    libraries' order: a source for suggestions where the footprint text
//    says little, and a favour among the packages it reads.
//  - propose takes a time that grows with the pins, the pads and the
//    leads each pin meets, not with their products: a pin settled on one
//    lead takes it from the others that meet it (each settled pin once, in
//    the order rounds over the pins in turn reach it), and Pn pins count
//    the footprint's distinct pads through a set.
#ifndef MORV_FOOTPRINTS_PIN_MAPS_H
#define MORV_FOOTPRINTS_PIN_MAPS_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kicad/footprint_file.h"
#include "kicad/library_set.h"
#include "kicad/symbol_library.h"

namespace footprints {

struct PinMapProposal {
    std::vector<std::pair<std::string, std::string>> pairs; // pin to pad, in the pins' order
    std::string source; // empty when there is no map
    std::string why;    // when there is none
    std::vector<std::string> notes;
    bool ofValue = false; // the value's pinout: for parts of that value alone

    bool found() const { return !source.empty(); }
};

// What KiCad's symbols of a value say of its footprint.
struct ValueFootprints {
    std::vector<std::string> footprints; // "Library:Name"
    std::vector<std::string> filters;    // ki_fp_filters patterns
    std::string source;                  // the symbols, "Library:Name, KiCad's symbol"
};

// The footprint a map is for.
struct MapTarget {
    std::string library;
    std::string name;
    const Footprint* footprint = nullptr;
    std::string text = ""; // the footprint text the part names, which may state its lead order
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
    std::string contradiction(const std::string& reference, const std::string& prefix, const std::string& value,
                              const MapTarget& target, const std::string& pad, const std::string& function);
    // everyLibrary: where the libraries of the part's kind hold no symbol
    // of a value that reads as a part number, every other library too.
    ValueFootprints valueFootprints(const std::string& prefix, const std::string& value, const std::vector<std::string>& pins,
                                    bool everyLibrary = false);

    // Null when no symbol libraries are installed.
    const SymbolLibraries* symbols() const { return symbols_.get(); }

    // A value's leads in one package, from the sources that agree on them.
    struct Pinout;

private:
    // The value's pinout on the target, each value, footprint and set of
    // libraries worked out once.
    // everyLibrary: a value the libraries of its kind lack is looked for
    // in every other, for what places pins (maps, pin functions).
    const Pinout& valuePinout(const std::string& prefix, const std::string& value, const std::vector<std::string>& pins,
                              const MapTarget& target, bool everyLibrary);
    Pinout pinoutOf(const std::string& value, const std::vector<std::string>& starts, const MapTarget& target, bool everyLibrary);
    std::vector<FoundSymbol> symbolsOf(const std::string& normalized, const std::string& package,
                                       const std::vector<std::string>& starts, bool everyLibrary);
    std::vector<FoundSymbol> symbolsIn(const std::string& normalized, const std::vector<std::string>& starts);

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
