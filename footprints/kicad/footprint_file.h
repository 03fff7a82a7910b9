// A footprint's .kicad_mod file, read for what a suggestion needs: its
// pads, by number, where they are and how large, and the lines of its
// outline, to draw it.
//
// Contract:
//  - readFootprint takes a (footprint ...) or, from older files, a
//    (module ...) list, the file's first, and nothing after it, as KiCad
//    does; false, with the line and what is wrong, for any other file, one
//    KiCad's lexer refuses (sexpr_reader.h) before the list's end, or one
//    whose lists KiCad 10.0.7 does not read (footprint_grammar.h). It reads
//    the text token by token and keeps nothing of it but the pads and the
//    outline: no tree of the file is built.
//  - Every (pad ...) gives a Pad: its number (quoted or not; "" for a pad
//    without one), shape, (at x y [angle]) and (size w h) in millimetres,
//    y pointing down as in KiCad, its type (thru_hole, smd, connect,
//    np_thru_hole) and its hole's (drill d) or (drill oval w h) in
//    millimetres (a round hole's both sides d; 0 with no drill). A pad
//    missing (at) or (size) is at 0,0 and of size 0. Of several (at),
//    (size) or (drill) in a pad, the first counts.
//  - The outline is every fp_line, fp_rect, fp_circle, fp_arc and fp_poly
//    on F.Fab, or, when there is none, on F.SilkS; each as a polyline of
//    points (arcs and circles as 24 straight pieces): polylineOf its
//    Drawing, in which a missing point is 0,0.
//  - hasPad is true when some pad bears that number exactly. readFootprint
//    orders the pads' indices by number (byNumber), so that hasPad takes
//    a time that grows with the logarithm of the pads; for a Footprint
//    whose byNumber does not cover its pads, hasPad looks at every pad.
#ifndef MORV_FOOTPRINTS_FOOTPRINT_FILE_H
#define MORV_FOOTPRINTS_FOOTPRINT_FILE_H

#include <stdint.h>

#include <string>
#include <vector>

#include "problem.h"

namespace footprints {

struct Point {
    double x = 0, y = 0;
};

struct Pad {
    std::string number;
    std::string shape; // rect, roundrect, circle, oval, trapezoid, custom
    Point at;
    double angle = 0; // degrees
    double width = 0, height = 0;
    std::string type; // thru_hole, smd, connect, np_thru_hole
    double drillWidth = 0, drillHeight = 0; // the hole; 0 without one
};

struct Footprint {
    std::vector<Pad> pads;
    std::vector<std::vector<Point>> outline;
    std::vector<uint32_t> byNumber; // indices into pads, ordered by number

    bool hasPad(const std::string& number) const;
};

// One drawn item of a footprint as written: the points it is made from.
struct Drawing {
    enum class Kind { line, rect, circle, arc, poly };
    Kind kind = Kind::line;
    Point start, end, center, mid;
    bool hasMid = false;       // an arc through mid, else a straight line
    std::vector<Point> points; // a polygon's (pts (xy ...) ...)
};

std::vector<Point> polylineOf(const Drawing& drawing);

bool readFootprint(const std::string& text, Footprint* footprint, Problem* problem);

} // namespace footprints

#endif
