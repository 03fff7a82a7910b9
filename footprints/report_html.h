// check --html: one page that loads nothing, for a person choosing among
// the suggestions.
//
// Contract:
//  - One self-contained HTML file: styles inline, every drawing inline SVG,
//    no script, no link, no image or font from anywhere.
//  - For each group not found: its footprint text, its parts and values,
//    why KiCad will not find it, whether its first suggestion is sure or
//    what there is to choose, and each suggestion drawn from its file:
//    every pad at its place, size, shape and angle, pad 1 in another colour
//    and labelled, the outline when it has one, with its name, library and
//    pad count; a group's drawings at one scale, so that sizes compare. The
//    first suggestion's pads are labelled with the pin each gets (through
//    its pin map) and that pin's net in the group's first part: "1 K VRAW".
//  - "Pads and nets": every part whose first suggestion maps its pins, or
//    that has notes (check.h), drawn on the footprint KiCad places or the
//    first suggestion, each pad labelled with its pin and net.
//  - Every drawing has a scale bar in millimetres.
//  - Every text from the netlist or the libraries is escaped.
#ifndef MORV_FOOTPRINTS_REPORT_HTML_H
#define MORV_FOOTPRINTS_REPORT_HTML_H

#include <map>
#include <string>

#include "report.h"

namespace footprints {

std::string checkHtml(const Report& report, const std::string& version);

// A text for a pad, by its number: "1 K VRAW".
using PadLabels = std::map<std::string, std::string>;

// One footprint as an SVG element at a scale, kept between 48 and 224
// pixels across, with a scale bar in millimetres; each pad labels names is
// labelled, or pad 1 with its number when labels is empty.
std::string footprintSvg(const Footprint& footprint, double pixelsPerMillimetre, const PadLabels& labels = {});

} // namespace footprints

#endif
