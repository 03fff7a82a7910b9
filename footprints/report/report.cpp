#include "report/report.h"

#include <algorithm>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "apply/footprint_map.h"
#include "json_problem.h"
#include "pins/pin_maps.h"
#include "text.h"

namespace footprints {
namespace {

std::string id(const Suggestion& suggestion) { return suggestion.library + ":" + suggestion.name; }

std::string padTo(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Texts made safe for one line of output: a control character as JSON writes it.
std::string shown(const std::string& text) { return host::oneLine(text); }

std::string partsOf(const Report& report, const PartGroup& group) {
    std::string out;
    for (size_t part : group.parts) {
        const NetlistPart& each = report.netlist.parts[part];
        out += (out.empty() ? "" : ", ") + shown(each.reference) + " (" + shown(each.value) + ")";
    }
    return out;
}

// The tables read, by name while they are few: a table may nest thousands.
std::string tableList(const std::vector<std::string>& tables) {
    constexpr size_t kNamed = 3;
    std::string out;
    for (size_t i = 0; i < tables.size() && i < kNamed; ++i)
        out += (i == 0 ? "" : i + 1 == tables.size() ? " and " : ", ") + tables[i];
    if (tables.size() > kNamed) out += " and " + std::to_string(tables.size() - kNamed) + " more tables they name";
    return out;
}

std::string tableSummary(const Report& report) {
    size_t footprints = 0, usable = 0, missing = 0;
    const Library* firstMissing = nullptr;
    for (const Library& library : report.libraries.libraries) {
        footprints += library.names.size();
        usable += !library.disabled && library.readable;
        if (library.folderMissing && missing++ == 0) firstMissing = &library;
    }
    std::string out = std::to_string(usable) + " libraries, " + std::to_string(footprints) + " footprints, from " +
                      tableList(report.libraries.tables);
    std::string otherTypes;
    size_t others = 0;
    for (const Library& library : report.libraries.libraries)
        if (!library.disabled && isUncheckedLibrary(library) && others++ < 3)
            otherTypes += (otherTypes.empty() ? "" : ", ") + library.nickname + " (" + library.type + ")";
    if (others > 0)
        out += "\n           " + std::to_string(others) + " of another type, not read here: " + otherTypes +
               (others > 3 ? ", ..." : "");
    // KiCad says nothing of a table that is not there; the user should know.
    size_t missingTables = 0;
    for (const NestedTable& nested : report.libraries.nested)
        if (nested.missing && missingTables++ < 3)
            out += "\n           the Table row " + nested.nickname + " of " + nested.table + " names " + nested.path +
                   ", which does not exist: KiCad reads no rows from it";
    if (missingTables > 3)
        out += "\n           and " + std::to_string(missingTables - 3) + " more Table rows name tables that do not exist";
    if (firstMissing != nullptr)
        out += "\n           " + std::to_string(missing) + " of the tables' libraries have no folder, as " +
               firstMissing->nickname + ": " + firstMissing->folder;
    return out;
}

// Where pin maps come from: the symbol libraries, what was read of them.
std::string symbolSummary(const Report& report) {
    const LibrarySet* symbols = report.symbols;
    if (symbols == nullptr || symbols->tables.empty())
        return "no symbol library table: pin maps from KiCad's footprint conventions and the makers' table alone";
    std::string out = std::to_string(report.check.symbolLibraries) + " libraries, from " + tableList(symbols->tables) + "; " +
                      std::to_string(report.check.symbolFilesRead) + " read for pin maps";
    for (const std::string& problem : report.check.symbolProblems) out += "\n           cannot be read: " + shown(problem);
    return out;
}

// A check made by hand may hold no notes.
std::vector<std::string> notesOf(const Check& check, size_t part) {
    return part < check.notes.size() ? check.notes[part] : std::vector<std::string>{};
}

std::vector<std::string> contradictionsOf(const Check& check, size_t part) {
    return part < check.contradictions.size() ? check.contradictions[part] : std::vector<std::string>{};
}

// The pairs of a map for the given pins alone.
PinMap pairsFor(const PinMap& pairs, const std::vector<std::string>& pins) {
    const std::set<std::string> wanted(pins.begin(), pins.end());
    PinMap out;
    for (const auto& pair : pairs)
        if (wanted.count(pair.first) != 0) out.push_back(pair);
    return out;
}

// The texts before a map line's footprint, and the pins of its parts.
struct LineKey {
    std::string texts;
    std::vector<std::string> pins; // for a line of some of the group's parts
    std::string value;             // the value of its parts, when it is for one
    bool wholeGroup = false;
};

// A line's source: its value's own, where it is for one.
std::string sourceFor(const Suggestion& suggestion, const LineKey& key) {
    for (const auto& each : suggestion.sources)
        if (!key.value.empty() && each.first == key.value) return each.second;
    return suggestion.pinMapSource;
}

// The parts' pins in order, each once.
std::vector<std::string> pinsOf(const std::vector<NetlistPart>& parts, const std::vector<size_t>& of) {
    std::vector<std::string> pins;
    for (size_t part : of) pins.insert(pins.end(), parts[part].pins.begin(), parts[part].pins.end());
    keepFirstOfEach(&pins);
    return pins;
}

// A group's lines: one for the group, or, where a line holds for one
// value alone (a pinout from the value, or pins to fill in), one per
// value, and one per part where parts of one value have other pins.
std::vector<LineKey> lineKeys(const Report& report, const PartGroup& group, bool perValue) {
    const std::string place = quoted(group.footprint) + " " + quoted(group.prefix) + " ";
    const std::vector<NetlistPart>& parts = report.netlist.parts;
    std::vector<LineKey> keys;
    if (!perValue && !group.byValue && !group.byReference) return {LineKey{place, group.pins, "", true}};
    // The parts of each value, the values in the order of their first parts.
    std::vector<std::pair<std::string, std::vector<size_t>>> values;
    std::map<std::string, size_t> valueAt;
    for (size_t part : group.parts) {
        const auto at = valueAt.emplace(parts[part].value, values.size());
        if (at.second) values.emplace_back(parts[part].value, std::vector<size_t>{});
        values[at.first->second].second.push_back(part);
    }
    const auto sorted = [&parts](size_t part) {
        std::vector<std::string> pins = parts[part].pins;
        std::sort(pins.begin(), pins.end());
        return pins;
    };
    for (const auto& each : values) {
        const std::string& value = each.first;
        const std::vector<size_t>& of = each.second;
        bool samePins = !group.byReference;
        const std::vector<std::string> first = sorted(of.front());
        for (size_t part : of) samePins = samePins && sorted(part) == first;
        if (samePins) {
            keys.push_back(LineKey{place + quoted(value) + " ", pinsOf(parts, of), value, false});
            continue;
        }
        for (size_t part : of) keys.push_back(LineKey{quoted(parts[part].reference) + " ", pinsOf(parts, {part}), value, false});
    }
    return keys;
}

// A suggestion's pin map and where it comes from, for a person.
std::string pinMapLine(const Suggestion& suggestion) {
    if (suggestion.pinMap.empty()) return "";
    return "     " + shown(pairsText(suggestion.pinMap)) + " (" + shown(suggestion.pinMapSource) + ")\n";
}

} // namespace

std::string toChoose(const Suggestion& first) {
    std::string out = "to choose:";
    for (size_t i = 0; i < first.doubts.size(); ++i) out += (i == 0 ? " " : "; ") + shown(first.doubts[i]);
    return out;
}

std::string noSuggestion(const PartGroup& group) {
    if (group.ranked == 0) return "no footprint's name matches this one: choose one yourself";
    const size_t read = group.ranked - std::min(group.ranked, group.unreadable.size());
    const std::string padless = "none of the " + std::string(group.unreadable.empty() ? "" : "other ") + std::to_string(read) +
                                " footprints whose names match has a pad for every pin these parts use";
    std::string unread;
    if (!group.unreadable.empty())
        unread = "KiCad cannot read " + group.unreadable.front() +
                 (group.unreadable.size() == 1 ? "" : " (nor " + std::to_string(group.unreadable.size() - 1) + " more whose names match)");
    const std::string none = unread.empty() ? padless : read == 0 ? unread : unread + "; " + padless;
    if (group.unmapped.name.empty()) return none;
    return none + ", and the pinout is unknown: 'map' writes " + id(group.unmapped) + " with each pin to give its pad";
}

void writeCheckText(const Report& report, const TextSink& sink) {
    const Netlist& netlist = report.netlist;
    PiecesOut out(sink);
    out += report.netlistFile + ": " + formName(netlist.form) + ", " + std::to_string(netlist.parts.size()) +
           " parts\nLibraries: " + tableSummary(report) + "\nSymbols:   " + symbolSummary(report) + "\n\n";
    size_t width = 4;
    for (const NetlistPart& part : netlist.parts) width = std::max(width, shown(part.reference).size() + 2);
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const NetlistPart& part = netlist.parts[i];
        const Resolution& verdict = report.check.verdicts[i];
        out += padTo(shown(part.reference), width) + padTo("'" + shown(part.footprint) + "'", 36) + " ";
        if (verdict.verdict == Verdict::found) {
            out += "found: " + resolvedId(verdict) + (verdict.bare ? " (" + verdict.reason + ")" : "");
        } else if (verdict.verdict == Verdict::missingPads) {
            out += "PADS MISSING: " + shown(verdict.reason);
        } else if (verdict.verdict == Verdict::notChecked) {
            out += "NOT CHECKED: " + shown(verdict.reason);
        } else {
            out += "NOT FOUND: " + shown(verdict.reason);
        }
        out += "\n";
        for (const std::string& note : notesOf(report.check, i)) out += std::string(width, ' ') + "note: " + shown(note) + "\n";
        for (const std::string& wrong : contradictionsOf(report.check, i))
            out += std::string(width, ' ') + "PIN ON ANOTHER PAD: " + shown(wrong) + "\n";
    }
    for (const PartGroup& group : report.check.groups) {
        out += "\n'" + shown(group.footprint) + "' for " + partsOf(report, group) + ":\n";
        if (group.suggestions.empty()) out += "  " + noSuggestion(group) + "\n";
        for (size_t i = 0; i < group.suggestions.size(); ++i)
            out += "  " + std::to_string(i + 1) + ". " + id(group.suggestions[i]) + "\n" + pinMapLine(group.suggestions[i]);
        if (!group.suggestions.empty())
            out += "  " + (group.suggestions.front().sure ? "sure: 1. agrees with all the parts and their footprint text state"
                                                           : toChoose(group.suggestions.front())) + "\n";
    }
    out += "\n";
    const std::string parts = std::to_string(netlist.parts.size());
    if (report.check.problems == 0 && report.check.unchecked == 0)
        out += "KiCad 10.0.7 finds the footprint of every one of the " + parts + " parts.\n";
    if (report.check.problems > 0)
        out += std::to_string(report.check.problems) + " of " + parts +
               " parts will not reach the board whole: KiCad adds none whose footprint it does not find, and leaves "
               "unconnected the pins a footprint has no pad for. 'morv-footprints map' writes the suggestions as a "
               "map for 'morv-footprints apply'.\n";
    if (report.check.contradicted > 0)
        out += std::to_string(report.check.contradicted) + " of " + parts +
               " parts have a pin whose function the netlist names on another pad than the part's pinout gives it: "
               "the symbol's pins and the footprint's pads disagree, and KiCad connects the pads by their numbers.\n";
    if (report.check.unchecked > 0)
        out += std::to_string(report.check.unchecked) + " of " + parts +
               " parts are not checked: their footprints are in libraries of a type morv-footprints cannot read, "
               "where KiCad may or may not find them.\n";
}

// One part's object, as it stands in the whole: each of its lines set in
// by four blanks. Texts that are not UTF-8 go out with U+FFFD, as JSON
// must be UTF-8.
std::string componentJson(const nlohmann::json& component) {
    const std::string alone = component.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out = "    ";
    for (const char c : alone) out += c == '\n' ? std::string("\n    ") : std::string(1, c);
    return out;
}

void writeCheckJson(const Report& report, const TextSink& sink) {
    std::vector<const PartGroup*> groupOf(report.netlist.parts.size(), nullptr);
    for (const PartGroup& group : report.check.groups)
        for (size_t part : group.parts) groupOf[part] = &group;
    // Written one part at a time: a tree of every part would take many
    // times the netlist's memory.
    PiecesOut out(sink);
    out += "{\n  \"components\": [";
    for (size_t i = 0; i < report.netlist.parts.size(); ++i) {
        const NetlistPart& part = report.netlist.parts[i];
        const Resolution& verdict = report.check.verdicts[i];
        const bool found = verdict.verdict == Verdict::found || verdict.verdict == Verdict::missingPads;
        // null: the library is of a type read nowhere here, so it cannot be told.
        const nlohmann::json foundOrUnknown =
            verdict.verdict == Verdict::notChecked ? nlohmann::json(nullptr) : nlohmann::json(found);
        nlohmann::json candidates = nlohmann::json::array();
        nlohmann::json pinMap = nullptr;
        if (groupOf[i] != nullptr)
            for (const Suggestion& suggestion : groupOf[i]->suggestions) candidates.push_back(id(suggestion));
        if (groupOf[i] != nullptr && !groupOf[i]->suggestions.empty() && !groupOf[i]->suggestions.front().pinMap.empty()) {
            pinMap = nlohmann::json::object();
            for (const auto& pair : pairsFor(groupOf[i]->suggestions.front().pinMap, part.pins)) pinMap[pair.first] = pair.second;
        }
        nlohmann::json component = {{"ref", part.reference},
                                    {"footprint", part.footprint},
                                    {"found", foundOrUnknown},
                                    {"resolved", found ? nlohmann::json(resolvedId(verdict)) : nlohmann::json(nullptr)},
                                    {"reason", verdict.reason.empty() ? nlohmann::json(nullptr) : nlohmann::json(verdict.reason)},
                                    {"candidates", candidates},
                                    {"pin_map", pinMap},
                                    {"notes", notesOf(report.check, i)}};
        // Present only where there is one, as a part's pins rarely carry functions.
        if (!contradictionsOf(report.check, i).empty()) component["contradictions"] = contradictionsOf(report.check, i);
        // Whether the first candidate is sure, where there is one.
        if (groupOf[i] != nullptr && !groupOf[i]->suggestions.empty()) {
            const Suggestion& first = groupOf[i]->suggestions.front();
            component["sure"] = first.sure;
            component["to_choose"] = first.doubts;
        }
        out += (i == 0 ? "\n" : ",\n") + componentJson(component);
    }
    out += report.netlist.parts.empty() ? "]\n}\n" : "\n  ]\n}\n";
}

void writeMapText(const Report& report, const std::string& version, const TextSink& sink) {
    // A file name holding a line end would end the comment early.
    const std::string netlistFile = shown(report.netlistFile);
    PiecesOut out(sink);
    out += "# morv-footprints " + version + " map for " + netlistFile +
           "\n"
           "# Each line: \"FOOTPRINT\" \"PREFIX\" \"Library:Name\": the parts of that reference prefix whose\n"
           "# footprint is FOOTPRINT get Library:Name. Under each, the other suggestions, best first:\n"
           "# to take one, put a '#' before the line above it and take the '#' off its own. Lines of\n"
           "# KiCad's .equ form, 'VALUE' 'Library:Name', match parts by their value instead. Pairs\n"
           "# \"PIN\"=\"PAD\" after the footprint send each pin of that name to that pad; a line with a\n"
           "# \"VALUE\" before the footprint is for the parts of that value alone. A group whose first\n"
           "# suggestion is not sure has every line commented, after what there is to choose. Then:\n"
           "#   morv-footprints apply " + netlistFile + " THIS-MAP -o NEW.net\n";
    out += mapGroupsText(report);
    if (report.check.groups.empty()) out += "\n# KiCad finds every footprint: nothing to map.\n";
}

std::string mapGroupsText(const Report& report) {
    std::string out;
    for (const PartGroup& group : report.check.groups) {
        const Resolution& verdict = report.check.verdicts[group.parts.front()];
        out += "\n# " + partsOf(report, group) + ": " + shown(verdict.reason) + "\n";
        // Each part's own notes, however the parts are grouped.
        for (size_t part : group.parts) {
            const std::string reference = shown(report.netlist.parts[part].reference);
            for (const std::string& note : notesOf(report.check, part)) out += "#   " + reference + ": " + shown(note) + "\n";
            for (const std::string& wrong : contradictionsOf(report.check, part))
                out += "#   " + reference + ": pin on another pad: " + shown(wrong) + "\n";
        }
        if (group.suggestions.empty() && !group.unmapped.name.empty()) {
            // The pins go out as they are, each waiting for its pad.
            for (const LineKey& key : lineKeys(report, group, true)) {
                PinMap unknown;
                for (const std::string& pin : key.wholeGroup ? group.pins : key.pins) unknown.emplace_back(pin, "?");
                out += "# " + key.texts + quoted(id(group.unmapped)) + pinMapText(unknown) +
                       "  # pinout unknown: write the pad of each pin\n";
            }
        } else if (group.suggestions.empty()) {
            const std::string key =
                quoted(group.footprint) + " " + quoted(group.prefix) + " " + (group.byValue ? quoted(group.value) + " " : "");
            out += "# " + key + "\"?\"  # " + shown(noSuggestion(group)) + "\n";
        }
        if (!group.suggestions.empty() && !group.suggestions.front().sure) out += "# " + toChoose(group.suggestions.front()) + "\n";
        for (size_t i = 0; i < group.suggestions.size(); ++i) {
            const Suggestion& suggestion = group.suggestions[i];
            const bool active = i == 0 && suggestion.sure;
            for (const LineKey& key : lineKeys(report, group, suggestion.pinMapOfValue))
                out += (active ? "" : "# ") + key.texts + quoted(id(suggestion)) +
                       pinMapText(key.wholeGroup ? suggestion.pinMap : pairsFor(suggestion.pinMap, key.pins)) +
                       (suggestion.pinMapSource.empty() ? "" : "  # " + shown(sourceFor(suggestion, key))) + "\n";
        }
    }
    return out;
}

std::string checkText(const Report& report) {
    return gathered([&report](const TextSink& sink) { writeCheckText(report, sink); });
}

std::string checkJson(const Report& report) {
    return gathered([&report](const TextSink& sink) { writeCheckJson(report, sink); });
}

std::string mapText(const Report& report, const std::string& version) {
    return gathered([&](const TextSink& sink) { writeMapText(report, version, sink); });
}

} // namespace footprints
