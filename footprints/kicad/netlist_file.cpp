#include "kicad/netlist_file.h"

#include <ctype.h>
#include <stdint.h>
#include <string.h>

#include <stdlib.h>

#include <functional>
#include <memory>
#include <unordered_map>

#include "kicad/sexpr_reader.h"
#include "text.h"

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

// Each pin once, when the whole file is read (keepFirstOfEach).
void addPin(NetlistPart* part, const std::string& pin) { part->pins.push_back(pin); }

// A place in a text of less than 4 GiB (readNetlist refuses larger), or a count of such places.
uint32_t place(size_t at) { return static_cast<uint32_t>(at); }

// ---------------------------------------------------------------- S-expression

// The one token of a (ref ...), (value ...) or (footprint ...) child.
bool onlyToken(const Sexpr& child, const Sexpr** token, Problem* problem) {
    if (child.items.size() != 2 || child.items[1].isList)
        return fail(problem, child.line,
                    "(" + child.items[0].text + " ...) must hold exactly one text: KiCad refuses the file");
    *token = &child.items[1];
    return true;
}

// The whitespace before a list's last child, for a child added after it,
// as [*from, last): the list begins at `begin`, holds `items` items with
// its head, the last of them at `last`; none when it has no child but one.
void blanksBefore(const std::string& text, size_t begin, size_t items, size_t last, size_t* from) {
    size_t at = last;
    while (items >= 3 && at > begin && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\n' || text[at - 1] == '\r'))
        --at;
    *from = at;
}

std::string indentText(const std::string& text, size_t from, size_t to) { return from == to ? " " : text.substr(from, to - from); }

// What a comp's children say, the last of each counting.
struct CompRead {
    bool footprint = false;
    std::string sheet, stamp; // its (sheetpath (tstamps ...)) and its (tstamps ...)
};

// A comp's child: its last (ref), (value) and (footprint) count, and its
// last stamps, its sheet's and its own, make its path.
bool readCompChild(const Sexpr& child, NetlistPart* part, CompRead* read, Problem* problem) {
    if (const Sexpr* stamps = child.is("sheetpath") ? child.value("tstamps") : nullptr) read->sheet = stamps->text;
    if (child.is("tstamps") && child.items.size() > 1 && !child.items[1].isList) read->stamp = child.items[1].text;
    const Sexpr* token = nullptr;
    const bool known = child.is("ref") || child.is("value") || child.is("footprint");
    if (!known) return true;
    if (!onlyToken(child, &token, problem)) return false;
    if (child.is("ref")) part->reference = token->text;
    if (child.is("value")) part->value = token->text;
    if (child.is("footprint")) {
        read->footprint = true;
        part->footprint = token->text;
        part->footprintBegin = token->begin;
        part->footprintEnd = token->end;
    }
    return true;
}

// A net's name as KiCad gives it: its last (name ...), else "N-00000" and
// its last code.
struct NetName {
    std::string name, code;
    void take(const Sexpr& item) {
        const bool named = item.is("name"), coded = item.is("code");
        if ((named || coded) && item.items.size() > 1 && !item.items[1].isList) (named ? name : code) = item.items[1].text;
    }
    std::string text() const { return name.empty() ? "N-00000" + code : name; }
};

// A node's (ref ...) into *reference and its pin into *node, each kept
// from the node before when it names none.
// Its (pinfunction ...) text goes to *functions, the last taking the
// place of any before it.
bool readNode(const std::string& text, const Sexpr& item, std::string* reference, NetlistNode* node,
              std::vector<std::string>* functions, Problem* problem) {
    node->line = item.line;
    node->childAt = place(item.items.back().end);
    node->indentEnd = place(item.items.back().begin);
    size_t indent = 0;
    blanksBefore(text, item.begin, item.items.size(), node->indentEnd, &indent);
    node->indentBegin = place(indent);
    for (const Sexpr& child : item.items) {
        node->pinFunction = node->pinFunction || child.is("pinfunction");
        if (child.is("pinfunction") && child.items.size() > 1 && !child.items[1].isList) {
            if (node->function == 0 && !child.items[1].text.empty()) {
                node->function = place(functions->size());
                functions->emplace_back();
            }
            (*functions)[node->function] = node->function == 0 ? "" : child.items[1].text;
        }
        const Sexpr* token = nullptr;
        if (!child.is("ref") && !child.is("pin")) continue;
        if (!onlyToken(child, &token, problem)) return false;
        if (child.is("ref")) {
            *reference = token->text;
        } else {
            node->pin = token->text;
            node->pinBegin = place(token->begin);
            node->pinEnd = place(token->end);
        }
    }
    return true;
}

// The next item of the list the lexer is in, an atom or a list read whole,
// or *closed at the list's ')'.
bool nextItem(Lexer* lexer, Sexpr* item, bool* closed, Problem* problem) {
    Token token;
    if (!lexer->next(&token, problem)) return false;
    *closed = token.kind == Token::Kind::close;
    if (token.kind == Token::Kind::open) return readList(lexer, token, item, problem);
    *item = atomOf(token);
    return true;
}

// Past the rest of the list the lexer is in at depth `level`, after its token `last`.
bool skipTo(Lexer* lexer, size_t level, const Token& last, Problem* problem) {
    Token token;
    for (bool closed = last.kind == Token::Kind::close; !closed || lexer->depth() >= level;) {
        if (!lexer->next(&token, problem)) return false;
        closed = token.kind == Token::Kind::close;
    }
    return true;
}

// The first part of each reference, which takes every node that names it:
// an open table of the parts' indices, half full at most, looked up by
// their references. A table of nodes holding the references would take,
// on a board of 577,000 parts, 24 MB more at the reading's peak.
class FirstParts {
public:
    explicit FirstParts(const std::vector<NetlistPart>& parts) : parts_(parts) {
        size_t size = 1;
        while (size < 2 * parts.size()) size *= 2;
        slots_.assign(size, kEmpty);
        for (size_t i = 0; i < parts.size(); ++i) {
            uint32_t& slot = slots_[at(parts[i].reference)];
            if (slot == kEmpty) slot = static_cast<uint32_t>(i);
        }
    }

    // The part's index, or kNoPart.
    size_t find(const std::string& reference) const {
        const uint32_t slot = slots_[at(reference)];
        return slot == kEmpty ? kNoPart : slot;
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;

    // The slot of the reference's part, or the empty one where it would go.
    size_t at(const std::string& reference) const {
        const size_t mask = slots_.size() - 1;
        size_t slot = std::hash<std::string>()(reference) & mask;
        while (slots_[slot] != kEmpty && parts_[slots_[slot]].reference != reference) slot = (slot + 1) & mask;
        return slot;
    }

    const std::vector<NetlistPart>& parts_;
    std::vector<uint32_t> slots_;
};

// The S-expression form, read one child of a comp or a net at a time, so
// that no tree of the file is built, nor of a net of every part. What the
// lists say is judged once the whole file lexes, as when it was read whole:
// a problem of the lexer's comes first, then one of the parts, then one of
// the nets. KiCad takes the first (export ...), its first (components ...)
// and its first (nets ...), whatever their order: nets that come before
// the parts are read again once the parts are known.
class SexprNetlistReader {
public:
    SexprNetlistReader(const std::string& text, Netlist* netlist, bool keepNodes, const PartFilter& nodesOf)
        : text_(text), netlist_(netlist), keepNodes_(keepNodes), nodesOf_(keepNodes ? nodesOf : nullptr) {}

    bool read(Problem* problem) {
        takeRoom();
        Lexer lexer(text_);
        Token token, head;
        bool rooted = false;
        for (;;) {
            if (!lexer.next(&token, problem)) return false;
            if (token.kind == Token::Kind::end) break;
            if (token.kind != Token::Kind::open) continue;
            if (!lexer.next(&head, problem)) return false;
            const bool root = !rooted && head.kind == Token::Kind::atom && head.text == "export";
            rooted = rooted || root;
            if (!(root ? readRoot(&lexer, problem) : skipTo(&lexer, 1, head, problem))) return false;
        }
        if (!rooted) return fail(problem, 1, "no (export ...) list");
        if (netsAt_ != nullptr && !misread_) {
            Lexer again(text_, netsAt_->begin, netsAt_->line);
            if (!again.next(&token, problem) || !again.next(&head, problem) || !readItems(&again, false, problem)) return false;
        }
        if (misread_) *problem = meaning_;
        return !misread_;
    }

private:
    // Room for every list headed comp, node or net the file holds, which
    // its parts, nodes and nets cannot outnumber: vectors that grew by
    // doubling would hold, as they grew, up to three times as much.
    void takeRoom() {
        Lexer lexer(text_);
        Token token;
        Problem ignored;
        size_t comps = 0, nodes = 0, nets = 0;
        for (bool opened = false; lexer.next(&token, &ignored) && token.kind != Token::Kind::end;) {
            if (opened && token.kind == Token::Kind::atom) {
                comps += token.text == "comp";
                nodes += token.text == "node";
                nets += token.text == "net";
            }
            opened = token.kind == Token::Kind::open;
        }
        netlist_->parts.reserve(comps);
        if (keepNodes_ && nodesOf_ == nullptr) netlist_->nodes.reserve(nodes);
        if (keepNodes_) netlist_->nets.reserve(nets);
    }

    bool readRoot(Lexer* lexer, Problem* problem) {
        Token token, head;
        for (;;) {
            if (!lexer->next(&token, problem)) return false;
            if (token.kind == Token::Kind::close) return true;
            if (token.kind != Token::Kind::open) continue;
            const Token open = token;
            if (!lexer->next(&head, problem)) return false;
            const bool named = head.kind == Token::Kind::atom;
            bool read = true;
            if (named && head.text == "components" && !componentsRead_) {
                componentsRead_ = true;
                read = readItems(lexer, true, problem);
            } else if (named && head.text == "nets" && !netsSeen_ && componentsRead_) {
                netsSeen_ = true;
                read = readItems(lexer, false, problem);
            } else {
                if (named && head.text == "nets" && !netsSeen_) netsAt_.reset(new Token(open));
                netsSeen_ = netsSeen_ || (named && head.text == "nets");
                read = skipTo(lexer, 2, head, problem);
            }
            if (!read) return false;
        }
    }

    // The comps of (components ...) or the nets of (nets ...), its head
    // just read, up to the first item that is no such list, where KiCad stops.
    bool readItems(Lexer* lexer, bool parts, Problem* problem) {
        if (!parts) firstPart_.reset(new FirstParts(netlist_->parts));
        if (!parts && nodesOf_ != nullptr)
            for (const NetlistPart& part : netlist_->parts) nodesWanted_.push_back(nodesOf_(part));
        const size_t level = lexer->depth();
        bool stopped = false;
        Token token, head;
        for (;;) {
            if (!lexer->next(&token, problem)) return false;
            if (token.kind == Token::Kind::close) return true;
            stopped = stopped || token.kind != Token::Kind::open;
            if (token.kind != Token::Kind::open) continue;
            if (!lexer->next(&head, problem)) return false;
            stopped = stopped || head.kind != Token::Kind::atom || head.text != (parts ? "comp" : "net");
            bool read = true;
            if (stopped) {
                read = skipTo(lexer, level + 1, head, problem);
            } else if (parts) {
                read = readComp(lexer, token, head, problem);
            } else {
                read = readNet(lexer, problem);
            }
            if (!read) return false;
        }
    }

    bool readComp(Lexer* lexer, const Token& open, const Token& head, Problem* problem) {
        NetlistPart part;
        part.line = open.line;
        CompRead read;
        bool closed = false;
        size_t items = 1, last = head.begin, lastEnd = head.end;
        for (Sexpr child;;) {
            if (!nextItem(lexer, &child, &closed, problem)) return false;
            if (closed) break;
            ++items;
            last = child.begin;
            lastEnd = child.end;
            misread_ = misread_ || !readCompChild(child, &part, &read, &meaning_);
        }
        part.path = read.sheet + read.stamp;
        if (!read.footprint) {
            // After the last child, before the comp's ')'.
            part.footprintBegin = part.footprintEnd = lastEnd;
            size_t from = 0;
            blanksBefore(text_, open.begin, items, last, &from);
            part.indent = indentText(text_, from, last);
        }
        if (!misread_) netlist_->parts.push_back(std::move(part));
        return true;
    }

    // A net: its nodes, each with the first part of its reference when
    // its net's code before it is 1 or more, and its name.
    bool readNet(Lexer* lexer, Problem* problem) {
        NetName name;
        long code = 0;
        std::string reference, pin;
        bool closed = false, kept = false;
        // With nodesOf, the last node left out that names its pin, kept
        // when the next names none, which takes that pin.
        NetlistNode before;
        bool held = false;
        for (Sexpr item;;) {
            if (!nextItem(lexer, &item, &closed, problem)) return false;
            if (closed) break;
            name.take(item);
            if (misread_) continue;
            if (const Sexpr* number = item.is("code") && item.items.size() > 1 ? &item.items[1] : nullptr) {
                char* end = nullptr;
                code = number->isList ? 0 : strtol(number->text.c_str(), &end, 10);
                if (end == number->text.c_str()) code = 0;
            }
            if (!item.is("node")) continue;
            NetlistNode node;
            node.pin = pin;
            node.netIndex = place(netlist_->nets.size());
            misread_ = !readNode(text_, item, &reference, &node, &netlist_->functions, &meaning_);
            pin = node.pin;
            const size_t part = firstPart_->find(reference);
            if (code >= 1 && part != kNoPart) {
                node.part = part;
                addPin(&netlist_->parts[part], pin);
            }
            if (!keepNodes_ && netlist_->functionOf(node).empty()) continue;
            const bool named = node.pinBegin != node.pinEnd;
            if (nodesOf_ != nullptr && named && (node.part == kNoPart || !nodesWanted_[node.part])) {
                before = std::move(node);
                held = true;
                continue;
            }
            if (held && !named) netlist_->nodes.push_back(std::move(before));
            held = false;
            kept = true;
            netlist_->nodes.push_back(std::move(node));
        }
        if (kept || keepNodes_) netlist_->nets.push_back(name.text());
        return true;
    }

    const std::string& text_;
    Netlist* netlist_;
    const bool keepNodes_;
    const PartFilter nodesOf_;
    std::vector<bool> nodesWanted_; // by part, with nodesOf
    bool componentsRead_ = false, netsSeen_ = false;
    std::unique_ptr<Token> netsAt_; // the (nets ...) that came before the parts, to read once they are known
    std::unique_ptr<FirstParts> firstPart_; // made once the parts are all read, which then stay where they are
    bool misread_ = false;
    Problem meaning_; // the first problem with what the lists say
};

bool readSexprNetlist(const std::string& text, Netlist* netlist, bool keepNodes, const PartFilter& nodesOf, Problem* problem) {
    return SexprNetlistReader(text, netlist, keepNodes, nodesOf).read(problem);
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

bool readLegacyNetlist(const std::string& text, Netlist* netlist, bool keepNodes, Problem* problem) {
    int level = 0, line = 0;
    bool comment = false;
    std::unordered_map<std::string, size_t> netOf; // a net's index by its name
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
            node.line = line;
            node.pinBegin = place(fields[0].begin);
            node.pinEnd = place(fields[0].end);
            if (!netlist->parts.empty()) {
                node.part = netlist->parts.size() - 1;
                addPin(&netlist->parts.back(), node.pin);
            }
            if (keepNodes) {
                const auto net = netOf.emplace(fields[1].text, netlist->nets.size());
                if (net.second) netlist->nets.push_back(fields[1].text);
                node.netIndex = place(net.first->second);
                netlist->nodes.push_back(std::move(node));
            }
        } else {
            if (lead == '(') ++level;
            if (level == 2 && first < last && !readLegacyPart(text, first, last, line, netlist, problem)) return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

bool readNetlist(const std::string& text, Netlist* netlist, Problem* problem, bool keepNodes, const PartFilter& nodesOf) {
    *netlist = Netlist{};
    if (text.size() > UINT32_MAX) return fail(problem, 1, "the netlist is 4 GiB or more, more than morv-footprints reads");
    if (!detectForm(text, &netlist->form))
        return fail(problem, 1, "not a KiCad netlist: no line names \"# EESchema Netlist\" or \"(export\"");
    const bool read = netlist->form == NetlistForm::legacy ? readLegacyNetlist(text, netlist, keepNodes, problem)
                                                           : readSexprNetlist(text, netlist, keepNodes, nodesOf, problem);
    // Each node's pin went to its part: the room of the repeated ones is let go.
    for (NetlistPart& part : netlist->parts) {
        keepFirstOfEach(&part.pins);
        part.pins.shrink_to_fit();
    }
    return read;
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

std::string indentOf(const std::string& text, const NetlistNode& node) {
    return indentText(text, node.indentBegin, node.indentEnd);
}

} // namespace footprints
