#include "netlist_file.h"

#include <ctype.h>
#include <string.h>

#include <stdlib.h>

#include <unordered_map>

#include "sexpr_reader.h"

namespace footprints {
namespace {

// Case-insensitive match of word at text[at], false past the end.
bool wordAt(const std::string& line, size_t at, const char* word) {
    const size_t length = strlen(word);
    if (at + length > line.size()) return false;
    for (size_t i = 0; i < length; ++i)
        if (tolower(static_cast<unsigned char>(line[at + i])) != word[i]) return false;
    return true;
}

size_t skipBlanks(const std::string& line, size_t at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    return at;
}

// "#", blanks, "EESchema", blanks, "Netlist", then a blank or the end.
bool namesLegacy(const std::string& line) {
    for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1)) {
        size_t at = skipBlanks(line, hash + 1);
        if (!wordAt(line, at, "eeschema")) continue;
        const size_t afterWord = at + 8;
        at = skipBlanks(line, afterWord);
        if (at == afterWord || !wordAt(line, at, "netlist")) continue;
        at += 7;
        if (at == line.size() || isspace(static_cast<unsigned char>(line[at]))) return true;
    }
    return false;
}

bool detectForm(const std::string& text, NetlistForm* form) {
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (namesLegacy(line)) return *form = NetlistForm::legacy, true;
        if (line.find("(export") != std::string::npos) return *form = NetlistForm::sexpr, true;
        start = end + 1;
    }
    return false;
}

void addPin(NetlistPart* part, const std::string& pin) {
    for (const std::string& known : part->pins)
        if (known == pin) return;
    part->pins.push_back(pin);
}

// ---------------------------------------------------------------- S-expression

// The one token of a (ref ...), (value ...) or (footprint ...) child.
bool onlyToken(const Sexpr& child, const Sexpr** token, Problem* problem) {
    if (child.items.size() != 2 || child.items[1].isList)
        return fail(problem, child.line,
                    "(" + child.items[0].text + " ...) must hold exactly one text: KiCad refuses the file");
    *token = &child.items[1];
    return true;
}

// The whitespace before a list's last child, for a child added after it.
std::string indentOf(const std::string& text, const Sexpr& list) {
    if (list.items.size() < 3) return " ";
    const size_t child = list.items.back().begin;
    size_t at = child;
    while (at > list.begin && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\n' || text[at - 1] == '\r'))
        --at;
    return at == child ? " " : text.substr(at, child - at);
}

bool readComp(const std::string& text, const Sexpr& comp, NetlistPart* part, Problem* problem) {
    part->line = comp.line;
    bool footprint = false;
    std::string sheet, stamp;
    for (const Sexpr& child : comp.items) {
        if (const Sexpr* stamps = child.is("sheetpath") ? child.value("tstamps") : nullptr) sheet = stamps->text;
        if (child.is("tstamps") && child.items.size() > 1 && !child.items[1].isList) stamp = child.items[1].text;
        const Sexpr* token = nullptr;
        const bool known = child.is("ref") || child.is("value") || child.is("footprint");
        if (!known) continue;
        if (!onlyToken(child, &token, problem)) return false;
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
        // After the last child, before the comp's ')'.
        part->footprintBegin = part->footprintEnd = comp.items.back().end;
        part->indent = indentOf(text, comp);
    }
    return true;
}

// A net's name as KiCad gives it: its (name ...), else "N-00000" and its code.
std::string netName(const Sexpr& net) {
    std::string name, code;
    for (const Sexpr& item : net.items) {
        const bool named = item.is("name"), coded = item.is("code");
        if ((named || coded) && item.items.size() > 1 && !item.items[1].isList) (named ? name : code) = item.items[1].text;
    }
    return name.empty() ? "N-00000" + code : name;
}

// A node's (ref ...) into *reference and its pin into *node, each kept
// from the node before when it names none.
bool readNode(const std::string& text, const Sexpr& item, std::string* reference, NetlistNode* node, Problem* problem) {
    node->line = item.line;
    node->childAt = item.items.back().end;
    node->indent = indentOf(text, item);
    for (const Sexpr& child : item.items) {
        node->pinFunction = node->pinFunction || child.is("pinfunction");
        if (child.is("pinfunction") && child.items.size() > 1 && !child.items[1].isList) node->function = child.items[1].text;
        const Sexpr* token = nullptr;
        if (!child.is("ref") && !child.is("pin")) continue;
        if (!onlyToken(child, &token, problem)) return false;
        if (child.is("ref")) {
            *reference = token->text;
        } else {
            node->pin = token->text;
            node->pinBegin = token->begin;
            node->pinEnd = token->end;
        }
    }
    return true;
}

bool readNets(const std::string& text, const Sexpr& nets, Netlist* netlist, Problem* problem) {
    // The first part of a reference takes every node that names it.
    std::unordered_map<std::string, size_t> firstPart;
    for (size_t i = 0; i < netlist->parts.size(); ++i) firstPart.emplace(netlist->parts[i].reference, i);
    for (size_t n = 1; n < nets.items.size(); ++n) {
        const Sexpr& net = nets.items[n];
        if (!net.is("net")) break; // KiCad stops at the first child that is no net
        const std::string name = netName(net);
        long code = 0;
        std::string reference, pin;
        for (const Sexpr& item : net.items) {
            if (const Sexpr* number = item.is("code") && item.items.size() > 1 ? &item.items[1] : nullptr) {
                char* end = nullptr;
                code = number->isList ? 0 : strtol(number->text.c_str(), &end, 10);
                if (end == number->text.c_str()) code = 0;
            }
            if (!item.is("node")) continue;
            NetlistNode node;
            node.pin = pin;
            node.net = name;
            node.netIndex = n - 1;
            if (!readNode(text, item, &reference, &node, problem)) return false;
            pin = node.pin;
            const auto part = firstPart.find(reference);
            if (code >= 1 && part != firstPart.end()) {
                node.part = part->second;
                addPin(&netlist->parts[part->second], pin);
            }
            netlist->nodes.push_back(std::move(node));
        }
    }
    return true;
}

bool readSexprNetlist(const std::string& text, Netlist* netlist, Problem* problem) {
    std::vector<Sexpr> top;
    if (!readSexpr(text, &top, problem)) return false;
    const Sexpr* root = nullptr;
    for (const Sexpr& item : top)
        if (item.is("export") && root == nullptr) root = &item;
    if (root == nullptr) return fail(problem, 1, "no (export ...) list");
    if (const Sexpr* components = root->child("components")) {
        for (size_t i = 1; i < components->items.size(); ++i) {
            const Sexpr& comp = components->items[i];
            if (!comp.is("comp")) break; // KiCad stops reading parts here
            NetlistPart part;
            if (!readComp(text, comp, &part, problem)) return false;
            netlist->parts.push_back(std::move(part));
        }
    }
    const Sexpr* nets = root->child("nets");
    return nets == nullptr || readNets(text, *nets, netlist, problem);
}

// ---------------------------------------------------------------- legacy

struct Field {
    std::string text;
    size_t begin, end; // in the file
};

bool isLegacySeparator(char c) { return c == ' ' || c == '\t' || c == '(' || c == ')'; }

std::vector<Field> splitLegacy(const std::string& text, size_t begin, size_t end) {
    std::vector<Field> fields;
    for (size_t at = begin; at < end;) {
        while (at < end && isLegacySeparator(text[at])) ++at;
        const size_t start = at;
        while (at < end && !isLegacySeparator(text[at])) ++at;
        if (at > start) fields.push_back(Field{text.substr(start, at - start), start, at});
    }
    return fields;
}

// Letters, perhaps a '-', then digits: R1, SW12, R-5.
bool looksLikeReference(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && (isalpha(static_cast<unsigned char>(text[at])) || text[at] == '_' || text[at] == '#')) ++at;
    if (at == 0) return false;
    if (at < text.size() && text[at] == '-') ++at;
    const size_t digits = at;
    while (at < text.size() && isdigit(static_cast<unsigned char>(text[at]))) ++at;
    return at == text.size() && at > digits;
}

bool readLegacyPart(const std::string& text, size_t begin, size_t end, int line, Netlist* netlist,
                    Problem* problem) {
    const std::vector<Field> fields = splitLegacy(text, begin, end);
    if (fields.size() < 4)
        return fail(problem, line,
                    "a part's line needs four fields (stamp, footprint, reference, value); KiCad stops here with "
                    "\"Cannot parse value in symbol section of netlist\"");
    NetlistPart part;
    part.line = line;
    part.reference = fields[2].text;
    part.value = fields[3].text;
    part.footprint = fields[1].text == "$noname" ? "" : fields[1].text;
    part.footprintBegin = fields[1].begin;
    part.footprintEnd = fields[1].end;
    // A parenthesis before the value, a footprint cut at its ':', or a
    // field too many where the reference reads as no reference: a blank or
    // parenthesis in the stamp, footprint or reference shifted the fields.
    // A value cut at its blank ("10k 1%") shifts nothing before it.
    bool parenthesis = false;
    for (size_t at = begin + 1; at < fields[3].begin; ++at) parenthesis = parenthesis || text[at] == '(' || text[at] == ')';
    const bool libraryField = fields.size() == 5 && fields[4].text.rfind("{Lib=", 0) == 0;
    const bool fieldTooMany = fields.size() > 4 && !libraryField;
    part.split = parenthesis || fields[1].text.back() == ':' || (fieldTooMany && !looksLikeReference(fields[2].text));
    netlist->parts.push_back(std::move(part));
    return true;
}

bool readLegacyNetlist(const std::string& text, Netlist* netlist, Problem* problem) {
    int level = 0, line = 0;
    bool comment = false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++line;
        size_t first = start, last = end;
        while (first < last && isspace(static_cast<unsigned char>(text[first]))) ++first;
        while (last > first && isspace(static_cast<unsigned char>(text[last - 1]))) --last;
        const char lead = first < last ? text[first] : '\0';
        if (comment || lead == '{') {
            comment = text.substr(first, last - first).find('}') == std::string::npos;
        } else if (lead == ')') {
            --level;
        } else if (lead == '(' && level + 1 == 3) {
            const std::vector<Field> fields = splitLegacy(text, first, last);
            if (fields.size() < 2)
                return fail(problem, line,
                            "a pin's line needs two fields (pin, net); KiCad stops here with \"Cannot parse net "
                            "name in symbol net section of netlist\"");
            NetlistNode node;
            node.pin = fields[0].text;
            node.net = fields[1].text;
            node.line = line;
            node.pinBegin = fields[0].begin;
            node.pinEnd = fields[0].end;
            if (!netlist->parts.empty()) {
                node.part = netlist->parts.size() - 1;
                addPin(&netlist->parts.back(), node.pin);
            }
            netlist->nodes.push_back(std::move(node));
        } else {
            if (lead == '(') ++level;
            if (level == 2 && first < last && !readLegacyPart(text, first, last, line, netlist, problem)) return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

bool readNetlist(const std::string& text, Netlist* netlist, Problem* problem) {
    *netlist = Netlist{};
    if (!detectForm(text, &netlist->form))
        return fail(problem, 1, "not a KiCad netlist: no line names \"# EESchema Netlist\" or \"(export\"");
    return netlist->form == NetlistForm::legacy ? readLegacyNetlist(text, netlist, problem)
                                                : readSexprNetlist(text, netlist, problem);
}

std::string referencePrefix(const std::string& reference) {
    size_t end = reference.size();
    while (end > 0 && isdigit(static_cast<unsigned char>(reference[end - 1]))) --end;
    if (end == reference.size()) return reference;
    if (end > 0 && reference[end - 1] == '-') --end;
    return reference.substr(0, end);
}

const char* formName(NetlistForm form) {
    return form == NetlistForm::legacy ? "KiCad legacy netlist" : "KiCad S-expression netlist";
}

} // namespace footprints
