// What a footprint's name says of the part: its pitch, body, diameter,
// length, width and height in millimetres, its pin count, rows, exposed
// pad, polarity, mounting, a capacitor's dielectric and EIA chip code, as KiCad's names write them
// (`QFN-20-1EP_4x4mm_P0.5mm`, `C_Disc_D5.0mm_W2.5mm_P5.00mm`,
// `PinHeader_2x05_P2.54mm_Vertical`, `R_0805_2012Metric`) and as KiCad 4's
// did (`C_Disc_D5_P5`, `_Pitch0.5mm`, `_RM10`). The suggestions rank by it:
// a footprint whose name contradicts what the old name states comes after
// every one that does not.
//
// Contract:
//  - readNameFacts reads the name's parts between '_' (KiCad's separator),
//    case aside: after the first, P<n>, Pitch<n> and RM<n> are pitches (up
//    to two), D<n> a diameter, L<n> a length, W<n> a width, H<n> a height,
//    SMD and THT the mounting, EP<a>x<b> (or EP<a>, square) the exposed
//    pad's sides, <a>x<b>[x<h>] a
//    body, unless both are whole numbers, the first at most 4 and the
//    second written with a leading zero or at least 10, which is a grid of
//    rows x pins (`2x05`), or the second has three digits or more, which is
//    neither (`1x2032`, a count of cells), or the first is a count of two
//    digits with a leading zero and the second a decimal before mm, which
//    is KiCad 4's pins and pitch (`02x2.54mm`); <n>Pin a pin count; EP, 1EP and EP<a>x<b> an
//    exposed pad; <imperial>_<metric>Metric and EIA-<metric> a chip code
//    (kept as the metric one), EIA-<metric>-<h> a height in tenths.
//    The first part gives the pin count for the families that count pins
//    (`DIP-8`, `SOIC-14W`, `QFN-20-1EP`, `TSSOP56`), or the one after the
//    outline for those named by an outline (`SOT-23-6`, `TO-220-3`), and no
//    exposed pad when it names none; a first part CP means polarised, C
//    not. Pad<a>x<b> (a hand-solder land) and Drill<n> are not the body.
//    A capacitor's family gives its dielectric: CP_Elec, C_Elec, CP_Radial,
//    C_Radial and CP_Axial are aluminium cans (an Elec's <a>x<b> being its
//    diameter and height); CP_EIA and any Tantal part tantalum;
//    C_Disc, C_Rect, C_Axial and a chip code ceramic or film. A name that
//    says none of it gives facts of nothing.
//  - A number's tolerance is half a unit of its last digit, or 3 % of it,
//    whichever is more: "5" takes 4.5 to 5.5, "2.54" takes 2.50.
//  - compareFacts counts, of the facts both name, those that disagree (a
//    pin count, rows, chip code, mounting or dielectric that differ; a
//    measure farther
//    than the larger tolerance; an exposed pad stated where the other
//    names none; exposed pads of sides that differ, either way round),
//    says whether their polarities differ (a footprint for a
//    part of the other polarity has its pads, unlike one of another size),
//    and sums for those that agree how close they are (1 when
//    equal, 0 at the edge of the tolerance). Two pitches agree when any of
//    each agree; a body of two sides agrees side for side either way
//    round, one of one side with either side; against a name with an AxB
//    body, one with a length or diameter and a width, or a diameter and a
//    height, has those as its body. Mounting and dielectric only ever
//    contradict.
#ifndef MORV_FOOTPRINTS_NAME_FACTS_H
#define MORV_FOOTPRINTS_NAME_FACTS_H

#include <stddef.h>

#include <string>

namespace footprints {

struct Measure {
    double value = 0;     // mm
    double tolerance = 0; // 0: not stated
    bool stated() const { return tolerance > 0; }
};

enum class Dielectric { unstated, aluminium, tantalum, ceramicOrFilm };

struct NameFacts {
    Measure pitch, otherPitch;
    Measure sideA, sideB; // the body; sideB unstated when one side is known
    Measure diameter, length, width, height;
    Measure padA, padB; // the exposed pad's sides
    size_t pins = 0, rows = 0; // 0: not stated
    int exposedPad = -1;       // 1 has one, 0 has none, -1 not stated
    int polarised = -1;
    int surfaceMount = -1; // 1 SMD, 0 through-hole, -1 not stated
    Dielectric dielectric = Dielectric::unstated;
    std::string chipCode; // EIA metric: "2012" for an 0805
};

struct Agreement {
    size_t contradictions = 0; // of pitch, body, measures, pins, rows, chip code, exposed pad, mounting, dielectric
    bool polarity = true;      // false when the two state different polarities
    double closeness = 0;
};

// A number as written, with the tolerance its digits give.
Measure measureOf(const std::string& digits);

// A measure a rule reads, within this share of it either way.
Measure measureAbout(double value, double share);

NameFacts readNameFacts(const std::string& name);

Agreement compareFacts(const NameFacts& stated, const NameFacts& candidate);

// Whether these letters (upper case) name a package family whose name
// counts its pins or names its outline: SOIC, QFN, SOT, TO.
bool isPackageFamily(const std::string& letters);
// Whether they name one whose name counts its pins: SOIC, QFN, not SOT.
bool countsPins(const std::string& letters);

} // namespace footprints

#endif
