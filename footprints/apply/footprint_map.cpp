#include "apply/footprint_map.h"

#include <algorithm>
#include <set>

#include "text.h"

namespace footprints {
namespace {

// One quoted text at line[at], into *text; false with what is wrong.
bool readText(const std::string& line, size_t* at, std::string* text, std::string* wrong) {
    const char quote = line[*at];
    text->clear();
    for (++*at; *at < line.size(); ++*at) {
        char c = line[*at];
        if (c == quote) {
            ++*at;
            return true;
        }
        if (c == '\\' && quote == '"') {
            if (++*at == line.size()) break;
            switch (line[*at]) {
            case '"': c = '"'; break;
            case '\\': c = '\\'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            default: return *wrong = std::string("unknown escape \\") + line[*at], false;
            }
        }
        *text += c;
    }
    return *wrong = "a text is not closed on its line", false;
}

const char kPairForm[] = "a pair is written \"PIN\"=\"PAD\", with no blank around the '='";

struct LineTokens {
    std::vector<std::string> texts;
    PinMap pins;
    std::set<std::string> pinsGiven;
    char quote = 0;
};

// A pair's pad after its '=' at line[*at], into pins.
bool readPair(const std::string& line, size_t* at, std::string pin, LineTokens* tokens, std::string* wrong) {
    if (tokens->quote != '"') return *wrong = "a '...' line takes no pin-to-pad pairs", false;
    if (++*at == line.size() || line[*at] != '"') return *wrong = kPairForm, false;
    std::string pad;
    if (!readText(line, at, &pad, wrong)) return false;
    if (pin.empty() || pad.empty()) return *wrong = std::string("a pair's ") + (pin.empty() ? "pin" : "pad") + " is empty", false;
    if (!tokens->pinsGiven.insert(pin).second) return *wrong = "the pin " + quoted(pin) + " is given twice in this line", false;
    tokens->pins.emplace_back(std::move(pin), std::move(pad));
    return true;
}

bool readTokens(const std::string& line, LineTokens* tokens, std::string* wrong) {
    for (size_t at = 0; at < line.size();) {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
        } else if (c == '#' && !tokens->texts.empty()) {
            break; // a comment after the texts
        } else if (c == '"' || c == '\'') {
            if (!tokens->texts.empty() && c != tokens->quote)
                return *wrong = "a line mixes \"...\" and '...' texts", false;
            tokens->quote = c;
            std::string text;
            if (!readText(line, &at, &text, wrong)) return false;
            if (at < line.size() && line[at] == '=') {
                if (!readPair(line, &at, std::move(text), tokens, wrong)) return false;
            } else if (!tokens->pins.empty()) {
                return *wrong = "a text after the pin-to-pad pairs, which come last", false;
            } else {
                tokens->texts.push_back(std::move(text));
            }
        } else if (c == '=') {
            return *wrong = kPairForm, false;
        } else {
            return *wrong = std::string("expected a text in quotes, not '") + c + "'", false;
        }
    }
    return true;
}

// The line's key and target from its texts, by their number.
bool takeTexts(const LineTokens& tokens, MapLine* entry) {
    const std::vector<std::string>& texts = tokens.texts;
    if (tokens.quote == '\'' && texts.size() == 2) {
        entry->key = MapKey::value;
        entry->value = texts[0];
    } else if (tokens.quote == '"' && texts.size() == 2) {
        entry->key = MapKey::reference;
        entry->reference = texts[0];
    } else if (tokens.quote == '"' && texts.size() == 3) {
        entry->key = MapKey::footprint;
        entry->footprint = texts[0];
        entry->prefix = texts[1];
    } else if (tokens.quote == '"' && texts.size() == 4) {
        entry->key = MapKey::footprintAndValue;
        entry->footprint = texts[0];
        entry->prefix = texts[1];
        entry->value = texts[2];
    } else {
        return false;
    }
    entry->target = texts.back();
    entry->pins = tokens.pins;
    return true;
}

std::string keyOf(MapKey kind, const std::string& reference, const std::string& footprint, const std::string& prefix,
                  const std::string& value) {
    std::string key(1, static_cast<char>('0' + static_cast<int>(kind)));
    for (const std::string* text : {&reference, &footprint, &prefix, &value}) key += std::to_string(text->size()) + ":" + *text;
    return key;
}

bool holdsNul(const MapLine& line) {
    bool nul = line.target.find('\0') != std::string::npos;
    for (const auto& pair : line.pins) nul = nul || pair.second.find('\0') != std::string::npos;
    return nul;
}

std::string keyOf(const MapLine& line) { return keyOf(line.key, line.reference, line.footprint, line.prefix, line.value); }

bool sameContent(const MapLine& a, const MapLine& b) {
    PinMap one = a.pins, two = b.pins;
    std::sort(one.begin(), one.end());
    std::sort(two.begin(), two.end());
    return a.target == b.target && one == two;
}

std::string keyText(const MapLine& line) {
    switch (line.key) {
    case MapKey::reference: return "the reference " + quoted(line.reference);
    case MapKey::footprintAndValue: return quoted(line.footprint) + " " + quoted(line.prefix) + " " + quoted(line.value);
    case MapKey::footprint: return quoted(line.footprint) + " " + quoted(line.prefix);
    case MapKey::value: break;
    }
    return "the value '" + line.value + "'";
}

std::string contentText(const MapLine& line) { return "'" + line.target + "'" + pinMapText(line.pins); }

// The keys of the lines that match a part, the most specific first.
std::vector<std::string> keysOf(const MapPart& part) {
    return {keyOf(MapKey::reference, part.reference, "", "", ""),
            keyOf(MapKey::footprintAndValue, "", part.footprint, part.prefix, part.value),
            keyOf(MapKey::footprint, "", part.footprint, part.prefix, ""), keyOf(MapKey::value, "", "", "", part.value)};
}

} // namespace

bool readMap(const std::string& text, const std::string& file, FootprintMap* map, Problem* problem) {
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        LineTokens tokens;
        std::string wrong;
        if (!readTokens(line, &tokens, &wrong)) return fail(problem, number, wrong, file);
        MapLine entry;
        entry.file = file;
        entry.line = number;
        if (!takeTexts(tokens, &entry))
            return fail(problem, number,
                        "expected \"REFERENCE\" \"Library:Name\", \"FOOTPRINT\" \"PREFIX\" \"Library:Name\" or \"FOOTPRINT\" "
                        "\"PREFIX\" \"VALUE\" \"Library:Name\", each perhaps followed by \"PIN\"=\"PAD\" pairs, or 'VALUE' "
                        "'Library:Name'",
                        file);
        if (entry.target.empty()) return fail(problem, number, "the new footprint is empty", file);
        // A key may hold a NUL, as the netlist's text it matches does; what
        // apply writes into the netlist may not.
        if (holdsNul(entry)) return fail(problem, number, "the new footprint or a pad holds a NUL, which no netlist carries", file);
        // Lines of one key all say the same: the first stands for them.
        std::vector<size_t>& same = map->byKey[keyOf(entry)];
        if (!same.empty() && !sameContent(map->lines[same.front()], entry)) {
            const MapLine& known = map->lines[same.front()];
            return fail(problem, number,
                        keyText(entry) + " is given " + contentText(known) + " already, in " + known.file + " line " +
                            std::to_string(known.line) + ", and " + contentText(entry) + " here",
                        file);
        }
        same.push_back(map->lines.size());
        map->lines.push_back(std::move(entry));
    }
    return true;
}

const MapLine* targetOf(const FootprintMap& map, const MapPart& part) {
    const MapLine* best = nullptr;
    for (const std::string& key : keysOf(part)) {
        const auto same = map.byKey.find(key);
        if (same == map.byKey.end()) continue;
        for (size_t line : same->second) map.lines[line].used = true;
        if (best == nullptr) best = &map.lines[same->second.front()];
    }
    return best;
}

std::string pinMapText(const PinMap& pins) {
    std::string out;
    for (const auto& pin : pins) out += " " + quoted(pin.first) + "=" + quoted(pin.second);
    return out;
}

const std::string& padOf(const PinMap& pins, const std::string& pin) { return PadLookup(pins).padOf(pin); }

PadLookup::PadLookup(const PinMap& pins) : pins_(pins), byPin_(pins.size()) {
    for (size_t i = 0; i < byPin_.size(); ++i) byPin_[i] = i;
    std::stable_sort(byPin_.begin(), byPin_.end(), [&pins](size_t a, size_t b) { return pins[a].first < pins[b].first; });
}

const std::string* PadLookup::find(const std::string& pin) const {
    const auto found = std::lower_bound(byPin_.begin(), byPin_.end(), pin,
                                        [this](size_t pair, const std::string& wanted) { return pins_[pair].first < wanted; });
    return found == byPin_.end() || pins_[*found].first != pin ? nullptr : &pins_[*found].second;
}

const std::string& PadLookup::padOf(const std::string& pin) const {
    const std::string* pad = find(pin);
    return pad == nullptr ? pin : *pad;
}

} // namespace footprints
