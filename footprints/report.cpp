#include "report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "footprint_map.h"
#include "json_problem.h"
#include "pin_maps.h"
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

std::string tableSummary(const Report& report) {
    size_t footprints = 0, usable = 0, missing = 0;
    const Library* firstMissing = nullptr;
    for (const Library& library : report.libraries.libraries) {
        footprints += library.names.size();
        usable += !library.disabled && library.readable;
        if (library.folderMissing && missing++ == 0) firstMissing = &library;
    }
    std::string tables;
    for (const std::string& table : report.libraries.tables) tables += (tables.empty() ? "" : " and ") + table;
    std::string out = std::to_string(usable) + " libraries, " + std::to_string(footprints) + " footprints, from " + tables;
    std::string otherTypes;
    size_t others = 0;
    for (const Library& library : report.libraries.libraries)
        if (!library.disabled && isUncheckedLibrary(library) && others++ < 3)
            otherTypes += (otherTypes.empty() ? "" : ", ") + library.nickname + " (" + library.type + ")";
    if (others > 0)
        out += "\n           " + std::to_string(others) + " of another type, not read here: " + otherTypes +
               (others > 3 ? ", ..." : "");
    // KiCad says nothing of a table that is not there; the user should know.
    for (const NestedTable& nested : report.libraries.nested)
        if (nested.missing)
            out += "\n           the Table row " + nested.nickname + " of " + nested.table + " names " + nested.path +
                   ", which does not exist: KiCad reads no rows from it";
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
    std::string tables;
    for (const std::string& table : symbols->tables) tables += (tables.empty() ? "" : " and ") + table;
    std::string out = std::to_string(report.check.symbolLibraries) + " libraries, from " + tables + "; " +
                      std::to_string(report.check.symbolFilesRead) + " read for pin maps";
    for (const std::string& problem : report.check.symbolProblems) out += "\n           cannot be read: " + shown(problem);
    return out;
}

// A check made by hand may hold no notes.
std::vector<std::string> notesOf(const Check& check, size_t part) {
    return part < check.notes.size() ? check.notes[part] : std::vector<std::string>{};
}

// A suggestion's pin map and where it comes from, for a person.
std::string pinMapLine(const Suggestion& suggestion) {
    if (suggestion.pinMap.empty()) return "";
    return "     " + shown(pairsText(suggestion.pinMap)) + " (" + shown(suggestion.pinMapSource) + ")\n";
}

} // namespace

std::string noSuggestion(const PartGroup& group) {
    if (group.ranked == 0) return "no footprint's name matches this one: choose one yourself";
    const std::string none =
        "none of the " + std::to_string(group.ranked) + " footprints whose names match has a pad for every pin these parts use";
    if (group.unmapped.name.empty()) return none;
    return none + ", and the pinout is unknown: 'map' writes " + id(group.unmapped) + " with each pin to give its pad";
}

std::string checkText(const Report& report) {
    const Netlist& netlist = report.netlist;
    std::string out = report.netlistFile + ": " + formName(netlist.form) + ", " + std::to_string(netlist.parts.size()) +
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
    }
    for (const PartGroup& group : report.check.groups) {
        out += "\n'" + shown(group.footprint) + "' for " + partsOf(report, group) + ":\n";
        if (group.suggestions.empty()) out += "  " + noSuggestion(group) + "\n";
        for (size_t i = 0; i < group.suggestions.size(); ++i)
            out += "  " + std::to_string(i + 1) + ". " + id(group.suggestions[i]) + "\n" + pinMapLine(group.suggestions[i]);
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
    if (report.check.unchecked > 0)
        out += std::to_string(report.check.unchecked) + " of " + parts +
               " parts are not checked: their footprints are in libraries of a type morv-footprints cannot read, "
               "where KiCad may or may not find them.\n";
    return out;
}

std::string checkJson(const Report& report) {
    std::vector<const PartGroup*> groupOf(report.netlist.parts.size(), nullptr);
    for (const PartGroup& group : report.check.groups)
        for (size_t part : group.parts) groupOf[part] = &group;
    nlohmann::json components = nlohmann::json::array();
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
            for (const auto& pair : groupOf[i]->suggestions.front().pinMap) pinMap[pair.first] = pair.second;
        }
        components.push_back({{"ref", part.reference},
                              {"footprint", part.footprint},
                              {"found", foundOrUnknown},
                              {"resolved", found ? nlohmann::json(resolvedId(verdict)) : nlohmann::json(nullptr)},
                              {"reason", verdict.reason.empty() ? nlohmann::json(nullptr) : nlohmann::json(verdict.reason)},
                              {"candidates", candidates},
                              {"pin_map", pinMap},
                              {"notes", notesOf(report.check, i)}});
    }
    // Texts that are not UTF-8 go out with U+FFFD, as JSON must be UTF-8.
    return nlohmann::json{{"components", components}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string mapText(const Report& report, const std::string& version) {
    // A file name holding a line end would end the comment early.
    const std::string netlistFile = shown(report.netlistFile);
    std::string out = "# morv-footprints " + version + " map for " + netlistFile +
                      "\n"
                      "# Each line: \"FOOTPRINT\" \"PREFIX\" \"Library:Name\": the parts of that reference prefix whose\n"
                      "# footprint is FOOTPRINT get Library:Name. Under each, the other suggestions, best first:\n"
                      "# to take one, put a '#' before the line above it and take the '#' off its own. Lines of\n"
                      "# KiCad's .equ form, 'VALUE' 'Library:Name', match parts by their value instead. Pairs\n"
                      "# \"PIN\"=\"PAD\" after the footprint send each pin of that name to that pad; a line with a\n"
                      "# \"VALUE\" before the footprint is for the parts of that value alone. Then:\n"
                      "#   morv-footprints apply " + netlistFile + " THIS-MAP -o NEW.net\n";
    for (const PartGroup& group : report.check.groups) {
        const Resolution& verdict = report.check.verdicts[group.parts.front()];
        out += "\n# " + partsOf(report, group) + ": " + shown(verdict.reason) + "\n";
        const std::string key =
            quoted(group.footprint) + " " + quoted(group.prefix) + " " + (group.byValue ? quoted(group.value) + " " : "");
        if (group.suggestions.empty() && !group.unmapped.name.empty()) {
            // The pins go out as they are, each waiting for its pad.
            std::vector<std::pair<std::string, std::string>> unknown;
            for (const std::string& pin : group.pins) unknown.emplace_back(pin, "?");
            out += "# " + key + quoted(id(group.unmapped)) + pinMapText(unknown) +
                   "  # pinout unknown: write the pad of each pin\n";
        } else if (group.suggestions.empty()) {
            out += "# " + key + "\"?\"  # " + shown(noSuggestion(group)) + "\n";
        }
        for (size_t i = 0; i < group.suggestions.size(); ++i) {
            const Suggestion& suggestion = group.suggestions[i];
            out += (i == 0 ? "" : "# ") + key + quoted(id(suggestion)) + pinMapText(suggestion.pinMap) +
                   (suggestion.pinMapSource.empty() ? "" : "  # " + shown(suggestion.pinMapSource)) + "\n";
        }
    }
    if (report.check.groups.empty()) out += "\n# KiCad finds every footprint: nothing to map.\n";
    return out;
}

} // namespace footprints
