// libFuzzer target for the .kicad_pcb reader and the map made from a
// board: any bytes give footprints or a problem with its line, the very
// ones a model read from the whole tree of the file gives (readSexpr, then
// the footprints and pads looked up in it); and whatever board is read,
// the map it gives a netlist of a few parts reads back as a map.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "board_map.h"
#include "kicad/board_file.h"
#include "kicad/netlist_file.h"
#include "kicad/sexpr_reader.h"

namespace {

using footprints::BoardFootprint;
using footprints::BoardPad;
using footprints::Sexpr;

const std::string* atomAt(const Sexpr& list, size_t n) {
    return list.items.size() > n && !list.items[n].isList ? &list.items[n].text : nullptr;
}

// The first reference or value of a footprint: fp_text's second atom, a
// property's after its name.
void takeField(const Sexpr& child, BoardFootprint* footprint, bool* reference, bool* value) {
    const bool text = child.is("fp_text"), property = child.is("property");
    const std::string* kind = atomAt(child, 1);
    const std::string* field = atomAt(child, 2);
    if ((!text && !property) || kind == nullptr || field == nullptr) return;
    if (*kind == (text ? "reference" : "Reference") && !*reference) *reference = true, footprint->reference = *field;
    if (*kind == (text ? "value" : "Value") && !*value) *value = true, footprint->value = *field;
}

BoardPad padOf(const Sexpr& pad) {
    BoardPad out;
    if (const std::string* number = atomAt(pad, 1)) out.number = *number;
    for (const Sexpr& child : pad.items) {
        if (child.is("net"))
            for (size_t i = 1; i < child.items.size(); ++i)
                if (!child.items[i].isList) out.net = child.items[i].text;
        if (child.is("pinfunction") && atomAt(child, 1) != nullptr) out.pinFunction = *atomAt(child, 1);
    }
    return out;
}

BoardFootprint footprintOf(const Sexpr& item) {
    BoardFootprint footprint;
    footprint.line = item.line;
    if (const std::string* id = atomAt(item, 1)) footprint.id = *id;
    bool reference = false, value = false, path = false;
    for (const Sexpr& child : item.items) {
        takeField(child, &footprint, &reference, &value);
        if (child.is("path") && atomAt(child, 1) != nullptr && !path) path = true, footprint.path = *atomAt(child, 1);
        if (child.is("pad")) footprint.pads.push_back(padOf(child));
    }
    return footprint;
}

bool modelRead(const std::string& text, footprints::Board* board, footprints::Problem* problem) {
    std::vector<Sexpr> top;
    if (!footprints::readSexpr(text, &top, problem)) return false;
    if (top.empty() || !top[0].is("kicad_pcb"))
        return footprints::fail(problem, top.empty() ? 1 : top[0].line, "not a KiCad board: no (kicad_pcb ...)");
    for (const Sexpr& item : top[0].items)
        if (item.is("footprint") || item.is("module")) board->footprints.push_back(footprintOf(item));
    return true;
}

bool same(const BoardFootprint& a, const BoardFootprint& b) {
    if (a.id != b.id || a.reference != b.reference || a.value != b.value || a.path != b.path || a.line != b.line ||
        a.pads.size() != b.pads.size())
        return false;
    for (size_t i = 0; i < a.pads.size(); ++i)
        if (a.pads[i].number != b.pads[i].number || a.pads[i].net != b.pads[i].net ||
            a.pads[i].pinFunction != b.pads[i].pinFunction)
            return false;
    return true;
}

// Parts a board of the corpus links to, in both forms.
footprints::Netlist netlistOf(footprints::NetlistForm form) {
    footprints::Netlist netlist;
    netlist.form = form;
    const char* const kParts[][4] = {{"R1", "10k", "0805", "/00000001"}, {"R2", "1k", "0805", "/00000002"},
                                     {"Q1", "2N3904", "TO92", "/00000003"}};
    for (const auto& row : kParts) {
        footprints::NetlistPart part;
        part.reference = row[0];
        part.value = row[1];
        part.footprint = row[2];
        part.path = row[3];
        part.pins = part.reference[0] == 'Q' ? std::vector<std::string>{"E", "B", "C"} : std::vector<std::string>{"1", "2"};
        netlist.parts.push_back(part);
    }
    return netlist;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    footprints::Board board, model;
    footprints::Problem problem, modelProblem;
    const bool read = footprints::readBoard(text, &board, &problem);
    if (read != modelRead(text, &model, &modelProblem)) abort();
    if (!read) {
        if (problem.line < 1 || problem.message.empty() || problem.line != modelProblem.line ||
            problem.message != modelProblem.message || !board.footprints.empty())
            abort();
        return 0;
    }
    if (board.footprints.size() != model.footprints.size()) abort();
    for (size_t i = 0; i < board.footprints.size(); ++i)
        if (!same(board.footprints[i], model.footprints[i])) abort();
    const footprints::LibrarySet libraries;
    const footprints::FootprintMap maps;
    for (const footprints::NetlistForm form : {footprints::NetlistForm::sexpr, footprints::NetlistForm::legacy}) {
        const footprints::Netlist netlist = netlistOf(form);
        const footprints::BoardMap map =
            footprints::boardMap({"parts.net", "board.kicad_pcb", netlist, board, maps, libraries, nullptr, 0}, "X");
        footprints::FootprintMap readBack;
        if (!footprints::readMap(map.text, "new.map", &readBack, &problem)) {
            fprintf(stderr, "%s\n%s\n", problem.text().c_str(), map.text.c_str());
            abort();
        }
        if (map.fromBoard + map.fromMaps + map.suggested > netlist.parts.size()) abort();
    }
    return 0;
}
