// libFuzzer target for the .kicad_mod reader and the page's drawing of a
// footprint: any bytes give pads or a problem with its line, the very
// ones a model read from the whole tree of the file gives (readSexpr, then
// the pads and drawings looked up in it), and whatever is read draws as
// one SVG element that says nothing but shapes.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "kicad/footprint_file.h"
#include "kicad/sexpr_reader.h"
#include "report/report_html.h"

namespace {

using footprints::Point;
using footprints::Sexpr;

double number(const Sexpr* list, size_t n) {
    return list != nullptr && list->items.size() > n && !list->items[n].isList ? strtod(list->items[n].text.c_str(), nullptr) : 0;
}

Point pointOf(const Sexpr* list) { return Point{number(list, 1), number(list, 2)}; }

std::string atomAt(const Sexpr& list, size_t n) {
    return list.items.size() > n && !list.items[n].isList ? list.items[n].text : "";
}

footprints::Drawing drawingOf(const Sexpr& item, footprints::Drawing::Kind kind) {
    footprints::Drawing drawing;
    drawing.kind = kind;
    drawing.start = pointOf(item.child("start"));
    drawing.end = pointOf(item.child("end"));
    drawing.center = pointOf(item.child("center"));
    drawing.mid = pointOf(item.child("mid"));
    drawing.hasMid = item.child("mid") != nullptr;
    if (const Sexpr* pts = item.child("pts"))
        for (const Sexpr& xy : pts->items)
            if (xy.is("xy")) drawing.points.push_back(pointOf(&xy));
    return drawing;
}

// The text of the file's first list, which is all KiCad reads: up to where
// the lexer closes it, or all of it when it never does.
std::string firstList(const std::string& text) {
    footprints::Lexer lexer(text);
    footprints::Token token;
    footprints::Problem problem;
    while (lexer.next(&token, &problem) && token.kind != footprints::Token::Kind::end)
        if (token.kind == footprints::Token::Kind::close && lexer.depth() == 0) return text.substr(0, token.end);
    return text;
}

// Whether a pad's (layers ...) holds a list, which KiCad reads as names
// and the tree as a list: the model does not follow it there.
bool listInLayers(const std::string& text) {
    footprints::Lexer lexer(text);
    footprints::Token token;
    footprints::Problem problem;
    std::vector<std::string> heads; // of the open lists, "" until read
    bool opened = false;
    while (lexer.next(&token, &problem) && token.kind != footprints::Token::Kind::end) {
        if (token.kind == footprints::Token::Kind::open) {
            if (heads.size() >= 2 && heads.back() == "layers" && heads[heads.size() - 2] == "pad") return true;
            heads.push_back("");
            opened = true;
        } else if (token.kind == footprints::Token::Kind::close) {
            if (!heads.empty()) heads.pop_back();
        } else if (opened) {
            heads.back() = token.text;
            opened = false;
        }
    }
    return false;
}

// The footprint as the tree of its first list gives it; false with the
// problem, and *unknown when the model cannot tell.
bool modelRead(const std::string& whole, footprints::Footprint* footprint, footprints::Problem* problem, bool* unknown) {
    std::vector<Sexpr> top;
    const std::string text = firstList(whole);
    *unknown = listInLayers(text);
    if (!footprints::readSexpr(text, &top, problem)) return false;
    if (top.empty() || !(top[0].is("footprint") || top[0].is("module")))
        return footprints::fail(problem, top.empty() ? 1 : top[0].line, "not a footprint: no (footprint ...)");
    const std::pair<const char*, footprints::Drawing::Kind> kinds[] = {
        {"fp_line", footprints::Drawing::Kind::line}, {"fp_rect", footprints::Drawing::Kind::rect},
        {"fp_circle", footprints::Drawing::Kind::circle}, {"fp_arc", footprints::Drawing::Kind::arc},
        {"fp_poly", footprints::Drawing::Kind::poly}};
    std::vector<std::vector<Point>> fab, silk;
    for (const Sexpr& item : top[0].items) {
        if (item.is("pad")) {
            const Sexpr* at = item.child("at");
            const Sexpr* size = item.child("size");
            footprint->pads.push_back(footprints::Pad{atomAt(item, 1), atomAt(item, 3), pointOf(at), number(at, 3),
                                                      number(size, 1), number(size, 2), atomAt(item, 2)});
        }
        for (const auto& kind : kinds) {
            if (!item.is(kind.first)) continue;
            const Sexpr* layer = item.value("layer");
            const std::string on = layer != nullptr ? layer->text : "";
            if (on == "F.Fab") fab.push_back(footprints::polylineOf(drawingOf(item, kind.second)));
            if (on == "F.SilkS") silk.push_back(footprints::polylineOf(drawingOf(item, kind.second)));
        }
    }
    footprint->outline = fab.empty() ? silk : fab;
    return true;
}

bool same(double a, double b) { return a == b || (a != a && b != b); }
bool same(const Point& a, const Point& b) { return same(a.x, b.x) && same(a.y, b.y); }

bool same(const footprints::Footprint& read, const footprints::Footprint& model) {
    if (read.pads.size() != model.pads.size() || read.outline.size() != model.outline.size()) return false;
    for (size_t i = 0; i < read.pads.size(); ++i) {
        const footprints::Pad &a = read.pads[i], &b = model.pads[i];
        if (a.number != b.number || a.shape != b.shape || !same(a.at, b.at) || !same(a.angle, b.angle) ||
            !same(a.width, b.width) || !same(a.height, b.height) || a.type != b.type || !read.hasPad(b.number))
            return false;
    }
    for (size_t i = 0; i < read.outline.size(); ++i) {
        if (read.outline[i].size() != model.outline[i].size()) return false;
        for (size_t j = 0; j < read.outline[i].size(); ++j)
            if (!same(read.outline[i][j], model.outline[i][j])) return false;
    }
    return true;
}

} // namespace

// What KiCad's grammar refuses beyond the tree (a list it does not know, a
// bad number) the model cannot tell: a file the tree of its first list
// refuses the reader refuses, and one the reader reads the tree reads alike.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    footprints::Footprint footprint, model;
    footprints::Problem problem, modelProblem;
    bool unknown = false;
    const bool read = footprints::readFootprint(text, &footprint, &problem);
    const bool modelled = modelRead(text, &model, &modelProblem, &unknown);
    if (!read) {
        if (problem.line < 1 || problem.message.empty() || !footprint.pads.empty()) abort();
        return 0;
    }
    if (!modelled && !unknown) abort();
    if ((!unknown && !same(footprint, model)) || footprint.hasPad("\x01 no such pad")) abort();
    const std::string svg = footprints::footprintSvg(footprint, 20);
    if (svg.rfind("<svg ", 0) != 0 || svg.find("</svg>") != svg.size() - 6 || svg.find("<script") != std::string::npos)
        abort();
    return 0;
}
