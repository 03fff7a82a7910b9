#include "text.h"

#include <ctype.h>

#include <algorithm>
#include <numeric>

namespace footprints {
namespace {

constexpr size_t kPiece = size_t(1) << 20;

} // namespace

std::string lowered(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string baseName(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
    const size_t cut = trimmed.find_last_of("/\\");
    return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// Greedy: each '*' first takes nothing, and only the last '*' seen ever
// takes one byte more, since whatever an earlier one could take instead the
// later one can take as well.
bool wildcardMatches(const std::string& pattern, const std::string& text) {
    const auto same = [](char p, char t) { return p == '?' || tolower(static_cast<unsigned char>(p)) == tolower(static_cast<unsigned char>(t)); };
    size_t p = 0, t = 0, star = std::string::npos, taken = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            taken = t;
        } else if (p < pattern.size() && same(pattern[p], text[t])) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++taken;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

void keepFirstOfEach(std::vector<std::string>* texts) {
    std::vector<std::string>& all = *texts;
    if (all.size() < 2) return;
    std::vector<size_t> order(all.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&all](size_t a, size_t b) { return all[a] < all[b]; });
    std::vector<bool> again(all.size(), false);
    for (size_t i = 1; i < order.size(); ++i) again[order[i]] = all[order[i]] == all[order[i - 1]];
    size_t kept = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (again[i]) continue;
        if (kept != i) all[kept] = std::move(all[i]);
        ++kept;
    }
    all.resize(kept);
}

PiecesOut& PiecesOut::operator+=(const std::string& text) {
    gathered_ += text;
    if (gathered_.size() >= kPiece) flush();
    return *this;
}

void PiecesOut::append(const std::string& text, size_t begin, size_t count) {
    for (size_t at = begin, end = begin + count; at < end;) {
        const size_t some = std::min(end - at, kPiece - std::min(kPiece, gathered_.size()));
        gathered_.append(text, at, some);
        at += some;
        if (gathered_.size() >= kPiece) flush();
    }
}

void PiecesOut::flush() {
    if (gathered_.empty()) return;
    sink_(gathered_);
    gathered_.clear();
}

std::string gathered(const std::function<void(const TextSink&)>& write) {
    std::string whole;
    write([&whole](const std::string& piece) { whole += piece; });
    return whole;
}

} // namespace footprints
