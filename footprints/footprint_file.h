// A footprint's .kicad_mod file, read for what a suggestion needs: its
// pads, by number, where they are and how large, and the lines of its
// outline, to draw it.
//
// Contract:
//  - readFootprint takes a (footprint ...) or, from older files, a
//    (module ...) list; false, with the line and what is wrong, for any
//    other file or one KiCad's lexer refuses.
//  - Every (pad ...) gives a Pad: its number (quoted or not; "" for a pad
//    without one), shape, (at x y [angle]) and (size w h) in millimetres,
//    y pointing down as in KiCad. A pad missing (at) or (size) is at 0,0
//    and of size 0.
//  - The outline is every fp_line, fp_rect, fp_circle, fp_arc and fp_poly
//    on F.Fab, or, when there is none, on F.SilkS; each as a polyline of
//    points (arcs and circles as 24 straight pieces).
//  - hasPad is true when some pad bears that number exactly.
#ifndef MORV_FOOTPRINTS_FOOTPRINT_FILE_H
#define MORV_FOOTPRINTS_FOOTPRINT_FILE_H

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
};

struct Footprint {
    std::vector<Pad> pads;
    std::vector<std::vector<Point>> outline;

    bool hasPad(const std::string& number) const;
};

bool readFootprint(const std::string& text, Footprint* footprint, Problem* problem);

} // namespace footprints

#endif
