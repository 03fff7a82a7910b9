#include "footprint_map.h"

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
        if (c == '\0') return *wrong = "a text holds a NUL", false;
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

bool readTexts(const std::string& line, std::vector<std::string>* texts, char* quote, std::string* wrong) {
    for (size_t at = 0; at < line.size();) {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
        } else if (c == '#' && !texts->empty()) {
            break; // a comment after the texts
        } else if (c == '"' || c == '\'') {
            if (!texts->empty() && c != *quote) return *wrong = "a line mixes \"...\" and '...' texts", false;
            *quote = c;
            texts->emplace_back();
            if (!readText(line, &at, &texts->back(), wrong)) return false;
        } else {
            return *wrong = std::string("expected a text in quotes, not '") + c + "'", false;
        }
    }
    return true;
}

bool sameKey(const MapLine& a, const MapLine& b) {
    return a.byValue == b.byValue && (a.byValue ? a.value == b.value : a.footprint == b.footprint && a.prefix == b.prefix);
}

std::string keyText(const MapLine& line) {
    return line.byValue ? "the value '" + line.value + "'" : "\"" + line.footprint + "\" \"" + line.prefix + "\"";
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
        std::vector<std::string> texts;
        char quote = 0;
        std::string wrong;
        if (!readTexts(line, &texts, &quote, &wrong)) return fail(problem, number, wrong, file);
        MapLine entry;
        entry.byValue = quote == '\'';
        entry.file = file;
        entry.line = number;
        if (entry.byValue && texts.size() == 2) {
            entry.value = texts[0];
            entry.target = texts[1];
        } else if (!entry.byValue && texts.size() == 3) {
            entry.footprint = texts[0];
            entry.prefix = texts[1];
            entry.target = texts[2];
        } else {
            return fail(problem, number, "expected \"FOOTPRINT\" \"PREFIX\" \"Library:Name\" or 'VALUE' 'Library:Name'",
                        file);
        }
        if (entry.target.empty()) return fail(problem, number, "the new footprint is empty", file);
        for (const MapLine& known : map->lines)
            if (sameKey(known, entry) && known.target != entry.target)
                return fail(problem, number,
                            keyText(entry) + " is given '" + known.target + "' already, in " + known.file + " line " +
                                std::to_string(known.line) + ", and '" + entry.target + "' here",
                            file);
        map->lines.push_back(std::move(entry));
    }
    return true;
}

const MapLine* targetOf(const FootprintMap& map, const std::string& footprint, const std::string& prefix,
                        const std::string& value) {
    const MapLine* byValue = nullptr;
    for (const MapLine& line : map.lines) {
        if (!line.byValue && line.footprint == footprint && line.prefix == prefix) return &line;
        if (line.byValue && line.value == value && byValue == nullptr) byValue = &line;
    }
    return byValue;
}

} // namespace footprints
