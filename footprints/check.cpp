#include "check.h"

#include <algorithm>
#include <map>
#include <set>

#include "apply/footprint_map.h"
#include "pins/pin_maps.h"
#include "text.h"

namespace footprints {
namespace {

void suggestFor(const SuggestionIndex& index, const Netlist& netlist, PinMaps* pinMaps, size_t count, PartGroup* group) {
    SuggestionRequest request{group->footprint, group->prefix, {}, group->pins, pinMaps};
    for (size_t part : group->parts) request.values.push_back(netlist.parts[part].value);
    group->suggestions = index.suggest(request, count, &group->ranked, &group->unmapped, &group->unreadable);
}

// A group's pins are its parts' in order, each once (keepFirstOfEach,
// when the group is whole).
void addPins(const NetlistPart& part, std::vector<std::string>* pins) {
    pins->insert(pins->end(), part.pins.begin(), part.pins.end());
}

std::vector<std::string> sortedPins(const NetlistPart& part) {
    std::vector<std::string> pins = part.pins;
    std::sort(pins.begin(), pins.end());
    return pins;
}

// The group's parts by value and pins, in the order of their first parts.
std::vector<PartGroup> byValue(const Netlist& netlist, const PartGroup& group) {
    std::vector<PartGroup> split;
    std::map<std::pair<std::string, std::vector<std::string>>, size_t> indexOf;
    std::map<std::string, size_t> groupsOfValue;
    for (size_t part : group.parts) {
        const std::string& value = netlist.parts[part].value;
        const auto known = indexOf.emplace(std::make_pair(value, sortedPins(netlist.parts[part])), split.size());
        if (known.second) {
            split.push_back(PartGroup{group.footprint, group.prefix, true, value, false, {}, {}, {}, 0, {}, {}});
            ++groupsOfValue[value];
        }
        PartGroup& each = split[known.first->second];
        each.parts.push_back(part);
        addPins(netlist.parts[part], &each.pins);
    }
    for (PartGroup& each : split) {
        keepFirstOfEach(&each.pins);
        each.byReference = groupsOfValue[each.value] > 1;
    }
    return split;
}

// Suggestions for every group, each split by value where only that fits.
void suggestAll(const Netlist& netlist, const LibrarySet& libraries, FootprintFiles* files, PinMaps* pinMaps, size_t count,
                std::vector<PartGroup>* groups) {
    const SuggestionIndex index(libraries, files);
    std::vector<PartGroup> done;
    for (PartGroup& group : *groups) {
        suggestFor(index, netlist, pinMaps, count, &group);
        std::vector<PartGroup> split;
        if (group.suggestions.empty() && group.ranked > 0) split = byValue(netlist, group);
        // Split where that gives a part a suggestion, or a footprint to
        // write its pins' pads for that the group as one had not.
        bool suggested = false;
        for (PartGroup& each : split) {
            if (split.size() < 2) break;
            suggestFor(index, netlist, pinMaps, count, &each);
            suggested = suggested || !each.suggestions.empty() || (group.unmapped.name.empty() && !each.unmapped.name.empty());
        }
        if (!suggested) split.assign(1, std::move(group));
        for (PartGroup& each : split) done.push_back(std::move(each));
    }
    *groups = std::move(done);
}

const Library* libraryNamed(const LibrarySet& libraries, const std::string& nickname) {
    for (const Library& library : libraries.libraries)
        if (library.nickname == nickname) return &library;
    return nullptr;
}

// The footprint a part lands on: the one KiCad places, or its group's
// first suggestion, whose pin map its pins go through.
struct Landing {
    MapTarget target;
    const PinMap* pins = nullptr; // null: each pin on the pad of its name
    bool mapped = false;
};

Landing landingOf(const Resolution& verdict, const PartGroup* group, const LibrarySet& libraries, FootprintFiles* files) {
    Landing landing;
    if (verdict.verdict == Verdict::found) {
        const Library* library = libraryNamed(libraries, verdict.library);
        std::string problem;
        landing.target =
            MapTarget{verdict.library, verdict.name, library == nullptr ? nullptr : files->read(*library, verdict.name, &problem), ""};
    } else if (group != nullptr && !group->suggestions.empty()) {
        const Suggestion& first = group->suggestions.front();
        landing.target = MapTarget{first.library, first.name, first.footprint.get(), group->footprint};
        landing.pins = &first.pinMap;
        landing.mapped = !first.pinMap.empty();
    }
    return landing;
}

// What to check on one part, and why it has no pin map where it has none.
std::vector<std::string> notesOf(const NetlistPart& part, const Landing& landing, const PartGroup* group, PinMaps* pinMaps) {
    std::vector<std::string> notes;
    const std::string prefix = referencePrefix(part.reference);
    if (landing.target.footprint != nullptr) {
        const std::string note = landing.mapped ? "" : pinMaps->polarityNote(part.reference, prefix, part.value, landing.target);
        if (!note.empty()) notes.push_back(note);
        if (landing.mapped)
            for (const std::string& each : pinMaps->propose(prefix, part.value, part.pins, landing.target).notes) notes.push_back(each);
    }
    if (group != nullptr && group->suggestions.empty() && !group->unmapped.name.empty()) {
        const Suggestion& unmapped = group->unmapped;
        const MapTarget guess{unmapped.library, unmapped.name, unmapped.footprint.get(), group->footprint};
        notes.push_back("no pin map for " + part.reference + " (" + part.value + ") on " + unmapped.library + ":" + unmapped.name +
                        ": " + pinMaps->propose(prefix, part.value, part.pins, guess).why +
                        "; write the pad of each pin in the map");
    }
    return notes;
}

// Each (pinfunction ...) of the part's nodes that its pinout puts elsewhere.
std::vector<std::string> contradictionsOf(const Netlist& netlist, size_t part, const std::vector<const NetlistNode*>& nodes,
                                          const Landing& landing, PinMaps* pinMaps) {
    std::vector<std::string> found;
    if (landing.target.footprint == nullptr) return found;
    const NetlistPart& own = netlist.parts[part];
    static const PinMap kNone;
    const PadLookup pads(landing.pins == nullptr ? kNone : *landing.pins);
    std::set<std::pair<std::string, std::string>> seen;
    for (const NetlistNode* each : nodes) {
        const NetlistNode& node = *each;
        const std::string& pad = pads.padOf(node.pin);
        if (!seen.emplace(pad, netlist.functionOf(node)).second) continue;
        const std::string said =
            pinMaps->contradiction(own.reference, referencePrefix(own.reference), own.value, landing.target, pad, netlist.functionOf(node));
        if (!said.empty()) found.push_back(said);
    }
    return found;
}

} // namespace

Check checkNetlist(const Netlist& netlist, const LibrarySet& libraries, size_t suggestions, const LibrarySet* symbols) {
    Check check;
    std::map<std::pair<std::string, std::string>, size_t> groupOf;
    FootprintFiles files;
    Resolver resolver(libraries, &files);
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const NetlistPart& part = netlist.parts[i];
        check.verdicts.push_back(resolver.resolve(part, netlist.form));
        check.unchecked += check.verdicts.back().verdict == Verdict::notChecked;
        if (!isProblem(check.verdicts.back().verdict)) continue;
        ++check.problems;
        const auto key = std::make_pair(part.footprint, referencePrefix(part.reference));
        const auto known = groupOf.find(key);
        if (known == groupOf.end()) {
            groupOf.emplace(key, check.groups.size());
            check.groups.push_back(PartGroup{key.first, key.second, false, "", false, {}, {}, {}, 0, {}, {}});
        }
        PartGroup& group = check.groups[known == groupOf.end() ? check.groups.size() - 1 : known->second];
        group.parts.push_back(i);
        addPins(part, &group.pins);
    }
    for (PartGroup& group : check.groups) keepFirstOfEach(&group.pins);
    PinMaps pinMaps(symbols);
    if (suggestions > 0 && !check.groups.empty()) suggestAll(netlist, libraries, &files, &pinMaps, suggestions, &check.groups);
    std::vector<const PartGroup*> groupOfPart(netlist.parts.size(), nullptr);
    for (const PartGroup& group : check.groups)
        for (size_t part : group.parts) groupOfPart[part] = &group;
    // The nodes that give a pin's function, by part.
    std::vector<std::vector<const NetlistNode*>> functions(netlist.parts.size());
    for (const NetlistNode& node : netlist.nodes)
        if (node.part < netlist.parts.size() && !netlist.functionOf(node).empty()) functions[node.part].push_back(&node);
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const Landing landing = landingOf(check.verdicts[i], groupOfPart[i], libraries, &files);
        check.notes.push_back(notesOf(netlist.parts[i], landing, groupOfPart[i], &pinMaps));
        check.contradictions.push_back(contradictionsOf(netlist, i, functions[i], landing, &pinMaps));
        check.contradicted += !check.contradictions.back().empty();
        const Library* library = libraryNamed(libraries, check.verdicts[i].library);
        std::string problem;
        std::shared_ptr<const Footprint> found;
        if (!check.notes.back().empty() && check.verdicts[i].verdict == Verdict::found && library != nullptr)
            found = files.share(*library, check.verdicts[i].name, &problem);
        if (found != nullptr) check.placed.emplace(i, std::move(found));
    }
    check.refused = files.refused();
    if (const SymbolLibraries* read = pinMaps.symbols()) {
        check.symbolLibraries = read->libraries();
        check.symbolFilesRead = read->filesRead();
        check.symbolProblems = read->problems();
        if (check.refused.empty()) check.refused = read->refused();
    }
    return check;
}

} // namespace footprints
