#include "check.h"

#include <algorithm>
#include <map>

#include "pin_maps.h"
#include "text.h"

namespace footprints {
namespace {

void suggestFor(const SuggestionIndex& index, const Netlist& netlist, PinMaps* pinMaps, size_t count, PartGroup* group) {
    SuggestionRequest request{group->footprint, group->prefix, {}, group->pins, pinMaps};
    for (size_t part : group->parts) request.values.push_back(netlist.parts[part].value);
    group->suggestions = index.suggest(request, count, &group->ranked, &group->unmapped);
}

// A group's pins are its parts' in order, each once (keepFirstOfEach,
// when the group is whole).
void addPins(const NetlistPart& part, std::vector<std::string>* pins) {
    pins->insert(pins->end(), part.pins.begin(), part.pins.end());
}

// The group's parts by value, in the order of their first parts.
std::vector<PartGroup> byValue(const Netlist& netlist, const PartGroup& group) {
    std::vector<PartGroup> split;
    std::map<std::string, size_t> indexOf;
    for (size_t part : group.parts) {
        const std::string& value = netlist.parts[part].value;
        const auto known = indexOf.emplace(value, split.size());
        if (known.second) split.push_back(PartGroup{group.footprint, group.prefix, true, value, {}, {}, {}, 0, {}});
        PartGroup& each = split[known.first->second];
        each.parts.push_back(part);
        addPins(netlist.parts[part], &each.pins);
    }
    for (PartGroup& each : split) keepFirstOfEach(&each.pins);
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
        bool suggested = false;
        for (PartGroup& each : split) {
            if (split.size() < 2) break;
            suggestFor(index, netlist, pinMaps, count, &each);
            suggested = suggested || !each.suggestions.empty();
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

// What to check on one part, and why it has no pin map where it has none.
std::vector<std::string> notesOf(const NetlistPart& part, const Resolution& verdict, const PartGroup* group,
                                 const LibrarySet& libraries, FootprintFiles* files, PinMaps* pinMaps) {
    std::vector<std::string> notes;
    const std::string prefix = referencePrefix(part.reference);
    MapTarget target;
    if (verdict.verdict == Verdict::found) {
        const Library* library = libraryNamed(libraries, verdict.library);
        std::string problem;
        target = MapTarget{verdict.library, verdict.name, library == nullptr ? nullptr : files->read(*library, verdict.name, &problem)};
    } else if (group != nullptr && !group->suggestions.empty()) {
        const Suggestion& first = group->suggestions.front();
        target = MapTarget{first.library, first.name, first.footprint.get()};
    }
    if (target.footprint != nullptr) {
        const bool mapped = group != nullptr && !group->suggestions.empty() && !group->suggestions.front().pinMap.empty();
        const std::string note = mapped ? "" : pinMaps->polarityNote(part.reference, prefix, part.value, target);
        if (!note.empty()) notes.push_back(note);
        if (mapped)
            for (const std::string& each : pinMaps->propose(prefix, part.value, group->pins, target).notes) notes.push_back(each);
    }
    if (group != nullptr && group->suggestions.empty() && !group->unmapped.name.empty()) {
        const Suggestion& unmapped = group->unmapped;
        const MapTarget guess{unmapped.library, unmapped.name, unmapped.footprint.get()};
        notes.push_back("no pin map for " + part.reference + " (" + part.value + ") on " + unmapped.library + ":" + unmapped.name +
                        ": " + pinMaps->propose(prefix, part.value, group->pins, guess).why +
                        "; write the pad of each pin in the map");
    }
    return notes;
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
            check.groups.push_back(PartGroup{key.first, key.second, false, "", {}, {}, {}, 0, {}});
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
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        check.notes.push_back(notesOf(netlist.parts[i], check.verdicts[i], groupOfPart[i], libraries, &files, &pinMaps));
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
