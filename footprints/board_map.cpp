#include "board_map.h"

#include <ctype.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "check.h"
#include "json_problem.h"
#include "kicad/resolution.h"
#include "report/report.h"
#include "text.h"

namespace footprints {
namespace {

bool isHex(char c) { return isxdigit(static_cast<unsigned char>(c)) != 0; }

// A stamp as KiCad keeps it: 1 to 8 hex digits as an old time stamp in a
// KIID, a UUID in lower case; "" for any other text, which KiCad replaces
// by a new identity on every import.
std::string stampId(const std::string& stamp) {
    if (!stamp.empty() && stamp.size() <= 8 && std::all_of(stamp.begin(), stamp.end(), isHex))
        return "00000000-0000-0000-0000-0000" + std::string(8 - stamp.size(), '0') + lowered(stamp);
    if (stamp.size() != 36) return "";
    for (size_t i = 0; i < stamp.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? stamp[i] != '-' : !isHex(stamp[i])) return "";
    }
    return lowered(stamp);
}

// A path stamp by stamp, as KiCad compares them; "" when it holds none, or
// one KiCad does not keep.
std::string linkPath(const std::string& path) {
    std::string out;
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        if (end > at) {
            const std::string id = stampId(path.substr(at, end - at));
            if (id.empty()) return "";
            out += "/" + id;
        }
        at = end + 1;
    }
    return out;
}

using Footprints = std::vector<const BoardFootprint*>;

std::string linesOf(const Footprints& footprints) {
    std::string out;
    for (const BoardFootprint* footprint : footprints)
        out += (out.empty() ? "line " : ", ") + std::to_string(footprint->line);
    return out;
}

const Footprints& lookUp(const std::unordered_map<std::string, Footprints>& index, const std::string& key) {
    static const Footprints kNone;
    const auto found = index.find(key);
    return found == index.end() ? kNone : found->second;
}

// Why the part takes no footprint from the board, or "" with *footprint set.
std::string sexprLink(const NetlistPart& part, const std::unordered_map<std::string, Footprints>& byPath,
                      const Footprints& sameReference, const BoardFootprint** footprint) {
    const std::string path = linkPath(part.path);
    const Footprints& samePath = lookUp(byPath, path); // no footprint is under ""
    if (samePath.size() > 1)
        return std::to_string(samePath.size()) + " footprints on the board have its path (" + linesOf(samePath) + ")";
    if (samePath.size() == 1 && samePath[0]->reference != part.reference)
        return "the board's footprint of its path is " + samePath[0]->reference + "'s (line " +
               std::to_string(samePath[0]->line) + ")";
    if (samePath.size() == 1) return *footprint = samePath[0], "";
    if (sameReference.empty()) return "";
    return "the board's " + part.reference + " (" + linesOf(sameReference) + ") has the path '" +
           sameReference[0]->path + "', the netlist " +
           (path.empty() ? "no stamp that KiCad keeps" : "the path '" + part.path + "'") +
           ": linked by stamps, KiCad would add the part anew; update the board once linked by reference "
           "designators, then map again";
}

std::string legacyLink(const NetlistPart& part, size_t partsOfReference, const Footprints& sameReference,
                       const BoardFootprint** footprint) {
    if (sameReference.empty()) return "";
    if (partsOfReference > 1)
        return "the netlist has " + std::to_string(partsOfReference) + " parts " + part.reference +
               ", which KiCad, linking by reference, cannot tell apart";
    if (sameReference.size() > 1)
        return std::to_string(sameReference.size()) + " footprints on the board are " + part.reference + " (" +
               linesOf(sameReference) + ")";
    return *footprint = sameReference[0], "";
}

// What a part gets in the map, and from where.
enum class From { netlist, board, map, suggestion };

struct Target {
    std::string footprint;
    PinMap pins;
};

struct Plan {
    From from = From::netlist;
    Target target;
    std::string where; // for the comment over its line
    std::vector<std::string> notes;
    std::string key; // kKeep, or the target as one text, to compare targets by
    bool asMapped = false; // the target is what the maps given give the part
};

// The key of a target that changes nothing apply would write.
const char kKeep[] = "";

// A target as one text, pins in any order alike.
std::string keyOf(const Target& target) {
    PinMap pins = target.pins;
    std::sort(pins.begin(), pins.end());
    std::string key = std::to_string(target.footprint.size()) + ":" + target.footprint;
    for (const auto& pin : pins)
        key += std::to_string(pin.first.size()) + ":" + pin.first + std::to_string(pin.second.size()) + ":" + pin.second;
    return key;
}

// What apply would write for the footprint: the name alone in a legacy file.
bool keepsFootprint(const Netlist& netlist, const NetlistPart& part, const std::string& footprint) {
    if (netlist.form == NetlistForm::sexpr || footprint.find(':') == std::string::npos) return footprint == part.footprint;
    return footprint.substr(footprint.find(':') + 1) == part.footprint;
}

std::string whereOf(const MapLine& line) { return line.file + " line " + std::to_string(line.line); }

std::set<std::string> padsOf(const BoardFootprint& footprint) {
    std::set<std::string> pads;
    for (const BoardPad& pad : footprint.pads) pads.insert(pad.number);
    return pads;
}

std::string pinList(const std::vector<std::string>& pins) {
    std::string out;
    for (const std::string& pin : pins) out += (out.empty() ? "'" : ", '") + pin + "'";
    return out;
}

// The pins the board names no pad for take the pads the map's line gives
// them, where the board's footprint has those pads; *from lists them.
void pinsFromMap(const NetlistPart& part, const std::set<std::string>& pads, const MapLine& line, PinMap* pins,
                 std::vector<std::string>* from) {
    PinMap merged;
    for (const std::string& pin : part.pins) {
        const std::string& board = padOf(*pins, pin);
        const std::string& mapped = padOf(line.pins, pin);
        if (board != pin) {
            merged.emplace_back(pin, board);
        } else if (mapped != pin && pads.count(mapped) != 0) {
            merged.emplace_back(pin, mapped);
            from->push_back(pin);
        }
    }
    *pins = std::move(merged);
}

// Why KiCad would not find the board's footprint in the libraries, or "".
std::string libraryNote(const BoardFootprint& footprint, NetlistForm form, Resolver* resolver) {
    NetlistPart probe;
    probe.reference = footprint.reference;
    const size_t colon = footprint.id.find(':');
    probe.footprint = form == NetlistForm::legacy && colon != std::string::npos ? footprint.id.substr(colon + 1) : footprint.id;
    const Resolution verdict = resolver->resolve(probe, form);
    if (!isProblem(verdict.verdict)) return "";
    return "the board's footprint '" + footprint.id + "' is in none of your libraries (" + verdict.reason +
           "): kept, as KiCad placed it and keeps it on import; its library may have been removed since";
}

// The board's footprint, with the pins that boardPins put in plan already.
void planFromBoard(const Netlist& netlist, const NetlistPart& part, const BoardFootprint& footprint, const MapLine* line,
                   Resolver* resolver, Plan* plan) {
    plan->from = From::board;
    plan->target.footprint = footprint.id;
    const std::set<std::string> pads = padsOf(footprint);
    std::vector<std::string> fromMap;
    if (line != nullptr) pinsFromMap(part, pads, *line, &plan->target.pins, &fromMap);
    plan->where = "the board";
    if (!fromMap.empty()) plan->where += ", the pads of " + pinList(fromMap) + " from " + whereOf(*line);
    const std::string note = libraryNote(footprint, netlist.form, resolver);
    if (!note.empty()) plan->notes.push_back(note);
    std::vector<std::string> unpadded;
    for (const std::string& pin : part.pins)
        if (pads.count(padOf(plan->target.pins, pin)) == 0) unpadded.push_back(pin);
    if (!unpadded.empty())
        plan->notes.push_back("no pad of the board's footprint is named for " + pinList(unpadded) +
                              ", by a pin function on the board or a map given: KiCad leaves " +
                              (unpadded.size() == 1 ? "it" : "them") + " unconnected");
}

// Each part's plan, before the suggestions: the board's, a map's, or none.
std::vector<Plan> planParts(const BoardMapInput& input, std::vector<std::string>* mismatches) {
    const Netlist& netlist = input.netlist;
    const std::vector<BoardLink> links = linkBoard(netlist, input.board);
    FootprintFiles files;
    Resolver resolver(input.libraries, &files);
    std::vector<Plan> plans(netlist.parts.size());
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const NetlistPart& part = netlist.parts[i];
        const MapLine* line =
            targetOf(input.maps, MapPart{part.reference, part.footprint, referencePrefix(part.reference), part.value});
        std::string why = links[i].mismatch;
        PinMap pins;
        if (why.empty() && links[i].footprint != nullptr) boardPins(part, *links[i].footprint, &pins, &why);
        if (!why.empty()) {
            mismatches->push_back(part.reference + ": not taken from the board: " + why);
        } else if (links[i].footprint != nullptr) {
            plans[i].target.pins = std::move(pins);
            planFromBoard(netlist, part, *links[i].footprint, line, &resolver, &plans[i]);
        }
        if (line != nullptr && plans[i].from == From::board)
            plans[i].asMapped = keyOf(plans[i].target) == keyOf(Target{line->target, line->pins});
        if (plans[i].from == From::board || line == nullptr) continue;
        plans[i].from = From::map;
        plans[i].target = Target{line->target, line->pins};
        plans[i].where = whereOf(*line);
        plans[i].asMapped = true;
    }
    return plans;
}

} // namespace

std::vector<BoardLink> linkBoard(const Netlist& netlist, const Board& board) {
    std::unordered_map<std::string, Footprints> byPath, byReference;
    for (const BoardFootprint& footprint : board.footprints) {
        byReference[footprint.reference].push_back(&footprint);
        const std::string path = linkPath(footprint.path);
        if (!path.empty()) byPath[path].push_back(&footprint);
    }
    std::unordered_map<std::string, size_t> partsOf;
    for (const NetlistPart& part : netlist.parts) ++partsOf[part.reference];
    std::vector<BoardLink> links(netlist.parts.size());
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const NetlistPart& part = netlist.parts[i];
        BoardLink& link = links[i];
        const Footprints& sameReference = lookUp(byReference, part.reference);
        link.mismatch = netlist.form == NetlistForm::legacy
                            ? legacyLink(part, partsOf[part.reference], sameReference, &link.footprint)
                            : sexprLink(part, byPath, sameReference, &link.footprint);
        if (link.footprint != nullptr && link.footprint->id.find('\0') != std::string::npos) {
            link.mismatch = "its footprint on the board (line " + std::to_string(link.footprint->line) +
                            ") is named with a NUL, which no netlist carries";
            link.footprint = nullptr;
        }
        if (link.footprint != nullptr && link.footprint->id.empty()) {
            link.mismatch = "its footprint on the board (line " + std::to_string(link.footprint->line) +
                            ") names no library footprint";
            link.footprint = nullptr;
        }
    }
    return links;
}

bool boardPins(const NetlistPart& part, const BoardFootprint& footprint, PinMap* pins, std::string* problem) {
    pins->clear();
    const std::set<std::string> partPins(part.pins.begin(), part.pins.end());
    std::map<std::string, std::string> padOf;
    for (const BoardPad& pad : footprint.pads) {
        // No map carries an empty pin or pad, or a NUL.
        const bool carried = !pad.pinFunction.empty() && !pad.number.empty() &&
                             (pad.pinFunction + pad.number).find('\0') == std::string::npos;
        if (!carried || partPins.count(pad.pinFunction) == 0) continue;
        const std::string& known = padOf.emplace(pad.pinFunction, pad.number).first->second;
        if (known == pad.number) continue;
        *problem = "the board has its pin '" + pad.pinFunction + "' on the pads '" + known + "' and '" + pad.number +
                   "' (line " + std::to_string(footprint.line) + ")";
        return false;
    }
    for (const std::string& pin : part.pins) {
        const auto pad = padOf.find(pin);
        if (pad != padOf.end() && pad->second != pin) pins->emplace_back(pin, pad->second);
    }
    return true;
}


namespace {

// The parts no board or map speaks for, as a netlist of their own, for
// the suggestions.
struct Rest {
    Netlist netlist;
    std::vector<size_t> original; // per part, its index in the whole netlist
};

Rest restOf(const Netlist& netlist, const std::vector<Plan>& plans) {
    Rest rest;
    rest.netlist.form = netlist.form;
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        if (plans[i].from != From::netlist) continue;
        rest.netlist.parts.push_back(netlist.parts[i]);
        rest.original.push_back(i);
    }
    return rest;
}

// The map's lines, a group of parts of one footprint text and prefix at a
// time.
class MapWriter {
public:
    MapWriter(const Netlist& netlist, const std::vector<Plan>& plans, std::vector<std::string>* notes)
        : netlist_(netlist), plans_(plans), notes_(notes) {}

    // Lines for parts that the board, a map or the netlist decide, alone.
    void decided(const std::vector<size_t>& parts) {
        const NetlistPart& first = netlist_.parts[parts.front()];
        const std::string group = quoted(first.footprint) + " " + quoted(referencePrefix(first.reference)) + " ";
        const bool agree = withKey(parts, plans_[parts.front()].key).size() == parts.size();
        const std::string covers = agree ? plans_[parts.front()].key : mostCommon(parts, true);
        if (covers != kKeep) line(withKey(parts, covers), group, covers);
        // The parts of each value, in the order of their first parts.
        std::map<std::string, size_t> valueOf;
        std::vector<std::vector<size_t>> values;
        for (size_t part : parts) {
            const auto known = valueOf.emplace(netlist_.parts[part].value, values.size());
            if (known.second) values.emplace_back();
            values[known.first->second].push_back(part);
        }
        std::vector<std::string> coveredBy(values.size(), covers); // per value
        for (size_t i = 0; i < values.size(); ++i) {
            const std::string common = mostCommon(values[i], false);
            if (common == covers || common == kKeep || targetOf(values[i], common).pins.empty()) continue;
            line(withKey(values[i], common), group + quoted(netlist_.parts[values[i].front()].value) + " ", common);
            coveredBy[i] = common;
        }
        for (size_t part : parts)
            if (plans_[part].key != coveredBy[valueOf[netlist_.parts[part].value]]) reference(part);
    }

    // A reference line for each part the board or a map decides, so that
    // the suggestions' lines after them are for the others alone.
    void beside(const std::vector<size_t>& parts) {
        for (size_t part : parts)
            if (plans_[part].from == From::board || plans_[part].from == From::map) reference(part);
    }

    std::string& text() { return out_; }

private:
    // The key most of the parts have; of a tie, the one more of them have
    // as the maps given give it, then the first. With pinless, of the
    // parts whose target has no pins alone; kKeep when there are none.
    std::string mostCommon(const std::vector<size_t>& parts, bool pinless) const {
        struct Count {
            size_t parts = 0, asMapped = 0, first = 0;
        };
        std::map<std::string, Count> counts;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Plan& plan = plans_[parts[i]];
            if (pinless && plan.key != kKeep && !plan.target.pins.empty()) continue;
            Count& count = counts.emplace(plan.key, Count{0, 0, i}).first->second;
            ++count.parts;
            count.asMapped += plan.asMapped;
        }
        std::string best = kKeep;
        Count most{0, 0, parts.size()};
        for (const auto& each : counts) {
            const Count& count = each.second;
            const bool better = count.parts != most.parts             ? count.parts > most.parts
                                : count.asMapped != most.asMapped ? count.asMapped > most.asMapped
                                                                  : count.first < most.first;
            if (better) best = each.first, most = count;
        }
        return best;
    }

    std::vector<size_t> withKey(const std::vector<size_t>& parts, const std::string& key) const {
        std::vector<size_t> out;
        for (size_t part : parts)
            if (plans_[part].key == key) out.push_back(part);
        return out;
    }

    const Target& targetOf(const std::vector<size_t>& parts, const std::string& key) const {
        return plans_[withKey(parts, key).front()].target;
    }

    void reference(size_t part) {
        const NetlistPart& each = netlist_.parts[part];
        const Plan& plan = plans_[part];
        const auto known = references_.emplace(each.reference, plan.key);
        if (!known.second) {
            if (known.first->second != plan.key)
                notes_->push_back(each.reference + ": the netlist has more than one part " + each.reference +
                                  ", and a map line for a reference is for all of them: the map gives each the first's");
            return;
        }
        const Target own{each.footprint, {}};
        line({part}, quoted(each.reference) + " ", plan.key == kKeep ? keyOf(own) : plan.key, plan.key == kKeep ? &own : nullptr);
    }

    // The comment naming parts and where each came from, their notes, and
    // the line for key and the target of that key (or own).
    void line(const std::vector<size_t>& parts, const std::string& key, const std::string& targetKey,
              const Target* own = nullptr) {
        std::vector<std::pair<std::string, std::string>> bySource; // where, its parts
        std::map<std::string, size_t> sourceOf;
        for (size_t part : parts) {
            const std::string& where = plans_[part].where;
            const auto known = sourceOf.emplace(where, bySource.size());
            if (known.second) bySource.emplace_back(where, "");
            std::string& named = bySource[known.first->second].second;
            const NetlistPart& each = netlist_.parts[part];
            named += (named.empty() ? "" : ", ") + host::oneLine(each.reference) + " (" + host::oneLine(each.value) + ")";
        }
        out_ += "\n";
        for (size_t i = 0; i < bySource.size(); ++i)
            out_ += (i == 0 ? "# " : "; ") + bySource[i].second + ": " + host::oneLine(bySource[i].first);
        out_ += "\n";
        for (size_t part : parts)
            for (const std::string& note : plans_[part].notes)
                out_ += "#   note: " + host::oneLine(netlist_.parts[part].reference + ": " + note) + "\n";
        const Target& target = own != nullptr ? *own : targetOf(parts, targetKey);
        out_ += key + quoted(target.footprint) + pinMapText(target.pins) + "\n";
    }

    const Netlist& netlist_;
    const std::vector<Plan>& plans_;
    std::vector<std::string>* notes_;
    std::map<std::string, std::string> references_; // written, with their keys
    std::string out_;
};

std::string heading(const BoardMapInput& input, const std::string& version, const std::vector<std::string>& mismatches) {
    const std::string netlistFile = host::oneLine(input.netlistFile);
    std::string out = "# morv-footprints " + version + " map for " + netlistFile + ", keeping the footprints of " +
                      host::oneLine(input.boardFile) +
                      "\n"
                      "# Each part on the board keeps the footprint it has there and each of its pins the pad the\n"
                      "# board gives it; the other parts get what the maps given, or the suggestions, give them.\n"
                      "# Over each line, its parts and where it came from. A \"REFERENCE\" line is for that part\n"
                      "# alone, and wins over a line with the value (\"FOOTPRINT\" \"PREFIX\" \"VALUE\"), which wins\n"
                      "# over one for all the parts of a footprint text and prefix (\"FOOTPRINT\" \"PREFIX\"). Then:\n"
                      "#   morv-footprints apply " + netlistFile + " THIS-MAP -o NEW.net\n";
    if (!mismatches.empty()) out += "\n# Not taken from the board, and why:\n";
    for (const std::string& mismatch : mismatches) out += "#   " + host::oneLine(mismatch) + "\n";
    return out;
}

// Each plan's key and where it came from, now that the suggestions have
// theirs, and the counts of each kind.
void settle(const Netlist& netlist, std::vector<Plan>* plans, BoardMap* map) {
    for (size_t i = 0; i < plans->size(); ++i) {
        Plan& plan = (*plans)[i];
        map->fromBoard += plan.from == From::board;
        map->fromMaps += plan.from == From::map;
        if (plan.from == From::netlist) plan.where = "its own footprint in the netlist";
        const bool keeps = plan.from == From::netlist ||
                           (plan.target.pins.empty() && keepsFootprint(netlist, netlist.parts[i], plan.target.footprint));
        plan.key = keeps ? kKeep : keyOf(plan.target);
    }
}

// The parts of each footprint text and prefix, in the order of their first parts.
std::vector<std::vector<size_t>> groupsOf(const Netlist& netlist) {
    std::map<std::pair<std::string, std::string>, size_t> groupOf;
    std::vector<std::vector<size_t>> groups;
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const auto key = std::make_pair(netlist.parts[i].footprint, referencePrefix(netlist.parts[i].reference));
        const auto known = groupOf.emplace(key, groups.size());
        if (known.second) groups.emplace_back();
        groups[known.first->second].push_back(i);
    }
    return groups;
}

} // namespace

BoardMap boardMap(const BoardMapInput& input, const std::string& version) {
    const Netlist& netlist = input.netlist;
    BoardMap map;
    std::vector<std::string> mismatches;
    std::vector<Plan> plans = planParts(input, &mismatches);
    const Rest rest = restOf(netlist, plans);
    Check suggestions;
    if (!rest.netlist.parts.empty())
        suggestions = checkNetlist(rest.netlist, input.libraries, input.suggestions, input.symbols);
    map.refused = suggestions.refused;
    std::map<std::pair<std::string, std::string>, std::vector<PartGroup>> suggested; // by footprint text and prefix
    for (PartGroup& group : suggestions.groups) {
        for (size_t part : group.parts) plans[rest.original[part]].from = From::suggestion;
        map.suggested += group.parts.size();
        suggested[std::make_pair(group.footprint, group.prefix)].push_back(group);
    }
    settle(netlist, &plans, &map);
    MapWriter writer(netlist, plans, &map.notes);
    Check block = std::move(suggestions); // its verdicts and notes; its groups one footprint text at a time
    const Report report{input.netlistFile, rest.netlist, input.libraries, block, input.symbols};
    for (const std::vector<size_t>& group : groupsOf(netlist)) {
        const NetlistPart& first = netlist.parts[group.front()];
        const auto found = suggested.find(std::make_pair(first.footprint, referencePrefix(first.reference)));
        if (found == suggested.end()) {
            writer.decided(group);
            continue;
        }
        writer.beside(group);
        block.groups = found->second;
        writer.text() += "\n# Suggested, as neither the board nor a map given speaks for them:" + mapGroupsText(report);
    }
    std::vector<std::string> notes = std::move(map.notes);
    map.notes = mismatches;
    for (size_t i = 0; i < plans.size(); ++i)
        for (const std::string& note : plans[i].notes) map.notes.push_back(netlist.parts[i].reference + ": " + note);
    map.notes.insert(map.notes.end(), notes.begin(), notes.end());
    for (std::string& note : map.notes) note = host::oneLine(note);
    map.text = heading(input, version, mismatches) + writer.text();
    if (writer.text().empty()) map.text += "\n# Every part keeps the footprint the netlist gives it: nothing to map.\n";
    return map;
}

} // namespace footprints
