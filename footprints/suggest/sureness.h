// Whether a suggestion is sure, or the user's to choose: a footprint is
// sure only when it agrees with everything the parts and their footprint
// text state and no other land comes as close. Only a sure one becomes an
// active line of a map; the others are the user's to decide, and doubtsOf
// says what there is to decide.
//
// Contract:
//  - libraryKind reads the kind of part a library holds from its nickname
//    (Resistor_, Potentiometer_: resistor; Capacitor_; Inductor_ and
//    Ferrite_: inductor; Diode_; LED_; Crystal; Oscillator;
//    Connector and TerminalBlock: connector; Package_ and Transistor_:
//    chip; Fuse; Battery; Button_Switch_: switch; TestPoint; Jumper);
//    unknown for any other. footprintKind is the library's kind, else the
//    one the footprint's name says (kindOfName: R_0805 a resistor's).
//  - takesKind: a footprint of a passive's kind takes that kind alone (a
//    resistor's takes a resistor, also an array of more than two pins on a
//    chip's package); a diode goes on a diode's or a chip's package, an LED
//    on an LED's, a transistor on a chip's, a connector on a connector's,
//    a jumper or a test point on theirs or a connector's; a chip on any
//    but a passive's; a part of unknown kind on any; and one of unknown
//    kind takes any part but a passive (resistor, capacitor, inductor,
//    diode, LED, crystal, oscillator, fuse, battery).
//  - partsKind is the kind the prefix and value say, made finer by the one
//    the name's words say (a D whose name says LED is an LED); conflict is
//    set when the two are other kinds (a name saying capacitor on an R).
//  - footprintFacts is readNameFacts of the name, mounted as its library's
//    nickname says where it says (…_SMD…, …_THT…).
//  - mountOf is 1 for SMD and 0 for through-hole: by the library's
//    nickname (…_SMD…, …_THT…), else the name (SMD, THT), else the pads
//    (a numbered thru_hole pad, or all numbered pads smd); -1 when none
//    says.
//  - sameLand: the same numbered pads, every pad of one (numbered or not:
//    a mounting hole counts) having a pad of its number and type on the
//    other within 0.25 mm, of sizes within a quarter of its own (or 0.1
//    mm; of any size where both go through a hole of a stated drill) and
//    with a hole within kDrillStep of its own, side for side
//    (none for none), each number through a hole on both or on neither (a
//    land with more holes for another pitch holds the plain one's).
//  - signedPins: a pin named + or - (or PLUS, MINUS, POS, NEG: pin_names.h)
//    makes the parts polarised.
//  - doubtsOf gives nothing for a sure suggestion, and otherwise each
//    reason in words: the name matched by its words alone; a stated fact
//    the footprint contradicts, or its polarity or mounting; a library of
//    another kind than the parts'; the name's kind against the prefix's
//    (but for a chip land of one passive, C0402, under another's prefix,
//    an L, whose value's unit says no other kind, where the first is of
//    the prefix's kind and that chip size); a chip land for a D whose name
//    and value say neither diode nor LED; the first part of the name's
//    unread (package_names.h) that is neither neutral (an extension, a
//    mounting, a standing, a land's make-up or print), a lead order, a
//    kind word, nor a bare number, quoted, and a size in it (2MM, 100MIL)
//    where the first's pitch is another; gEDA/PCB's HEADER<n>_<k> of more
//    than two pins (k rows or an instance's number); a value that is a
//    frequency (8MHz) on a footprint whose library is of a kind other than
//    a crystal's, an oscillator's or a chip's; numbered pads beyond the parts'
//    pins where the name states no such count (an exposed pad of a
//    footprint named with one aside, and pads numbered below the parts'
//    highest pin number, which their netlist leaves unconnected), or more
//    than four of which the parts use half or fewer; a footprint the name
//    reads better by kFallback that lacks a pad for a pin and contradicts
//    nothing the parts state (the first is a makeshift), unless it is the
//    first's land numbered otherwise; a later suggestion whose name holds
//    whole (between underscores) a maker's part number the text holds
//    whole, where the first's holds it only in part (B8B-ZR of
//    B8B-ZR-SM4-TF; a count, a grid or a size is no part number); and a
//    rival: a later suggestion within kCloseSecond, with no doubt of its
//    own, of another package.
//    There is no rival where the first is the name as given or holds a
//    maker's part number the name holds and the later one is neither, or
//    the first's name holds whole a part number the text holds whole and
//    the later one's does not (B2P-VH against B2P-VH-FB-B), nor where
//    KiCad's symbols of the parts' value are drawn on the first and
//    not on the other (for two leads through holes on both, on the first's
//    body: its name but for the pitch).
//  - Two footprints are of one package for the parts when they are of one
//    kind, and either both have two leads through holes and their names
//    are the same but for the pitch (which bent leads take), or they have
//    the same land, their names give the same way of standing (Vertical,
//    Horizontal, Angled, Straight, TabUp, TabDown, Lying, Standing) and
//    state nothing against each other but a height, a count of leads (the
//    land settles it) and an outline that the parts' name tells apart:
//    what it states or makes likely of the body is closer to the first's
//    by half a tolerance or more; or two resistors lying between their
//    two holes (R_Axial_…_Horizontal) on one land, where neither the name
//    states a body nor the value a power (1W, 1/4 W). A name written
//    KiCad's way (R_0603_HandSoldering) says its kind whatever the
//    prefix; a connector may stand on a chip's package.
//  - doubtsOf looks each of the parts' pins up once in the candidate's
//    pin map (the last pair of a pin counts), so a part of many pins costs
//    as many lookups.
#ifndef MORV_FOOTPRINTS_SURENESS_H
#define MORV_FOOTPRINTS_SURENESS_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kicad/footprint_file.h"
#include "suggest/package_names.h"

namespace footprints {

// How much lower than the first a footprint of another land may score and
// still leave the choice to the user.
constexpr double kCloseSecond = 4;
// How much better by its name alone a footprint that lacks the parts'
// pins may rank than the first before the first is a makeshift.
constexpr double kFallback = 10;
// Holes this far apart in width, in millimetres, take the same lead.
constexpr double kDrillStep = 0.1 + 1e-9;

// How a candidate was found, from the weakest ground to the strongest.
enum class Ground { words, described, template_, partNumber, name };

struct PartsClaim {
    PartKind kind = PartKind::unknown;
    bool conflict = false;         // the name says another kind than the prefix
    PartKind prefixKind = PartKind::unknown;
    PartKind nameKind = PartKind::unknown;
    bool chipDiodeOrLed = false;   // a D whose value and name do not say which
    const NameReading* reading = nullptr;
    std::string footprintText;
    std::string value;             // the first part's
    std::vector<std::string> pins; // every pin the parts name
    // The best footprint by the name alone that lacks a pad for a pin, and
    // its rank by name; empty when every one read fits.
    std::string unfitting;
    double unfittingByName = 0;
    std::shared_ptr<const Footprint> unfittingFootprint; // its pads, when read
    // The footprints KiCad's symbols of the parts' values are drawn on
    // ("Library:Name"), asked for only where they may settle a rival.
    std::function<std::vector<std::string>()> valueFootprints;
};

struct CandidateView {
    const std::string* library = nullptr;
    const std::string* name = nullptr;
    const NameFacts* facts = nullptr; // read from its name, with its library's mounting
    const Footprint* footprint = nullptr;
    const std::vector<std::pair<std::string, std::string>>* pinMap = nullptr;
    Ground ground = Ground::words;
    double score = 0;
    double byName = 0; // its rank by the name alone
};

PartKind libraryKind(const std::string& nickname);
PartKind footprintKind(const std::string& library, const std::string& name);
bool takesKind(PartKind library, PartKind part, size_t pins);
PartsClaim partsClaim(const std::string& prefix, const std::string& value, const NameReading& reading,
                      const std::string& footprintText, const std::vector<std::string>& pins);
// Whether a pin is named + or - (PLUS, MINUS, ...): a polarised part's.
bool signedPins(const std::vector<std::string>& pins);
int mountOfLibrary(const std::string& nickname);
// What a footprint's name states (readNameFacts), with its library's mounting.
NameFacts footprintFacts(const std::string& library, const std::string& name);
int mountOf(const std::string& library, const NameFacts& facts, const Footprint& footprint);
bool sameLand(const Footprint& a, const Footprint& b);
const char* kindName(PartKind kind);

// others: the suggestions after the first, best first.
std::vector<std::string> doubtsOf(const PartsClaim& claim, const CandidateView& first, const std::vector<CandidateView>& others);

} // namespace footprints

#endif
