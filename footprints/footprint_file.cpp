#include "footprint_file.h"

#include <math.h>
#include <stdlib.h>

#include "sexpr_reader.h"
#include "text.h"

namespace footprints {
namespace {

constexpr int kArcPieces = 24;

double number(const Sexpr& atom) { return atom.isList ? 0 : strtod(atom.text.c_str(), nullptr); }

// The n-th number of a child list (head at 0), or 0.
double childNumber(const Sexpr* child, size_t n) {
    return child != nullptr && child->items.size() > n ? number(child->items[n]) : 0;
}

Point pointOf(const Sexpr* child) { return Point{childNumber(child, 1), childNumber(child, 2)}; }

std::string layerOf(const Sexpr& item) {
    const Sexpr* layer = item.value("layer");
    return layer != nullptr ? layer->text : "";
}

Pad readPad(const Sexpr& item) {
    Pad pad;
    if (item.items.size() > 1 && !item.items[1].isList) pad.number = item.items[1].text;
    if (item.items.size() > 3 && !item.items[3].isList) pad.shape = item.items[3].text;
    const Sexpr* at = item.child("at");
    pad.at = pointOf(at);
    pad.angle = childNumber(at, 3);
    const Sexpr* size = item.child("size");
    pad.width = childNumber(size, 1);
    pad.height = childNumber(size, 2);
    return pad;
}

std::vector<Point> circle(Point center, double radius) {
    std::vector<Point> points;
    for (int i = 0; i <= kArcPieces; ++i) {
        const double angle = 2 * kPi * i / kArcPieces;
        points.push_back(Point{center.x + radius * cos(angle), center.y + radius * sin(angle)});
    }
    return points;
}

// The arc through start, mid and end, as a polyline; a straight line when
// the three points are on one.
std::vector<Point> arc(Point start, Point mid, Point end) {
    const double ax = start.x, ay = start.y, bx = mid.x, by = mid.y, cx = end.x, cy = end.y;
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (fabs(d) < 1e-12) return {start, end};
    const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
    const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
    const double radius = hypot(ax - ux, ay - uy);
    const double a0 = atan2(ay - uy, ax - ux), a1 = atan2(by - uy, bx - ux), a2 = atan2(cy - uy, cx - ux);
    // Sweep from start to end through mid: the direction in which mid lies between them.
    double sweep = a2 - a0;
    double toMid = a1 - a0;
    while (sweep <= -kPi) sweep += 2 * kPi;
    while (sweep > kPi) sweep -= 2 * kPi;
    while (toMid <= -kPi) toMid += 2 * kPi;
    while (toMid > kPi) toMid -= 2 * kPi;
    if ((sweep > 0) != (toMid > 0) || fabs(toMid) > fabs(sweep)) sweep += sweep > 0 ? -2 * kPi : 2 * kPi;
    std::vector<Point> points;
    for (int i = 0; i <= kArcPieces; ++i) {
        const double angle = a0 + sweep * i / kArcPieces;
        points.push_back(Point{ux + radius * cos(angle), uy + radius * sin(angle)});
    }
    return points;
}

std::vector<Point> shapeOf(const Sexpr& item) {
    if (item.is("fp_line")) return {pointOf(item.child("start")), pointOf(item.child("end"))};
    if (item.is("fp_rect")) {
        const Point a = pointOf(item.child("start")), b = pointOf(item.child("end"));
        return {a, Point{b.x, a.y}, b, Point{a.x, b.y}, a};
    }
    if (item.is("fp_circle")) {
        const Point center = pointOf(item.child("center")), end = pointOf(item.child("end"));
        return circle(center, hypot(end.x - center.x, end.y - center.y));
    }
    if (item.is("fp_arc")) {
        if (item.child("mid") != nullptr)
            return arc(pointOf(item.child("start")), pointOf(item.child("mid")), pointOf(item.child("end")));
        return {pointOf(item.child("start")), pointOf(item.child("end"))};
    }
    std::vector<Point> points;
    if (const Sexpr* pts = item.child("pts"))
        for (const Sexpr& xy : pts->items)
            if (xy.is("xy")) points.push_back(pointOf(&xy));
    if (!points.empty()) points.push_back(points.front());
    return points;
}

bool isGraphic(const Sexpr& item) {
    return item.is("fp_line") || item.is("fp_rect") || item.is("fp_circle") || item.is("fp_arc") || item.is("fp_poly");
}

} // namespace

bool Footprint::hasPad(const std::string& padNumber) const {
    for (const Pad& pad : pads)
        if (pad.number == padNumber) return true;
    return false;
}

bool readFootprint(const std::string& text, Footprint* footprint, Problem* problem) {
    *footprint = Footprint{};
    std::vector<Sexpr> top;
    if (!readSexpr(text, &top, problem)) return false;
    if (top.empty() || !(top[0].is("footprint") || top[0].is("module")))
        return fail(problem, top.empty() ? 1 : top[0].line, "not a footprint: no (footprint ...)");
    std::vector<std::vector<Point>> fab, silk;
    for (const Sexpr& item : top[0].items) {
        if (item.is("pad")) footprint->pads.push_back(readPad(item));
        if (!isGraphic(item)) continue;
        const std::string layer = layerOf(item);
        if (layer == "F.Fab") fab.push_back(shapeOf(item));
        if (layer == "F.SilkS") silk.push_back(shapeOf(item));
    }
    footprint->outline = fab.empty() ? std::move(silk) : std::move(fab);
    return true;
}

} // namespace footprints
