#include "suggestions.h"

#include <ctype.h>

#include <algorithm>
#include <set>
#include <unordered_map>

#include "package_names.h"
#include "text.h"

namespace footprints {
namespace {

// Names ranked by name alone whose files are read, at most, for a request.
constexpr size_t kFilesRead = 48;
// Below this a name shares too little with the old one to be offered.
constexpr double kLeastScore = 20;

std::vector<std::string> words(const std::string& name) {
    std::vector<std::string> out;
    const std::string tokens = tokensOf(name);
    for (size_t start = 0; start < tokens.size();) {
        size_t end = tokens.find(' ', start);
        if (end == std::string::npos) end = tokens.size();
        out.push_back(tokens.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool isHandSolder(const std::string& lower) { return lower.find("handsolder") != std::string::npos; }

// KiCad 4's names of footprints that KiCad 5 renamed, read as today's.
std::string renamedSinceKicad4(std::string name) {
    const auto replace = [&name](const std::string& from, const std::string& to) {
        for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size()))
            name.replace(at, from.size(), to);
    };
    replace("_Pitch", "_P");
    if (name.rfind("Pin_Header_Straight_", 0) == 0) name = "PinHeader_" + name.substr(20) + "_Vertical";
    if (name.rfind("Pin_Header_Angled_", 0) == 0) name = "PinHeader_" + name.substr(18) + "_Horizontal";
    if (name.rfind("Socket_Strip_Straight_", 0) == 0) name = "PinSocket_" + name.substr(22) + "_Vertical";
    replace("__300", "_W7.62mm");
    replace("__600", "_W15.24mm");
    return name;
}

struct Scored {
    size_t entry;
    double score;
};

// Whether the footprint takes every pin of the request: as its pads, or
// through one pin map that every value of the parts gets alike, which the
// suggestion then carries.
bool fits(const SuggestionRequest& request, const Library& library, const Footprint& footprint, Suggestion* suggestion) {
    bool padsForPins = true;
    for (const std::string& pin : request.pins) padsForPins = padsForPins && footprint.hasPad(pin);
    if (padsForPins || request.pinMaps == nullptr || request.values.empty()) return padsForPins;
    const MapTarget target{library.nickname, suggestion->name, &footprint};
    std::vector<std::string> asked;
    for (const std::string& value : request.values) {
        if (std::find(asked.begin(), asked.end(), value) != asked.end()) continue;
        asked.push_back(value);
        const PinMapProposal proposal = request.pinMaps->propose(request.prefix, value, request.pins, target);
        // Parts that need other maps cannot share a line.
        if (!proposal.found() || (asked.size() > 1 && proposal.pairs != suggestion->pinMap)) {
            suggestion->pinMap.clear();
            suggestion->pinMapSource.clear();
            return false;
        }
        if (suggestion->pinMapSource.find(proposal.source) == std::string::npos)
            suggestion->pinMapSource += (suggestion->pinMapSource.empty() ? "" : "; ") + proposal.source;
        suggestion->pinMap = proposal.pairs;
    }
    return true;
}

// Whether a map is all the footprint lacks: named pins, pads enough.
bool wantsMap(const SuggestionRequest& request, const Footprint& footprint) {
    std::set<std::string> pads;
    for (const Pad& pad : footprint.pads)
        if (!pad.number.empty()) pads.insert(pad.number);
    bool named = false;
    for (const std::string& pin : request.pins) named = named || !isNumbered(pin);
    return named && pads.size() >= request.pins.size();
}

} // namespace

struct SuggestionIndex::Names {
    struct Entry {
        size_t library, name;
        std::string lower;
        std::vector<std::string> words;
        bool handSolder, variant;
    };
    std::vector<Entry> entries;
};

SuggestionIndex::SuggestionIndex(const LibrarySet& libraries, FootprintFiles* files)
    : names_(new Names), libraries_(libraries), files_(files) {
    for (size_t l = 0; l < libraries.libraries.size(); ++l) {
        const Library& library = libraries.libraries[l];
        if (library.disabled || !library.readable) continue;
        for (size_t n = 0; n < library.names.size(); ++n) {
            const std::string lower = lowered(library.names[n]);
            const bool variant = lower.find("socket") != std::string::npos || lower.find("_longpads") != std::string::npos;
            names_->entries.push_back(Names::Entry{l, n, lower, words(library.names[n]), isHandSolder(lower), variant});
        }
    }
}

SuggestionIndex::~SuggestionIndex() = default;

namespace {

double templateScore(const std::string& name, const NameTemplate& shape) {
    // Most names differ in their first byte: no call for those.
    if (!shape.start.empty() && (name.empty() || name[0] != shape.start[0])) return 0;
    if (name.compare(0, shape.start.size(), shape.start) != 0) return 0;
    for (const std::string& part : shape.holds)
        if (name.find(part) == std::string::npos) return 0;
    double score = shape.weight;
    for (const std::string& part : shape.likelier)
        if (name.find(part) != std::string::npos) score += 3;
    return score;
}

// The old name's words, each with how often it comes: a name of a million
// words is weighed against each footprint in the footprint's few words.
struct Wanted {
    std::unordered_map<std::string, size_t> count;
    size_t total = 0;
};

Wanted wantedWords(const std::vector<std::string>& words) {
    Wanted wanted;
    for (const std::string& word : words) ++wanted.count[word];
    wanted.total = words.size();
    return wanted;
}

// The share of the old name's words that the name holds, up to 60.
double wordScore(const Wanted& wanted, const std::vector<std::string>& held) {
    if (wanted.total == 0) return 0;
    size_t common = 0, letters = 0;
    for (auto word = held.begin(); word != held.end(); ++word) {
        const auto found = wanted.count.find(*word);
        // A word the footprint's name holds twice counts once.
        if (found == wanted.count.end() || std::find(held.begin(), word, *word) != word) continue;
        common += found->second;
        if (isalpha(static_cast<unsigned char>((*word)[0]))) letters += found->second;
    }
    // Numbers alone (a pin count, a size) say too little.
    return letters == 0 ? 0 : 60.0 * static_cast<double>(common) / static_cast<double>(wanted.total);
}

} // namespace

std::vector<Suggestion> SuggestionIndex::suggest(const SuggestionRequest& request, size_t count, size_t* ranked,
                                                 Suggestion* unmapped) const {
    if (unmapped != nullptr) *unmapped = Suggestion{};
    const size_t colon = request.footprint.find(':');
    const std::string name = colon == std::string::npos ? request.footprint : request.footprint.substr(colon + 1);
    const std::string firstValue = request.values.empty() ? "" : request.values.front();
    const PartKind kind = partKind(request.prefix, firstValue);
    const std::vector<NameTemplate> shapes = packageTemplates(name, kind, request.pins.size(), firstValue);
    const std::string renamed = renamedSinceKicad4(name);
    const Wanted wanted = wantedWords(words(name));
    std::set<std::string> valueWords;
    for (const std::string& value : request.values)
        for (const std::string& word : words(value))
            if (word.size() >= 3) valueWords.insert(word);
    const std::vector<std::string> kindStarts = kindLibraries(kind);
    const bool handAsked = isHandSolder(lowered(name));
    const std::string exactLower = lowered(name), renamedLower = lowered(renamed);

    // First by name alone: the very name, in another library or another
    // case, then as KiCad 5 renamed it, then the packages read in it.
    std::vector<double> byName(names_->entries.size(), 0);
    bool understood = false;
    for (size_t e = 0; e < names_->entries.size(); ++e) {
        const Names::Entry& entry = names_->entries[e];
        const std::string& candidate = libraries_.libraries[entry.library].names[entry.name];
        double best = candidate == name ? 200 : candidate == renamed ? 190 : 0;
        if (best == 0 && !name.empty() && (entry.lower == exactLower || entry.lower == renamedLower)) best = 180;
        for (const NameTemplate& shape : shapes) best = std::max(best, templateScore(candidate, shape));
        byName[e] = best;
        understood = understood || best > 0;
    }
    std::vector<bool> ofKind(libraries_.libraries.size(), false);
    for (size_t l = 0; l < ofKind.size(); ++l)
        for (const std::string& start : kindStarts)
            ofKind[l] = ofKind[l] || libraries_.libraries[l].nickname.compare(0, start.size(), start) == 0;
    std::vector<Scored> scored;
    for (size_t e = 0; e < names_->entries.size(); ++e) {
        const Names::Entry& entry = names_->entries[e];
        // Words only where nothing better is known of the name.
        double best = byName[e] > 0 ? byName[e] : understood ? 0 : wordScore(wanted, entry.words);
        if (best < kLeastScore) continue;
        if (ofKind[entry.library]) best += 8;
        for (const std::string& word : entry.words)
            if (valueWords.count(word) != 0) best += 4;
        if (entry.handSolder) best += handAsked ? 5 : -15;
        // A socket's or a long-pad variant's pads fit the plain one's part too.
        if (entry.variant) best -= 4;
        best -= 0.02 * static_cast<double>(entry.lower.size());
        scored.push_back(Scored{e, best});
    }
    if (ranked != nullptr) *ranked = scored.size();
    const size_t reading = std::min(kFilesRead, scored.size());
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(reading), scored.end(),
                      [this](const Scored& a, const Scored& b) {
                          if (a.score != b.score) return a.score > b.score;
                          const Names::Entry& x = names_->entries[a.entry];
                          const Names::Entry& y = names_->entries[b.entry];
                          return libraries_.libraries[x.library].names[x.name] < libraries_.libraries[y.library].names[y.name];
                      });

    std::vector<Suggestion> found;
    std::set<std::string> seen;
    for (size_t i = 0; i < reading && found.size() < 2 * count; ++i) {
        const Names::Entry& entry = names_->entries[scored[i].entry];
        const Library& library = libraries_.libraries[entry.library];
        Suggestion suggestion;
        suggestion.library = library.nickname;
        suggestion.name = library.names[entry.name];
        if (!seen.insert(suggestion.name).second) continue;
        suggestion.file = FootprintFiles::pathOf(library, suggestion.name);
        std::string problem;
        const Footprint* read = files_->read(library, suggestion.name, &problem);
        if (read == nullptr) continue;
        if (!fits(request, library, *read, &suggestion)) {
            if (unmapped != nullptr && unmapped->name.empty() && wantsMap(request, *read)) {
                *unmapped = suggestion;
                unmapped->footprint = *read;
            }
            continue;
        }
        suggestion.footprint = *read;
        std::set<std::string> pads;
        for (const Pad& pad : read->pads)
            if (!pad.number.empty()) pads.insert(pad.number);
        suggestion.score = scored[i].score - 0.5 * static_cast<double>(pads.size() - std::min(pads.size(), request.pins.size()));
        found.push_back(std::move(suggestion));
    }
    std::stable_sort(found.begin(), found.end(), [](const Suggestion& a, const Suggestion& b) { return a.score > b.score; });
    if (found.size() > count) found.resize(count);
    return found;
}

} // namespace footprints
