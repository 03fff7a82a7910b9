#include "report/report_html.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "apply/footprint_map.h"
#include "pins/pin_maps.h"
#include "text.h"

namespace footprints {
namespace {


std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        }
    }
    return out;
}

std::string num(double value) {
    char text[32];
    snprintf(text, sizeof text, "%.3f", value);
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

struct Box {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    void take(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y) || fabs(x) > 1e6 || fabs(y) > 1e6) return; // no footprint is a kilometre wide
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    bool empty() const { return left > right; }
};

// The corners of a pad, turned by its angle (KiCad turns counter-clockwise
// with y down, so the page's clockwise turn is the negative angle).
void takePad(Box* box, const Pad& pad) {
    const double a = -pad.angle * kPi / 180, c = cos(a), s = sin(a);
    for (const double dx : {-pad.width / 2, pad.width / 2})
        for (const double dy : {-pad.height / 2, pad.height / 2}) box->take(pad.at.x + dx * c - dy * s, pad.at.y + dx * s + dy * c);
}

std::string padShape(const Pad& pad, const char* fill) {
    const double w = pad.width, h = pad.height;
    const std::string turn = "transform=\"translate(" + num(pad.at.x) + " " + num(pad.at.y) + ") rotate(" + num(-pad.angle) + ")\"";
    if (pad.shape == "circle") return "<circle " + turn + " r=\"" + num(w / 2) + "\" fill=\"" + fill + "\"/>";
    double radius = 0;
    if (pad.shape == "oval") radius = std::min(w, h) / 2;
    if (pad.shape == "roundrect") radius = std::min(w, h) * 0.25;
    return "<rect " + turn + " x=\"" + num(-w / 2) + "\" y=\"" + num(-h / 2) + "\" width=\"" + num(w) + "\" height=\"" +
           num(h) + "\" rx=\"" + num(radius) + "\" fill=\"" + fill + "\"/>";
}

size_t padCount(const Footprint& footprint) {
    std::set<std::string> numbers;
    for (const Pad& pad : footprint.pads)
        if (!pad.number.empty()) numbers.insert(pad.number);
    return numbers.size();
}

const char kStyle[] = R"(body{font-family:sans-serif;margin:24px;color:#222;background:#fafafa}
h1{font-size:22px}h2{font-size:17px;margin:28px 0 4px}p.why{margin:2px 0 10px;color:#844}
.parts{color:#555;margin:0 0 8px}.cards{display:flex;flex-wrap:wrap;gap:12px;align-items:flex-start}
.card{background:#fff;border:1px solid #ccc;border-radius:6px;padding:8px;width:240px}.drawing{height:228px;display:flex;align-items:center;justify-content:center}
.card.first{border:2px solid #3a7}.name{font-family:monospace;font-size:12px;word-break:break-all}
.lib{color:#666;font-size:12px}.rank{font-weight:bold;color:#3a7}svg{background:#1d2b3a;border-radius:4px}
.none{color:#a33}.sure,.found{color:#3a7}.unchecked{color:#a60}table{border-collapse:collapse;font-size:13px}
td,th{border-bottom:1px solid #ddd;padding:3px 10px;text-align:left}td.fp{font-family:monospace})";

// Everything a drawing shows, with a margin, in millimetres.
Box drawnBox(const Footprint& footprint) {
    Box box;
    for (const Pad& pad : footprint.pads) takePad(&box, pad);
    for (const std::vector<Point>& line : footprint.outline)
        for (const Point& point : line) box.take(point.x, point.y);
    if (box.empty()) box = Box{-1, -1, 1, 1};
    const double margin = std::max(box.right - box.left, box.bottom - box.top) * 0.08 + 0.3;
    return Box{box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

// A pad's label, over it, light on dark so that it reads on any pad, and
// no wider than the way to the next pad (room, in millimetres).
std::string padText(const Pad& pad, const std::string& text, double across, double room = 1e9) {
    const double fits = room / (0.62 * static_cast<double>(std::max<size_t>(text.size(), 1)));
    const double size = std::min(std::max(std::min(pad.width, pad.height) * 0.55, across / 22), std::max(fits, across / 56));
    return "<text x=\"" + num(pad.at.x) + "\" y=\"" + num(pad.at.y + size * 0.35) + "\" font-size=\"" + num(size) +
           "\" text-anchor=\"middle\" fill=\"#fff\" stroke=\"#1d2b3a\" stroke-width=\"" + num(size / 8) +
           "\" paint-order=\"stroke\" font-family=\"sans-serif\" font-weight=\"bold\">" + escaped(text) + "</text>";
}

// A bar of a round length in millimetres (1, 2 or 5 times a power of ten)
// near a quarter of the drawing's width, at its bottom left.
std::string scaleBar(double left, double bottom, double width, double across) {
    const double wanted = width / 4, power = pow(10, floor(log10(wanted)));
    double length = power;
    for (const double step : {2.0, 5.0, 10.0})
        if (power * step <= wanted) length = power * step;
    const double x = left + across * 0.05, y = bottom - across * 0.05, tick = across * 0.02, stroke = across / 120;
    return "<path d=\"M" + num(x) + " " + num(y - tick) + "V" + num(y) + "H" + num(x + length) + "V" + num(y - tick) +
           "\" fill=\"none\" stroke=\"#fff\" stroke-width=\"" + num(stroke) + "\"/><text x=\"" + num(x + length + tick) +
           "\" y=\"" + num(y) + "\" font-size=\"" + num(across / 18) +
           "\" fill=\"#fff\" font-family=\"sans-serif\">" + num(length) + " mm</text>";
}

double extentOf(const Footprint& footprint) {
    const Box box = drawnBox(footprint);
    return std::max(box.right - box.left, box.bottom - box.top);
}

// Each part's nodes, in file order: the labels of every part drawn come
// from one pass over the nets.
using NodesOfParts = std::vector<std::vector<const NetlistNode*>>;

NodesOfParts nodesOfParts(const Netlist& netlist) {
    NodesOfParts nodes(netlist.parts.size());
    for (const NetlistNode& node : netlist.nodes)
        if (node.part < nodes.size()) nodes[node.part].push_back(&node);
    return nodes;
}

// What each pad of a part's footprint gets: its number, the pin the map
// sends there (the pad's own number when there is no map) and the pin's
// net, as "1 K VRAW"; pins of one pad joined.
PadLabels labelsOf(const Netlist& netlist, const NodesOfParts& nodes, size_t part, const PinMap& pinMap) {
    const PadLookup pads(pinMap);
    std::map<std::string, std::vector<std::string>> onPad;
    std::set<std::pair<std::string, std::string>> shown; // pad, text
    for (const NetlistNode* node : nodes[part]) {
        const std::string& pad = pads.padOf(node->pin);
        const std::string text = (pad == node->pin ? "" : node->pin + " ") + netlist.nets[node->netIndex];
        if (shown.emplace(pad, text).second) onPad[pad].push_back(text);
    }
    PadLabels labels;
    for (const auto& pad : onPad) {
        std::string text = pad.first;
        for (const std::string& each : pad.second) text += " " + each;
        labels[pad.first] = text;
    }
    return labels;
}

// Every part whose pins a map sends to pads, or whose leads a footprint
// numbers by a convention (those with notes), drawn on the footprint KiCad
// places or the first suggestion, each pad with its pin and net: a
// reversed diode or a swapped regulator shows at a glance.
void padsAndNets(const Report& report, const NodesOfParts& nodes, PiecesOut* html) {
    std::vector<const PartGroup*> groupOf(report.netlist.parts.size(), nullptr);
    for (const PartGroup& group : report.check.groups)
        for (size_t part : group.parts) groupOf[part] = &group;
    static const PinMap kNoMap;
    bool any = false;
    for (size_t i = 0; i < report.netlist.parts.size(); ++i) {
        const PartGroup* group = groupOf[i];
        const Suggestion* first = group != nullptr && !group->suggestions.empty() ? &group->suggestions.front() : nullptr;
        const auto placed = report.check.placed.find(i);
        const bool mapped = first != nullptr && !first->pinMap.empty();
        if (!mapped && report.check.notes[i].empty()) continue;
        const Footprint* footprint = placed != report.check.placed.end() ? placed->second.get() : first != nullptr ? first->footprint.get() : nullptr;
        if (footprint == nullptr) continue;
        if (!any)
            *html += "<h2>Pads and nets</h2>\n<p>Each polarized or pin-mapped part on its footprint, each pad with the pin it gets "
                     "and that pin's net.</p>\n<div class=\"cards\">\n";
        any = true;
        const NetlistPart& part = report.netlist.parts[i];
        const std::string id = placed != report.check.placed.end() ? resolvedId(report.check.verdicts[i]) : first->library + ":" + first->name;
        *html += "<div class=\"card\"><div class=\"drawing\">";
        drawFootprint(*footprint, 224 / extentOf(*footprint), labelsOf(report.netlist, nodes, i, mapped ? first->pinMap : kNoMap), html);
        *html += "</div><div><b>" + escaped(part.reference) + "</b> <small>" + escaped(part.value) + "</small></div><div class=\"name\">" +
                 escaped(id) + "</div>";
        for (const std::string& note : report.check.notes[i]) *html += "<div class=\"lib\">" + escaped(note) + "</div>";
        *html += "</div>\n";
    }
    if (any) *html += "</div>\n";
}

// A group's suggestions, each drawn at the group's one scale, so that sizes
// compare; the first's pads labelled with the group's first part's pins.
void suggestionCards(const Netlist& netlist, const PartGroup& group, const NodesOfParts& nodes, PiecesOut* html) {
    double largest = 0;
    for (const Suggestion& suggestion : group.suggestions) largest = std::max(largest, extentOf(*suggestion.footprint));
    *html += "<div class=\"cards\">\n";
    for (size_t i = 0; i < group.suggestions.size(); ++i) {
        const Suggestion& suggestion = group.suggestions[i];
        *html += std::string("<div class=\"card") + (i == 0 ? " first" : "") + "\"><div class=\"drawing\">";
        drawFootprint(*suggestion.footprint, 224 / largest, i == 0 ? labelsOf(netlist, nodes, group.parts.front(), suggestion.pinMap) : PadLabels{},
                      html);
        *html += "</div><div><span class=\"rank\">" + std::to_string(i + 1) + ".</span> <span class=\"name\">" +
                 escaped(suggestion.name) + "</span></div><div class=\"lib\">" + escaped(suggestion.library) + ", " +
                 std::to_string(padCount(*suggestion.footprint)) + " pads</div>" +
                 (suggestion.pinMap.empty() ? ""
                                            : "<div class=\"lib\">" + escaped(pairsText(suggestion.pinMap)) + " <small>(" +
                                                  escaped(suggestion.pinMapSource) + ")</small></div>") +
                 "</div>\n";
    }
    *html += "</div>\n";
}

} // namespace

void drawFootprint(const Footprint& footprint, double pixelsPerMillimetre, const PadLabels& labels, PiecesOut* out) {
    Box box = drawnBox(footprint);
    const double across = std::max(box.right - box.left, box.bottom - box.top);
    // Room below for the scale bar.
    box.bottom += across * 0.12;
    const double left = box.left, top = box.top, w = box.right - box.left, h = box.bottom - box.top;
    // Small parts stay big enough to see; no drawing outgrows its card.
    const double scale = std::min(std::max(pixelsPerMillimetre, 48 / std::max(w, h)), 224 / std::max(w, h));
    const int width = static_cast<int>(w * scale + 0.5), height = static_cast<int>(h * scale + 0.5);
    PiecesOut& svg = *out;
    svg += "<svg width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"" + num(left) + " " +
           num(top) + " " + num(w) + " " + num(h) + "\" preserveAspectRatio=\"xMidYMid meet\">";
    const double stroke = std::max(w, h) / 160;
    for (const std::vector<Point>& line : footprint.outline) {
        if (line.size() < 2) continue;
        svg += "<polyline fill=\"none\" stroke=\"#9fb3c8\" stroke-width=\"" + num(stroke) + "\" points=\"";
        for (const Point& point : line) svg += num(point.x) + "," + num(point.y) + " ";
        svg += "\"/>";
    }
    const Pad* first = nullptr;
    for (const Pad& pad : footprint.pads) {
        const bool one = pad.number == "1";
        if (one && first == nullptr) first = &pad;
        svg += padShape(pad, one ? "#e05050" : "#d4a017");
    }
    if (labels.empty() && first != nullptr) svg += padText(*first, "1", std::max(w, h));
    std::set<std::string> labelled;
    const std::unique_ptr<NearestPads> nearest(labels.empty() ? nullptr : new NearestPads(footprint.pads));
    for (size_t i = 0; i < footprint.pads.size(); ++i) {
        const Pad& pad = footprint.pads[i];
        const auto label = labels.find(pad.number);
        if (label == labels.end() || !labelled.insert(pad.number).second) continue;
        const double room = std::min(2 * std::max(w, h), 2 * nearest->distance(i) - pad.width);
        svg += padText(pad, label->second, std::max(w, h), std::max(room, pad.width));
    }
    svg += scaleBar(left, box.bottom, w, across) + "</svg>";
}

NearestPads::NearestPads(const std::vector<Pad>& pads) : pads_(pads), axis_(pads.size(), 0) {
    for (size_t i = 0; i < pads.size(); ++i)
        if (std::isfinite(pads[i].at.x) && std::isfinite(pads[i].at.y)) order_.push_back(i);
    split(0, order_.size());
}

double NearestPads::distance(size_t of) const {
    double best = INFINITY;
    const Point& at = pads_[of].at;
    if (std::isfinite(at.x) && std::isfinite(at.y)) search(0, order_.size(), of, &best);
    return best;
}

namespace {

double along(const Point& point, unsigned char axis) { return axis == 0 ? point.x : point.y; }

} // namespace

void NearestPads::split(size_t begin, size_t end) {
    if (end - begin < 2) return;
    Box box;
    for (size_t i = begin; i < end; ++i) box.take(pads_[order_[i]].at.x, pads_[order_[i]].at.y);
    const unsigned char axis = box.right - box.left >= box.bottom - box.top ? 0 : 1;
    const size_t middle = begin + (end - begin) / 2;
    std::nth_element(order_.begin() + static_cast<std::ptrdiff_t>(begin), order_.begin() + static_cast<std::ptrdiff_t>(middle),
                     order_.begin() + static_cast<std::ptrdiff_t>(end),
                     [this, axis](size_t a, size_t b) { return along(pads_[a].at, axis) < along(pads_[b].at, axis); });
    axis_[middle] = axis;
    split(begin, middle);
    split(middle + 1, end);
}

void NearestPads::search(size_t begin, size_t end, size_t of, double* best) const {
    if (begin >= end || *best == 0) return;
    const size_t middle = begin + (end - begin) / 2;
    const Point& at = pads_[of].at;
    const Point& here = pads_[order_[middle]].at;
    if (order_[middle] != of) *best = std::min(*best, hypot(here.x - at.x, here.y - at.y));
    const double across = along(at, axis_[middle]) - along(here, axis_[middle]);
    const bool before = across < 0;
    search(before ? begin : middle + 1, before ? middle : end, of, best);
    // hypot is never below either side by more than its rounding.
    if (fabs(across) <= *best * (1 + 1e-12)) search(before ? middle + 1 : begin, before ? end : middle, of, best);
}

std::string footprintSvg(const Footprint& footprint, double pixelsPerMillimetre, const PadLabels& labels) {
    return gathered([&](const TextSink& sink) {
        PiecesOut out(sink);
        drawFootprint(footprint, pixelsPerMillimetre, labels, &out);
    });
}

void writeCheckHtml(const Report& report, const std::string& version, const TextSink& sink) {
    PiecesOut html(sink);
    html += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Footprints of " + escaped(report.netlistFile) +
            "</title><style>" + kStyle + "</style></head><body>\n";
    html += "<h1>The footprints of " + escaped(report.netlistFile) + " in KiCad 10.0.7</h1>\n";
    html += "<p>" + std::to_string(report.check.problems) + " of " + std::to_string(report.netlist.parts.size()) +
            " parts, checked against " + std::to_string(report.libraries.libraries.size()) +
            " libraries by morv-footprints " + escaped(version) +
            ". Each suggestion has a pad for every pin its parts use; pad 1 is red. The first is what "
            "<code>morv-footprints map</code> writes, as a line to apply when it is sure, and commented out when it "
            "is yours to choose.</p>\n";
    if (report.check.groups.empty() && report.check.unchecked == 0)
        html += "<p class=\"found\">KiCad 10.0.7 finds every footprint.</p>\n";
    const NodesOfParts nodes = nodesOfParts(report.netlist);
    for (const PartGroup& group : report.check.groups) {
        html += "<h2>'" + escaped(group.footprint) + "' (" + escaped(group.prefix) +
                (group.byValue ? ", " + escaped(group.value) : "") + ")</h2>\n<p class=\"parts\">";
        for (size_t i = 0; i < group.parts.size(); ++i) {
            const NetlistPart& part = report.netlist.parts[group.parts[i]];
            html += (i == 0 ? "" : ", ") + escaped(part.reference) + " <small>" + escaped(part.value) + "</small>";
        }
        html += "</p>\n<p class=\"why\">" + escaped(report.check.verdicts[group.parts.front()].reason) + "</p>\n";
        if (group.suggestions.empty()) html += "<p class=\"none\">" + escaped(noSuggestion(group)) + ".</p>\n";
        else if (group.suggestions.front().sure) html += "<p class=\"sure\">Sure: the first agrees with all the parts and their footprint text state.</p>\n";
        else html += "<p class=\"none\">To" + escaped(toChoose(group.suggestions.front()).substr(2)) + ".</p>\n";
        suggestionCards(report.netlist, group, nodes, &html);
    }
    padsAndNets(report, nodes, &html);
    html += "<h2>Every part</h2>\n<table><tr><th>part</th><th>footprint</th><th>KiCad</th></tr>\n";
    for (size_t i = 0; i < report.netlist.parts.size(); ++i) {
        const NetlistPart& part = report.netlist.parts[i];
        const Resolution& verdict = report.check.verdicts[i];
        const bool found = !isProblem(verdict.verdict) && verdict.verdict != Verdict::notChecked;
        const std::string warning = verdict.bare ? " <small>(" + escaped(verdict.reason) + ")</small>" : "";
        const std::string kiCad = found ? "found\">" + escaped(resolvedId(verdict)) + warning
                                  : verdict.verdict == Verdict::notChecked ? "unchecked\">not checked: " + escaped(verdict.reason)
                                                                           : "none\">" + escaped(verdict.reason);
        html += "<tr><td>" + escaped(part.reference) + "</td><td class=\"fp\">" + escaped(part.footprint) + "</td><td class=\"" +
                kiCad + "</td></tr>\n";
    }
    html += "</table>\n</body></html>\n";
}

std::string checkHtml(const Report& report, const std::string& version) {
    return gathered([&](const TextSink& sink) { writeCheckHtml(report, version, sink); });
}

} // namespace footprints
