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
#include <vector>

#include "report/report.h"
#include "text.h"

namespace footprints {

std::string checkHtml(const Report& report, const std::string& version);
// The same, handed on in pieces as it is made, so that a page of many
// drawings of a large footprint is never held whole (text.h).
void writeCheckHtml(const Report& report, const std::string& version, const TextSink& sink);

// A text for a pad, by its number: "1 K VRAW".
using PadLabels = std::map<std::string, std::string>;

// One footprint as an SVG element at a scale, kept between 48 and 224
// pixels across, with a scale bar in millimetres; each pad labels names is
// labelled, or pad 1 with its number when labels is empty.
// The pads of a footprint in a tree of halves, each split across its
// wider side: distance is the least hypot of the places of pads[of] and
// another pad, in a time that grows with the logarithm of the pads;
// infinity for a pad at no finite place, or with no other there. A label
// is no wider than twice that way, less its pad.
class NearestPads {
public:
    explicit NearestPads(const std::vector<Pad>& pads);
    double distance(size_t of) const;

private:
    void split(size_t begin, size_t end);
    void search(size_t begin, size_t end, size_t of, double* best) const;

    const std::vector<Pad>& pads_;
    std::vector<size_t> order_;       // the pads at finite places
    std::vector<unsigned char> axis_; // by place in order_: the side split across there, x 0, y 1
};

std::string footprintSvg(const Footprint& footprint, double pixelsPerMillimetre, const PadLabels& labels = {});
void drawFootprint(const Footprint& footprint, double pixelsPerMillimetre, const PadLabels& labels, PiecesOut* out);

} // namespace footprints

#endif
