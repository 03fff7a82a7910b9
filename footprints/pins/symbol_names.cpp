#include "pins/symbol_names.h"

#include <ctype.h>
#include <string.h>

#include <vector>

#include "suggest/name_facts.h"

namespace footprints {
namespace {

constexpr size_t kLongest = 64;

bool isDigit(char c) { return isdigit(static_cast<unsigned char>(c)) != 0; }
bool isLetter(char c) { return isalpha(static_cast<unsigned char>(c)) != 0; }
bool isLower(char c) { return islower(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return static_cast<char>(toupper(static_cast<unsigned char>(c))); }

bool isPackageWord(const std::string& part) {
    for (const char* word : {"TO", "SOT", "SO", "DIP", "DPAK", "D2PAK", "SC", "SIP"}) {
        const size_t size = strlen(word);
        if (part.size() < size) continue;
        bool same = true;
        for (size_t i = 0; i < size && same; ++i) same = upper(part[i]) == word[i];
        if (same && (part.size() == size || isDigit(part[size]) || part[size] == '-')) return true;
    }
    return false;
}

// What makers write after a part's name to order it, each a word of the
// tail: packing, then lead-free and green marks.
const char* const kTailWords[] = {"T", "R", "X", "TR", "TRL", "RL", "RLR", "RLRA", "RLRM", "RLRP", "RLRE", "REEL", "REEL7",
                                  "TA", "TAR", "TB", "TF", "TFR", "TU", "STU", "BU", "CT", "PT", "T1", "T3", "LT1", "LT3",
                                  "R1", "R2", "ZL1", "RA", "RM", "RP", "AP", "BP", "TP", "PBF", "G", "G1", "G4", "E3",
                                  "NOPB", "LF", "Z", "HF"};
// Letters a maker puts between a part's digits and its package code: a
// grade, then a temperature range (LM1117IMP, TL431ACDBZ).
const char kGradeLetters[] = "AB";
const char kTemperatureLetters[] = "CIEQ";
// A packing letter after the package code, before a voltage (LM1117MPX-3.3).
const char kPackingLetters[] = "XRT";

// Eagle's device names after a part's: its lead form or its package
// (BC547-STRAIGHT, 2N3904-TO92); the symbol's footprint says which fits.
const char* const kVariantWords[] = {"STRAIGHT", "BENT", "BEND", "VERT", "VERTICAL", "HORIZ", "HORIZONTAL", "SMD", "SMT", "THT", "TH"};

bool isSeparator(char c) { return c == '-' || c == '/' || c == ',' || c == '#' || c == '+' || c == '_' || c == '.'; }

// The end of a variant word at tail[at], after a '-', or at when none is there.
size_t variantEnd(const std::string& tail, size_t at) {
    size_t letters = at;
    while (letters < tail.size() && isLetter(tail[letters])) ++letters;
    size_t end = letters;
    while (end < tail.size() && (isDigit(tail[end]) || tail[end] == '-')) ++end;
    const std::string word = tail.substr(at, letters - at);
    if (end != tail.size() || word.empty()) return at;
    if (isPackageFamily(word)) return end;
    for (const char* variant : kVariantWords)
        if (word == variant && letters == end) return end;
    return at;
}

// Whether tail[at..] is made of the makers' additions alone.
bool orderTailFrom(const std::string& tail, size_t at, std::vector<signed char>* memo) {
    if (at == tail.size()) return true;
    signed char& known = (*memo)[at];
    if (known >= 0) return known != 0;
    bool ok = false;
    const char c = tail[at];
    const char before = at == 0 ? '\0' : tail[at - 1];
    if (isSeparator(c)) {
        ok = orderTailFrom(tail, at + 1, memo);
    } else if (isDigit(c) && (before == ',' || before == '-')) {
        // A count or a voltage: ,215 -7 -13 -3.3 -5V
        size_t end = at;
        while (end < tail.size() && (isDigit(tail[end]) || (tail[end] == '.' && end + 1 < tail.size() && isDigit(tail[end + 1]))))
            ++end;
        if (end < tail.size() && tail[end] == 'V') ++end;
        ok = end - at <= 5 && orderTailFrom(tail, end, memo);
    } else if (c == 'F' && before == '-') {
        ok = orderTailFrom(tail, at + 1, memo);
    } else if (isLetter(c) && at > 0 && tail.compare(at, 3, "ADJ") == 0 && before == '-') {
        ok = orderTailFrom(tail, at + 3, memo);
    } else if (isLetter(c) && before == '-' && variantEnd(tail, at) != at) {
        ok = true;
    } else if (isLetter(c)) {
        for (const char* word : kTailWords) {
            const size_t size = strlen(word);
            if (tail.compare(at, size, word) == 0 && orderTailFrom(tail, at + size, memo)) {
                ok = true;
                break;
            }
        }
    }
    known = ok ? 1 : 0;
    return ok;
}

bool isOrderTail(const std::string& tail) {
    if (tail.empty()) return true;
    if (isDigit(tail[0])) return false; // BC5479 is no BC547
    std::vector<signed char> memo(tail.size(), -1);
    return orderTailFrom(tail, 0, &memo);
}

// Whether name[at..] is a maker's package code the value leaves out, as
// KiCad writes one after the part's name: letters, then digits (LP, DBZ,
// YM5), at most five.
bool isPackageCode(const std::string& name, size_t at) {
    if (at == 0 || at >= name.size() || name.size() - at > 5 || !isLetter(name[at]) || isWildcard(name, at)) return false;
    if (isLetter(name[at - 1]) && !isWildcard(name, at - 1)) return false; // LM317 is no LM31 and a package
    size_t i = at;
    while (i < name.size() && isLetter(name[i]) && !isWildcard(name, i)) ++i;
    while (i < name.size() && isDigit(name[i])) ++i;
    return i == name.size();
}

// The walk of a value against a base, with what it may add on the way,
// and, packaged, the package code it may leave out at the end.
struct Walk {
    const std::string& value;
    const std::string& base;
    bool additions, packaged;
    std::vector<signed char> memo;

    Walk(const std::string& v, const std::string& b, bool a, bool p)
        : value(v), base(b), additions(a), packaged(p), memo((v.size() + 1) * (b.size() + 1) * 6, -1) {}

    // inserted: 0 nothing yet, 1 a grade letter, 2 a temperature letter; packed: a packing letter taken.
    bool from(size_t i, size_t j, int inserted, bool packed) {
        const size_t state = ((i * (base.size() + 1) + j) * 3 + static_cast<size_t>(inserted)) * 2 + packed;
        if (memo[state] >= 0) return memo[state] != 0;
        const bool ok = step(i, j, inserted, packed);
        memo[state] = ok ? 1 : 0;
        return ok;
    }

    bool step(size_t i, size_t j, int inserted, bool packed) {
        if (j == base.size()) return i == value.size() || (additions && isOrderTail(value.substr(i)));
        if (packaged && i == value.size() && isPackageCode(base, j)) return true;
        const bool more = i < value.size();
        if (more && (isWildcard(base, j) ? isalnum(static_cast<unsigned char>(value[i])) != 0 : upper(base[j]) == value[i]) &&
            from(i + 1, j + 1, inserted, packed))
            return true;
        // The symbol's "-" or "_" the value leaves out (TSR_1-2450 for TSR 1-2450).
        if ((base[j] == '_' || base[j] == '-') && (!more || value[i] != base[j]) && from(i, j + 1, inserted, packed)) return true;
        if (!additions || !more) return false;
        const char c = value[i];
        // A value's '/' or '-' before a package code the name writes
        // without (MCP1700T-3302E/TT for MCP1700x-330xxTT).
        if ((c == '/' || c == '-' || c == '_') && j > 0 && isalnum(static_cast<unsigned char>(base[j])) && from(i + 1, j, inserted, packed))
            return true;
        // A grade and a temperature letter between the digits and the package code.
        const bool digitsThenLetters = j > 0 && isDigit(base[j - 1]) && isLetter(base[j]) && !isWildcard(base, j);
        if (digitsThenLetters && inserted == 0 && strchr(kGradeLetters, c) != nullptr && from(i + 1, j, 1, packed)) return true;
        if (digitsThenLetters && inserted < 2 && strchr(kTemperatureLetters, c) != nullptr && from(i + 1, j, 2, packed)) return true;
        // A packing letter after the package code, before the voltage.
        if (!packed && base[j] == '-' && isLetter(base[j - 1]) && strchr(kPackingLetters, c) != nullptr && from(i + 1, j, inserted, true))
            return true;
        return false;
    }
};

bool walks(const std::string& value, const std::string& base, bool additions, bool packaged = false) {
    Walk walk(value, base, additions, packaged);
    return walk.from(0, 0, 0, false);
}

size_t leadingLetters(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && isLetter(text[at]) && !isWildcard(text, at)) ++at;
    return at;
}

} // namespace

std::string nameBase(const std::string& name) {
    const size_t last = name.rfind('_');
    if (last != std::string::npos && last > 0 && isPackageWord(name.substr(last + 1))) return name.substr(0, last);
    return name;
}

bool isWildcard(const std::string& name, size_t at) {
    const auto word = [&name](size_t i) { return isLower(name[i]) && name[i] != 'x'; };
    return at < name.size() && name[at] == 'x' && (at == 0 || !word(at - 1)) && (at + 1 == name.size() || !word(at + 1));
}

std::string lookupKey(const std::string& name) {
    const std::string base = nameBase(name);
    const size_t letters = leadingLetters(base);
    size_t end = letters;
    while (end < base.size() && end - letters < 2 && isDigit(base[end])) ++end;
    if (end == letters) return "";
    std::string key = base.substr(0, end);
    for (char& c : key) c = upper(c);
    return key;
}

std::string digitsKey(const std::string& name) {
    const std::string key = lookupKey(name);
    const size_t letters = leadingLetters(key);
    return letters >= 1 && letters <= 3 ? key.substr(letters) : "";
}

Spelling spells(const std::string& value, const std::string& name) {
    if (value.empty() || value.size() > kLongest || name.size() > kLongest) return Spelling::none;
    const std::string base = nameBase(name);
    if (walks(value, base, false)) return Spelling::exactly;
    if (walks(value, base, true)) return Spelling::ordered;
    if (walks(value, base, true, true)) return Spelling::packaged;
    const size_t letters = leadingLetters(base);
    if (value.size() >= 2 && isDigit(value[0]) && isDigit(value[1]) && letters >= 1 && letters <= 3 &&
        letters < base.size() && isDigit(base[letters]) && walks(value, base.substr(letters), true))
        return Spelling::prefixed;
    // The family before KiCad's codes of its members: a '-' or a wildcard
    // after the digits (MCP1700 for MCP1700x-330xxTT).
    for (size_t end = 1; end < base.size(); ++end) {
        const bool digits = isDigit(base[end - 1]) || isWildcard(base, end - 1);
        if (digits && (base[end] == '-' || isWildcard(base, end)) && walks(value, base.substr(0, end), false)) return Spelling::family;
    }
    return Spelling::none;
}

} // namespace footprints
