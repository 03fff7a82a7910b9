// Older libraries' footprint names read as packages: what KiCad's own
// libraries call a footprint that `0805`, `SO8`, `AXIAL0.4`, `HC49`,
// `ACY400`, `SOIC127P600X175-8N` or `C_Disc_D5_P5` meant, for a part of a
// given kind, and what the name states of it. These are facts of public
// naming conventions (EIA chip codes and their metric twins, JEDEC and EIAJ
// package names, IPC-7351's grammar of family, pitch, span or body, height
// and pins, Protel's AXIAL/RAD/RB pitches in tenths of an inch, gEDA/PCB's
// in mil, Eagle's grids and outlines, KiCad's own names since KiCad 3 and
// its renames of whole families), not of any one library.
//
// Contract:
//  - partKind reads the kind of part from its reference prefix's leading
//    letters and its value: R resistor (and RN, RA, RV, VR, RP; RT and TH,
//    thermistors), C capacitor, L and FB inductor, D diode (an LED when the
//    value says LED or a colour), LED, Q transistor, U and IC chip, J, P,
//    CON, CN connector, Y and XTAL crystal (an oscillator when the value
//    says OSC), OSC and XO oscillator, F fuse, BT and BAT battery, SW and S
//    switch, TP test point, JP jumper; X is a connector, or a crystal when
//    the value says Hz.
//  - readName gives the shapes of KiCad names that fit an old name for that
//    kind, that many pins and that value (a watch crystal's frequency picks
//    a cylinder over an HC-49): each a start the name must have (case
//    aside), parts it must hold, parts that make it likelier, and a weight.
//    It gives too what the name states, which a footprint's name must not
//    contradict: readNameFacts of the name (name_facts.h), a capacitor's
//    polarity by its words (POL, TANT, ELKO; NP), and over them the facts
//    its rules read (ACY400's 10.16 mm, DIP20's 20 pins, IPC-7351's pitch,
//    body and pins); and what the name makes likely, which only favours a
//    footprint that agrees (the commonest pitch of a QFP of that count,
//    Eagle's outline of a film capacitor).
//  - The rules are a table of patterns over the name's tokens
//    (token_pattern.h), one a family: a name of any length is read, in time
//    that grows with it and on a stack that does not. A name they do not
//    read whole, ending in `_<n>` or `-1` (gEDA/PCB's instance number), is
//    read without it, as gEDA/PCB's, whose TO-92 is in line at 2.54 mm. A
//    name written as KiCad writes them, its family and then its geometry,
//    also gives its family, weighing 90; where no rule read the name, a
//    family holding a number is then read alone (EasyEDA's
//    SOT-23-3_L2.9-W1.3-P1.90-LS2.4-BR as SOT-23-3).
//  - A name that no rule reads gives no templates; the ranking then
//    compares words. packageTemplates is readName's templates.
//  - readName's kind is the one the name's words say, before any package
//    family's name: a word of the kinds' table (RES, CAP, ELKO, TANT,
//    IND, DIODE, LED, CHIPLED, XTAL, FUSE, ...), or a lone R, C, L, D or F
//    that starts a name written KiCad's way (`R_0805`) or stands before
//    or after a chip code (`C0805`, `SMD-1206-C`); unknown when none does.
//    The rules read the name for the kind refinedKind gives.
//  - A reading's unread holds the words of a tail its rule leaves: after a
//    header's grid (HDR1X04_SHROUDED's SHROUDED; a size but its pitch as
//    <n>MM), and after a small outline's count (SO16M's M, TSSOP20W's W;
//    not a measure's letter, a unit nor an exposed pad's word).
//  - Sizes are read in millimetres: 200MIL and 0.2IN as 5.08 MM, 3MM5
//    (the unit as the decimal mark) as 3.5 MM.
//  - A capacitor the name reads on leads, of no polarity nor dielectric it
//    states, whose value is more than 10 uF (47u, 470uF/25V; 4u7 is
//    4.7 uF; a value without a unit says nothing) is read as polarised, an
//    aluminium can; a polarised can's RADIAL <n>MM is its diameter where n
//    is no can's lead pitch (8, 12.5; not 2.5, 5), and the pitch makers
//    give that diameter likely. A polarised word before RADIAL (CPOL-RADIAL,
//    ELKO_RAD) reads a radial can of any size; Panasonic's case codes of
//    SMD cans (PANASONIC_D, _D8: A, B, C, D, D8, E, F, G) their size, for
//    a capacitor alone.
//  - A plain QFN or MLF of a count JEDEC's MO-220 gives most often in one
//    body (16 to 72 pins) makes that body and 0.5 mm likely: QFN32 5x5 mm;
//    a QFN's or DFN's body after its count (DFN-8-3x3) is stated.
//  - A crystal's generic name (CRYSTAL, XTAL) with three pins reads the
//    HC-49 with its can's lead and the ceramic resonators first.
//  - An exposed pad the name states (SO-8EP, SOIC8_EP) reads the -1EP
//    kinds of each family that counts its pins, and their H kinds
//    (SOIC-8-1EP, HSOIC-8-1EP), as a pin of one does (readPins).
//  - SOT, SC and SOD outlines that no other rule reads are KiCad's of that
//    number (SOT563 as SOT-563, SC82AA as SC-82AA, SOD882 as D_SOD-882);
//    letters after a SOT's number are left out, not read (SOT23-W).
//  - A JST connector of no series (JST-2-PTH) reads PH, then XH, the
//    commonest, stating the ways and the mounting its words say but no
//    pitch; a screw terminal whose name says nothing of its wire makes
//    KiCad's Horizontal (the wire from the side) likelier.
//  - A round LED's diameter reads after LED, and after DUOLED, BILED and
//    RGBLED; its pin count picks KiCad's -3 and -4 kinds.
//  - A name no rule reads whole, nor as KiCad writes them, is read
//    without up to two words before the rest and three parts after it (a
//    library's prefix, a file's extension, a maker's or a lead order's
//    letters, sizes): the fewest left out first, the first that a rule
//    reads. What is left out is whole parts between separators, or letters
//    glued after the rest's digits (SOT23EBC), never a part holding letters
//    and digits (FA238) nor a piece of one; what is left out after the rest
//    is the reading's unread, a part a unit (the words before it are taken
//    for a library's prefix). Where none reads it, the name
//    is read as its first tokens (after up to two words, at most eight,
//    a number among them) up to a separator that a part holding letters
//    follows, the longest first: TO-220(VER2)_BIG_PADS as TO-220. A
//    reading whose left-out words say SMD, SMT or THT against the
//    mounting it states is none.
//  - A name no rule reads, nor within, is ranked by the rules' reading of
//    the part's value (HEADER-1*2), which leaves read false.
//  - Each rule says how its family is mounted (SMD, through-hole, either),
//    which the name then states; a rule's make-function may say otherwise.
//  - tokensOf splits a name into runs of letters and runs of digits (with
//    '.' or ',' as a decimal point), upper case: "SOT-23-5" gives
//    "SOT 23 5", "AXIAL0.4" gives "AXIAL 0.4"; a '*' between digits is an
//    X: "1*2" gives "1 X 2".
#ifndef MORV_FOOTPRINTS_PACKAGE_NAMES_H
#define MORV_FOOTPRINTS_PACKAGE_NAMES_H

#include <string>
#include <vector>

#include "suggest/name_facts.h"

namespace footprints {

enum class PartKind {
    unknown,
    resistor,
    capacitor,
    inductor,
    diode,
    led,
    transistor,
    chip,
    connector,
    crystal,
    fuse,
    battery,
    switcher,
    testPoint,
    jumper,
    oscillator,
};

struct NameTemplate {
    std::string start;                  // the name begins with this
    std::vector<std::string> holds;     // and holds each of these
    std::vector<std::string> likelier;  // each of these it holds adds a little
    double weight = 0;
    // start is a whole package's name: the name is it, or it and a variant
    // after '_' (SOT-23, SOT-23_Handsoldering; not SOT-23W)
    bool whole = false;
};

// What the rules read in a name.
struct NameReading {
    std::vector<NameTemplate> templates;
    NameFacts stated, likely;
    PartKind kind = PartKind::unknown; // the kind of part the name's words say
    bool kindByFamily = false;         // said by a first part of KiCad's: R_, CP_, LED_, Crystal_
    bool read = false;                 // a rule took the name, or its KiCad family did
    // The parts after the package word that a reading within left out, as
    // the name writes them (SHROUDED, 2MM, the W of SO16W), upper case.
    std::vector<std::string> unread;
};

PartKind partKind(const std::string& prefix, const std::string& value);

NameReading readName(const std::string& oldName, PartKind kind, size_t pins, const std::string& value);
// The same with what the parts' pins say: a capacitor's pins + and - (or
// an anode and a cathode) make it polarised before the rules read the name,
// where the name says neither; then readPins.
NameReading readName(const std::string& oldName, PartKind kind, const std::vector<std::string>& pins, const std::string& value);

std::vector<NameTemplate> packageTemplates(const std::string& oldName, PartKind kind, size_t pins,
                                           const std::string& value);

// What the parts' pins add to a reading: a pin of an exposed pad (EP, PAD,
// THERMAL, ...: pin_names.h) beside numbered ones states an exposed pad,
// whatever the name says, and a family that counts its pins is read in its
// -1EP kinds too (TSSOP-20 as TSSOP-20-1EP and HTSSOP-20-1EP); a DIP-8 or
// DIP-14 of which an oscillator, a crystal or a part of unknown kind uses
// the four corner pins alone (1, 4, 5, 8) is an oscillator's can of that
// footprint, first.
void readPins(const std::vector<std::string>& pins, PartKind kind, NameReading* reading);

// Whether a capacitor's value is more than KiCad's discs and film boxes
// hold (more than 10 uF), which readName reads as a can on leads.
bool onlyACanHolds(const std::string& value);

// readName's kind of a name alone.
PartKind kindOfName(const std::string& name);

// The kind of a part by its prefix made finer by its name's: an unknown or
// a chip's prefix takes the name's; a diode that the name or the prefix
// says is an LED is one, a crystal or oscillator the one the name says;
// otherwise the prefix's.
PartKind refinedKind(PartKind byPrefix, PartKind byName);

std::string tokensOf(const std::string& name);
// The same tokens, one an element: "SOT-23-5" gives {"SOT", "23", "5"}.
std::vector<std::string> tokenWords(const std::string& name);

// The library nicknames that hold footprints of a kind start with one of
// these ("Resistor_", "Package_TO_SOT_"); none for unknown.
std::vector<std::string> kindLibraries(PartKind kind);

} // namespace footprints

#endif
