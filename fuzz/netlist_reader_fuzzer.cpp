// libFuzzer target for morv-footprints' netlist reader and rewriter: any
// bytes, of either form. Whatever reads must give footprint and pin places
// inside the text and in file order, and a rewrite of every footprint and
// of every pin (each to a pad of its own) must read back as the same parts
// with exactly the new footprints and pads (unless a footprint or pin
// stood on the line its form is read from, or a pin's name could name a
// form where its pin function goes). The S-expression form, which the
// reader takes one list at a time, must read as a model of it here reads
// the whole tree: the same parts, nodes and nets, or the same problem;
// and with the nodes left out, the same parts.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "apply/rewrite.h"
#include "kicad/netlist_file.h"
#include "kicad/sexpr_reader.h"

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

// ---------------------------------------------------------------- the model

using footprints::Sexpr;

bool modelFail(footprints::Problem* problem, int line, const std::string& message) {
    problem->line = line;
    problem->message = message;
    return false;
}

const Sexpr* onlyToken(const Sexpr& child, footprints::Problem* problem) {
    if (child.items.size() == 2 && !child.items[1].isList) return &child.items[1];
    modelFail(problem, child.line, "(" + child.items[0].text + " ...) must hold exactly one text: KiCad refuses the file");
    return nullptr;
}

std::string modelIndent(const std::string& text, const Sexpr& list) {
    if (list.items.size() < 3) return " ";
    size_t at = list.items.back().begin;
    while (at > list.begin && strchr(" \t\n\r", text[at - 1]) != nullptr && text[at - 1] != '\0') --at;
    return at == list.items.back().begin ? " " : text.substr(at, list.items.back().begin - at);
}

bool modelComp(const std::string& text, const Sexpr& comp, footprints::NetlistPart* part, footprints::Problem* problem) {
    part->line = comp.line;
    bool footprint = false;
    std::string sheet, stamp;
    for (const Sexpr& child : comp.items) {
        if (const Sexpr* stamps = child.is("sheetpath") ? child.value("tstamps") : nullptr) sheet = stamps->text;
        if (child.is("tstamps") && child.items.size() > 1 && !child.items[1].isList) stamp = child.items[1].text;
        if (!child.is("ref") && !child.is("value") && !child.is("footprint")) continue;
        const Sexpr* token = onlyToken(child, problem);
        if (token == nullptr) return false;
        if (child.is("ref")) part->reference = token->text;
        if (child.is("value")) part->value = token->text;
        if (child.is("footprint")) {
            footprint = true;
            part->footprint = token->text;
            part->footprintBegin = token->begin;
            part->footprintEnd = token->end;
        }
    }
    part->path = sheet + stamp;
    if (!footprint) {
        part->footprintBegin = part->footprintEnd = comp.items.back().end;
        part->indent = modelIndent(text, comp);
    }
    return true;
}

struct ModelNode {
    size_t part;
    std::string pin, net, indent;
    int line;
    size_t pinBegin, pinEnd, childAt;
    bool pinFunction;
    std::string function;
};

bool modelNets(const std::string& text, const Sexpr& nets, footprints::Netlist* netlist, std::vector<ModelNode>* nodes,
               footprints::Problem* problem) {
    std::map<std::string, size_t> firstPart;
    for (size_t i = 0; i < netlist->parts.size(); ++i) firstPart.emplace(netlist->parts[i].reference, i);
    for (size_t n = 1; n < nets.items.size() && nets.items[n].is("net"); ++n) {
        const Sexpr& net = nets.items[n];
        std::string name, code;
        for (const Sexpr& item : net.items)
            if ((item.is("name") || item.is("code")) && item.items.size() > 1 && !item.items[1].isList)
                (item.is("name") ? name : code) = item.items[1].text;
        long number = 0;
        std::string reference, pin;
        for (const Sexpr& item : net.items) {
            if (item.is("code") && item.items.size() > 1) {
                char* end = nullptr;
                number = item.items[1].isList ? 0 : strtol(item.items[1].text.c_str(), &end, 10);
                if (end == item.items[1].text.c_str()) number = 0;
            }
            if (!item.is("node")) continue;
            ModelNode node{footprints::kNoPart, pin, name.empty() ? "N-00000" + code : name, modelIndent(text, item),
                           item.line, 0, 0, item.items.back().end, false, ""};
            for (const Sexpr& child : item.items) {
                node.pinFunction = node.pinFunction || child.is("pinfunction");
                if (child.is("pinfunction") && child.items.size() > 1 && !child.items[1].isList) node.function = child.items[1].text;
                if (!child.is("ref") && !child.is("pin")) continue;
                const Sexpr* token = onlyToken(child, problem);
                if (token == nullptr) return false;
                if (child.is("ref")) reference = token->text;
                if (child.is("pin")) node.pin = token->text, node.pinBegin = token->begin, node.pinEnd = token->end;
            }
            pin = node.pin;
            const auto part = firstPart.find(reference);
            if (number >= 1 && part != firstPart.end()) {
                node.part = part->second;
                std::vector<std::string>& pins = netlist->parts[part->second].pins;
                if (std::find(pins.begin(), pins.end(), pin) == pins.end()) pins.push_back(pin);
            }
            nodes->push_back(node);
        }
    }
    return true;
}

// The S-expression form read whole, as a tree.
bool modelRead(const std::string& text, footprints::Netlist* netlist, std::vector<ModelNode>* nodes, footprints::Problem* problem) {
    std::vector<Sexpr> top;
    if (!footprints::readSexpr(text, &top, problem)) return false;
    const Sexpr* root = nullptr;
    for (const Sexpr& item : top)
        if (item.is("export") && root == nullptr) root = &item;
    if (root == nullptr) return modelFail(problem, 1, "no (export ...) list");
    if (const Sexpr* components = root->child("components"))
        for (size_t i = 1; i < components->items.size() && components->items[i].is("comp"); ++i) {
            footprints::NetlistPart part;
            if (!modelComp(text, components->items[i], &part, problem)) return false;
            netlist->parts.push_back(part);
        }
    const Sexpr* nets = root->child("nets");
    return nets == nullptr || modelNets(text, *nets, netlist, nodes, problem);
}

bool sameParts(const footprints::Netlist& a, const footprints::Netlist& b) {
    if (a.parts.size() != b.parts.size()) return false;
    for (size_t i = 0; i < a.parts.size(); ++i) {
        const footprints::NetlistPart &x = a.parts[i], &y = b.parts[i];
        if (x.reference != y.reference || x.value != y.value || x.footprint != y.footprint || x.path != y.path || x.line != y.line ||
            x.footprintBegin != y.footprintBegin || x.footprintEnd != y.footprintEnd || x.indent != y.indent || x.pins != y.pins)
            return false;
    }
    return true;
}

// The reader against the model, for a text of the S-expression form.
void checkAgainstModel(const std::string& text, bool read, const footprints::Netlist& netlist, const footprints::Problem& problem) {
    footprints::Netlist model;
    std::vector<ModelNode> nodes;
    footprints::Problem modelProblem;
    const bool modelled = modelRead(text, &model, &nodes, &modelProblem);
    require(read == modelled);
    if (!read) {
        require(problem.line == modelProblem.line && problem.message == modelProblem.message);
        return;
    }
    require(sameParts(netlist, model) && netlist.nodes.size() == nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const footprints::NetlistNode& node = netlist.nodes[i];
        const ModelNode& expected = nodes[i];
        require(node.part == expected.part && node.pin == expected.pin && netlist.nets.at(node.netIndex) == expected.net &&
                node.line == expected.line && node.pinBegin == expected.pinBegin && node.pinEnd == expected.pinEnd &&
                node.childAt == expected.childAt && footprints::indentOf(text, node) == expected.indent &&
                node.pinFunction == expected.pinFunction && netlist.functionOf(node) == expected.function);
        require(i == 0 || node.netIndex >= netlist.nodes[i - 1].netIndex);
    }
    // Without nodes, the same parts and the nodes that name a function.
    footprints::Netlist parts;
    require(footprints::readNetlist(text, &parts, &modelProblem, false) && sameParts(parts, netlist));
    size_t kept = 0;
    for (const ModelNode& expected : nodes) {
        if (expected.function.empty()) continue;
        require(kept < parts.nodes.size());
        const footprints::NetlistNode& node = parts.nodes[kept++];
        require(node.part == expected.part && node.pin == expected.pin && parts.functionOf(node) == expected.function &&
                parts.nets.at(node.netIndex) == expected.net);
    }
    require(kept == parts.nodes.size());
}

// ---------------------------------------------------------------- rewriting

// Each pin of a part to a pad of its own; a pin without a name stays so.
std::string padOf(const footprints::NetlistPart& part, size_t pin) {
    return part.pins[pin].empty() ? "" : "P" + std::to_string(pin);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    footprints::Netlist netlist;
    footprints::Problem problem;
    const bool read = footprints::readNetlist(text, &netlist, &problem);
    const bool recognised = read || problem.message.rfind("not a KiCad netlist", 0) != 0;
    if (recognised && netlist.form == footprints::NetlistForm::sexpr) checkAgainstModel(text, read, netlist, problem);
    if (!read) {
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
