// libFuzzer target for morv-footprints' netlist reader and rewriter: any
// bytes, of either form. Whatever reads must give footprint and pin places
// inside the text and in file order, and a rewrite of every footprint and
// of every pin (each to a pad of its own) must read back as the same parts
// with exactly the new footprints and pads (unless a footprint or pin
// stood on the line its form is read from, or a pin's name could name a
// form where its pin function goes).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "netlist_file.h"
#include "rewrite.h"

namespace {

void require(bool holds) {
    if (!holds) abort();
}

// A footprint on the line that names the form may be part of its words;
// once rewritten, another line names the form.
bool namesAForm(const std::string& text) {
    std::string lower;
    for (const char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower.find("(export") != std::string::npos || lower.find("eeschema") != std::string::npos;
}

// The whole lines that [begin, end) stands on.
std::string lineAround(const std::string& text, size_t begin, size_t end) {
    const size_t start = begin == 0 ? 0 : text.rfind('\n', begin - 1);
    const size_t stop = text.find('\n', end);
    return text.substr(start == std::string::npos ? 0 : start, stop == std::string::npos ? std::string::npos : stop - start);
}

// Each pin of a part to a pad of its own; a pin without a name stays so.
std::string padOf(const footprints::NetlistPart& part, size_t pin) {
    return part.pins[pin].empty() ? "" : "P" + std::to_string(pin);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    footprints::Netlist netlist;
    footprints::Problem problem;
    if (!footprints::readNetlist(text, &netlist, &problem)) {
        require(problem.line >= 1 && !problem.message.empty());
        return 0;
    }
    size_t last = 0;
    std::vector<footprints::PartChange> changes;
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const footprints::NetlistPart& part = netlist.parts[i];
        require(last <= part.footprintBegin && part.footprintBegin <= part.footprintEnd && part.footprintEnd <= text.size());
        last = part.footprintEnd;
        if (netlist.form == footprints::NetlistForm::legacy && !part.footprint.empty())
            require(text.compare(part.footprintBegin, part.footprintEnd - part.footprintBegin, part.footprint) == 0);
        changes.push_back(footprints::PartChange{"L\"i\\b:N" + std::to_string(i), {}});
        if (namesAForm(lineAround(text, part.footprintBegin, part.footprintEnd))) return 0;
        for (size_t p = 0; p < part.pins.size(); ++p) {
            if (namesAForm(part.pins[p])) return 0;
            if (!part.pins[p].empty()) changes.back().pins.emplace_back(part.pins[p], padOf(part, p));
        }
    }
    last = 0;
    for (const footprints::NetlistNode& node : netlist.nodes) {
        require(node.part == footprints::kNoPart || node.part < netlist.parts.size());
        require(node.pinBegin <= node.pinEnd && node.pinEnd <= text.size());
        if (node.pinBegin == node.pinEnd) continue; // a node that names no pin of its own
        require(last <= node.pinBegin);
        last = node.pinEnd;
        const bool legacy = netlist.form == footprints::NetlistForm::legacy;
        if (legacy) require(text.compare(node.pinBegin, node.pinEnd - node.pinBegin, node.pin) == 0);
        if (!legacy) require(node.pinEnd <= node.childAt && node.childAt <= text.size());
        if (namesAForm(lineAround(text, node.pinBegin, node.pinEnd))) return 0;
    }
    std::string rewritten, why;
    if (!footprints::rewriteNetlist(text, netlist, changes, &rewritten, &why)) {
        require(netlist.form == footprints::NetlistForm::legacy);
        return 0;
    }
    footprints::Netlist again;
    require(footprints::readNetlist(rewritten, &again, &problem));
    require(again.form == netlist.form && again.parts.size() == netlist.parts.size());
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const bool legacy = netlist.form == footprints::NetlistForm::legacy;
        require(again.parts[i].footprint == (legacy ? "N" + std::to_string(i) : changes[i].footprint));
        require(again.parts[i].reference == netlist.parts[i].reference);
        require(again.parts[i].value == netlist.parts[i].value);
        require(again.parts[i].pins.size() == netlist.parts[i].pins.size());
        for (size_t p = 0; p < again.parts[i].pins.size(); ++p) require(again.parts[i].pins[p] == padOf(netlist.parts[i], p));
    }
    return 0;
}
