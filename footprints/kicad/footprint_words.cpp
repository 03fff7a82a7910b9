#include "kicad/footprint_words.h"

#include <algorithm>

#include "platform/files.h"
#include "text.h"

namespace footprints {
namespace {

// The quoted text after `key` (as `(descr "`), up to `end`, unescaped.
std::string quotedAfter(const std::string& text, const char* key, size_t end) {
    const size_t at = text.find(key);
    if (at == std::string::npos || at >= end) return "";
    std::string out;
    for (size_t i = at + std::char_traits<char>::length(key); i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

} // namespace

std::string describedWordsOf(const std::string& start) {
    size_t end = start.size();
    for (const char* body : {"(pad", "(fp_", "(property"}) end = std::min(end, start.find(body));
    const std::string descr = quotedAfter(start, "(descr \"", end), tags = quotedAfter(start, "(tags \"", end);
    return lowered(descr.empty() || tags.empty() ? descr + tags : descr + " " + tags);
}

std::string describedWords(const std::string& path) {
    std::string start;
    return readFileStart(path, kFootprintHead, &start) ? describedWordsOf(start) : std::string();
}

} // namespace footprints
