#include "kicad/footprint_file.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "kicad/footprint_grammar.h"
#include "kicad/sexpr_reader.h"
#include "text.h"

namespace footprints {
namespace {

constexpr int kArcPieces = 24;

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

// What a list is to the footprint, from its head and the list it is in.
enum class Role { none, top, footprint, pad, drawing, at, size, drill, start, end, center, mid, pts, xy, layer };

struct Frame {
    Role role = Role::none;
    size_t items = 0; // read so far, the head among them
};

struct DrawingHead {
    const char* head;
    Drawing::Kind kind;
};

const DrawingHead kDrawings[] = {{"fp_line", Drawing::Kind::line},
                                 {"fp_rect", Drawing::Kind::rect},
                                 {"fp_circle", Drawing::Kind::circle},
                                 {"fp_arc", Drawing::Kind::arc},
                                 {"fp_poly", Drawing::Kind::poly}};

struct PartHead {
    const char* head;
    Role role;
};

// The lists a pad (the first three) or a drawing takes only the first of.
const PartHead kParts[] = {{"at", Role::at},         {"size", Role::size}, {"drill", Role::drill},
                           {"start", Role::start},   {"end", Role::end},   {"center", Role::center},
                           {"mid", Role::mid},       {"pts", Role::pts},   {"layer", Role::layer}};
constexpr size_t kPadParts = 3;

double number(const Token& token) { return strtod(token.text.c_str(), nullptr); }

// The footprint, token by token: a stack of the open lists, each with
// what it is to the footprint and how many items it has, and the pad or
// drawing being read.
class FootprintReader {
public:
    explicit FootprintReader(Footprint* footprint) : footprint_(footprint) { frames_.push_back(Frame{Role::top, 0}); }

    void take(const Token& token) {
        Frame& frame = frames_.back();
        const size_t index = frame.items++;
        if (frame.role == Role::top && index == 0) firstLine_ = token.line;
        if (token.kind == Token::Kind::open) {
            frames_.push_back(Frame{});
        } else if (token.kind == Token::Kind::close) {
            close();
        } else if (index == 0 && frames_.size() > 1) {
            frame.role = roleOf(token.text);
        } else {
            atom(frame.role, index, token);
        }
    }

    // The line of the file's first element, or 1.
    int firstLine() const { return firstLine_; }
    std::vector<std::vector<Point>> outline() { return fab_.empty() ? std::move(silk_) : std::move(fab_); }

private:
    // A list's role, now that its head is known.
    Role roleOf(const std::string& head) {
        const Frame& parent = frames_[frames_.size() - 2];
        if (parent.role == Role::top && parent.items == 1 && (head == "footprint" || head == "module")) return Role::footprint;
        if (parent.role == Role::footprint) return footprintChild(head);
        if (parent.role == Role::pad || parent.role == Role::drawing) {
            for (size_t i = 0; i < sizeof kParts / sizeof kParts[0]; ++i) {
                if (head != kParts[i].head || (seen_ & 1u << i) != 0) continue;
                seen_ |= 1u << i;
                return (i < kPadParts) == (parent.role == Role::pad) ? kParts[i].role : Role::none;
            }
        }
        if (parent.role == Role::pts && head == "xy") {
            drawing_.points.push_back(Point{});
            return Role::xy;
        }
        return Role::none;
    }

    Role footprintChild(const std::string& head) {
        seen_ = 0;
        if (head == "pad") {
            pad_ = Pad{};
            drillNumbers_ = 0;
            return Role::pad;
        }
        for (const DrawingHead& drawing : kDrawings) {
            if (head != drawing.head) continue;
            drawing_ = Drawing{};
            drawing_.kind = drawing.kind;
            layer_.clear();
            return Role::drawing;
        }
        return Role::none;
    }

    void atom(Role role, size_t index, const Token& token) {
        if (role == Role::pad && index == 1) pad_.number = token.text;
        if (role == Role::pad && index == 2) pad_.type = token.text;
        if (role == Role::pad && index == 3) pad_.shape = token.text;
        if (role == Role::layer && index == 1) layer_ = token.text;
        if (role == Role::at && index == 3) pad_.angle = number(token);
        if (role == Role::drill) drill(token);
        if (index != 1 && index != 2) return;
        Point* point = role == Role::at ? &pad_.at : role == Role::start ? &drawing_.start : role == Role::end ? &drawing_.end
                     : role == Role::center ? &drawing_.center : role == Role::mid ? &drawing_.mid
                     : role == Role::xy ? &drawing_.points.back() : nullptr;
        if (role == Role::size) (index == 1 ? pad_.width : pad_.height) = number(token);
        if (point != nullptr) (index == 1 ? point->x : point->y) = number(token);
    }

    // (drill d) or (drill oval w h): its numbers in turn, the first both sides.
    void drill(const Token& token) {
        if (token.text == "oval") return;
        if (drillNumbers_ == 0) pad_.drillWidth = pad_.drillHeight = number(token);
        if (drillNumbers_ == 1) pad_.drillHeight = number(token);
        ++drillNumbers_;
    }

    void close() {
        const Role role = frames_.back().role;
        frames_.pop_back();
        if (role == Role::pad) footprint_->pads.push_back(std::move(pad_));
        if (role == Role::mid) drawing_.hasMid = true;
        if (role != Role::drawing) return;
        if (layer_ == "F.Fab") fab_.push_back(polylineOf(drawing_));
        if (layer_ == "F.SilkS") silk_.push_back(polylineOf(drawing_));
    }

    Footprint* footprint_;
    std::vector<Frame> frames_; // the file itself, then every open list
    int firstLine_ = 1;
    Pad pad_;
    Drawing drawing_;
    std::string layer_;
    unsigned seen_ = 0; // of kParts, in the pad or drawing being read
    size_t drillNumbers_ = 0; // of the pad's (drill ...), read so far
    std::vector<std::vector<Point>> fab_, silk_;
};

// As many pads as the text can hold: each "(pad" before a separator. A
// vector that doubles holds its old and its new array at once, the peak
// of a large file's memory; reserved once, the pads never move, and what
// a comment or a text makes too many is never touched.
size_t padsAtMost(const std::string& text) {
    size_t count = 0;
    for (size_t at = text.find("(pad"); at != std::string::npos; at = text.find("(pad", at + 4))
        count += at + 4 == text.size() || isSeparator(text[at + 4]);
    return count;
}

void orderByNumber(Footprint* footprint) {
    const std::vector<Pad>& pads = footprint->pads;
    footprint->byNumber.resize(pads.size());
    for (size_t i = 0; i < pads.size(); ++i) footprint->byNumber[i] = static_cast<uint32_t>(i);
    std::sort(footprint->byNumber.begin(), footprint->byNumber.end(),
              [&pads](uint32_t a, uint32_t b) { return pads[a].number < pads[b].number; });
}

} // namespace

std::vector<Point> polylineOf(const Drawing& drawing) {
    switch (drawing.kind) {
    case Drawing::Kind::line:
        return {drawing.start, drawing.end};
    case Drawing::Kind::rect: {
        const Point a = drawing.start, b = drawing.end;
        return {a, Point{b.x, a.y}, b, Point{a.x, b.y}, a};
    }
    case Drawing::Kind::circle:
        return circle(drawing.center, hypot(drawing.end.x - drawing.center.x, drawing.end.y - drawing.center.y));
    case Drawing::Kind::arc:
        return drawing.hasMid ? arc(drawing.start, drawing.mid, drawing.end) : std::vector<Point>{drawing.start, drawing.end};
    case Drawing::Kind::poly:
        break;
    }
    std::vector<Point> points = drawing.points;
    if (!points.empty()) points.push_back(points.front());
    return points;
}

bool Footprint::hasPad(const std::string& padNumber) const {
    if (byNumber.size() != pads.size()) {
        for (const Pad& pad : pads)
            if (pad.number == padNumber) return true;
        return false;
    }
    const auto at = std::lower_bound(byNumber.begin(), byNumber.end(), padNumber,
                                     [this](uint32_t pad, const std::string& wanted) { return pads[pad].number < wanted; });
    return at != byNumber.end() && pads[*at].number == padNumber;
}

bool readFootprint(const std::string& text, Footprint* footprint, Problem* problem) {
    *footprint = Footprint{};
    footprint->pads.reserve(padsAtMost(text));
    Lexer lexer(text);
    FootprintReader reader(footprint);
    FootprintGrammar grammar;
    Token token;
    bool read = true;
    // KiCad reads the file's first list, and nothing after it.
    while (read && !grammar.complete() && (read = lexer.next(&token, problem)) && token.kind != Token::Kind::end)
        if ((read = grammar.take(token, problem)) && !grammar.tookValue()) reader.take(token);
    if (read && !grammar.complete()) read = fail(problem, reader.firstLine(), "not a footprint: no (footprint ...)");
    if (!read) {
        *footprint = Footprint{};
        return false;
    }
    footprint->outline = reader.outline();
    orderByNumber(footprint);
    return true;
}

} // namespace footprints
