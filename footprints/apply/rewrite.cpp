#include "apply/rewrite.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "text.h"

namespace footprints {
namespace {

const char kSplitsLegacyLine[] =
    "holds a blank, tab, parenthesis or line end, which a legacy line cannot carry: KiCad would split it; use a KiCAD "
    "S-expr netlist for it";

bool splitsLegacyLine(const std::string& text) { return text.find_first_of(" \t()\r\n") != std::string::npos; }

std::string partAt(const NetlistPart& part, int line) { return part.reference + " (line " + std::to_string(line) + ")"; }

bool legacyName(const NetlistPart& part, const std::string& footprint, std::string* name, std::string* problem) {
    const size_t colon = footprint.find(':');
    *name = colon == std::string::npos ? footprint : footprint.substr(colon + 1);
    if (name->empty()) {
        *problem = partAt(part, part.line) + ": '" + footprint + "' leaves no name for the legacy line";
        return false;
    }
    if (splitsLegacyLine(*name)) {
        *problem = partAt(part, part.line) + ": '" + *name + "' " + kSplitsLegacyLine;
        return false;
    }
    return true;
}

bool footprintEdits(const Netlist& netlist, const std::vector<PartChange>& changes, std::vector<NetlistEdit>* edits,
                    std::string* problem) {
    for (size_t i = 0; i < netlist.parts.size() && i < changes.size(); ++i) {
        const NetlistPart& part = netlist.parts[i];
        const std::string& footprint = changes[i].footprint;
        if (footprint.empty()) continue;
        if (netlist.form == NetlistForm::legacy) {
            std::string name;
            if (!legacyName(part, footprint, &name, problem)) return false;
            edits->push_back(NetlistEdit{part.footprintBegin, part.footprintEnd, name});
        } else if (part.footprintBegin == part.footprintEnd) {
            edits->push_back(
                NetlistEdit{part.footprintBegin, part.footprintEnd, part.indent + "(footprint " + quoted(footprint) + ")"});
        } else {
            edits->push_back(NetlistEdit{part.footprintBegin, part.footprintEnd, quoted(footprint)});
        }
    }
    return true;
}

// The pad each node's pin goes to, through one PadLookup for each part
// that renames pins.
class NodePads {
public:
    explicit NodePads(const std::vector<PartChange>& changes) : changes_(changes), lookups_(changes.size()) {}

    bool renames(const NetlistNode& node) const {
        return node.part != kNoPart && node.part < changes_.size() && !changes_[node.part].pins.empty();
    }

    const std::string& padFor(const NetlistNode& node) {
        if (!renames(node)) return node.pin;
        std::unique_ptr<PadLookup>& lookup = lookups_[node.part];
        if (lookup == nullptr) lookup.reset(new PadLookup(changes_[node.part].pins));
        return lookup->padOf(node.pin);
    }

private:
    const std::vector<PartChange>& changes_;
    std::vector<std::unique_ptr<PadLookup>> lookups_; // by part, made when first asked for
};

// KiCad takes the first of two nets named for one pad of a part.
bool refuseSharedPads(const Netlist& netlist, NodePads* pads, std::string* problem) {
    std::map<std::pair<size_t, std::string>, const NetlistNode*> first;
    for (const NetlistNode& node : netlist.nodes) {
        if (!pads->renames(node)) continue;
        const std::string& pad = pads->padFor(node);
        const NetlistNode* other = first.emplace(std::make_pair(node.part, pad), &node).first->second;
        const std::string &otherNet = netlist.nets[other->netIndex], &net = netlist.nets[node.netIndex];
        if (other->pin == node.pin || otherNet == net) continue;
        *problem = partAt(netlist.parts[node.part], netlist.parts[node.part].line) + ": the pins '" + other->pin +
                   "' on the net '" + otherNet + "' and '" + node.pin + "' on the net '" + net +
                   "' would both go to the pad '" + pad + "', which KiCad connects to one net alone";
        return false;
    }
    return true;
}

bool pinEdits(const std::string& text, const Netlist& netlist, const std::vector<PartChange>& changes,
              std::vector<NetlistEdit>* edits, std::string* problem) {
    NodePads pads(changes);
    if (!refuseSharedPads(netlist, &pads, problem)) return false;
    const bool legacy = netlist.form == NetlistForm::legacy;
    std::string carried; // the pin a node naming none takes, as the rewritten file gives it
    size_t net = 0;
    for (const NetlistNode& node : netlist.nodes) {
        if (node.netIndex != net) carried.clear();
        net = node.netIndex;
        const std::string& pad = pads.padFor(node);
        std::string added;
        if (node.pinBegin != node.pinEnd) {
            carried = pad;
            if (pad == node.pin) continue;
            if (legacy && splitsLegacyLine(pad)) {
                *problem = partAt(netlist.parts[node.part], node.line) + ": the pad '" + pad + "' for the pin '" +
                           node.pin + "' " + kSplitsLegacyLine;
                return false;
            }
            edits->push_back(NetlistEdit{node.pinBegin, node.pinEnd, legacy ? pad : quoted(pad)});
            if (legacy) continue; // a legacy line has no place for the pin's function
        } else if (node.part != kNoPart && pad != carried) {
            carried = pad;
            added = indentOf(text, node) + "(pin " + quoted(pad) + ")";
        }
        if (pad != node.pin && !node.pinFunction) added += indentOf(text, node) + "(pinfunction " + quoted(node.pin) + ")";
        if (!added.empty()) edits->push_back(NetlistEdit{node.childAt, node.childAt, added});
    }
    return true;
}

// The edits there can be, at most: one for each new footprint, two for
// each node whose pin is renamed and one for each that names no pin; so
// that on a large board they are made in one block, never copied.
size_t editsAtMost(const Netlist& netlist, const std::vector<PartChange>& changes) {
    size_t most = 0;
    for (const PartChange& change : changes) most += !change.footprint.empty();
    const NodePads pads(changes);
    for (const NetlistNode& node : netlist.nodes) most += pads.renames(node) ? size_t(2) : size_t(node.pinBegin == node.pinEnd);
    return most;
}

} // namespace

bool netlistEdits(const std::string& text, const Netlist& netlist, const std::vector<PartChange>& changes,
                  std::vector<NetlistEdit>* edits, std::string* problem) {
    edits->clear();
    edits->reserve(editsAtMost(netlist, changes));
    if (!footprintEdits(netlist, changes, edits, problem) || !pinEdits(text, netlist, changes, edits, problem)) return false;
    // The footprints' edits and the pins' come each in the file's order,
    // and the footprints' first where the parts come before the nets.
    const auto before = [](const NetlistEdit& a, const NetlistEdit& b) { return a.begin < b.begin; };
    if (!std::is_sorted(edits->begin(), edits->end(), before)) std::stable_sort(edits->begin(), edits->end(), before);
    return true;
}

void writeEdited(const std::string& text, const std::vector<NetlistEdit>& edits, const TextSink& sink) {
    PiecesOut out(sink);
    size_t at = 0;
    for (const NetlistEdit& edit : edits) {
        out.append(text, at, edit.begin - at);
        out += edit.bytes;
        at = edit.end;
    }
    out.append(text, at, text.size() - at);
}

bool rewriteNetlist(const std::string& text, const Netlist& netlist, const std::vector<PartChange>& changes,
                    std::string* out, std::string* problem) {
    std::vector<NetlistEdit> edits;
    if (!netlistEdits(text, netlist, changes, &edits, problem)) return false;
    *out = gathered([&](const TextSink& sink) { writeEdited(text, edits, sink); });
    return true;
}

std::string renamedPins(const NetlistPart& part, const PinMap& pins) {
    const PadLookup lookup(pins);
    std::string out;
    for (const std::string& pin : part.pins) {
        const std::string& pad = lookup.padOf(pin);
        if (pad != pin) out += (out.empty() ? "'" : ", '") + pin + "' -> '" + pad + "'";
    }
    return out;
}

PinMap pairsOfPart(const NetlistPart& part, const PadLookup& pins) {
    PinMap pairs;
    for (const std::string& pin : part.pins)
        if (const std::string* pad = pins.find(pin)) pairs.emplace_back(pin, *pad);
    return pairs;
}

} // namespace footprints
