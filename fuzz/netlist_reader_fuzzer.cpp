// libFuzzer target for morv-footprints' netlist reader and rewriter: any
// bytes, of either form. Whatever reads must give footprint places inside
// the text and in file order, and a rewrite of every footprint must read
// back as the same parts with exactly the new footprints (unless a
// footprint stood on the line its form is read from).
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
    std::vector<std::string> renamed;
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const footprints::NetlistPart& part = netlist.parts[i];
        require(last <= part.footprintBegin && part.footprintBegin <= part.footprintEnd && part.footprintEnd <= text.size());
        last = part.footprintEnd;
        if (netlist.form == footprints::NetlistForm::legacy && !part.footprint.empty())
            require(text.compare(part.footprintBegin, part.footprintEnd - part.footprintBegin, part.footprint) == 0);
        renamed.push_back("L\"i\\b:N" + std::to_string(i));
        if (namesAForm(lineAround(text, part.footprintBegin, part.footprintEnd))) return 0;
    }
    std::string rewritten, why;
    if (!footprints::rewriteFootprints(text, netlist, renamed, &rewritten, &why)) {
        require(netlist.form == footprints::NetlistForm::legacy);
        return 0;
    }
    footprints::Netlist again;
    require(footprints::readNetlist(rewritten, &again, &problem));
    require(again.form == netlist.form && again.parts.size() == netlist.parts.size());
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const bool legacy = netlist.form == footprints::NetlistForm::legacy;
        require(again.parts[i].footprint == (legacy ? "N" + std::to_string(i) : renamed[i]));
        require(again.parts[i].reference == netlist.parts[i].reference);
        require(again.parts[i].value == netlist.parts[i].value);
    }
    return 0;
}
