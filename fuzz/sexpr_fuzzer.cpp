// libFuzzer target for the "KiCAD S-expr" plug-in: an input becomes a
// netlist and an instant (fuzz_board.h), the plug-in writes it into
// memory, and the file must equal, byte for byte, the one a model of the
// format written here from scratch gives: its own reading of the host's
// texts as UTF-8 (the host's character set on POSIX), its own quoting, its
// own set of reference texts for keeping nodes, its own count of each
// reference's parts for their identities, its own choice of net codes. The
// identities themselves come from the plug-in's derivation, whose values
// its tests pin.
#include <stdint.h>
#include <stdlib.h>

#include <map>
#include <set>
#include <string>

#include "fuzz_board.h"
#include "sexpr/part_identity.h"

namespace {

// The length of the UTF-8 sequence at text[at], decoded and encoded again:
// it is well-formed when all its bytes are there, its code point is no
// surrogate nor past U+10FFFF, and no shorter form would hold it. 0 if not.
size_t wellFormed(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    const size_t length = lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    uint32_t codePoint = lead & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if (next >> 6 != 0x2) return 0;
        codePoint = codePoint << 6 | (next & 0x3Fu);
    }
    const size_t shortest = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    if (shortest != length || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint < 0xE000)) return 0;
    return length;
}

// What KiCad must read for the host's bytes: a valid UTF-8 text as it is;
// in any other, each byte that starts no well-formed sequence as U+FFFD.
std::string meant(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t length = wellFormed(text, at);
        out += length == 0 ? std::string("\xEF\xBF\xBD") : text.substr(at, length);
        at += length == 0 ? 1 : length;
    }
    return out;
}

std::string quoted(const char* hostText) {
    const std::string text = meant(hostText);
    std::string out = "\"";
    for (const char* c = text.c_str(); *c != '\0'; ++c) {
        switch (*c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += *c;
        }
    }
    return out + "\"";
}

std::string quoted(const std::string& text) { return quoted(text.c_str()); }

std::string identity(const std::string& reference, uint32_t occurrence) {
    char text[morv::sexpr::kPartIdentityLength];
    morv::sexpr::partIdentityOfBytes(reference.data(), reference.size(), occurrence,
                                     text);
    return std::string(text, sizeof text);
}

void addComponents(const FuzzBoard& board, std::string* out, std::set<std::string>* references) {
    const NetList& netList = board.netList;
    std::map<std::string, uint32_t> seen;
    *out += "\n  (components";
    for (int32_t c = 0; c < netList.componentCount; ++c) {
        const Component& component = netList.components[c];
        const std::string reference = referenceOf(component);
        references->insert(reference);
        *out += "\n    (comp (ref " + quoted(reference) + ")";
        *out += "\n      (value " + quoted(component.value ? component.value : "~") + ")";
        if (component.footprint != nullptr && component.footprint[0] != '\0')
            *out += "\n      (footprint " + quoted(component.footprint) + ")";
        *out += "\n      (sheetpath (names \"/\") (tstamps \"/\"))\n      (tstamps \"" +
                identity(reference, seen[reference]++) + "\"))";
    }
    *out += ")";
}

// The names KiCad would give unnamed nets, "N-00000" and a code, that a
// net already has: those codes are not to be used.
std::set<std::string> namesInUse(const NetList& netList) {
    std::set<std::string> names;
    for (int32_t n = 0; n < netList.netCount; ++n)
        if (netList.nets[n].name != nullptr) names.insert(netList.nets[n].name);
    return names;
}

void addNets(const FuzzBoard& board, const std::set<std::string>& references, std::string* out) {
    const NetList& netList = board.netList;
    const std::set<std::string> names = namesInUse(netList);
    unsigned long long code = 0;
    *out += "\n  (nets";
    for (int32_t n = 0; n < netList.netCount; ++n) {
        const Net& net = netList.nets[n];
        do ++code; while (names.count("N-00000" + std::to_string(code)) != 0);
        *out += "\n    (net (code \"" + std::to_string(code) + "\")\n      (name " + quoted(net.name ? net.name : "") + ")";
        for (int32_t i = 0; i < net.nodeCount; ++i) {
            const Node& node = net.nodes[i];
            if (node.reference == nullptr || references.count(node.reference) == 0) continue;
            *out += "\n      (node (ref " + quoted(node.reference) + ")\n        (pin " + quoted(node.pin ? node.pin : "~") + "))";
        }
        *out += ")";
    }
    *out += "))\n";
}

std::string modelFile(const FuzzBoard& board) {
    std::string out = "(export (version \"E\")\n  (design\n    (date \"" + modelTime(board) +
                      "\")\n    (tool \"morvKICAD " MORV_VERSION "\"))";
    std::set<std::string> references;
    addComponents(board, &out, &references);
    addNets(board, references, &out);
    return out;
}

} // namespace

void checkFile(const FuzzBoard& board, int32_t result, const std::string& file) {
    if (result != morv::kWritten) abort(); // no pin limit, and the output never fails in memory
    const std::string expected = modelFile(board);
    if (file != expected) {
        size_t at = 0;
        while (at < file.size() && at < expected.size() && file[at] == expected[at]) ++at;
        mismatch("the file", at);
    }
}
