#include "suggest/name_facts.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace footprints {
namespace {

char upperOf(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCase(std::string text) {
    for (char& c : text) c = upperOf(c);
    return text;
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A stretch of a name: [begin, end) of the whole.
struct Span {
    const std::string* text;
    size_t begin, end;

    size_t size() const { return end - begin; }
    char at(size_t i) const { return (*text)[begin + i]; }
    std::string str() const { return text->substr(begin, end - begin); }
    bool is(const char* word) const {
        const size_t n = strlen(word);
        if (n != size()) return false;
        for (size_t i = 0; i < n; ++i)
            if (upperOf(at(i)) != word[i]) return false;
        return true;
    }
    // Whether it begins with word (upper case), case aside.
    bool startsWith(const char* word) const {
        const size_t n = strlen(word);
        if (n > size()) return false;
        for (size_t i = 0; i < n; ++i)
            if (upperOf(at(i)) != word[i]) return false;
        return true;
    }
    Span from(size_t i) const { return Span{text, begin + std::min(i, size()), end}; }
};

// Digits with at most one point inside, from the part's start; its length.
size_t numberLength(const Span& part) {
    size_t i = 0;
    bool point = false;
    while (i < part.size()) {
        const char c = part.at(i);
        if (isDigit(c)) {
            ++i;
        } else if (c == '.' && !point && i > 0 && i + 1 < part.size() && isDigit(part.at(i + 1))) {
            point = true;
            ++i;
        } else {
            break;
        }
    }
    return i;
}

// The stretch is a number, then perhaps "mm".
bool numberThenMm(const Span& part, Measure* out) {
    const size_t n = numberLength(part);
    if (n == 0) return false;
    const Span rest = part.from(n);
    if (rest.size() != 0 && !rest.is("MM")) return false;
    *out = measureOf(part.str().substr(0, n));
    return true;
}

bool prefixed(const Span& part, const char* prefix, Measure* out) {
    return part.startsWith(prefix) && numberThenMm(part.from(strlen(prefix)), out);
}

bool wholeNumber(const std::string& digits) {
    return !digits.empty() && digits.find('.') == std::string::npos;
}

void addPitch(NameFacts* facts, const Measure& pitch) {
    if (!facts->pitch.stated()) facts->pitch = pitch;
    else if (!facts->otherPitch.stated()) facts->otherPitch = pitch;
}

// "<a>x<b>[x<h>][mm]": a grid of rows x pins, or a body.
bool sizes(const Span& part, NameFacts* facts) {
    const size_t first = numberLength(part);
    if (first == 0 || first >= part.size() || upperOf(part.at(first)) != 'X') return false;
    const Span second = part.from(first + 1);
    const size_t secondLength = numberLength(second);
    if (secondLength == 0) return false;
    Span rest = second.from(secondLength);
    // A height after the sides: 2.5x2.5x1mm.
    if (rest.size() > 1 && upperOf(rest.at(0)) == 'X' && numberLength(rest.from(1)) > 0)
        rest = rest.from(1 + numberLength(rest.from(1)));
    if (rest.size() != 0 && !rest.is("MM")) return false;
    const std::string a = part.str().substr(0, first), b = second.str().substr(0, secondLength);
    const bool grid = rest.size() == 0 && wholeNumber(a) && wholeNumber(b) && atoi(a.c_str()) <= 4 &&
                      (b[0] == '0' || b.size() >= 2) && b.size() <= 2;
    if (grid) {
        facts->rows = static_cast<size_t>(atoi(a.c_str()));
        facts->pins = facts->rows * static_cast<size_t>(atoi(b.c_str()));
        return true;
    }
    // KiCad 4's connectors, "02x2.54mm": pins written with a leading zero,
    // then their pitch.
    if (rest.is("MM") && wholeNumber(a) && a.size() == 2 && a[0] == '0' && !wholeNumber(b)) {
        facts->pins = static_cast<size_t>(atoi(a.c_str()));
        addPitch(facts, measureOf(b));
        return true;
    }
    // "1x2032": a count of cells, no body.
    if (wholeNumber(a) && wholeNumber(b) && b.size() > 2) return false;
    facts->sideA = measureOf(a);
    facts->sideB = measureOf(b);
    return true;
}


bool pinCount(const Span& part, NameFacts* facts) {
    const size_t n = numberLength(part);
    if (n == 0 || n == part.size()) return false;
    const Span rest = part.from(n);
    if (!rest.is("PIN") && !rest.is("PINS")) return false;
    facts->pins = static_cast<size_t>(atoi(part.str().c_str()));
    return true;
}

bool exposedPad(const Span& part) {
    return part.is("EP") || part.is("1EP") || (part.startsWith("EP") && part.size() > 2 && isDigit(part.at(2)));
}

// EP2.5x2.5mm's sides, EP3.3's one: a square.
void exposedPadSides(const Span& sides, NameFacts* facts) {
    const size_t first = numberLength(sides);
    if (first == 0) return;
    Span rest = sides.from(first);
    size_t second = 0;
    if (rest.size() > 1 && upperOf(rest.at(0)) == 'X') second = numberLength(rest.from(1));
    const Span after = second > 0 ? rest.from(1 + second) : rest;
    if (after.size() != 0 && !after.is("MM")) return;
    facts->padA = measureOf(sides.str().substr(0, first));
    facts->padB = second > 0 ? measureOf(rest.from(1).str().substr(0, second)) : facts->padA;
}

// One part of the name after the first; a part of several pieces between
// '-' ("5032-4Pin", "QFN-20-1EP", "EIA-3216-18", "Clip-5x20mm") piece by piece.
void readPart(const Span& part, NameFacts* facts, bool whole = true) {
    Measure measure;
    if (part.startsWith("PAD") || part.startsWith("DRILL")) return;
    if (exposedPad(part)) {
        facts->exposedPad = 1;
        exposedPadSides(part.from(part.startsWith("1EP") ? 3 : 2), facts);
        return;
    }
    if (prefixed(part, "PITCH", &measure) || prefixed(part, "RM", &measure) || prefixed(part, "P", &measure))
        return addPitch(facts, measure);
    if (prefixed(part, "D", &measure)) {
        facts->diameter = measure;
        return;
    }
    if (prefixed(part, "L", &measure)) {
        facts->length = measure;
        return;
    }
    if (prefixed(part, "W", &measure)) {
        facts->width = measure;
        return;
    }
    if (prefixed(part, "H", &measure)) {
        facts->height = measure;
        return;
    }
    if (part.is("SMD") || part.is("THT")) {
        facts->surfaceMount = part.is("SMD") ? 1 : 0;
        return;
    }
    if (sizes(part, facts) || pinCount(part, facts) || !whole) return;
    size_t start = part.begin;
    bool afterEia = false, afterCode = false;
    for (size_t at = part.begin; at <= part.end; ++at) {
        if (at < part.end && (*part.text)[at] != '-') continue;
        const Span piece{part.text, start, at};
        if (start == part.begin && at == part.end) return;
        // EIA-3216-18: the case, then its height in tenths.
        const bool digits = numberLength(piece) == piece.size() && piece.size() > 0;
        if (afterEia && piece.size() == 4 && digits) facts->chipCode = piece.str();
        else if (afterCode && digits && piece.size() <= 2) facts->height = measureAbout(atoi(piece.str().c_str()) / 10.0, 0.06);
        else readPart(piece, facts, false);
        afterCode = afterEia && piece.size() == 4 && digits;
        afterEia = piece.is("EIA");
        start = at + 1;
    }
}

// The families whose first number is their pin count; those whose first
// number names an outline, and whose second, when there is one, counts pins.
const char* const kPinFamilies[] = {
    "BGA", "CDIP", "CERDIP", "DFN", "DIL", "DIP", "HLQFP", "HMSOP", "HSOP", "HTQFP", "HTSSOP", "HUSON", "HVQFN", "HVSON",
    "LCC", "LFCSP", "LGA", "LQFN", "LQFP", "MLF", "MLP", "MQFP", "MSOP", "PDIP", "PLCC", "PQFP", "PSOP", "QFN", "QFP",
    "QSOP", "SIP", "SMDIP", "SO", "SOIC", "SOIJ", "SOJ", "SON", "SOP", "SSOP", "TDFN", "TQFN", "TQFP", "TSOP", "TSSOP",
    "UDFN", "UQFN", "USON", "VQFN", "VQFP", "VSON", "VSSOP", "WDFN", "WQFN", "WSON", "XQFN", "XSON", "ZIP",
};
const char* const kOutlineFamilies[] = {"SC", "SOT", "TO", "TSOT"};

bool among(const std::string& word, const char* const* first, const char* const* last) {
    return std::binary_search(first, last, word.c_str(), [](const char* a, const char* b) { return strcmp(a, b) < 0; });
}

// The first part: "QFN-20-1EP", "SOIC-14W", "SOT-23-6", "TSSOP56", "CP".
void readFamily(const Span& part, NameFacts* facts) {
    std::string runs[5];
    size_t count = 0;
    for (size_t i = 0; i < part.size() && count < 5;) {
        const char c = part.at(i);
        const bool digit = isDigit(c);
        if (!digit && !isLetter(c)) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < part.size() && (digit ? isDigit(part.at(end)) : isLetter(part.at(end)))) ++end;
        for (size_t k = i; k < end; ++k) runs[count] += upperOf(part.at(k));
        ++count;
        i = end;
    }
    if (count == 0 || isDigit(runs[0][0])) return;
    if (count == 1 && runs[0] == "CP") facts->polarised = 1;
    if (count == 1 && runs[0] == "C") facts->polarised = 0;
    const bool pinFamily = among(runs[0], std::begin(kPinFamilies), std::end(kPinFamilies));
    const bool outline = among(runs[0], std::begin(kOutlineFamilies), std::end(kOutlineFamilies));
    const size_t pinsAt = pinFamily ? 1 : outline ? 2 : 0;
    if (pinsAt == 0 || pinsAt >= count || !isDigit(runs[pinsAt][0])) return;
    // One lead after an outline is gEDA/PCB's instance number: TO-220-1.
    if (outline && runs[pinsAt] == "1") return;
    // IPC-7351's pitch, a number, P and the span (SOIC127P600,
    // SOT23-95P-280), is no count: its count comes at the end.
    const bool ipcPitch = pinsAt + 2 < count && runs[pinsAt + 1] == "P" && isDigit(runs[pinsAt + 2][0]);
    if (!ipcPitch) facts->pins = static_cast<size_t>(atoi(runs[pinsAt].c_str()));
    facts->exposedPad = 0;
    for (size_t k = pinsAt + 1; k < count; ++k)
        if (runs[k] == "EP" || runs[k] == "PP" || runs[k] == "EPAD" || runs[k] == "POWERPAD") facts->exposedPad = 1;
}

// A capacitor's family, its first two parts: CP_Elec, C_Disc, CP_EIA-3216-18.
void readCapacitorFamily(const std::string& name, NameFacts* facts) {
    const size_t first = name.find('_');
    if (first == std::string::npos) return;
    const Span family{&name, 0, first};
    if (!family.is("C") && !family.is("CP")) return;
    const size_t second = std::min(name.find('_', first + 1), name.size());
    const Span kind{&name, first + 1, second};
    if (kind.is("ELEC") || kind.is("RADIAL") || kind.is("AXIAL")) {
        const bool can = family.is("CP") || !kind.is("AXIAL");
        facts->dielectric = can ? Dielectric::aluminium : Dielectric::ceramicOrFilm;
    }
    if (kind.is("DISC") || kind.is("RECT")) facts->dielectric = Dielectric::ceramicOrFilm;
    if (kind.startsWith("EIA") || upperCase(name).find("TANTAL") != std::string::npos) facts->dielectric = Dielectric::tantalum;
    if (family.is("C") && !facts->chipCode.empty()) facts->dielectric = Dielectric::ceramicOrFilm;
}

bool agree(const Measure& a, const Measure& b, double* closeness) {
    const double tolerance = std::max(a.tolerance, b.tolerance);
    const double distance = fabs(a.value - b.value);
    if (distance > tolerance) return false;
    *closeness = 1 - distance / tolerance;
    return true;
}

// One measure against another, when both are stated.
void compareMeasure(const Measure& a, const Measure& b, Agreement* out) {
    if (!a.stated() || !b.stated()) return;
    double closeness = 0;
    if (agree(a, b, &closeness)) out->closeness += closeness;
    else ++out->contradictions;
}

void comparePitches(const NameFacts& a, const NameFacts& b, Agreement* out) {
    if (!a.pitch.stated() || !b.pitch.stated()) return;
    double best = -1;
    for (const Measure* x : {&a.pitch, &a.otherPitch})
        for (const Measure* y : {&b.pitch, &b.otherPitch}) {
            double closeness = 0;
            if (x->stated() && y->stated() && agree(*x, *y, &closeness)) best = std::max(best, closeness);
        }
    if (best < 0) ++out->contradictions;
    else out->closeness += best;
}

// A body of two sides: as AxB, else a length or diameter and a width, or
// a can's diameter and height.
void bodyOf(const NameFacts& facts, Measure* a, Measure* b) {
    *a = facts.sideA;
    *b = facts.sideB;
    if (a->stated()) return;
    *a = facts.length.stated() ? facts.length : facts.diameter;
    *b = !a->stated() ? Measure() : facts.width.stated() ? facts.width : facts.diameter.stated() ? facts.height : Measure();
    if (!b->stated()) *a = Measure();
}

// Bodies are compared where either name gives one as AxB; lengths,
// diameters and widths stated by both are compared one by one.
void compareBodies(const NameFacts& stated, const NameFacts& candidate, Agreement* out) {
    if (!stated.sideA.stated() && !candidate.sideA.stated()) return;
    Measure a, b, c, d;
    bodyOf(stated, &a, &b);
    bodyOf(candidate, &c, &d);
    if (!a.stated() || !c.stated()) return;
    double best = -1, x = 0, y = 0;
    if (b.stated() && d.stated()) {
        if (agree(a, c, &x) && agree(b, d, &y)) best = (x + y) / 2;
        if (agree(a, d, &x) && agree(b, c, &y)) best = std::max(best, (x + y) / 2);
    } else {
        // One side against either of the other's.
        const Measure& single = b.stated() ? c : a;
        const Measure& first = b.stated() ? a : c;
        const Measure& second = b.stated() ? b : d;
        if (agree(single, first, &x)) best = x;
        if (second.stated() && agree(single, second, &y)) best = std::max(best, y);
    }
    if (best < 0) ++out->contradictions;
    else out->closeness += best;
}

// Exposed pads of both, side for side either way round.
void comparePads(const NameFacts& stated, const NameFacts& candidate, Agreement* out) {
    if (!stated.padA.stated() || !candidate.padA.stated()) return;
    double best = -1, x = 0, y = 0;
    if (agree(stated.padA, candidate.padA, &x) && agree(stated.padB, candidate.padB, &y)) best = (x + y) / 2;
    if (agree(stated.padA, candidate.padB, &x) && agree(stated.padB, candidate.padA, &y)) best = std::max(best, (x + y) / 2);
    if (best < 0) ++out->contradictions;
    else out->closeness += best;
}

template <typename T>
void compareExactly(const T& a, const T& b, const T& unstated, Agreement* out) {
    if (a == unstated || b == unstated) return;
    if (a == b) out->closeness += 1;
    else ++out->contradictions;
}

} // namespace

Measure measureOf(const std::string& digits) {
    const size_t point = digits.find('.');
    const size_t decimals = point == std::string::npos ? 0 : digits.size() - point - 1;
    const double value = strtod(digits.c_str(), nullptr);
    return Measure{value, std::max(0.5 * pow(10.0, -static_cast<double>(decimals)), 0.03 * value)};
}

Measure measureAbout(double value, double share) { return Measure{value, std::max(share * value, 1e-6)}; }

// "2012Metric" after "0805": the chip code, kept as the metric one.
bool chipCodeAfter(const Span& part, const std::string& previous, NameFacts* facts) {
    const size_t digits = part.size() - std::min(part.size(), size_t(6));
    const Span before{&previous, 0, previous.size()};
    if (digits == 0 || !part.from(digits).is("METRIC") || numberLength(part) != digits) return false;
    if ((previous.size() != 4 && previous.size() != 5) || numberLength(before) != previous.size()) return false;
    facts->chipCode = part.str().substr(0, digits);
    return true;
}

NameFacts readNameFacts(const std::string& name) {
    NameFacts facts;
    size_t start = 0;
    std::string previous;
    for (size_t at = 0; at <= name.size(); ++at) {
        if (at < name.size() && name[at] != '_') continue;
        const Span part{&name, start, at};
        if (start == 0) readFamily(part, &facts);
        else if (part.size() > 0 && !chipCodeAfter(part, previous, &facts)) readPart(part, &facts);
        previous = part.size() <= 6 ? part.str() : std::string();
        start = at + 1;
    }
    readCapacitorFamily(name, &facts);
    return facts;
}

Agreement compareFacts(const NameFacts& stated, const NameFacts& candidate) {
    Agreement out;
    comparePitches(stated, candidate, &out);
    compareBodies(stated, candidate, &out);
    compareMeasure(stated.diameter, candidate.diameter, &out);
    compareMeasure(stated.length, candidate.length, &out);
    compareMeasure(stated.width, candidate.width, &out);
    compareMeasure(stated.height, candidate.height, &out);
    compareExactly<size_t>(stated.pins, candidate.pins, 0, &out);
    compareExactly<size_t>(stated.rows, candidate.rows, 0, &out);
    compareExactly<std::string>(stated.chipCode, candidate.chipCode, "", &out);
    // Mounting and dielectric sort out, and add nothing to how close.
    const double closeness = out.closeness;
    compareExactly<int>(stated.surfaceMount, candidate.surfaceMount, -1, &out);
    compareExactly<Dielectric>(stated.dielectric, candidate.dielectric, Dielectric::unstated, &out);
    out.closeness = closeness;
    if (stated.polarised >= 0 && candidate.polarised >= 0) out.polarity = stated.polarised == candidate.polarised;
    if (stated.exposedPad == 1 && candidate.exposedPad == 0) ++out.contradictions;
    if (stated.exposedPad >= 0 && stated.exposedPad == candidate.exposedPad) out.closeness += 1;
    comparePads(stated, candidate, &out);
    return out;
}

bool countsPins(const std::string& letters) { return among(letters, std::begin(kPinFamilies), std::end(kPinFamilies)); }

bool isPackageFamily(const std::string& letters) {
    return among(letters, std::begin(kPinFamilies), std::end(kPinFamilies)) ||
           among(letters, std::begin(kOutlineFamilies), std::end(kOutlineFamilies));
}

} // namespace footprints
