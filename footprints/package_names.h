// Older libraries' footprint names read as packages: what KiCad's own
// libraries call a footprint that `0805`, `SO8`, `AXIAL0.4`, `HC49` or
// `DPAK` meant, for a part of a given kind. These are facts of public
// naming conventions (EIA chip codes and their metric twins, JEDEC and EIAJ
// package names, Protel's AXIAL/RAD/RB pitches in tenths of an inch, KiCad's
// own naming rules), not of any one library.
//
// Contract:
//  - partKind reads the kind of part from its reference prefix and value:
//    R resistor, C capacitor, L and FB inductor, D diode (an LED when the
//    value says LED or a colour), LED, Q transistor, U and IC chip, J, P,
//    CON, CN connector, Y and XTAL crystal, F fuse, BT and BAT battery, SW
//    and S switch, TP test point, JP jumper; X is a connector or a crystal.
//  - packageTemplates gives the shapes of KiCad names that fit an old name
//    for that kind, that many pins and that value (a watch crystal's
//    frequency picks a cylinder over an HC-49): each a start the name must have, parts it
//    must hold, parts that make it likelier, and a weight. A name that no
//    rule reads gives none; the ranking then compares words.
//    The rules are a table of patterns over the name's tokens
//    (token_pattern.h): a name of any length is read, in time that grows
//    with it and on a stack that does not.
//  - tokensOf splits a name into runs of letters and runs of digits (with
//    '.' or ',' as a decimal point), upper case: "SOT-23-5" gives
//    "SOT 23 5", "AXIAL0.4" gives "AXIAL 0.4".
#ifndef MORV_FOOTPRINTS_PACKAGE_NAMES_H
#define MORV_FOOTPRINTS_PACKAGE_NAMES_H

#include <string>
#include <vector>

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
};

struct NameTemplate {
    std::string start;                  // the name begins with this
    std::vector<std::string> holds;     // and holds each of these
    std::vector<std::string> likelier;  // each of these it holds adds a little
    double weight = 0;
};

PartKind partKind(const std::string& prefix, const std::string& value);

std::vector<NameTemplate> packageTemplates(const std::string& oldName, PartKind kind, size_t pins,
                                           const std::string& value);

std::string tokensOf(const std::string& name);

// The library nicknames that hold footprints of a kind start with one of
// these ("Resistor_", "Package_TO_SOT_"); none for unknown.
std::vector<std::string> kindLibraries(PartKind kind);

} // namespace footprints

#endif
