#include "suggest/package_names.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "pins/pin_names.h"
#include "suggest/token_pattern.h"

namespace footprints {
namespace {

using Templates = std::vector<NameTemplate>;

// The captures every make-function may read, whatever its pattern holds.
constexpr size_t kCapturesRead = 10;

std::string upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return out;
}

bool containsWord(const std::string& text, const char* word) {
    const std::string wanted = upper(word);
    return upper(text).find(wanted) != std::string::npos;
}

std::string twoDigits(int n) {
    char text[16];
    snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string millimetres(double value) {
    char text[32];
    snprintf(text, sizeof text, "%.2f", value);
    return text;
}

double number(const std::string& text) { return strtod(text.c_str(), nullptr); }

bool hasToken(const std::string& tokens, const char* token);

// KiCad's capacitors sit on metric pitches: the nearest of 2.5 mm steps.
double metricPitch(double inchTenthsInMm) { return round(inchTenthsInMm / 2.5) * 2.5; }

// The can diameters electrolytic capacitors come in, nearest first.
std::string canDiameter(double millimetre) {
    static const double kCans[] = {4, 5, 6.3, 8, 10, 12.5, 16, 18};
    double best = kCans[0];
    for (double can : kCans)
        if (fabs(can - millimetre) < fabs(best - millimetre)) best = can;
    char text[16];
    snprintf(text, sizeof text, "%.1f", best);
    return text;
}

void add(Templates* out, std::string start, double weight, std::vector<std::string> holds = {},
         std::vector<std::string> likelier = {}) {
    out->push_back(NameTemplate{std::move(start), std::move(holds), std::move(likelier), weight, false});
}

// A package named whole: SOT-23 and its variants, not SOT-23W.
void addWhole(Templates* out, std::string start, double weight) {
    out->push_back(NameTemplate{std::move(start), {}, {}, weight, true});
}

// What a rule's pattern read, for its make-function, and where it puts the
// facts it reads: those the name states, and those it makes likely.
struct Reading {
    const std::vector<std::string>& m; // the pattern's captures, m[1] its first "("
    PartKind kind;
    size_t pins;
    const std::vector<std::string>& names; // the rule's own names
    bool gEDA;                             // read without gEDA/PCB's instance number
    NameFacts* stated;
    NameFacts* likely;
    std::vector<std::string>* unread; // the parts of its tail a make-function does not read
};

using Make = void (*)(const Reading&, Templates*);

// How a family is mounted, when its name says it.
constexpr int kEither = -1, kTht = 0, kSmd = 1;

// A rule: a pattern of token_pattern.h over the name's tokens, what it
// makes of a name it takes, the names that make-function is given, and
// how the family it reads is mounted (which the make-function may change).
struct Rule {
    const char* pattern;
    Make make;
    std::vector<std::string> names;
    int surfaceMount = kEither;
};

int whole(const std::string& text) { return atoi(text.c_str()); }

void statePitch(const Reading& r, double millimetre) { r.stated->pitch = measureAbout(millimetre, 0.03); }

void statePins(const Reading& r, int pins, int rows = 0) {
    if (pins > 0) r.stated->pins = static_cast<size_t>(pins);
    if (rows > 0) r.stated->rows = static_cast<size_t>(rows);
}

// Bodies as the old libraries drew them: near, not exact.
Measure near(double millimetre) { return measureAbout(millimetre, 0.3); }

// EIA chip codes, imperial to metric.
struct ChipCode {
    const char* imperial;
    const char* metric;
};
const ChipCode kChipCodes[] = {
    {"01005", "0402"}, {"0201", "0603"}, {"0402", "1005"}, {"0603", "1608"}, {"0805", "2012"}, {"1008", "2520"},
    {"1206", "3216"},  {"1210", "3225"}, {"1806", "4516"}, {"1808", "4520"}, {"1812", "4532"}, {"2010", "5025"},
    {"2220", "5750"},  {"2512", "6332"}, {"2920", "7451"},
};

// Tantalum cases by EIA metric code, with their standard height in tenths.
struct TantalumCase {
    const char* metric;
    const char* height;
};
const TantalumCase kTantalumCases[] = {{"3216", "18"}, {"3528", "21"}, {"6032", "28"}, {"7343", "31"}};

// The letters KiCad's chip names start with, for a kind; empty for none.
std::string chipLetters(PartKind kind) {
    switch (kind) {
    case PartKind::resistor: return "R";
    case PartKind::capacitor: return "C";
    case PartKind::inductor: return "L";
    case PartKind::diode: return "D";
    case PartKind::led: return "LED";
    case PartKind::fuse: return "Fuse";
    default: return "";
    }
}

PartKind kindOfLetters(const std::string& letters, PartKind otherwise) {
    if (letters == "R" || letters == "RES" || letters == "RESC" || letters == "RESM" || letters == "RC" || letters == "CR")
        return PartKind::resistor;
    if (letters == "C" || letters == "CAP" || letters == "CAPC" || letters == "CC" || letters == "CAPCP")
        return PartKind::capacitor;
    if (letters == "L" || letters == "IND" || letters == "INDC" || letters == "INDM") return PartKind::inductor;
    if (letters == "D" || letters == "DIOC" || letters == "DIOM") return otherwise == PartKind::led ? otherwise : PartKind::diode;
    if (letters == "LED" || letters == "LEDC") return PartKind::led;
    if (letters == "F" || letters == "FUSC") return PartKind::fuse;
    return otherwise;
}

void tantalumChip(const std::string& metric, Templates* out) {
    for (const TantalumCase& each : kTantalumCases)
        if (metric == each.metric) add(out, std::string("CP_EIA-") + each.metric + "-" + each.height + "_", 100);
    add(out, "CP_EIA-" + metric + "-", 90);
}

void chip(const Reading& r, const ChipCode& code, PartKind kind, Templates* out, double weight = 100) {
    r.stated->chipCode = code.metric;
    const std::string base = std::string("_") + code.imperial + "_" + code.metric + "Metric";
    if (kind == PartKind::capacitor && r.stated->polarised == 1) {
        // A polarised chip is a tantalum, unless the name says a can.
        if (r.stated->dielectric == Dielectric::unstated) r.stated->dielectric = Dielectric::tantalum;
        tantalumChip(code.metric, out);
    }
    const std::string letters = chipLetters(kind);
    if (!letters.empty()) {
        add(out, letters + base, weight);
        return;
    }
    for (PartKind each : {PartKind::resistor, PartKind::capacitor, PartKind::inductor, PartKind::led, PartKind::diode})
        add(out, chipLetters(each) + base, 70);
}

// Crystals and oscillators by size: 3225 is 3.2 x 2.5 mm, any maker's.
void crystalSmd(const Reading& r, Templates* out, const std::string& code, PartKind kind) {
    r.stated->sideA = measureAbout(number(code.substr(0, 2)) / 10, 0.06);
    r.stated->sideB = measureAbout(number(code.substr(2)) / 10, 0.06);
    if (kind == PartKind::oscillator) return add(out, "Oscillator_SMD_", 100, {}, {"4Pin"});
    add(out, "Crystal_SMD_" + code + "-", 100, {}, {r.pins == 2 ? "2Pin" : "4Pin"});
    add(out, "Crystal_SMD_" + code, 90);
}

// A crystal or an oscillator by any size code, its sides in tenths of a
// millimetre: NX8045GB is 8.0 x 4.5 mm.
void crystalSize(const Reading& r, Templates* out) {
    const PartKind read = kindOfLetters(r.m[1], r.kind);
    if (read != PartKind::crystal && read != PartKind::oscillator) return;
    const std::string& code = r.m[2];
    if (code[0] == '0' || code[2] == '0' || code.compare(0, 2, code, 2, 2) < 0) return;
    // A code another rule read already.
    if (!out->empty()) return;
    crystalSmd(r, out, code, read);
    // Any maker's of that size: the body the name states picks them.
    if (read == PartKind::crystal) add(out, "Crystal_SMD_", 85, {}, {r.pins == 2 ? "2Pin" : "4Pin"});
}

// A crystal or an oscillator by its body, CRYSTAL-SMD-5X3.2, OSC_7x5: any
// maker's of that size.
void crystalBody(const Reading& r, Templates* out) {
    const PartKind read = r.kind == PartKind::oscillator || hasToken("OSC OSCILLATOR XO TCXO", r.m[1].c_str()) ? PartKind::oscillator
                                                                                                           : PartKind::crystal;
    if (r.kind != PartKind::crystal && r.kind != PartKind::oscillator && r.kind != PartKind::unknown) return;
    r.stated->sideA = measureOf(r.m[2]);
    r.stated->sideB = measureOf(r.m[3]);
    add(out, read == PartKind::oscillator ? "Oscillator_SMD_" : "Crystal_SMD_", 95, {}, {r.pins == 2 ? "2Pin" : "4Pin"});
}

// A crystal's value in kHz below a megahertz: a watch crystal, not an HC-49.
bool watchCrystal(const std::string& value) {
    const std::string text = upper(value);
    return text.find("32.768") != std::string::npos || text.find("32768") != std::string::npos ||
           (text.find("KHZ") != std::string::npos && text.find("MHZ") == std::string::npos);
}

// Headers: rows x pins per row, 2.54 mm unless told, standing unless angled.
void header(const Reading& r, Templates* out, int rows, int perRow, const std::string& pitch = "2.54", bool angled = false) {
    if (rows < 1 || perRow < 1 || perRow > 40) return;
    statePins(r, rows * perRow, rows);
    const std::string shape = std::to_string(rows) + "x" + twoDigits(perRow) + "_P" + pitch + "mm_";
    const char* standing = angled ? "Horizontal" : "Vertical";
    add(out, "PinHeader_" + shape + standing, 100);
    add(out, "PinSocket_" + shape + standing, 85);
    add(out, "PinHeader_" + shape + (angled ? "Vertical" : "Horizontal"), 80);
}

// Angled, by any of the words older libraries used for it.
bool angledWord(const std::string& tokens) {
    for (const char* word : {"90", "ANGLED", "RA", "R", "HORIZONTAL", "H", "W"})
        if ((" " + tokens + " ").find(std::string(" ") + word + " ") != std::string::npos) return true;
    return false;
}

void dip(const Reading& r, Templates* out, int pins, bool wide, bool narrow, bool longPads = false) {
    if (r.kind == PartKind::switcher) {
        add(out, "SW_DIP_SPSTx" + twoDigits(pins / 2) + "_Slide_", 100, {"W7.62mm"});
        return;
    }
    statePins(r, pins);
    const std::string count = std::to_string(pins);
    const bool both = !wide && !narrow && (pins == 24 || pins == 28);
    const bool isWide = wide || (!narrow && pins >= 32);
    const std::string first = "DIP-" + count + (isWide ? "_W15.24mm" : "_W7.62mm");
    if (longPads) add(out, first + "_LongPads", 106);
    add(out, first, 100);
    add(out, "DIP-" + count + (isWide ? "_W7.62mm" : "_W15.24mm"), both ? 97 : 70);
}

// The bodies JEDEC's small outlines come in, width by length, and their
// pitch: a count of a family (wide is SO's 7.5 mm body) makes one likely.
struct OutlineBody {
    const char* family;
    int pins;
    double width, length, pitch;
};
const OutlineBody kOutlineBodies[] = {
    {"SO", 8, 3.9, 4.9, 1.27},     {"SO", 14, 3.9, 8.65, 1.27},   {"SO", 16, 3.9, 9.9, 1.27},    {"SOW", 14, 7.5, 9, 1.27},
    {"SOW", 16, 7.5, 10.3, 1.27},  {"SOW", 18, 7.5, 11.55, 1.27}, {"SOW", 20, 7.5, 12.8, 1.27},  {"SOW", 24, 7.5, 15.4, 1.27},
    {"SOW", 28, 7.5, 17.9, 1.27},  {"TSSOP", 8, 4.4, 3, 0.65},    {"TSSOP", 14, 4.4, 5, 0.65},   {"TSSOP", 16, 4.4, 5, 0.65},
    {"TSSOP", 20, 4.4, 6.5, 0.65}, {"TSSOP", 24, 4.4, 7.8, 0.65}, {"TSSOP", 28, 4.4, 9.7, 0.65}, {"SSOP", 14, 5.3, 6.2, 0.65},
    {"SSOP", 16, 5.3, 6.2, 0.65},  {"SSOP", 20, 5.3, 7.2, 0.65},  {"SSOP", 24, 5.3, 8.2, 0.65},  {"SSOP", 28, 5.3, 10.2, 0.65},
    {"MSOP", 8, 3, 3, 0.65},       {"MSOP", 10, 3, 3, 0.5},
    // JEDEC MO-220's commonest square QFN of each count, at 0.5 mm.
    {"QFN", 16, 3, 3, 0.5},        {"QFN", 20, 4, 4, 0.5},        {"QFN", 24, 4, 4, 0.5},        {"QFN", 28, 5, 5, 0.5},
    {"QFN", 32, 5, 5, 0.5},        {"QFN", 36, 6, 6, 0.5},        {"QFN", 40, 6, 6, 0.5},        {"QFN", 44, 7, 7, 0.5},
    {"QFN", 48, 7, 7, 0.5},        {"QFN", 56, 8, 8, 0.5},        {"QFN", 64, 9, 9, 0.5},        {"QFN", 72, 10, 10, 0.5},
};

void likelyOutline(const Reading& r, const std::string& family, int pins) {
    for (const OutlineBody& each : kOutlineBodies) {
        if (family != each.family || pins != each.pins) continue;
        r.likely->sideA = measureAbout(each.width, 0.04);
        r.likely->sideB = measureAbout(each.length, 0.04);
        r.likely->pitch = measureAbout(each.pitch, 0.03);
    }
}

// SOIC of 18 pins and more come wide only.
void smallOutline(const Reading& r, Templates* out, int pins, bool wide) {
    statePins(r, pins);
    likelyOutline(r, wide || pins >= 18 ? "SOW" : "SO", pins);
    const std::string count = std::to_string(pins);
    // A wide one of few pins may be EIAJ's 5.3 mm square body or JEDEC's 7.5 mm.
    if (wide && pins < 14) add(out, "SOIC-" + count + "_5.3x5.3mm", 94);
    if (wide || pins >= 18) {
        add(out, "SOIC-" + count + "W_7.5x", 100);
        add(out, "SO-" + count + "W_7.5x", 95);
        add(out, "SOIC-" + count + "_7.5x", 94);
    } else {
        add(out, "SOIC-" + count + "_3.9x", 100);
        add(out, "SO-" + count + "_3.9x", 95);
        add(out, "SOP-" + count + "_", 80);
    }
    add(out, "SOIC-" + count + "_", 75);
}

// Capacitors standing on two leads this far apart: discs and boxes.
void radialCapacitor(Templates* out, double pitch) {
    const std::string p = "_P" + millimetres(metricPitch(pitch)) + "mm";
    add(out, "C_Disc_", 100, {p});
    add(out, "C_Rect_", 90, {p});
}

// Two leads this far apart, by the part's kind: the pitch stated, which
// the footprints' names must not contradict; KiCad's capacitors sit on
// metric pitches, short ones stand as discs and boxes.
void axialLeads(const Reading& r, double pitch, PartKind kind, Templates* out) {
    statePitch(r, pitch);
    const std::string metric = "_P" + millimetres(metricPitch(pitch)) + "mm";
    switch (kind) {
    case PartKind::inductor:
        add(out, "L_Axial_", 100, {"_Horizontal"});
        break;
    case PartKind::capacitor:
        if (r.stated->polarised == 1) {
            add(out, "CP_Axial_", 100, {metric + "_Horizontal"});
            add(out, "C_Axial_", 90, {metric + "_Horizontal"});
        } else if (pitch < 10) {
            radialCapacitor(out, pitch);
            add(out, "C_Axial_", 80, {metric + "_Horizontal"});
        } else {
            add(out, "C_Axial_", 100, {metric + "_Horizontal"});
            add(out, "CP_Axial_", 80, {metric + "_Horizontal"});
        }
        break;
    case PartKind::diode: {
        // A DO-41 body takes 10 mm of leads; a DO-35 sits shorter.
        const bool shortLeads = pitch < 9;
        add(out, "D_DO-41_SOD81_P", shortLeads ? 98 : 100, {"_Horizontal"});
        add(out, "D_DO-35_SOD27_P", shortLeads ? 100 : 98, {"_Horizontal"});
        add(out, "D_", 80, {"_Horizontal"});
        break;
    }
    case PartKind::crystal:
        // HC-49's leads are 4.88 mm apart.
        if (pitch > 4 && pitch < 5.5) {
            add(out, "Crystal_HC49-U_Vertical", 100);
            add(out, "Crystal_HC49-4H_Vertical", 95);
        }
        break;
    default:
        add(out, "R_Axial_DIN", 100, {"_Horizontal"}, {"DIN0207"});
        add(out, "R_Axial_", 85, {"_Horizontal"});
    }
}

// Whether tokens, joined by blanks, hold this one.
bool hasToken(const std::string& tokens, const char* token) {
    return (" " + tokens + " ").find(std::string(" ") + token + " ") != std::string::npos;
}

// The rule's names whatever matched: the first weighs 100, each after it 5 less.
void fixedNames(const Reading& r, Templates* out) {
    for (size_t i = 0; i < r.names.size(); ++i) add(out, r.names[i], 100 - 5.0 * static_cast<double>(i));
}

// Packages named whole, not as a family's start: TO-3, not TO-38-3.
void wholeNames(const Reading& r, Templates* out) {
    for (size_t i = 0; i < r.names.size(); ++i) addWhole(out, r.names[i], 100 - 5.0 * static_cast<double>(i));
}

// The rule's first name for a resistor, its second for anything else.
void resistorOrDiode(const Reading& r, Templates* out) { add(out, r.names[r.kind == PartKind::resistor ? 0 : 1], 100); }

// IPC-7351's chip families, whose codes are metric: CAPC0603 is an 0201.
bool ipcChipFamily(const std::string& letters) {
    return hasToken("RESC CAPC INDC LEDC DIOC FUSC CAPCP", letters.c_str());
}

void imperialChip(const Reading& r, Templates* out) {
    if (ipcChipFamily(r.m[1])) return;
    const PartKind named = kindOfLetters(r.m[1], r.kind);
    for (const ChipCode& code : kChipCodes) {
        if (r.m[2] != code.imperial) continue;
        chip(r, code, named, out);
        // Letters of another kind than the part's: the part's own chip too.
        if (named != r.kind && !chipLetters(r.kind).empty()) chip(r, code, r.kind, out, 95);
    }
}

// Cases that only tantalum capacitors come in.
bool tantalumOnly(const std::string& metric) { return metric == "3528" || metric == "6032" || metric == "7343"; }

void metricChip(const Reading& r, Templates* out) {
    const std::string metric = r.m[2] == "6432" ? "6332" : r.m[2];
    const PartKind read = kindOfLetters(r.m[1], r.kind);
    const bool tantalumCase = read == PartKind::capacitor && tantalumOnly(metric);
    // Eagle's CT3216 is a chip tantalum.
    const bool tantalumLetters = r.m[1] == "EIA" || r.m[1] == "CAPMP" || r.m[1] == "TANT" || r.m[1] == "CT";
    if (tantalumLetters || tantalumCase) {
        r.stated->polarised = 1;
        r.stated->dielectric = Dielectric::tantalum;
        return tantalumChip(metric, out);
    }
    if (read == PartKind::crystal || read == PartKind::oscillator || read == PartKind::unknown) crystalSmd(r, out, metric, read);
    if (read == PartKind::crystal || read == PartKind::oscillator) return;
    for (const ChipCode& code : kChipCodes)
        if (metric == code.metric) chip(r, code, read, out);
}

// The size codes of makers' chip series: Panasonic's ERJ, Murata's GRM
// (two digits of its three), Samsung's CL.
struct SeriesCode {
    const char* series;
    const char* code;
    const char* imperial;
};
const SeriesCode kSeriesCodes[] = {
    {"ERJ", "1", "0201"},  {"ERJ", "2", "0402"},   {"ERJ", "3", "0603"},   {"ERJ", "6", "0805"},   {"ERJ", "8", "1206"},
    {"ERJ", "14", "1210"}, {"ERJ", "12", "1812"},  {"GRM", "03", "0201"},  {"GRM", "15", "0402"},  {"GRM", "18", "0603"},
    {"GRM", "21", "0805"}, {"GRM", "31", "1206"},  {"GRM", "32", "1210"},  {"CL", "03", "0201"},   {"CL", "05", "0402"},
    {"CL", "10", "0603"},  {"CL", "21", "0805"},   {"CL", "31", "1206"},   {"CL", "32", "1210"},
};

// A chip named by a maker's series: the kind by the series, the size by
// its code, imperial in the part number or one of the series' own.
void makerChip(const Reading& r, Templates* out) {
    const std::string& series = r.m[1];
    const bool own = hasToken("ERJ GRM GCM GRT CL", series.c_str());
    const PartKind kind = hasToken("RC RT AC CRCW CRG RMCF ERA ERJ", series.c_str()) ? PartKind::resistor : PartKind::capacitor;
    // Murata's three digits are the size's two and the height's one.
    const std::string code = series[0] == 'G' ? r.m[2].substr(0, 2) : r.m[2];
    std::string imperial = own ? "" : code;
    for (const SeriesCode& each : kSeriesCodes)
        if (own && (series[0] == 'G' ? "GRM" : series) == std::string(each.series) && code == each.code) imperial = each.imperial;
    for (const ChipCode& each : kChipCodes)
        if (imperial == each.imperial) chip(r, each, kind, out);
}

void ihlp(const Reading& r, Templates* out) { addWhole(out, "L_Vishay_IHLP-" + r.m[1], 100); }

void powerDi(const Reading& r, Templates* out) { addWhole(out, "D_PowerDI-" + r.m[1], 100); }

// IPC-7351's RESC1608X55N, CAPC0603X33N: the family and the metric code.
void ipcChip(const Reading& r, Templates* out) {
    for (const ChipCode& code : kChipCodes)
        if (r.m[2] == code.metric) chip(r, code, kindOfLetters(r.m[1], r.kind), out);
}

// A tantalum case by its EIA code and height: EIA-3528-21, TANT_3528-12.
void tantalumHeight(const Reading& r, Templates* out) {
    r.stated->polarised = 1;
    r.stated->dielectric = Dielectric::tantalum;
    r.stated->chipCode = r.m[2];
    r.stated->height = measureAbout(number(r.m[3]) / 10, 0.06);
    add(out, "CP_EIA-" + r.m[2] + "-" + r.m[3] + "_", 100);
    add(out, "CP_EIA-" + r.m[2] + "-", 90);
}

void tantalumBead(const Reading& r, Templates* out) {
    const double diameter = number(r.m[2]) / 10;
    if (diameter < 3 || diameter > 12) return;
    r.stated->polarised = 1;
    r.stated->dielectric = Dielectric::tantalum;
    r.stated->diameter = measureAbout(diameter, 0.03);
    statePitch(r, number(r.m[1]));
    add(out, "CP_Radial_Tantal_D", 100);
}

void tantalum(const Reading& r, Templates* out) {
    // SMC is DO-214AB but for a capacitor, whose SMC_B is Eagle's tantalum case.
    if (r.m[1] == "SMC" && r.kind != PartKind::capacitor) return;
    r.stated->polarised = 1;
    r.stated->dielectric = Dielectric::tantalum;
    add(out, "CP_EIA-", 100, {"_Kemet-" + r.m[2]});
    add(out, "CP_EIA-", 95, {"_AVX-" + r.m[2]});
}

// MELF bodies by Eagle's chip-like codes: M0805 the micro, M1206 the mini.
void eagleMelf(const Reading& r, Templates* out) {
    const bool resistor = r.kind != PartKind::diode;
    const std::string& code = r.m[1];
    if (code == "0805") add(out, resistor ? "R_MicroMELF_MMU-0102" : "D_MicroMELF", 100);
    if (code == "1206") add(out, resistor ? "R_MiniMELF_MMA-0204" : "D_MiniMELF", 100);
    if (code == "2309") add(out, resistor ? "R_MELF_MMB-0207" : "D_MELF", 100);
    for (const ChipCode& each : kChipCodes)
        if (code == each.imperial)
            add(out, chipLetters(resistor ? PartKind::resistor : PartKind::diode) + "_" + code + "_" + each.metric + "Metric", 92);
}

void jedecAxialDiode(const std::string& jedec, Templates* out) {
    if (jedec == "35" || jedec == "27") add(out, "D_DO-35_SOD27_P", 100, {"Horizontal"}, {"P7.62mm"});
    if (jedec == "41" || jedec == "81" || jedec == "66") add(out, "D_DO-41_SOD81_P", 100, {"Horizontal"}, {"P10.16mm"});
    if (jedec == "15") add(out, "D_DO-15_P", 100, {"Horizontal"}, {"P10.16mm"});
    if (jedec == "201" || jedec == "201 AD") add(out, "D_DO-201AD_P", 100, {"Horizontal"}, {"P15.24mm"});
    if (jedec == "34" || jedec == "68") add(out, "D_DO-34_SOD68_P", 100, {"Horizontal"}, {"P7.62mm"});
}

// The outline a diode's family and number name: SOD27 is DO-35 and SOD81
// DO-41, but DO-27 is the large DO-201AD's twin, and DO has no 81, 66 nor 68.
std::string axialOutline(const std::string& family, const std::string& number) {
    if (family != "DO") return number;
    if (number == "27") return "201";
    return number == "81" || number == "66" || number == "68" ? "" : number;
}

// DO35, and Eagle's DO35-10 and DO41-7.6: the outline on a grid of that many millimetres.
void axialDiode(const Reading& r, Templates* out) {
    jedecAxialDiode(axialOutline(r.m[1], r.m[2]), out);
    if (!r.m[3].empty()) r.stated->pitch = measureOf(r.m[3]);
}

// KiCad 4's Diode_DO-41_SOD81_Horizontal_RM10, whose RM the name's facts read.
void kicad4Diode(const Reading& r, Templates* out) { jedecAxialDiode(axialOutline(r.m[1], r.m[2]), out); }

// DO-204's variants by their DO-35, DO-41 and DO-15 names.
void do204Diode(const Reading& r, Templates* out) { jedecAxialDiode(r.m[1] == "AH" ? "35" : r.m[1] == "AL" ? "41" : "15", out); }

void diodePitch(const Reading& r, Templates* out) { axialLeads(r, number(r.m[1]) * 25.4, PartKind::diode, out); }

// DO-214: diodes, unless the part is a connector (SMA coax).
void do214(const Reading& r, Templates* out) {
    if (r.kind == PartKind::connector && r.m[1] == "SMA") {
        r.stated->surfaceMount = kEither;
        return add(out, "SMA_", 90, {}, {"Vertical"});
    }
    const std::string body = r.m[2].empty() ? r.m[1] : r.m[2] == "AC" ? "SMA" : r.m[2] == "AA" ? "SMB" : "SMC";
    add(out, "D_" + body, 100);
}

void sodOutline(const std::string& body, bool flat, Templates* out) {
    add(out, "D_SOD-" + body + (flat ? "F" : ""), 100);
    add(out, "D_SOD-" + body, 95);
}

void sod(const Reading& r, Templates* out) { sodOutline(r.m[2], !r.m[3].empty(), out); }

void scSod(const Reading&, Templates* out) { sodOutline("323", false, out); }

// An outline KiCad names by its number, where no rule before read the name.
void addOutline(Templates* out, const std::string& name) {
    if (out->empty()) addWhole(out, name, 90);
}

void outlineByNumber(const Reading& r, Templates* out) { addOutline(out, r.m[1] + "-" + r.m[2] + r.m[3]); }

void sodByNumber(const Reading& r, Templates* out) { addOutline(out, "D_SOD-" + r.m[1] + r.m[2]); }

void sot23Leads(const std::string& family, std::string leads, size_t pins, Templates* out) {
    if (leads.empty() && (pins == 5 || pins == 6)) leads = std::to_string(pins);
    if (!leads.empty() && leads != "3") return addWhole(out, family + "-" + leads, 100);
    addWhole(out, family, 100);
    addWhole(out, family + "-3", 95);
}

void sot23(const Reading& r, Templates* out) { sot23Leads(r.m[1] == "TSOT" ? "TSOT-23" : "SOT-23", r.m[2], r.pins, out); }

// SOT-23's five- and six-lead variants by other names.
void sot23Alias(const Reading& r, Templates* out) {
    const std::string& code = r.m[1];
    const bool five = code == "25" || code == "753" || code == "74 A", six = code == "26" || code == "457" || code == "74";
    const std::string leads = five ? "5" : six ? "6" : "";
    sot23Leads("SOT-23", leads, r.pins, out);
}

void sot89(const Reading& r, Templates* out) { add(out, r.m[2] == "5" ? "SOT-89-5" : "SOT-89-3", 100); }

void sot223Leads(const std::string& leads, size_t pins, Templates* out) {
    if (leads == "5") return add(out, "SOT-223-5", 100);
    const bool three = leads == "3" || pins == 3;
    add(out, "SOT-223-3_TabPin2", three ? 100 : 90);
    addWhole(out, "SOT-223", three ? 95 : 100);
}

void sot223(const Reading& r, Templates* out) { sot223Leads(r.m[2], r.pins, out); }

// A tab package (the rule's name), the tab pin 2 for a regulator; the leads when told.
void tabLeads(const std::string& family, const std::string& leads, PartKind kind, Templates* out) {
    if (!leads.empty() && leads != "3") return add(out, family + "-" + leads, 100);
    const bool regulator = kind == PartKind::chip;
    add(out, family + "-2", regulator ? 97 : 100);
    add(out, family + "-3_TabPin2", regulator ? 100 : 97);
    // The tab numbered otherwise, for parts whose pins ask for it.
    add(out, family + "-", 90);
}

void tabbed(const Reading& r, Templates* out) { tabLeads(r.names[0], r.m[2], r.kind, out); }

// IPC-7351's SMD tabs, TO229P991X238-3N: the pitch, the span over the tab
// and the height in hundredths, and the leads with the tab; DPAK's 2.29 mm
// leads span some 10 mm, D2PAK's (2.54 mm, or 1.7 mm for more) some 15.
void ipcSmdTab(const Reading& r, Templates* out) {
    const double pitch = number(r.m[1]) / 100, span = number(r.m[2]) / 100;
    const int leads = whole(r.m[4]) - 1;
    if (leads < 2 || span < 8 || span > 18) return;
    statePitch(r, pitch);
    tabLeads(span < 12.5 ? "TO-252" : "TO-263", std::to_string(leads), r.kind, out);
}

// gEDA/PCB's TO-92 has its leads in line on its 100 mil grid.
// Older libraries (gEDA/PCB, Eagle) draw TO-92's leads 100 mil apart, in
// line; KiCad's own TO-92_Inline is the 1.27 mm one.
void to92(const Reading& r, Templates* out) {
    if (r.m[2] == "2" || r.pins == 2) return add(out, "TO-92-2", 100);
    const bool kicad = r.m[3] == "INLINE" && !r.gEDA;
    add(out, "TO-92_Inline_Wide", kicad ? 95 : 100);
    add(out, "TO-92_Inline", kicad ? 100 : 95);
    addWhole(out, "TO-92", 94);
}

void throughHoleTab(const std::string& family, const std::string& leadsGiven, bool isolated, bool lying, bool standing,
                    size_t pins, Templates* out) {
    // A lead count of one is gEDA/PCB's instance number (TO-220-1).
    const bool given = !leadsGiven.empty() && leadsGiven != "1";
    const std::string leads = given ? leadsGiven : pins >= 2 && pins <= 9 ? std::to_string(pins) : "3";
    const std::string name = "TO-" + family + (isolated ? "F" : "") + "-" + leads;
    // Standing or lying: a name that says neither leaves it open.
    add(out, name + "_Vertical", lying ? 90 : 100);
    add(out, name + "_Horizontal_TabDown", lying || !standing ? 100 : 85);
}

// TO220, TO-220F, TO220H, Eagle's TO220BH (lying) and TO220BV, TO-220(VER2).
void to220(const Reading& r, Templates* out) {
    const std::string& how = r.m[4];
    const bool lying = how == "HORIZONTAL" || how == "HOR" || how == "HORIZ" || (!how.empty() && how.back() == 'H');
    const bool standing = how == "VERTICAL" || how == "VER" || how == "VERT" || (!how.empty() && how.back() == 'V');
    throughHoleTab(r.m[1] == "3 P" ? "3P" : r.m[1], r.m[3], r.m[2] == "F", lying, standing, r.pins, out);
}

// ST's Pentawatt, Heptawatt and Multiwatt: TO-220 bodies of 5, 7 and 11
// or 15 leads, standing or lying, their leads staggered when told.
void multiwatt(const Reading& r, Templates* out) {
    const int leads = r.m[1] == "PENTAWATT" ? 5 : r.m[1] == "HEPTAWATT" ? 7 : whole(r.m[2]);
    if (leads < 5) return;
    statePins(r, leads);
    const std::string& rest = r.m[3];
    std::vector<std::string> holds;
    if (hasToken(rest, "STAGGERED") || hasToken(rest, "STAGGER")) holds.push_back("Stagger");
    if (hasToken(rest, "HORIZONTAL")) holds.push_back("TabDown");
    if (hasToken(rest, "VERTICAL")) holds.push_back("Vertical");
    add(out, "TO-220-" + std::to_string(leads) + "_", 100, holds);
}

// KiCad 4's TO-220_Neutral123_Vertical.
void kicad4Tab(const Reading& r, Templates* out) {
    throughHoleTab(r.m[1], "", false, r.m[2] == "HORIZONTAL", r.m[2] == "VERTICAL", r.pins, out);
}

void iPak(const Reading& r, Templates* out) { throughHoleTab("251", "", false, false, false, r.pins, out); }

void metalCan(const Reading& r, Templates* out) { add(out, "TO-" + r.m[1] + "-" + (r.m[2].empty() ? "3" : r.m[2]), 100); }

// DIP8, DIL08, PDIP-8, DIP-40__600, DIP24W, Eagle's DIL24-3, KiCad 4's DIP-8__300_ELL.
void dualInLine(const Reading& r, Templates* out) {
    const std::string &before = r.m[2], &width = r.m[4], &after = r.m[5];
    const bool wide = before == "W" || width == "600" || width == "6" || width == "W" || width == "WIDE" || after == "W";
    const bool narrow = before == "N" || width == "300" || width == "3" || width == "N";
    dip(r, out, whole(r.m[3]), wide, narrow, !r.m[6].empty());
}

// KiCad 3's 28DIP-ELL300: pins first, ELL for long pads, the width in mil.
void pinsFirstDip(const Reading& r, Templates* out) { dip(r, out, whole(r.m[1]), r.m[3] == "600", r.m[3] == "300", !r.m[2].empty()); }

// KiCad 4's DIP-8_W7.62mm_SMD: KiCad 5's SMDIP.
void smdDip(const Reading& r, Templates* out) {
    statePins(r, whole(r.m[1]));
    add(out, "SMDIP-" + r.m[1] + "_W" + r.m[2] + "mm", 100);
    add(out, "DIP-" + r.m[1] + "_W" + r.m[2] + "mm_SMDSocket", 85);
}

void dipSwitch(const Reading& r, Templates* out) {
    add(out, "SW_DIP_SPSTx" + twoDigits(whole(r.m[2])) + "_Slide_", 100, {"W7.62mm"});
}

// What follows a count in IPC-7351's names: P and the span (SOIC127P600X175-8N
// is no SOIC-127), which its own rules read.
bool ipcPitch(const std::string& rest) { return rest == "P" || rest.compare(0, 2, "P ") == 0; }

// The words of a tail that no reading takes: neither a measure's letter
// before its number (P0.65, 4.4x6.5), a unit, nor an exposed pad's word,
// which readNameFacts and the rules read (SO16M's M, TSSOP20W's W).
void unreadWords(const Reading& r, const std::string& tail) {
    const std::vector<std::string> tokens = tokenWords(tail);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const bool word = isalpha(static_cast<unsigned char>(tokens[i][0])) != 0;
        const bool measured = i + 1 < tokens.size() && !isalpha(static_cast<unsigned char>(tokens[i + 1][0]));
        if (word && !measured && !hasToken("MM MIL X EP PP POWERPAD EPAD", tokens[i].c_str())) r.unread->push_back(tokens[i]);
    }
}

// SO8, SOIC-8, SO16W, SO20L (large), SOIC-8_3.9x4.9mm_Pitch1.27mm (KiCad 4).
void smallOutlineIc(const Reading& r, Templates* out) {
    if (ipcPitch(r.m[5])) return;
    unreadWords(r, r.m[5]);
    const std::string& after = r.m[4];
    const bool wide = r.m[2] == "W" || after == "W" || after == "WB" || after == "WIDE" || after == "L";
    smallOutline(r, out, whole(r.m[3]), wide);
}

// An exposed pad by the words makers give it: EP, PP (PowerPAD), PAD.
bool exposedPadWord(const std::string& tokens) {
    return hasToken(tokens, "EP") || hasToken(tokens, "PP") || hasToken(tokens, "POWERPAD") || hasToken(tokens, "EPAD");
}

void shrinkOutline(const Reading& r, Templates* out) {
    if (ipcPitch(r.m[3])) return;
    unreadWords(r, r.m[3]);
    const std::string& family = r.m[1];
    statePins(r, whole(r.m[2]));
    if (exposedPadWord(r.m[3])) {
        r.stated->exposedPad = 1;
        add(out, "H" + family + "-" + r.m[2] + "-1EP_", 100);
        add(out, family + "-" + r.m[2] + "-1EP_", 100);
    }
    const std::string body = family == "TSSOP" ? "4.4x" : family == "SSOP" ? "5.3x" : family == "MSOP" ? "3x3mm" : "";
    likelyOutline(r, family, whole(r.m[2]));
    add(out, family + "-" + r.m[2] + "_" + body, 100);
    add(out, family + "-" + r.m[2] + "_", 90);
}

// Quad flat packs: the commonest pitch for the count is the likelier one.
void quadFlat(const Reading& r, Templates* out) {
    if (ipcPitch(r.m[3])) return;
    const std::string& given = r.m[1];
    const int pins = whole(r.m[2]);
    statePins(r, pins);
    const std::string family = given == "TQFP" || given == "LQFP" || given == "PQFP" ? given : "LQFP";
    r.likely->pitch = measureAbout(family == "PQFP" ? 0.65 : pins <= 44 ? 0.8 : 0.5, 0.03);
    add(out, family + "-" + r.m[2] + "_", 100);
    for (const char* other : {"TQFP", "LQFP", "PQFP"})
        if (family != other) add(out, std::string(other) + "-" + r.m[2] + "_", 95);
}

// A body "<a> X <b>" among a rule's tokens, first (DFN-8-3x3's), as the
// name states it.
void stateBodyIn(const Reading& r, const std::string& tokens) {
    const std::vector<std::string> words = tokenWords(tokens);
    const auto numeric = [](const std::string& word) { return !word.empty() && isdigit(static_cast<unsigned char>(word[0])) != 0; };
    if (words.size() < 3 || !numeric(words[0]) || words[1] != "X" || !numeric(words[2]) || r.stated->sideA.stated()) return;
    r.stated->sideA = measureOf(words[0]);
    r.stated->sideB = measureOf(words[2]);
}

// QFN and DFN and their thin (T, V, W, U, X) kinds: that kind first, then
// the plain one of the family, in the body the name gives after them
// (QFN-32-5x5); a plain QFN (Amkor's MLF) of a count MO-220 gives most
// often in one body is likelier in that body.
void quadNoLead(const Reading& r, Templates* out) {
    if (ipcPitch(r.m[3])) return;
    const std::string& given = r.m[1];
    const bool dual = given.find("DFN") != std::string::npos || given.find("SON") != std::string::npos;
    const std::string family = dual ? "DFN" : "QFN";
    statePins(r, whole(r.m[2]));
    stateBodyIn(r, r.m[3]);
    if (given == "QFN" || given == "MLF" || given == "MLP") likelyOutline(r, family, whole(r.m[2]));
    if (given != family && given != "MLF" && given != "MLP") {
        add(out, given + "-" + r.m[2] + "-1EP_", 96);
        add(out, given + "-" + r.m[2] + "_", 91);
    }
    add(out, family + "-" + r.m[2] + "-1EP_", 95);
    add(out, family + "-" + r.m[2] + "_", 90);
}

// IPC-7251's through-hole tabs, TO254P469X1042X1967-3P: the pitch, then
// thickness, width and length, in hundredths; the width tells the family.
void ipcTab(const Reading& r, Templates* out) {
    const double width = number(r.m[3]) / 100;
    const char* family = width > 15 ? "247" : width > 9.5 ? "220" : width > 7.5 ? "126" : width > 6 ? "251" : "";
    if (*family == 0) return;
    statePitch(r, number(r.m[1]) / 100);
    throughHoleTab(family, r.m[5], false, false, false, r.pins, out);
}

void plcc(const Reading& r, Templates* out) { add(out, (r.kind == PartKind::led ? "LED_PLCC-" : "PLCC-") + r.m[1], 100); }

// HC-49 by its variants; the other cans by theirs, lying when H is said.
void hcCan(const Reading& r, Templates* out) {
    const std::string &can = r.m[1], &suffix = r.m[2];
    // A crystal's outline under a capacitor (its load capacitor): the two
    // leads 4.88 mm apart are what the name says of it.
    if (r.kind == PartKind::capacitor && can == "49" && !hasToken(suffix, "SMD") && !hasToken(suffix, "SD")) {
        statePitch(r, 4.88);
        return radialCapacitor(out, 4.88);
    }
    if (can != "49") {
        const bool lying = hasToken(suffix, "H") || hasToken(suffix, "UH");
        return add(out, "Crystal_HC" + can, 100, {lying ? "Horizontal" : "Vertical"});
    }
    if (hasToken(suffix, "SMD") || hasToken(suffix, "SD")) {
        r.stated->surfaceMount = kSmd;
        return add(out, "Crystal_SMD_HC49-SD", 100);
    }
    const bool low = hasToken(suffix, "S") || hasToken(suffix, "US") || hasToken(suffix, "4");
    if (r.pins == 3) add(out, "Crystal_HC49-U-3Pin_Vertical", 101);
    add(out, "Crystal_HC49-4H_Vertical", low ? 100 : 90);
    add(out, "Crystal_HC49-U_Vertical", low ? 90 : 100);
}

void gedaCrystal(const Reading& r, Templates* out) {
    if (whole(r.m[2]) < 100 || whole(r.m[2]) > 1000) return;
    add(out, "Crystal_HC49-U_Vertical", 100);
    add(out, "Crystal_HC49-4H_Vertical", 100);
}

// A crystal of three leads is an HC-49 with its can's lead, or a ceramic
// resonator with its capacitors inside.
void anyCrystal(const Reading& r, Templates* out) {
    if (r.pins == 3) {
        add(out, "Crystal_HC49-U-3Pin_Vertical", 90);
        add(out, "Resonator", 90);
    }
    add(out, "Crystal_HC49-U_Vertical", 90);
    add(out, "Crystal_HC49-4H_Vertical", 85);
}

// Eagle's watch crystals by their can, TC26H and TC38V: lying or standing.
void tuningFork(const Reading& r, Templates* out) {
    const char* standing = r.m[2] == "V" ? "Vertical" : "Horizontal";
    if (r.m[1] == "26") {
        add(out, "Crystal_C26-LF_D2.1mm_L6.5mm_", 100, {standing});
        add(out, "Crystal_DS26_D2.0mm_L6.0mm_", 95, {standing});
    } else {
        add(out, "Crystal_C38-LF_D3.0mm_L8.0mm_", 100, {standing});
    }
}

void watchCan(const Reading&, Templates* out) {
    add(out, "Crystal_C38-LF_D3.0mm_L8.0mm_Horizontal", 100);
    add(out, "Crystal_DS26_D2.0mm_L6.0mm_Horizontal", 95);
    add(out, "Crystal_C38-LF_D3.0mm_L8.0mm_Vertical", 94);
}

// HDR1X4, PINHD-2X5, Eagle's 1X02 and 1X02/90 (angled), KiCad 3's PIN_ARRAY_4x1.
// The pitch of a header, when its name gives one KiCad has: "2 MM".
std::string headerPitch(const std::string& tokens) {
    for (const char* pitch : {"1", "1.27", "2", "2.54"})
        if (hasToken(tokens, pitch) && hasToken(tokens, "MM")) return number(pitch) == 1 ? "1.00" : number(pitch) == 2 ? "2.00" : pitch;
    return "2.54";
}

// What a header's tail says that its pitch and angle do not: a body
// (SHROUDED, LOCK) or a size other than the pitch read, each a part.
void unreadTail(const Reading& r, const std::string& pitch) {
    const std::vector<std::string> tokens = tokenWords(r.m[3]);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const bool size = isdigit(static_cast<unsigned char>(tokens[i][0])) && i + 1 < tokens.size() && tokens[i + 1] == "MM";
        if (size && number(tokens[i]) != number(pitch)) r.unread->push_back(tokens[i] + "MM");
        if (size) ++i;
        else if (isalpha(static_cast<unsigned char>(tokens[i][0])) && !angledWord(tokens[i])) r.unread->push_back(tokens[i]);
    }
}

void headerGrid(const Reading& r, Templates* out) {
    int rows = whole(r.m[1]), perRow = whole(r.m[2]);
    if (rows > 2 && perRow <= 2) std::swap(rows, perRow);
    const std::string pitch = headerPitch(r.m[3]);
    if (pitch != "2.54") statePitch(r, number(pitch));
    unreadTail(r, pitch);
    header(r, out, rows, perRow, pitch, angledWord(r.m[3]));
}

void headerRow(const Reading& r, Templates* out) {
    const int count = whole(r.m[2]);
    const bool sip = r.m[1] == "SIP" || r.m[1] == "SIL";
    if (sip && r.kind == PartKind::resistor) return add(out, "R_Array_SIP" + std::to_string(count), 100);
    if (sip && r.kind == PartKind::chip) add(out, "SIP-" + std::to_string(count), 95);
    // Two leads in line for a capacitor: a standing one on a 2.54 mm grid.
    if (sip && count == 2 && r.kind == PartKind::capacitor) {
        statePitch(r, 2.54);
        add(out, "CP_Radial_D", 100, {"_P2.50mm"});
        return radialCapacitor(out, 2.54);
    }
    header(r, out, 1, count);
}

// gEDA/PCB's HEADER6_2 and CONNECTOR 2 3: all the pins and the rows; the
// MTA-style 100-2-1: the pitch in mil, the pins and the rows.
void gedaHeader(const Reading& r, Templates* out) {
    const int total = whole(r.m[2]), rows = r.m[3].empty() ? 1 : whole(r.m[3]);
    if (rows < 1 || total % rows != 0) return;
    int perRow = total / rows, across = rows;
    // A pin to a row is a row of pins.
    if (perRow == 1 || (across > 2 && perRow <= 2)) std::swap(across, perRow);
    header(r, out, across, perRow);
}

void gedaConnector(const Reading& r, Templates* out) { header(r, out, whole(r.m[1]), whole(r.m[2])); }

// Eagle's MA03-1 (male) and FE06-2 (female): pins per row, rows.
void eagleStrip(const Reading& r, Templates* out) {
    const int rows = whole(r.m[3]), perRow = whole(r.m[2]);
    if (r.m[1] == "FE") {
        statePins(r, rows * perRow, rows);
        return add(out, "PinSocket_" + std::to_string(rows) + "x" + twoDigits(perRow) + "_P2.54mm_Vertical", 100);
    }
    header(r, out, rows, perRow);
}

// KiCad 4's Pin_Header_Straight_2x05_Pitch1.27mm_SMD and Socket_Strip_Angled_1x08.
void kicad4Strip(const Reading& r, Templates* out) {
    const int rows = whole(r.m[3]), perRow = whole(r.m[4]);
    const std::string pitch = r.m[5].empty() ? "2.54" : r.m[5];
    const std::string family = r.m[1] == "PIN HEADER" ? "PinHeader_" : "PinSocket_";
    statePins(r, rows * perRow, rows);
    r.stated->pitch = measureOf(pitch);
    r.stated->surfaceMount = r.m[6].empty() ? kTht : kSmd;
    const std::string name = family + std::to_string(rows) + "x" + twoDigits(perRow) + "_P" + pitch + "mm_" +
                             (r.m[2] == "ANGLED" ? "Horizontal" : "Vertical") + (r.m[6].empty() ? "" : "_SMD");
    add(out, name, 100);
}

// IDC headers: KiCad 4's IDC_Header_Straight_10pins, ML10, BOX10, IDC-10.
void idcHeader(const Reading& r, Templates* out, int pins, bool angled);

void ispHeader(const Reading& r, Templates* out) {
    const int pins = r.m[2].empty() ? static_cast<int>(r.pins) : whole(r.m[2]);
    idcHeader(r, out, pins, false);
}

void idcHeader(const Reading& r, Templates* out, int pins, bool angled) {
    if (pins < 2 || pins % 2 != 0) return;
    statePins(r, pins, 2);
    add(out, "IDC-Header_2x" + twoDigits(pins / 2) + "_P2.54mm_" + (angled ? "Horizontal" : "Vertical"), 100);
    header(r, out, 2, pins / 2, "2.54", angled);
}

void boxHeader(const Reading& r, Templates* out) { idcHeader(r, out, whole(r.m[2]), false); }

void kicad4Idc(const Reading& r, Templates* out) { idcHeader(r, out, whole(r.m[2]), r.m[1] == "ANGLED"); }

// A screw terminal whose name says nothing of it takes its wire from the
// side, as most do: KiCad's Horizontal.
const char* const kWireFromTheSide = "Horizontal";

void screwTerminal(const Reading& r, Templates* out) {
    const std::string& count = r.m[2];
    const std::string two = twoDigits(whole(count));
    statePins(r, whole(count), 1);
    add(out, "TerminalBlock_Phoenix_MKDS-1,5-" + count + "-5.08_1x" + two + "_P5.08mm_Horizontal", 100);
    add(out, "TerminalBlock_Phoenix_MKDS-1,5-" + count + "_1x" + two + "_P5.00mm_Horizontal", 95);
    add(out, "TerminalBlock_", 70, {"_1x" + two + "_"}, {kWireFromTheSide});
}

// A terminal block by its pitch in mil and its ways: T200-2 is two ways
// 5.08 mm apart.
void terminalMil(const Reading& r, Templates* out) {
    const int mil = whole(r.m[2]), ways = whole(r.m[3]);
    if (r.kind != PartKind::connector && r.kind != PartKind::unknown) return;
    // 100 mil is a header's pitch; terminal blocks stand 150, 200 or 300 mil apart.
    if ((mil != 150 && mil != 200 && mil != 300) || ways < 1 || ways > 24) return;
    statePins(r, ways, 1);
    statePitch(r, mil * 0.0254);
    add(out, "TerminalBlock_", 100, {"_1x" + twoDigits(ways) + "_"}, {kWireFromTheSide});
}

// Eagle's MKDSN1,5/2-5,08: Phoenix's MKDS by its wire size, ways and pitch.
void phoenixTerminal(const Reading& r, Templates* out) {
    const std::string two = twoDigits(whole(r.m[2]));
    statePins(r, whole(r.m[2]), 1);
    r.stated->pitch = measureOf(r.m[3]);
    add(out, "TerminalBlock_Phoenix_MKDS-", 100, {"_1x" + two + "_"});
    add(out, "TerminalBlock_", 80, {"_1x" + two + "_"});
}

void axialPitch(const Reading& r, Templates* out) { axialLeads(r, number(r.m[2]) * 25.4, r.kind, out); }

// gEDA/PCB's ACY400 (axial, the pitch in mil) and ALF300 (a diode's).
void gedaAxial(const Reading& r, Templates* out) {
    const double pitch = number(r.m[2]) * 0.0254;
    axialLeads(r, pitch, r.m[1] == "ALF" ? PartKind::diode : r.kind, out);
}

// gEDA/PCB's RCY100P: a radial can, the pitch in mil (or in mm), P for
// polarised, drawn twice as wide as its pitch and never under 5 mm; an
// LED on it is a round 5 mm one.
void gedaRadial(const Reading& r, Templates* out) {
    if (r.kind == PartKind::led) {
        add(out, "LED_D5.0mm", 100);
        add(out, "LED_D3.0mm", 90);
        return;
    }
    const double pitch = r.m[2] == "MM" ? number(r.m[1]) : number(r.m[1]) * 0.0254;
    statePitch(r, pitch);
    r.likely->diameter = near(std::max(5.0, 2 * pitch));
    if (r.kind == PartKind::capacitor || r.kind == PartKind::unknown) {
        add(out, "CP_Radial_D", 100);
        add(out, "C_Radial_D", 85);
    }
    if (r.kind == PartKind::inductor) add(out, "L_Radial_D", 100);
}

void dinResistor(const Reading& r, Templates* out) {
    const double grid = round(number(r.m[2]) / 2.54) * 2.54;
    const char* standing = r.m[3].empty() ? "Horizontal" : "Vertical";
    const std::string p = "_P" + millimetres(grid) + "mm_" + standing;
    statePitch(r, grid);
    // DIN's 0613 is KiCad's 0614.
    add(out, "R_Axial_DIN" + (r.m[1] == "0613" ? std::string("0614") : r.m[1]) + "_", 100, {p});
    // The grid matters more than the body: another body on it has the same pads.
    add(out, "R_Axial_DIN", 90, {p}, {"DIN0207"});
}

void radialPitch(const Reading& r, Templates* out) {
    if (r.kind == PartKind::led) return;
    const double pitch = number(r.m[2]) * 25.4;
    statePitch(r, pitch);
    if (r.stated->polarised == 1) return add(out, "CP_Radial_", 100, {"_P" + millimetres(metricPitch(pitch)) + "mm"});
    radialCapacitor(out, pitch);
}

void radialCan(const Reading& r, Templates* out) {
    const std::string p = millimetres(metricPitch(number(r.m[2]) * 25.4));
    r.stated->polarised = 1;
    add(out, "CP_Radial_D" + canDiameter(number(r.m[3]) * 25.4) + "mm_P" + p + "mm", 100);
    add(out, "CP_Radial_", 75, {"_P" + p + "mm"});
}

void radialMetric(const Reading& r, Templates* out) {
    r.stated->polarised = 1;
    add(out, "CP_Radial_D" + canDiameter(number(r.m[2])) + "mm_P" + millimetres(number(r.m[1])) + "mm", 100);
}

// Eagle's film capacitors: C<grid>[_<grid>]-<width>X<length>, in tenths of
// a millimetre; the outline is the likely body.
void eagleFilm(const Reading& r, Templates* out) {
    r.stated->pitch = measureAbout(number(r.m[1]) / 10, 0.03);
    if (!r.m[2].empty()) r.stated->otherPitch = measureAbout(number(r.m[2]) / 10, 0.03);
    // Eagle draws the outline to the tenth.
    r.likely->sideA = measureAbout(number(r.m[3]) / 10, 0.1);
    r.likely->sideB = measureAbout(number(r.m[4]) / 10, 0.1);
    add(out, "C_Disc_", 100);
    add(out, "C_Rect_", 100);
}

// An aluminium can of this diameter and height.
void stateCan(const Reading& r, const std::string& diameter, const std::string& height) {
    r.stated->polarised = 1;
    r.stated->dielectric = Dielectric::aluminium;
    r.stated->diameter = measureOf(diameter);
    r.stated->height = measureOf(height);
}

// KiCad's Elec, SMD cans by diameter and height: c_elec_6.3x5.3 (KiCad 4).
void smdCan(const Reading& r, Templates* out) {
    stateCan(r, r.m[2], r.m[3]);
    add(out, "CP_Elec_" + r.m[2] + "x" + r.m[3], 100);
}

// The lead pitch of a radial can of this diameter, as makers give it.
double radialCanPitch(double diameter) {
    static const double kPitches[][2] = {{4, 1.5}, {5, 2}, {6.3, 2.5}, {8, 3.5}, {10, 5}, {12.5, 5}, {16, 7.5}, {18, 7.5}};
    for (const auto& each : kPitches)
        if (fabs(each[0] - diameter) < 0.2) return each[1];
    return 0;
}

// A can by diameter and height: CP_6.3x11, ELKO_5X11, E-CAP 8x10.2 mm: an
// SMD can of exactly that size, or a radial one of that diameter, where
// the name does not say which.
void canBySize(const Reading& r, Templates* out) {
    stateCan(r, r.m[3], r.m[4]);
    const std::string& how = r.m[2];
    const bool smd = how == "SMD" || how == "SMT", tht = how == "THT" || how == "RADIAL" || how == "RAD" || how == "V";
    if (smd || tht) r.stated->surfaceMount = smd ? kSmd : kTht;
    const double pitch = radialCanPitch(number(r.m[3]));
    if (pitch > 0) r.likely->pitch = measureAbout(pitch, 0.03);
    if (!tht) {
        add(out, "CP_Elec_" + r.m[3] + "x" + r.m[4], 100);
        add(out, "CP_Elec_" + r.m[3] + "x", 95);
    }
    if (!smd) add(out, "CP_Radial_D" + canDiameter(number(r.m[3])) + "mm_", 100);
}

// A bare measure: leads so far apart, standing for a capacitor, lying
// for a resistor, a diode or an inductor.
void bareMeasure(const Reading& r, Templates* out) {
    const double pitch = number(r.m[1]);
    if (r.kind == PartKind::capacitor && r.stated->polarised != 1) {
        r.stated->surfaceMount = kTht;
        statePitch(r, pitch);
        return radialCapacitor(out, pitch);
    }
    if (r.kind == PartKind::resistor || r.kind == PartKind::diode || r.kind == PartKind::inductor) {
        r.stated->surfaceMount = kTht;
        axialLeads(r, pitch, r.kind, out);
    }
}

// KiCad 3's C1V5 and C2V10: a standing can, the pitch in tenths of an
// inch, the diameter in millimetres.
void kicad3Can(const Reading& r, Templates* out) {
    const double pitch = metricPitch(whole(r.m[2]) * 2.54);
    statePitch(r, pitch);
    r.stated->diameter = measureAbout(number(r.m[3]), 0.06);
    r.stated->dielectric = Dielectric::aluminium;
    const std::string can = "_Radial_D" + canDiameter(number(r.m[3])) + "mm_";
    add(out, "CP" + can, 100);
    add(out, "C" + can, 95);
}

// JST's wire-to-board series by their pitch.
double jstPitch(const std::string& series) {
    static const struct {
        const char* series;
        double pitch;
    } kSeries[] = {{"PH", 2}, {"XH", 2.5}, {"EH", 2.5}, {"ZH", 1.5}, {"SH", 1}, {"GH", 1.25}, {"VH", 3.96}, {"PA", 2}, {"XA", 2.5}, {"NV", 5}};
    for (const auto& each : kSeries)
        if (series == each.series) return each.pitch;
    return 0;
}

// A count of ways among a rule's tokens, "<n> P", "<n> PIN", "<n> WAY"; 0 when none.
int waysIn(const std::string& tokens) {
    const std::vector<std::string> words = tokenWords(tokens);
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (isdigit(static_cast<unsigned char>(words[i][0])) && hasToken("P PIN PINS POL POLE POLES WAY WAYS POS", words[i + 1].c_str()))
            return whole(words[i]);
    return 0;
}

// JST's series by name or part number: JST_PH_4, XH-3P, B4B-XH-A (top
// entry), S2B-PH-K-S (side entry); the ways from the name, else the part.
void jst(const Reading& r, Templates* out, const std::string& series, int ways, bool side, bool smd) {
    if (ways <= 0) ways = static_cast<int>(r.pins);
    if (ways <= 0 || jstPitch(series) == 0) return;
    statePins(r, ways, 1);
    statePitch(r, jstPitch(series));
    // SH and GH are SMD series; the others through-hole unless told.
    r.stated->surfaceMount = smd || series == "SH" || series == "GH" ? kSmd : kTht;
    add(out, "JST_" + series + "_", 100, {"_1x" + twoDigits(ways)}, {side ? "Horizontal" : "Vertical"});
}

// JST of no series named (SparkFun's JST-2-PTH): the commonest, PH and
// then XH, neither stated.
void anyJst(const Reading& r, Templates* out, int ways, bool side, bool smd) {
    if (ways <= 0) ways = static_cast<int>(r.pins);
    if (ways <= 0) return;
    statePins(r, ways, 1);
    if (smd) r.stated->surfaceMount = kSmd;
    else if (hasToken(r.m[3], "PTH") || hasToken(r.m[3], "THT")) r.stated->surfaceMount = kTht;
    for (const char* series : {"PH", "XH"})
        add(out, std::string("JST_") + series + "_", series[0] == 'P' ? 90 : 88, {"_1x" + twoDigits(ways)}, {side ? "Horizontal" : "Vertical"});
}

void jstSeries(const Reading& r, Templates* out) {
    const int given = whole(r.m[2]);
    const bool smd = hasToken(r.m[3], "SMD") || hasToken(r.m[3], "SMT") || hasToken(r.m[3], "SM");
    const bool side = hasToken(r.m[3], "S") || angledWord(r.m[3]);
    if (r.m[1].empty()) return anyJst(r, out, given > 0 ? given : waysIn(r.m[3]), side, smd);
    jst(r, out, r.m[1], given > 0 ? given : waysIn(r.m[3]), side, smd);
}

void jstPartNumber(const Reading& r, Templates* out) {
    const std::string series = r.m[4] == "ZR" ? "ZH" : r.m[4] == "SR" ? "SH" : r.m[4];
    jst(r, out, series, whole(r.m[2]), r.m[1][0] == 'S', r.m[1].size() == 2);
}

// Molex's series by name: MOLEX_KK_3, PICOBLADE-4, MICRO-FIT 3.0.
void molex(const Reading& r, Templates* out) {
    const std::string& series = r.m[1];
    const char* family = series == "KK" || series == "KK 254" || series == "KK254" ? "Molex_KK-254_"
                         : series == "PICOBLADE" || series == "PICO BLADE"  ? "Molex_PicoBlade_"
                         : series == "MICRO FIT" || series == "MICROFIT"    ? "Molex_Micro-Fit_3.0_"
                         : series == "MINI FIT" || series == "MINIFIT"      ? "Molex_Mini-Fit_Jr_"
                                                                            : "Molex_SL_";
    // A number of four digits after the series is Molex's part series
    // (KiCad 4's Molex_KK-6410-02), not the ways.
    const bool partSeries = r.m[2].size() >= 4;
    int ways = partSeries ? 0 : whole(r.m[2]);
    if (ways <= 0) ways = waysIn(r.m[3]);
    if (ways <= 0) ways = static_cast<int>(r.pins);
    if (ways <= 0) return;
    statePins(r, ways);
    std::vector<std::string> likelier = {"Vertical"};
    if (partSeries) likelier.push_back(r.m[2]);
    add(out, family, 100, {"x" + twoDigits(ways) + "_"}, likelier);
}

// Terminal blocks that give their pitch: TB_2P_5.08MM, TERMINAL_3mm5_2.
void terminalPitch(const Reading& r, Templates* out) {
    int ways = waysIn(r.m[0]);
    if (ways <= 0) ways = static_cast<int>(r.pins);
    if (ways <= 0) return;
    statePins(r, ways, 1);
    r.stated->pitch = measureOf(r.m[2]);
    add(out, "TerminalBlock_", 100, {"_1x" + twoDigits(ways) + "_"}, {kWireFromTheSide});
}

// Radial and axial leads this many millimetres apart.
// Whether a number is a radial can's diameter and no can's lead pitch
// (RADIAL_8MM's 8, not RADIAL_5MM's 5): KiCad's cans stand on 1.5 to 10 mm.
bool canDiameterOnly(double millimetre) {
    static const double kCanPitches[] = {1.5, 2, 2.5, 3.5, 3.8, 5, 7.5, 10};
    for (double pitch : kCanPitches)
        if (fabs(pitch - millimetre) < 0.05) return false;
    return millimetre >= 4 && millimetre <= 40;
}

void radialMillimetres(const Reading& r, Templates* out) {
    if (r.kind == PartKind::led) return;
    const double pitch = number(r.m[2]);
    if (r.stated->polarised == 1 && r.m[3].empty() && canDiameterOnly(pitch)) {
        r.stated->diameter = measureAbout(pitch, 0.03);
        if (radialCanPitch(pitch) > 0) r.likely->pitch = measureAbout(radialCanPitch(pitch), 0.03);
        return add(out, "CP_Radial_D", 100);
    }
    statePitch(r, pitch);
    if (!r.m[3].empty()) r.stated->diameter = measureAbout(number(r.m[3]), 0.06);
    if (r.stated->polarised == 1) return add(out, "CP_Radial_D", 100);
    radialCapacitor(out, pitch);
}

// A polarised can on leads, no size given: CPOL-RADIAL, ELKO_RAD.
void polarisedRadial(const Reading& r, Templates* out) {
    r.stated->polarised = 1;
    r.stated->dielectric = Dielectric::aluminium;
    add(out, "CP_Radial_", 90);
}

// Panasonic's case codes of its SMD aluminium cans (Eagle's PANASONIC_D,
// PANASONIC_D8): A 3x5.4, B 4x5.4, C 5x5.4, D 6.3x5.4, D8 6.3x7.7, E 8x6.2,
// F 8x10.2, G 10x10.2 mm.
void panasonicCan(const Reading& r, Templates* out) {
    static const struct {
        const char* code;
        const char *diameter, *height;
    } kCases[] = {{"A", "3", "5.4"}, {"B", "4", "5.4"},   {"C", "5", "5.4"},  {"D", "6.3", "5.4"},
                  {"D8", "6.3", "7.7"}, {"E", "8", "6.2"}, {"F", "8", "10.2"}, {"G", "10", "10.2"}};
    if (r.kind != PartKind::capacitor) return;
    const std::string code = r.m[1] + r.m[2];
    for (const auto& each : kCases) {
        if (code != each.code) continue;
        stateCan(r, each.diameter, each.height);
        add(out, std::string("CP_Elec_") + each.diameter + "x" + each.height, 100);
        add(out, std::string("CP_Elec_") + each.diameter + "x", 95);
    }
}

void axialMillimetres(const Reading& r, Templates* out) { axialLeads(r, number(r.m[2]), r.kind, out); }

// IPC-7351's BGA256C100P16X16_1700X1700X200: balls, pitch, grid, body.
void ipcBga(const Reading& r, Templates* out) {
    statePins(r, whole(r.m[1]));
    statePitch(r, number(r.m[2]) / 100);
    if (!r.m[5].empty()) {
        r.stated->sideA = measureAbout(number(r.m[5]) / 100, 0.03);
        r.stated->sideB = measureAbout(number(r.m[6]) / 100, 0.03);
    }
    add(out, "BGA-" + r.m[1] + "_", 100);
    add(out, "LFBGA-" + r.m[1] + "_", 95);
    add(out, "TFBGA-" + r.m[1] + "_", 95);
}

// KiCad 4's C_Radial_D5_L11_P2.5: a can of that diameter and pitch.
void kicad4Radial(const Reading& r, Templates* out) {
    r.stated->diameter = measureOf(r.m[1]);
    r.stated->pitch = measureOf(r.m[2]);
    r.stated->polarised = -1;
    add(out, "CP_Radial_D", 100);
    add(out, "C_Radial_D", 95);
}

// KiCad 4's Resistor_Horizontal_RM10mm: RM is the pitch.
void kicad4Resistor(const Reading& r, Templates* out) {
    const char* standing = r.m[1] == "VERTICAL" ? "_Vertical" : "_Horizontal";
    r.stated->pitch = measureOf(r.m[2]);
    add(out, "R_Axial_DIN", 100, {standing}, {"DIN0207"});
    add(out, "R_Axial_", 85, {standing});
}

void roundLed(std::string diameter, size_t pins, Templates* out) {
    if (diameter.find('.') == std::string::npos) diameter += ".0";
    add(out, "LED_D" + diameter + "mm" + (pins == 3 ? "-3" : pins == 4 ? "-4" : ""), 100);
    add(out, "LED_D" + diameter + "mm", 95);
}

void ledDiameter(const Reading& r, Templates* out) { roundLed(r.m[2], r.pins, out); }

// T1 is 3 mm, T1 3/4 is 5 mm; KiCad 3's LEDV stands 5 mm.
void ledT1(const Reading& r, Templates* out) { roundLed(r.m[1].empty() ? "3" : "5", r.pins, out); }

void ledStanding(const Reading& r, Templates* out) { roundLed("5", r.pins, out); }

void coinCell(const Reading& r, Templates* out) {
    const std::string& code = r.m[2];
    add(out, "BatteryHolder_", 100, {"1x" + code});
    add(out, "BatteryHolder_", 98, {"1x" + code.substr(0, 2) + "mm"});
}

// Cells by size, XAA read as "x AA".
void cells(const Reading& r, Templates* out) {
    const std::string size = r.m[2][0] == 'X' ? r.m[2].substr(1) : r.m[2];
    add(out, "BatteryHolder_", 100, {(r.m[1].empty() ? "1" : r.m[1]) + "x" + (size == "PP 3" || size == "9 V" ? "PP3" : size)});
}

void tactile(const Reading&, Templates* out) {
    add(out, "SW_PUSH_6mm", 100);
    add(out, "SW_PUSH_", 80);
}

void testPoint(const Reading& r, Templates* out) {
    if (r.m[2].find("LOOP") != std::string::npos || r.m[2].find("THT") != std::string::npos) {
        add(out, "TestPoint_Keystone_5000-5004_Miniature", 102);
        add(out, "TestPoint_Loop_", 101);
    }
    add(out, "TestPoint_Pad_D1.0mm", 100);
    add(out, "TestPoint_Pad_", 80);
    add(out, "TestPoint_THTPad_D1.0mm_Drill0.5mm", 75);
}

// KiCad 4's Measurement_Point_Round-SMD-Pad_Small: round or square, a pad
// or a hole, 1.5 mm (small, a 0.8 mm drill) or 3 mm (big, 1.5 mm).
void measurementPoint(const Reading& r, Templates* out) {
    const bool big = r.m[3] == "BIG", round = r.m[1] == "ROUND", hole = r.m[2] == "TH";
    const std::string size = big ? "3.0" : "1.5";
    const std::string pad = round ? "D" + size + "mm" : size + "x" + size + "mm";
    add(out, std::string(hole ? "TestPoint_THTPad_" : "TestPoint_Pad_") + pad, 100);
    add(out, std::string(hole ? "TestPoint_Pad_" : "TestPoint_THTPad_") + pad, 80);
}

void solderJumper(const Reading& r, Templates* out) {
    const std::string ways = !r.m[2].empty() ? r.m[2] : r.pins == 3 ? "3" : "2";
    add(out, "SolderJumper-" + ways + "_P1.3mm_Open_Pad1.0x1.5mm", 100);
}

// USB receptacles by the kind older names give: a plain "USB" was a B.
void usb(const Reading& r, Templates* out) {
    const std::string type = r.m[1].compare(0, 3, "USB") == 0 ? r.m[1].substr(3) : r.m[1];
    if (type.empty() || type == "B") {
        add(out, "USB_B_OST_USB-B1HSxx_Horizontal", 100);
        add(out, "USB_B_Lumberg_2411_02_Horizontal", 95);
    } else if (type == "A") {
        // The through-hole ones lying flat, as older libraries drew them.
        add(out, "USB_A_Molex_67643_Horizontal", 100);
        add(out, "USB_A_Stewart_SS-52100-001_Horizontal", 98);
        add(out, "USB_A_Kycon_KUSBX-AS1N-B_Horizontal", 96);
        add(out, "USB_A_Wuerth_614004134726_Horizontal", 94);
    } else if (type.compare(0, 4, "MINI") == 0) {
        add(out, "USB_Mini-B_Lumberg_2486_01_Horizontal", 100);
        add(out, "USB_Mini-B_Wuerth_65100516121_Horizontal", 95);
    } else if (type.compare(0, 5, "MICRO") == 0) {
        add(out, "USB_Micro-B_Molex-105017-0001", 100);
        add(out, "USB_Micro-B_", 80);
    } else if (type == "C") {
        add(out, "USB_C_Receptacle_GCT_USB4085", 100);
        add(out, "USB_C_Receptacle_", 80);
    }
}

void dSub(const Reading& r, Templates* out) {
    const bool male = r.m[3] == "M" || r.m[3] == "MALE";
    add(out, "DSUB-" + r.m[2] + (male ? "_Pins_" : "_Socket_"), 100, {"Horizontal"});
    add(out, "DSUB-" + r.m[2] + "_", 85);
}

void bnc(const Reading&, Templates* out) { add(out, "BNC_", 90, {}, {"Vertical"}); }

// An axial resistor by its rating, whose body DIN 0204 to 0617 come in:
// 1/8 W 0204, 1/4 W 0207, 1/2 W 0309, 1 W 0414, 2 W 0617, each on the
// grid it usually takes.
void ratedResistor(const Reading& r, Templates* out, double watts) {
    static const struct {
        double watts;
        const char* din;
        double grid;
    } kRatings[] = {{0.125, "0204", 7.62}, {0.25, "0207", 10.16}, {0.5, "0309", 12.7}, {1, "0414", 15.24}, {2, "0617", 20.32}};
    if (r.kind != PartKind::resistor && r.kind != PartKind::unknown) return;
    for (const auto& each : kRatings) {
        if (fabs(each.watts - watts) > 0.01) continue;
        r.likely->pitch = measureAbout(each.grid, 0.03);
        add(out, std::string("R_Axial_DIN") + each.din + "_", 100, {"_Horizontal"});
        add(out, "R_Axial_DIN", 90, {"_Horizontal"});
    }
}

// R025 and R050: hundredths of a watt; 1/4W; 0W25.
void wattsHundredths(const Reading& r, Templates* out) { ratedResistor(r, out, number(r.m[2]) / 100); }
void wattsFraction(const Reading& r, Templates* out) { ratedResistor(r, out, number(r.m[1]) / number(r.m[2])); }
void wattsDecimal(const Reading& r, Templates* out) { ratedResistor(r, out, number(r.m[1] + "." + r.m[2])); }

// KiCad 3's R4, D5, C2, C1-1 and CP8: two leads so many tenths of an inch
// apart (gEDA/PCB's D400: so many mil). Its C1-1 has a second hole one more tenth out, its capacitors a
// body two millimetres longer than their widest pitch and two wide, its
// polarised ones one nearly as long as the pitch.
void kicad3Axial(const Reading& r, Templates* out) {
    const std::string& family = r.m[1];
    const int tenths = whole(r.m[2]);
    // A count written with a leading zero is a chip code (R0805), no pitch.
    if (r.m[2].size() > 1 && r.m[2][0] == '0') return;
    // gEDA/PCB's D400 gives its pitch in mil.
    if (family != "C" && tenths >= 100 && tenths <= 1000)
        return axialLeads(r, tenths * 0.0254, family == "R" ? PartKind::resistor : PartKind::diode, out);
    if (tenths < 1 || tenths > 12) return;
    const double pitch = tenths * 2.54;
    if (family == "R") return axialLeads(r, pitch, PartKind::resistor, out);
    if (family == "D") return axialLeads(r, pitch, PartKind::diode, out);
    if (family == "CP") {
        r.stated->polarised = 1;
        statePitch(r, pitch);
        r.likely->length = near(pitch - 3.5);
        add(out, "CP_Axial_", 100);
        add(out, "C_Axial_", 90);
        return;
    }
    statePitch(r, pitch);
    const double widest = r.m[3].empty() ? pitch : (tenths + whole(r.m[3])) * 2.54;
    if (!r.m[3].empty()) r.stated->otherPitch = measureAbout(widest, 0.03);
    r.likely->length = near(widest + 2);
    r.likely->width = near(2);
    add(out, "C_Rect_", 100);
    add(out, "C_Disc_", 98);
}

// KiCad 3's INDUCTOR_V: standing, on 200 mil, a 7.6 mm body.
void kicad3Inductor(const Reading& r, Templates* out) {
    statePitch(r, 5.08);
    r.likely->diameter = near(7.6);
    add(out, "L_Radial_", 100);
}

// IPC-7351's leaded packages: FAMILY<pitch>P<span or body>X...-<pins>, in
// hundredths of a millimetre.
struct IpcLeaded {
    double pitch, first, second, height;
    int pins;
    bool twoSides; // first and second are the body's sides, not a span and a height
};

IpcLeaded ipcLeaded(const Reading& r) {
    IpcLeaded out{number(r.m[2]) / 100, number(r.m[3]) / 100, number(r.m[4]) / 100, 0, whole(r.m[6]), !r.m[5].empty()};
    out.height = out.twoSides ? number(r.m[5]) / 100 : out.second;
    return out;
}

// The body of a small outline from its span across the leads: JEDEC's.
double smallOutlineBody(double span) {
    static const double kSpans[][2] = {{4.9, 3.0}, {6.0, 3.9}, {6.4, 4.4}, {7.8, 5.3}, {8.1, 5.3}, {10.3, 7.5}};
    double best = kSpans[0][1], distance = 1e9;
    for (const auto& each : kSpans)
        if (fabs(each[0] - span) < distance) {
            distance = fabs(each[0] - span);
            best = each[1];
        }
    return best;
}

// An odd count holds the exposed pad: SOIC127P600X175-9N is 8 leads and one.
void ipcSmallOutline(const Reading& r, Templates* out) {
    const IpcLeaded ipc = ipcLeaded(r);
    const bool pad = ipc.pins % 2 == 1;
    const int leads = pad ? ipc.pins - 1 : ipc.pins;
    const std::string count = std::to_string(leads) + (pad ? "-1EP" : "");
    statePitch(r, ipc.pitch);
    statePins(r, leads);
    if (pad) r.stated->exposedPad = 1;
    const double body = ipc.twoSides ? ipc.first : smallOutlineBody(ipc.first);
    r.stated->sideA = measureAbout(body, 0.06);
    for (const OutlineBody& each : kOutlineBodies)
        if (each.pins == leads && fabs(each.width - body) < 0.2 && fabs(each.pitch - ipc.pitch) < 0.05) {
            r.likely->sideA = measureAbout(each.width, 0.04);
            r.likely->sideB = measureAbout(each.length, 0.04);
        }
    const char* const families[] = {"SOIC-", "SO-", "TSSOP-", "SSOP-", "MSOP-", "VSSOP-", "QSOP-", "SOP-", "TSOP-I-", "TSOP-II-"};
    // A family of its own named (MSOP50P490X110-10N): that one first; IPC's
    // SOP and TSOP are any gull-wing outline.
    if (hasToken("SSOP TSSOP MSOP VSSOP HTSSOP HSOP", r.m[1].c_str())) add(out, r.m[1] + "-" + count + "_", 101);
    for (size_t i = 0; i < sizeof families / sizeof families[0]; ++i) {
        add(out, families[i] + count + "_", 100 - static_cast<double>(i) / 2);
        if (!pad) add(out, families[i] + count + "W_", 100 - static_cast<double>(i) / 2);
        if (pad) add(out, std::string("H") + families[i] + count + "_", 99 - static_cast<double>(i) / 2);
    }
}

// SOT by pitch: 0.95 mm SOT-23, 0.65 mm SC-70, 0.5 mm SOT-523 and -563,
// 1.5 mm SOT-89, 2.3 mm SOT-223.
void ipcSot(const Reading& r, Templates* out) {
    const IpcLeaded ipc = ipcLeaded(r);
    statePins(r, ipc.pins);
    const std::string leads = std::to_string(ipc.pins);
    if (fabs(ipc.pitch - 0.95) < 0.05 && ipc.pins == 3) {
        // Three leads across at most 2.64 mm are JEDEC's TO-236 (SOT-23);
        // wider, MO-178's (SOT-23-3).
        const bool to236 = ipc.first <= 2.64;
        addWhole(out, "SOT-23", to236 ? 100 : 95);
        addWhole(out, "SOT-23-3", to236 ? 88 : 100);
    } else if (fabs(ipc.pitch - 0.95) < 0.05) {
        sot23Leads("SOT-23", leads, r.pins, out);
        if (ipc.pins != 3) add(out, "TSOT-23-" + leads, 95);
    } else if (fabs(ipc.pitch - 0.65) < 0.05) {
        add(out, ipc.pins == 3 ? "SOT-323_SC-70" : ipc.pins == 5 ? "SOT-353_SC-70-5" : "SOT-363_SC-70-6", 100);
    } else if (fabs(ipc.pitch - 0.5) < 0.05) {
        add(out, ipc.pins == 3 ? "SOT-523" : "SOT-563", 100);
    } else if (fabs(ipc.pitch - 1.5) < 0.1) {
        add(out, ipc.pins == 5 ? "SOT-89-5" : "SOT-89-3", 100);
    } else if (fabs(ipc.pitch - 2.3) < 0.1) {
        sot223Leads(ipc.pins == 4 ? "" : leads, ipc.pins == 4 ? 3 : r.pins, out);
    }
}

// QFN, SON, DFN, LGA: the body's sides; an odd count holds the exposed
// pad, whose sides a T gives.
void ipcNoLead(const Reading& r, Templates* out) {
    const IpcLeaded ipc = ipcLeaded(r);
    const bool pad = ipc.pins % 2 == 1 || !r.m[7].empty();
    const int leads = ipc.pins % 2 == 1 ? ipc.pins - 1 : ipc.pins;
    statePitch(r, ipc.pitch);
    statePins(r, leads);
    r.stated->exposedPad = pad ? 1 : -1;
    r.stated->sideA = measureAbout(ipc.first, 0.06);
    r.stated->sideB = measureAbout(ipc.second, 0.06);
    // The thermal tab's sides after T, in hundredths: T350, T170X240.
    if (!r.m[8].empty()) {
        r.stated->padA = measureAbout(number(r.m[8]) / 100, 0.03);
        r.stated->padB = r.m[9].empty() ? r.stated->padA : measureAbout(number(r.m[9]) / 100, 0.03);
    }
    const std::string tail = std::to_string(leads) + (pad ? "-1EP_" : "_");
    if (r.m[1] == "LGA") return add(out, "LGA-" + tail, 100);
    const bool quad = r.m[1] == "QFN";
    const char* const quads[] = {"QFN-", "VQFN-", "WQFN-", "UQFN-", "TQFN-", "DFN-"};
    const char* const duals[] = {"DFN-", "SON-", "WSON-", "VSON-", "TDFN-", "USON-", "UDFN-", "WDFN-"};
    if (quad)
        for (size_t i = 0; i < sizeof quads / sizeof quads[0]; ++i) add(out, quads[i] + tail, 100 - static_cast<double>(i));
    else
        for (size_t i = 0; i < sizeof duals / sizeof duals[0]; ++i) add(out, duals[i] + tail, 100 - static_cast<double>(i));
}

// QFP: the span across the leads, a millimetre of lead each side of the
// body; thin ones are TQFP, the others LQFP, thick ones PQFP.
void ipcQuadFlat(const Reading& r, Templates* out) {
    const IpcLeaded ipc = ipcLeaded(r);
    statePitch(r, ipc.pitch);
    statePins(r, ipc.pins);
    r.stated->sideA = measureAbout(ipc.first - 2, 0.06);
    r.stated->sideB = measureAbout((ipc.twoSides ? ipc.second : ipc.first) - 2, 0.06);
    const std::string count = std::to_string(ipc.pins) + "_";
    const double height = ipc.twoSides ? ipc.height : 0;
    add(out, "TQFP-" + count, height > 0 && height <= 1.2 ? 100 : 97);
    add(out, "LQFP-" + count, height > 1.2 && height <= 1.7 ? 100 : 98);
    add(out, "PQFP-" + count, height > 1.7 ? 100 : 90);
    add(out, "QFP-" + count, 90);
}

void ipcPlcc(const Reading& r, Templates* out) {
    const IpcLeaded ipc = ipcLeaded(r);
    statePins(r, ipc.pins);
    add(out, "PLCC-" + std::to_string(ipc.pins), 100);
}

// IPC-7351's molded tantalum CAPMP3216X180N (CAPPM3216X180N): the case and its height.
void ipcTantalum(const Reading& r, Templates* out) {
    r.stated->polarised = 1;
    r.stated->dielectric = Dielectric::tantalum;
    r.stated->chipCode = r.m[2];
    r.stated->height = measureAbout(number(r.m[3]) / 100, 0.06);
    add(out, "CP_EIA-" + r.m[2] + "-" + std::to_string(whole(r.m[3]) / 10) + "_", 100);
    add(out, "CP_EIA-" + r.m[2] + "-", 95);
}

// KiCad 4's TantalC_SizeS_EIA-3216: the case letter, by Kemet's and AVX's.
void kicad4Tantalum(const Reading& r, Templates* out) {
    if (r.m[1].size() != 5 || r.m[1].compare(0, 4, "SIZE") != 0) return;
    const std::string letter = r.m[1].substr(4);
    r.stated->polarised = 1;
    r.stated->dielectric = Dielectric::tantalum;
    r.stated->chipCode = r.m[2];
    add(out, "CP_EIA-" + r.m[2] + "-", 100, {"_Kemet-" + letter});
    add(out, "CP_EIA-" + r.m[2] + "-", 95, {"_AVX-" + letter});
}

// A size as KiCad's CP_Elec names write it: 6.3, 10, 5.4.
std::string shortNumber(double value) {
    std::string text = millimetres(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// IPC-7351's aluminium electrolytic CAPAE660X540N: the base's side and the
// height, in hundredths; the can is some 0.3 mm narrower than its base.
void ipcElectrolytic(const Reading& r, Templates* out) {
    const std::string can = shortNumber(number(canDiameter(number(r.m[1]) / 100 - 0.3)));
    stateCan(r, can, shortNumber(number(r.m[2]) / 100));
    add(out, "CP_Elec_" + can + "x" + shortNumber(number(r.m[2]) / 100), 100);
    add(out, "CP_Elec_" + can + "x", 95);
}

// SOD and SODFL by their length over the leads, in tenths.
void ipcSod(const Reading& r, Templates* out) {
    const double length = number(r.m[2].substr(0, 2)) / 10;
    static const double kLengths[][2] = {{1.0, 923}, {1.6, 523}, {2.5, 323}, {3.7, 123}, {4.8, 128}};
    double best = 123, distance = 1e9;
    for (const auto& each : kLengths)
        if (fabs(each[0] - length) < distance) {
            distance = fabs(each[0] - length);
            best = each[1];
        }
    sodOutline(std::to_string(static_cast<int>(best)), r.m[1] == "SODFL", out);
}

// DIOM and RESM molded bodies, DIOMELF and RESMELF cylinders, by size.
void ipcMolded(const Reading& r, Templates* out) {
    const double length = number(r.m[2].substr(0, 2)) / 10, width = number(r.m[2].substr(2)) / 10;
    const bool resistor = r.m[1].compare(0, 3, "RES") == 0;
    if (r.m[1].find("MELF") != std::string::npos) {
        if (length < 2.8) return add(out, resistor ? "R_MicroMELF_MMU-0102" : "D_MicroMELF", 100);
        if (length < 4.2) return add(out, resistor ? "R_MiniMELF_MMA-0204" : "D_MiniMELF", 100);
        return add(out, resistor ? "R_MELF_MMB-0207" : "D_MELF", 100);
    }
    add(out, width < 3.1 ? "D_SMA" : width < 4.7 ? "D_SMB" : "D_SMC", 100);
}

// IPC-7251's axial RESAD1000W60L630D250 (pitch, lead, length, diameter)
// and radial CAPPRD500W60D1000H1250 (pitch, lead, diameter, height), in
// hundredths of a millimetre.
void ipcAxial(const Reading& r, Templates* out) {
    const std::string& family = r.m[1];
    const PartKind kind = family == "RESAD" ? PartKind::resistor : family == "DIOAD" ? PartKind::diode
                          : family == "INDAD" ? PartKind::inductor : PartKind::capacitor;
    if (family == "CAPPAD") r.stated->polarised = 1;
    axialLeads(r, number(r.m[2]) / 100, kind, out);
    r.likely->length = near(number(r.m[3]) / 100);
    r.likely->diameter = near(number(r.m[4]) / 100);
}

void ipcRadial(const Reading& r, Templates* out) {
    const std::string& family = r.m[1];
    statePitch(r, number(r.m[2]) / 100);
    r.stated->diameter = measureAbout(number(r.m[3]) / 100, 0.1);
    if (family == "LEDRD") return add(out, "LED_D", 100);
    if (family == "INDRD") return add(out, "L_Radial_D", 100);
    // A CAPRD polarised by its value (a 100 uF) is a can too.
    if (family == "CAPPRD" || r.stated->polarised == 1) {
        r.stated->polarised = 1;
        return add(out, "CP_Radial_D", 100);
    }
    add(out, "C_Disc_D", 100);
    add(out, "C_Radial_D", 95);
}

// IPC-7251's DIP762W52P254L1969H508Q14: span, lead, pitch, length, height, pins.
void ipcDip(const Reading& r, Templates* out) {
    const double span = number(r.m[1]) / 100;
    dip(r, out, whole(r.m[2]), span > 11, span <= 11);
}

// Every rule is tried on every name, in this order; the templates of all
// that take it are given, in that order, and a fact a later one reads
// replaces an earlier one's.
const Rule kRules[] = {
    // Chip passives: 0805, R0805, SM0805, C_0805 (KiCad 4), 0805_2012, Eagle's CHIP-LED0805.
    {"[CHIP] [(<A>)] (01005|0201|0402|0603|0805|1008|1206|1210|1806|1808|1812|2010|2220|2512|2920) ...", imperialChip, {}, kSmd},
    // Codes that are metric only, IPC-7351's RESC1608X55N (the body in tenths of a millimetre), Eagle's EIA3216.
    {"[(<A>)] (1005|1608|2012|3216|3225|4532|5025|6332|6432|2520|5032|2016|7050|3215|3528|6032|7343) ...", metricChip, {}, kSmd},
    // Crystals and oscillators by any size code: NX8045GB, OSC-7050; and by their body.
    {"[(<A>)] (<dddd>) [<A>]", crystalSize, {}, kSmd},
    {"(CRYSTAL|XTAL|QUARTZ|OSC|OSCILLATOR|XO|TCXO) [SMD|SMT] (<n.n>) X (<n.n>) [MM] [SMD|SMT]", crystalBody, {}, kSmd},
    // Makers' chip series by the size in their part numbers: Yageo's RC0603, Vishay's CRCW0805,
    // Panasonic's ERJ-2 (0402), Murata's GRM188 (0603), Samsung's CL21 (0805).
    {"(RC|RT|AC|CRCW|CRG|RMCF|ERA) (01005|0201|0402|0603|0805|1206|1210|2010|2512) ...", makerChip, {}, kSmd},
    {"(ERJ|GRM|GCM|GRT|CL) (<n>) ...", makerChip, {}, kSmd},
    // Vishay's IHLP inductors and Diodes' PowerDI by their sizes.
    {"IHLP (<dddd>) ...", ihlp, {}, kSmd},
    {"POWERDI (<n>)", powerDi, {}, kSmd},
    // IPC-7351's chip families, whose codes are metric: CAPC0603X33N is an 0201.
    {"(RESC|CAPC|INDC|LEDC|DIOC|FUSC|CAPCP) (<dddd>) [X <n>] [<A>]", ipcChip, {}, kSmd},
    // Tantalum cases by EIA code and height: EIA-3528-21.
    {"[C|CP|CAP|SMD] (EIA|TANT|TANTAL|CASE|CP EIA) (3216|3528|6032|7343|2012|1608) (<n>) ...", tantalumHeight, {}, kSmd},
    // Tantalum chips by EIA case letter: TANT-B, c_tant_B (KiCad 4's w_smd_cap).
    {"[C|CP|CAP] (TANT|TANTAL|TANTALUM|CASE|EIA|TAN|SMC) [CASE] (A|B|C|D|E|R|S|T|U|V|W|X|Y)", tantalum, {}, kSmd},
    // Eagle's tantalum beads, TAP5-45: on 5 mm, 4.5 mm across.
    {"TAP (<n>) (<n>)", tantalumBead, {}, kTht},
    {"TANTALC (<A>) EIA (<dddd>) ...", kicad4Tantalum, {}, kSmd},
    // MELF bodies, and Eagle's M0805, M1206, M2309.
    {"MELF|SOD 106|DO 213 AB|LL 41|SM 1|MMB 0207", resistorOrDiode, {"R_MELF_MMB-0207", "D_MELF"}, kSmd},
    {"MINIMELF|MINI MELF|SOD 80 [C]|LL 34|DO 213 AA|MMA 0204", resistorOrDiode, {"R_MiniMELF_MMA-0204", "D_MiniMELF"}, kSmd},
    {"MICROMELF|MICRO MELF|MMU 0102", resistorOrDiode, {"R_MicroMELF_MMU-0102", "D_MicroMELF"}, kSmd},
    {"M (0805|1206|2309)", eagleMelf, {}, kSmd},
    // Axial diodes by JEDEC outline, Eagle's DO35-10 on a 10 mm grid, KiCad 4's Diode_DO-41_SOD81_Horizontal_RM10.
    {"[D] (DO|SOD) (35|27|41|81|66|15|34|68|201|201 AD) [(<n.n>) [MM]]", axialDiode, {}, kTht},
    {"DIODE (DO|SOD) (35|27|41|81|66|15|34|68|201) ...", kicad4Diode, {}, kTht},
    {"DO 204 (AH|AL|AC)", do204Diode, {}, kTht},
    {"DIODE (<0.d>)", diodePitch, {}, kTht},
    {"(SMA|SMB|SMC|DO 214 (AC|AA|AB))", do214, {}, kSmd},
    {"(SOD|DO) (123|323|523|923|128|110) [(F)]", sod, {}, kSmd},
    {"SC 76|SC 90", scSod, {}, kSmd},
    // Small outline transistors.
    {"(SOT|TSOT) 23 [(3|5|6)]", sot23, {}, kSmd},
    {"SOT (25|753|26|457|346)", sot23Alias, {}, kSmd},
    {"SC (59|74 A|74)", sot23Alias, {}, kSmd},
    {"SOT 323 [3]|SC 70 [3]", fixedNames, {"SOT-323_SC-70"}, kSmd},
    {"SOT 353|SC 70 5|SC 88 A|SOT 323 5", fixedNames, {"SOT-353_SC-70-5"}, kSmd},
    {"SOT 363|SC 70 6|SC 88|SOT 323 6", fixedNames, {"SOT-363_SC-70-6"}, kSmd},
    {"(SOT 89|SC 62|TO 243 [AA]) [(3|5)]", sot89, {}, kSmd},
    {"(SOT 223|SC 73|TO 261 [AA]) [(3|4|5)]", sot223, {}, kSmd},
    {"SOT 143", fixedNames, {"SOT-143"}, kSmd},
    // Any other outline KiCad names by its number alone: SOT-563, SOT-723, SC-82AA, SOD-882.
    {"(SOT) (<n>)", outlineByNumber, {}, kSmd},
    {"(SC) (<n>) [(A|AA|AB)]", outlineByNumber, {}, kSmd},
    {"SOD (<n>)", sodByNumber, {}, kSmd},
    // Power packages; Eagle's TO220BH lies, KiCad 4's TO-220_Neutral123_Vertical stands.
    {"(DPAK|D PAK|DPACK|D PACK|TO 252 [AA]|SC 63) [(<d>)]", tabbed, {"TO-252"}, kSmd},
    {"(D 2 PAK|D 2 PACK|DDPAK|DD PAK|TO 263 [AB]|SOT 404) [(<d>)]", tabbed, {"TO-263"}, kSmd},
    {"(TO 92 [A]|SOT 54) [(2|3)] [(<A>)]", to92, {}, kTht},
    {"TO (220|247|126|251|3 P) [(AB|AC|AD|F)] [(<d>)] [(<A>)] [<d>]", to220, {}, kTht},
    {"TO (220|247|126|251) [NEUTRAL 123|NEUTRAL] (VERTICAL|HORIZONTAL) ...", kicad4Tab, {}, kTht},
    {"(PENTAWATT|HEPTAWATT|MULTIWATT) [(<n>)] (...)", multiwatt, {}, kTht},
    {"I PAK|IPAK", iPak, {}, kTht},
    {"TO (18|39|5|46) [(<d>)]", metalCan, {}, kTht},
    {"TO 3|TO 204 [AA]", wholeNames, {"TO-3"}, kTht},
    // KiCad 3's regulator lying on its tab.
    {"LM 78 XX", fixedNames, {"TO-220-3_Horizontal_TabDown", "TO-220-3_Horizontal_TabUp"}, kTht},
    // Dual in-line: DIP8, DIL08, PDIP-8, DIP-40__600, DIP24W, DIL24-3, DIP-8__300_ELL;
    // KiCad 3's 28DIP-ELL300; KiCad 4's DIP-8_W7.62mm_SMD.
    {"(DIP|DIL|PDIP|DIPS|CDIP) [(W|N)] (<n>) [(300|600|W|N|WIDE|3|6)] [(W)] [(ELL|LONGPADS)]", dualInLine, {}, kTht},
    {"(<n>) DIP [(ELL)] (300|600)", pinsFirstDip, {}, kTht},
    {"DIP (<n>) W (<n.n>) MM SMD ...", smdDip, {}, kSmd},
    {"(DIPSW|DIP SW|SW DIP|DIPSWITCH|SWDIP) (<n>)", dipSwitch, {}, kTht},
    // Small outline ICs: SO8, SOIC-8, SO16W, SO20L, SOIC-8_3.9x4.9mm_Pitch1.27mm (KiCad 4).
    {"(SO|SOIC|SOP|SOIC N|SO N) [(W|N)] (<n>) [(N|W|WB|WIDE|L)] (...)", smallOutlineIc, {}, kSmd},
    {"(TSSOP|SSOP|MSOP|QSOP|VSSOP|TSOP|HTSSOP) (<n>) (...)", shrinkOutline, {}, kSmd},
    // Xilinx's VQ100, TQ144, PQ208 too.
    {"(TQFP|LQFP|QFP|PQFP|MQFP|VQFP|VQ|TQ|PQ) (<n>) (...)", quadFlat, {}, kSmd},
    {"(QFN|DFN|MLF|VQFN|WQFN|UQFN|TQFN|XQFN|HVQFN|TDFN|UDFN|WDFN|XDFN|MLP) (<n>) (...)", quadNoLead, {}, kSmd},
    {"PLCC (<n>)", plcc, {}, kSmd},
    // IPC-7351: family, pitch, span or body, height, pins, in hundredths of a millimetre.
    {"(SOIC|SOP|SOJ|TSOP|SSOP|TSSOP|MSOP|VSSOP|HTSSOP|HSOP) (<n>) P (<n>) X (<n>) [X (<n>)] (<n>) [<A>]", ipcSmallOutline, {}, kSmd},
    {"(SOT) (<n>) P (<n>) X (<n>) [X (<n>)] (<n>) [<A>]", ipcSot, {}, kSmd},
    {"(QFN|SON|DFN|LGA) (<n>) P (<n>) X (<n>) [X (<n>)] (<n>) [(T) (<n>) [X (<n>)]] [<A>]", ipcNoLead, {}, kSmd},
    {"(QFP) (<n>) P (<n>) X (<n>) [X (<n>)] (<n>) [<A>]", ipcQuadFlat, {}, kSmd},
    {"(PLCC) (<n>) P (<n>) X (<n>) [X (<n>)] (<n>) [<A>]", ipcPlcc, {}, kSmd},
    {"BGA (<n>) C (<n>) P (<n>) X (<n>) [(<n>) X (<n>) [X <n>]] [<A>]", ipcBga, {}, kSmd},
    {"TO (<n>) P (<n>) X (<n>) X (<n>) (<d>) [<A>]", ipcTab, {}, kTht},
    {"TO (<n>) P (<n>) X (<n>) (<d>) [<A>]", ipcSmdTab, {}, kSmd},
    {"(CAPMP|CAPPM) (<dddd>) X (<n>) [<A>]", ipcTantalum, {}, kSmd},
    {"CAPAE (<n>) X (<n>) [<A>]", ipcElectrolytic, {}, kSmd},
    {"(SOD|SODFL) (<dddd>) X (<n>) [<A>]", ipcSod, {}, kSmd},
    {"(DIOM|DIOMELF|RESMELF) (<dddd>) [X <n>] [<A>]", ipcMolded, {}, kSmd},
    {"(RESAD|CAPAD|CAPPAD|DIOAD|INDAD) (<n>) W <n> L (<n>) D (<n>) ...", ipcAxial, {}, kTht},
    {"(CAPRD|CAPPRD|LEDRD|INDRD) (<n>) W <n> D (<n>) ...", ipcRadial, {}, kTht},
    {"DIP (<n>) W <n> P <n> L <n> H <n> Q (<n>) ...", ipcDip, {}, kTht},
    // Crystals: HC-49/S, HC49U-V, KiCad 3's HC-18UH (lying) and HC-18UV.
    {"HC (49|18|33|50|51|52) ((U|S|4|H|US|SMD|SD|T|V|P|UH|UV|UP)*)", hcCan, {}, kTht},
    {"CRYSTAL|XTAL|QUARTZ|XTAL <d>|CRYSTAL <d>", anyCrystal, {}},
    // gEDA/PCB's CRYSTAL-300: an HC-49 standing, its outline in mil.
    {"(CRYSTAL|XTAL) (<n>)", gedaCrystal, {}, kTht},
    {"TC (26|38) [(H|V)] [WATCH]", tuningFork, {}, kTht},
    {"SM 49", fixedNames, {"Crystal_SMD_HC49-SD"}, kSmd},
    {"(CRYSTAL|XTAL|QUARTZ|XTAL <d>|CRYSTAL <d>|WATCH XTAL|TC 26|TC 38) WATCH", watchCan, {}, kTht},
    // Pin headers: HDR1X4, PINHD-1X04, 1X04 and 1X02/90 (Eagle), HEADER4, CON4, SIP4, PIN_ARRAY_4x1 (KiCad 3).
    {"[HDR|PINHD|PIN HD|HEADER|PIN HEADER|PINHEAD|PINHEADER|CONN|CON|PIN ARRAY|PINARRAY|JP|HEAD] (<n>) X (<n>) (...)", headerGrid, {}, kTht},
    {"(HDR|HEADER|PIN HEADER|PINHD|CONN|CON|SIP|SIL|PINS|JUMPER|JP|CN) (<n>)", headerRow, {}, kTht},
    // gEDA/PCB's HEADER6_2 (pins, rows) and CONNECTOR 2 3 (rows, columns); an MTA-style 100-2-1 (mil, pins, rows).
    {"(HEADER|100) (<n>) [(<n>)]", gedaHeader, {}, kTht},
    {"CONNECTOR (<n>) (<n>)", gedaConnector, {}, kTht},
    // Eagle's con-lstb strips: MA03-1 (male), FE06-2 (female).
    {"(MA|FE) (<n>) (<n>)", eagleStrip, {}, kTht},
    // KiCad 4's Pin_Header_Straight_2x05_Pitch1.27mm_SMD and Socket_Strip_Angled_1x08_Pitch2.54mm.
    {"(PIN HEADER|SOCKET STRIP) (STRAIGHT|ANGLED) (<n>) X (<n>) [PITCH (<n.n>) MM] [(SMD)] ...", kicad4Strip, {}},
    // IDC headers by their pins: IDC10, BOX10, Eagle's ML10, KiCad 4's IDC_Header_Straight_10pins.
    {"(IDC|BOX|BOXHEADER|IDC HEADER|ML) (<n>)", boxHeader, {}, kTht},
    {"IDC HEADER (STRAIGHT|ANGLED) (<n>) PINS ...", kicad4Idc, {}, kTht},
    // Programming headers by their pins: AVR-ISP-10, ICSP_6, JTAG-20.
    {"[AVR] (ISP|ICSP|JTAG) [HEADER] [(<n>)]", ispHeader, {}, kTht},
    // Screw terminals; Eagle's MKDSN1,5/2-5,08.
    {"(TB|SCREW|TERMINAL|BORNIER|TERMINALBLOCK|KF 301|AK 300|MKDS|SCREWTERMINAL|TERM|KLEMME|WAGO) <ascii>* (<n>)", screwTerminal, {}, kTht},
    {"(MKDS|MKDSN) <n.n> (<n>) (<n.n>)", phoenixTerminal, {}, kTht},
    {"(T|TB|TERM) (<n>) (<n>)", terminalMil, {}, kTht},
    {"(TB|SCREW|TERMINAL|BORNIER|TERMINALBLOCK|SCREWTERMINAL|TERM|KLEMME|SCREW TERMINAL|TERMINAL BLOCK) <ascii>* (<n.n>) MM <ascii>*",
     terminalPitch, {}, kTht},
    // JST's series by name and part number; Molex's by name.
    {"[CONN|CON|CONNECTOR] JST [(PH|XH|EH|ZH|SH|GH|VH|PA|XA|NV)] [(<n>)] (...)", jstSeries, {}},
    {"[CONN|CON|CONNECTOR] (PH|XH|EH|ZH|VH) (<n>) (...)", jstSeries, {}},
    {"[JST] (B|S|BM|SM) (<n>) (B|P) (PH|XH|EH|ZR|SR|GH|VH|PA|XA) ...", jstPartNumber, {}},
    {"[CONN|CON|CONNECTOR] MOLEX (KK|KK 254|KK254|PICOBLADE|PICO BLADE|MICRO FIT|MICROFIT|MINI FIT|MINIFIT|SL) [(<n>)] (...)", molex, {}},
    {"[CONN|CON|CONNECTOR] (KK 254|KK254|PICOBLADE|PICO BLADE|MICRO FIT|MICROFIT|MINI FIT|MINIFIT) [(<n>)] (...)", molex, {}},
    // Axial leads, in tenths of an inch (Protel), in mil (gEDA/PCB's ACY400, ALF300), as DIN body and grid (Eagle).
    {"(AXIAL|AX|AXIAL LEAD) (<0.n>)", axialPitch, {}, kTht},
    {"(ACY|ALF) (<n>)", gedaAxial, {}, kTht},
    {"[P] (0204|0207|0309|0411|0414|0516|0613|0614|0617|0918|0922) (<n>) [(V)]", dinResistor, {}, kTht},
    // KiCad 3's R4, D5, CP8 and C1-1 in tenths of an inch; its LEDV, INDUCTOR_V and RV2X4.
    {"(R|D|CP) (<n>)", kicad3Axial, {}, kTht},
    // Resistors by their rating: R025 (hundredths of a watt), 1/4W, 0W25.
    {"(R|RES) (012|025|050)", wattsHundredths, {}, kTht},
    {"[R|RES|RESISTOR] (1) (8|4|2) W ...", wattsFraction, {}, kTht},
    {"[R|RES|RESISTOR] (0) W (125|25|5) ...", wattsDecimal, {}, kTht},
    {"(C) (<n>) [(<d>)]", kicad3Axial, {}, kTht},
    {"LEDV|LED V", ledStanding, {}, kTht},
    {"INDUCTOR V", kicad3Inductor, {}, kTht},
    {"RV 2 X 4", fixedNames, {"Potentiometer_Piher_PT-10-V10_Vertical", "Potentiometer_ACP_CA9-V10_Vertical"}, kTht},
    // KiCad 4's Resistor_Horizontal_RM10mm.
    {"RESISTOR (HORIZONTAL|VERTICAL) RM (<n.n>) [MM]", kicad4Resistor, {}, kTht},
    // Radial capacitors: RAD0.1 (pitch), RB.2/.4 (pitch, can), Eagle's E2,5-5 and C025-024X044, gEDA/PCB's RCY100P.
    {"(RAD|RADIAL) (<0.n>)", radialPitch, {}, kTht},
    {"(RB|CP|CPOL) (<0.n>) (<0.n>)", radialCan, {}, kTht},
    {"[C|CAP|CAPACITOR] (CP|CPOL|POL|ELKO|ELCO|ECAP|E CAP|ELCAP|ELEC|ELECTROLYTIC|ALU) [CAP|CAPACITOR] (RAD|RADIAL) ...",
     polarisedRadial, {}, kTht},
    {"E (<n.n>) (<n.n>)", radialMetric, {}, kTht},
    {"C (<n>) [(<n>)] (<n>) X (<n>)", eagleFilm, {}, kTht},
    {"RCY (<n.n>) [(MM)] [P]", gedaRadial, {}, kTht},
    // SMD cans, KiCad 4's c_elec_6.3x5.3 and C_Radial_D5_L11_P2.5 among them.
    {"(CAP ELEC|ELEC CAP|CP ELEC|C ELEC|ELEC|CAPAE|VCHIP|CP SMD) (<n.n>) X (<n.n>)", smdCan, {}, kSmd},
    {"C RADIAL D (<n.n>) [L <n.n>] P (<n.n>)", kicad4Radial, {}, kTht},
    // Cans by diameter and height: CP_6.3x11, ELKO_5X11, E-CAP_SMD_8x10.2; KiCad 3's C1V5 and C2V10.
    {"(CP|CPOL|ELKO|ELCO|ECAP|E CAP|ELCAP|EL CAP|CAP ALU|ALU CAP|ALU|CAP ELKO|ELKO CAP|CAPACITOR ELECTROLYTIC|ELECTROLYTIC CAPACITOR|"
     "ELECTROLYTIC|CP RADIAL|CAP POL|POL CAP) "
     "[(SMD|SMT|THT|RADIAL|RAD|V)] (<n.n>) X (<n.n>) [MM] [<A>]", canBySize, {}},
    {"(C|CP) (<d>) V (<n.n>)", kicad3Can, {}, kTht},
    {"[C|CAP|CP|CPOL|ELKO|ELEC|SMD] PANASONIC [CASE|SIZE] (A|B|C|D|E|F|G) [(8)]", panasonicCan, {}, kSmd},
    {"(<n.n>) MM", bareMeasure, {}},
    // Leads so many millimetres apart (names giving mil or inches are read in millimetres).
    {"[C|CAP|CAPACITOR|CP|CPOL] (RAD|RADIAL) [<A>] (<n.n>) MM [(<n.n>) MM] [<A>]", radialMillimetres, {}, kTht},
    {"[R|RES|RESISTOR|D|DIODE|L|C|CAP] (AXIAL|AX|AXIAL LEAD) [<A>] (<n.n>) MM", axialMillimetres, {}, kTht},
    // Round LEDs: LED5MM, LED-3MM, LED_3mm, T1, T1-3/4.
    {"(LED|LED D|DUOLED|DUO LED|BILED|BI LED|RGBLED|RGB LED|LED RGB|LED DUO|LED BI) (1.8|2|3|5|8|10) [MM]", ledDiameter, {}, kTht},
    {"T 1 [(3 4)]", ledT1, {}, kTht},
    // Fuses and fuse holders.
    {"[FUSE|FUSEHOLDER|FUSE HOLDER|FH] 5 X 20 ...|FUSE|FUSE 1|FUSE 2|FUSEHOLDER", fixedNames, {"Fuseholder_Clip-5x20mm_", "Fuseholder_Cylinder-5x20mm_"}, kTht},
    // Batteries: coin cells by diameter, cylinders by size.
    {"[BAT|BATTERY] (CR|BR) (<dddd>)", coinCell, {}},
    {"[BAT|BATTERY] [(<d>)] [X] (AA|AAA|PP 3|9 V|18650)", cells, {}},
    {"[BAT|BATTERY] [(<d>)] (XAA|XAAA|XPP 3)", cells, {}},
    // Switches; APEM's MJTP are 6 mm tact switches.
    {"(TACT|TACTILE|SW PUSH|PUSH|PUSHBUTTON|PUSH BUTTON|B 3 F|TS|TACT SW|SW TACT|BUTTON|MJTP) ...", tactile, {}},
    // Test points, KiCad 4's Measurement_Point_Round-SMD-Pad_Small, and solder jumpers.
    {"(TP|TESTPOINT|TEST POINT|TP PAD|TESTPAD|TEST PAD|PAD) (...)", testPoint, {}},
    {"MEASUREMENT POINT (ROUND|SQUARE) (SMD PAD|TH) (SMALL|BIG)", measurementPoint, {}},
    {"(SJ|SOLDERJUMPER|SOLDER JUMPER|SOLDERBRIDGE) [(2|3)]", solderJumper, {}, kSmd},
    // Connectors named by their kind: USB_A (KiCad 4), CONN_USB, USB-MINIB (SparkFun), MICRO-USB.
    {"[CONN|CON|CONNECTOR|CONNECTORS] USB [TYPE] [(A|B|C|MINI B|MINI|MINIB|MICRO B|MICRO|MICROB)] ...", usb, {}},
    {"(MINI|MICRO) USB [B] ...", usb, {}},
    {"(MINIUSB|MICROUSB|USBB|USBC|USBA)", usb, {}},
    {"(DB|DE|DSUB|D SUB|SUBD) (9|15|25) [(F|M|FEMALE|MALE)]", dSub, {}},
    {"BNC ...", bnc, {}},
    // Barrel jacks: KiCad 3's and 4's JACK_ALIM, DC-JACK.
    {"JACK ALIM|DC JACK|DCJACK|BARREL JACK|BARRELJACK|POWER JACK|JACK DC", fixedNames,
     {"BarrelJack_Horizontal", "BarrelJack_CUI_PJ-102AH_Horizontal"}},
    {"UFL|U FL|IPEX", fixedNames, {"U.FL_Hirose_U.FL-R-SMT-1_Vertical"}, kSmd},
};

struct CompiledRule {
    TokenPattern pattern;
    const Rule* rule;
};

// The table's patterns, read once; one that does not read is the table's
// fault, found by the first test that reads a name.
const std::vector<CompiledRule>& compiledRules() {
    static const std::vector<CompiledRule> kCompiled = [] {
        std::vector<CompiledRule> compiled;
        for (const Rule& rule : kRules)
            compiled.push_back(CompiledRule{tablePattern(rule.pattern, std::string("package_names: rule '") + rule.pattern + "'"), &rule});
        return compiled;
    }();
    return kCompiled;
}

bool hasWord(const std::string& value, const char* const* words) {
    for (const char* const* word = words; *word != nullptr; ++word)
        if (containsWord(value, *word)) return true;
    return false;
}

// The rules on a name's tokens; a generic crystal name says nothing of its
// can, a watch frequency does.
void readTokens(std::vector<std::string> tokens, PartKind kind, size_t pins, const std::string& value, bool gEDA,
                NameReading* out) {
    if (kind == PartKind::crystal && watchCrystal(value)) tokens.push_back("WATCH");
    std::vector<std::string> captures;
    for (const CompiledRule& each : compiledRules()) {
        if (!matchTokens(each.pattern, tokens, &captures)) continue;
        // A make-function that reads past its pattern's captures reads "".
        if (captures.size() < kCapturesRead) captures.resize(kCapturesRead);
        const size_t before = out->templates.size();
        const int mount = out->stated.surfaceMount;
        if (each.rule->surfaceMount != kEither) out->stated.surfaceMount = each.rule->surfaceMount;
        each.rule->make(Reading{captures, kind, pins, each.rule->names, gEDA, &out->stated, &out->likely, &out->unread}, &out->templates);
        // A rule that read nothing of the name states nothing of it.
        if (out->templates.size() == before) out->stated.surfaceMount = mount;
    }
}

// A name's tokens, and for each whether it follows the one before with no
// separator between them (the 23 and the EBC of SOT23EBC).
void scanTokens(const std::string& name, std::vector<std::string>* tokens, std::vector<bool>* glued) {
    const std::string text = upper(name);
    size_t end = std::string::npos; // where the token before ended
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        const bool decimalStart = (c == '.' || c == ',') && at + 1 < text.size() && isdigit(static_cast<unsigned char>(text[at + 1]));
        const size_t start = at;
        if (isdigit(c) || decimalStart) {
            bool point = false;
            while (at < text.size()) {
                const auto d = static_cast<unsigned char>(text[at]);
                const bool pointHere = (d == '.' || d == ',') && !point && at + 1 < text.size() &&
                                       isdigit(static_cast<unsigned char>(text[at + 1]));
                if (!isdigit(d) && !pointHere) break;
                point = point || pointHere;
                ++at;
            }
            std::string digits = text.substr(start, at - start);
            for (char& d : digits) d = d == ',' ? '.' : d;
            tokens->push_back(digits);
        } else if (c == '*' && end == at && !tokens->empty() && isdigit(static_cast<unsigned char>(tokens->back()[0])) &&
                   at + 1 < text.size() && isdigit(static_cast<unsigned char>(text[at + 1]))) {
            // 1*2, as 1x2: rows by pins.
            ++at;
            tokens->push_back("X");
        } else if (isalpha(c) || c >= 0x80) {
            while (at < text.size() && (isalpha(static_cast<unsigned char>(text[at])) || static_cast<unsigned char>(text[at]) >= 0x80)) ++at;
            tokens->push_back(text.substr(start, at - start));
        } else {
            ++at;
            continue;
        }
        if (glued != nullptr) glued->push_back(end == start);
        end = at;
    }
}

// Sizes in the millimetres the rules read: 200MIL is 5.08 MM, 0.2IN too,
// and 3MM5 (the unit as the decimal mark) is 3.5 MM.
std::vector<std::string> inMillimetres(std::vector<std::string> tokens) {
    const auto digits = [](const std::string& token) { return isdigit(static_cast<unsigned char>(token[0])) != 0 || token[0] == '.'; };
    std::vector<std::string> out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const bool measured = digits(tokens[i]) && i + 1 < tokens.size();
        const std::string unit = measured ? tokens[i + 1] : "";
        if (unit == "MIL" || unit == "MILS" || unit == "IN" || unit == "INCH") {
            const double factor = unit[0] == 'M' ? 0.0254 : 25.4;
            out.push_back(shortNumber(number(tokens[i]) * factor));
            out.push_back("MM");
            ++i;
        } else if (unit == "MM" && i + 2 < tokens.size() && tokens[i].size() <= 2 && tokens[i].find('.') == std::string::npos &&
                   tokens[i + 2].size() <= 2 && isdigit(static_cast<unsigned char>(tokens[i + 2][0])) &&
                   tokens[i + 2].find('.') == std::string::npos) {
            out.push_back(tokens[i] + "." + tokens[i + 2]);
            out.push_back("MM");
            i += 2;
        } else {
            out.push_back(tokens[i]);
        }
    }
    return out;
}

// The package word wherever it stands: a name no rule reads whole, read
// without a library's or maker's words before it (rcl_, pinhead-) and
// what comes after it (a file's extension, a maker's or a lead order's
// letters, a size), fewest first, a bounded number of tries. What is left
// out is whole parts of the name between separators, or letters glued to
// the end of the rest (SOT23EBC), never a part that holds letters and
// digits together (a part number: FA238), nor digits of one.
void readWithin(const std::string& name, PartKind kind, size_t pins, const std::string& value, NameReading* out) {
    constexpr size_t kBefore = 2, kAfter = 3;
    std::vector<std::string> tokens;
    std::vector<bool> glued;
    scanTokens(name, &tokens, &glued);
    const size_t n = tokens.size();
    const auto word = [&tokens](size_t i) { return isalpha(static_cast<unsigned char>(tokens[i][0])) != 0; };
    // A part of the name from token i holding letters and digits.
    const auto mixed = [&](size_t i) {
        bool letters = false, digits = false;
        for (size_t k = i; k < n && (k == i || glued[k]); ++k) (word(k) ? letters : digits) = true;
        return letters && digits;
    };
    // Reads tokens [from, cut): 1 when that read the name, -1 when what is
    // left out mounts it otherwise (DIP8_for_SMD_gull_wing: no reading), 0 when nothing read it.
    const auto readWindow = [&](size_t from, size_t cut) {
        const NameReading unread = *out;
        std::vector<std::string> window(tokens.begin() + static_cast<std::ptrdiff_t>(from), tokens.begin() + static_cast<std::ptrdiff_t>(cut));
        readTokens(inMillimetres(window), kind, pins, value, false, out);
        if (out->templates.empty()) return 0;
        for (size_t i = 0; i < n; ++i) {
            const int mount = tokens[i] == "SMD" || tokens[i] == "SMT" ? 1 : tokens[i] == "THT" ? 0 : -1;
            if ((i < from || i >= cut) && mount >= 0 && out->stated.surfaceMount >= 0 && mount != out->stated.surfaceMount) {
                *out = unread;
                return -1;
            }
        }
        return 1;
    };
    // What is left out after the package word, a part of the name a unit.
    const auto keepUnread = [&](size_t cut) {
        for (size_t i = cut; i < n; ++i)
            if (i == cut || !glued[i]) out->unread.push_back(tokens[i]);
            else out->unread.back() += tokens[i];
    };
    for (size_t dropped = 1; dropped <= kBefore + kAfter; ++dropped)
        for (size_t before = 0; before <= std::min(dropped, kBefore); ++before) {
            const size_t after = dropped - before;
            if (after > kAfter || dropped >= n) continue;
            bool fine = before == 0 || !glued[before];
            for (size_t i = 0; i < before && fine; ++i) fine = word(i);
            const size_t cut = n - after;
            // Inside a part, only letters after its digits go.
            if (after > 0 && glued[cut] && !(word(cut) && !word(cut - 1) && !mixed(cut))) fine = false;
            for (size_t i = cut; i < n && fine; ++i)
                if (!glued[i] && mixed(i)) fine = false;
            if (fine && readWindow(before, cut) != 0) return keepUnread(cut);
        }
    // Then a package word and its number, whatever words follow it after a
    // separator: TO-220(VER2)_BIG_PADS, TSOT23-95P-280L1-6N__LTC_S6_Package;
    // not a number (SOT-23-5-5 is no SOT-23-5).
    constexpr size_t kLead = 8;
    const auto lettered = [&](size_t i) {
        for (size_t k = i; k < n && (k == i || glued[k]); ++k)
            if (word(k)) return true;
        return false;
    };
    for (size_t before = 0; before <= kBefore && before < n; ++before) {
        if (before > 0 && (glued[before] || !word(before - 1))) break;
        for (size_t cut = std::min(n - 1, before + kLead); cut > before; --cut) {
            if (glued[cut] || !lettered(cut)) continue;
            bool number = false;
            for (size_t i = before; i < cut; ++i) number = number || !word(i);
            if (number && readWindow(before, cut) != 0) return keepUnread(cut);
        }
    }
}

// A capacitor's polarity by the words older names give it.
int polarityOf(const std::vector<std::string>& tokens) {
    static const char* const kPolarised[] = {"POL", "PO", "POLAR", "POLARIZED", "POLARISED", "CPOL", "ELKO", "ELCO",
                                             "TANT", "TANTAL", "TANTALUM", "ELECTROLYTIC"};
    static const char* const kUnpolarised[] = {"NP", "NPOL", "BP", "BIPOLAR", "NONPOLAR"};
    for (const std::string& token : tokens) {
        for (const char* word : kPolarised)
            if (token == word) return 1;
        for (const char* word : kUnpolarised)
            if (token == word) return 0;
    }
    return -1;
}

// gEDA/PCB numbers each instance of a footprint: ACY300_1, LED3_2,
// SMD-1206-R-1 (but TO263-5 has five leads).
std::string withoutInstanceNumber(const std::string& name) {
    const size_t n = name.size();
    if (n < 3 || !isdigit(static_cast<unsigned char>(name[n - 1]))) return name;
    if (name[n - 2] == '_' || (name[n - 2] == '-' && name[n - 1] == '1')) return name.substr(0, n - 2);
    return name;
}

bool statesGeometry(const NameFacts& facts) {
    return facts.pitch.stated() || facts.sideA.stated() || facts.diameter.stated() || facts.length.stated() ||
           facts.width.stated() || facts.rows != 0;
}

// A name written as KiCad writes them, its family then its geometry
// (C_Disc_D5_P5, QFN-20-1EP_4x4mm_Pitch0.5mm, Crystal_5x3mm): the family,
// its footprints to be held to what the rest of the name says.
void kicadFamily(const std::string& name, NameReading* out) {
    for (size_t at = name.find('_'); at != std::string::npos; at = name.find('_', at + 1)) {
        const size_t next = name.find('_', at + 1);
        const std::string part = name.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        if (!statesGeometry(readNameFacts("_" + part))) continue;
        add(&out->templates, name.substr(0, at + 1), 90);
        return;
    }
}

// The words older names give a part's kind, one line a kind.
struct KindWords {
    PartKind kind;
    const char* words;
};
const KindWords kKindWords[] = {
    {PartKind::resistor, "RES RESC RESM RESAD RESMELF RESISTOR RESISTORS POT POTENTIOMETER TRIM TRIMMER TRIMPOT THERMISTOR NTC"},
    {PartKind::capacitor,
     "CAP CAPC CAPM CAPMP CAPAE CAPAD CAPPAD CAPRD CAPPRD CP CPOL ELKO ELCO ELEC ELECTROLYTIC CAPACITOR CAPACITORS TANT "
     "TANTAL TANTALUM"},
    {PartKind::inductor, "IND INDC INDM INDAD INDRD INDUCTOR INDUCTORS CHOKE"},
    {PartKind::diode, "DIO DIOC DIOM DIOAD DIOMELF DIODE DIODES ZENER SCHOTTKY"},
    {PartKind::led, "LED LEDS LEDC LEDRD CHIPLED"},
    {PartKind::crystal, "XTAL CRYSTAL QUARTZ"},
    {PartKind::oscillator, "OSC OSCILLATOR XO TCXO VCXO OCXO"},
    {PartKind::fuse, "FUSE FUSC FUSEHOLDER"},
};

PartKind kindOfWord(const std::string& word) {
    for (const KindWords& each : kKindWords)
        if (hasToken(each.words, word.c_str())) return each.kind;
    return PartKind::unknown;
}

bool isChipCode(const std::string& token) {
    for (const ChipCode& code : kChipCodes)
        if (token == code.imperial || token == code.metric) return true;
    return false;
}

// The kind the name's words say, before any package family's name.
PartKind kindOfTokens(const std::string& name, const std::vector<std::string>& tokens) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (!isalpha(static_cast<unsigned char>(token[0]))) continue;
        if (token.size() == 1) {
            const bool kicadWay = i == 0 && name.size() > 1 && name[1] == '_';
            const bool byCode = (i + 1 < tokens.size() && isChipCode(tokens[i + 1])) || (i > 0 && isChipCode(tokens[i - 1]));
            const PartKind letter = kindOfLetters(token, PartKind::unknown);
            if ((kicadWay || byCode) && letter != PartKind::unknown) return letter;
            continue;
        }
        if (isPackageFamily(token)) return PartKind::unknown;
        const PartKind kind = kindOfWord(token);
        if (kind != PartKind::unknown) return kind;
    }
    return PartKind::unknown;
}

} // namespace

std::string tokensOf(const std::string& name) {
    std::string out;
    for (const std::string& token : tokenWords(name)) out += (out.empty() ? "" : " ") + token;
    return out;
}

std::vector<std::string> tokenWords(const std::string& name) {
    std::vector<std::string> out;
    scanTokens(name, &out, nullptr);
    return out;
}

PartKind kindOfName(const std::string& name) { return kindOfTokens(name, tokenWords(name)); }

PartKind refinedKind(PartKind byPrefix, PartKind byName) {
    if (byPrefix == PartKind::unknown || byPrefix == PartKind::chip) return byName == PartKind::unknown ? byPrefix : byName;
    const auto either = [byPrefix, byName](PartKind a, PartKind b) {
        return (byPrefix == a || byPrefix == b) && (byName == a || byName == b);
    };
    if (either(PartKind::diode, PartKind::led) && byPrefix != byName) return PartKind::led;
    return either(PartKind::crystal, PartKind::oscillator) ? byName : byPrefix;
}


PartKind partKind(const std::string& prefix, const std::string& value) {
    static const char* const kLedWords[] = {"LED", "RED", "GREEN", "BLUE", "YELLOW", "WHITE", "AMBER", "ORANGE", nullptr};
    // A prefix's letters: R_ and R" are an R.
    std::string p = upper(prefix);
    p.erase(std::find_if(p.begin(), p.end(), [](char c) { return !isalpha(static_cast<unsigned char>(c)); }), p.end());
    // RT and TH are thermistors, resistors on the board.
    if (p == "R" || p == "RN" || p == "RV" || p == "VR" || p == "RP" || p == "RA" || p == "RT" || p == "TH") return PartKind::resistor;
    if (p == "C" || p == "CP" || p == "CE") return PartKind::capacitor;
    if (p == "L" || p == "FB" || p == "FL") return PartKind::inductor;
    if (p == "LED" || p == "DS" || p == "LD") return PartKind::led;
    if (p == "D" || p == "CR" || p == "Z" || p == "ZD") return hasWord(value, kLedWords) ? PartKind::led : PartKind::diode;
    if (p == "Q" || p == "T" || p == "TR") return PartKind::transistor;
    if (p == "U" || p == "IC" || p == "N") return PartKind::chip;
    if (p == "X" && containsWord(value, "HZ")) return PartKind::crystal;
    if (p == "J" || p == "P" || p == "CON" || p == "CN" || p == "X" || p == "JACK") return PartKind::connector;
    if (p == "OSC" || p == "XO") return PartKind::oscillator;
    if (p == "Y" || p == "XTAL" || p == "XT" || p == "QZ")
        return containsWord(value, "OSC") ? PartKind::oscillator : PartKind::crystal;
    if (p == "F" || p == "FU" || p == "PTC") return PartKind::fuse;
    if (p == "BT" || p == "BAT" || p == "B" || p == "G") return PartKind::battery;
    if (p == "SW" || p == "S" || p == "PB" || p == "BTN") return PartKind::switcher;
    if (p == "TP" || p == "TST") return PartKind::testPoint;
    if (p == "JP" || p == "SJ" || p == "JMP") return PartKind::jumper;
    return PartKind::unknown;
}

namespace {

// readName, with the polarity the pins give a capacitor where its name gives none.
NameReading readNameWith(const std::string& oldName, PartKind kind, size_t pins, const std::string& value, int pinsPolarity) {
    NameReading out;
    out.stated = readNameFacts(oldName);
    std::vector<std::string> tokens = tokenWords(oldName);
    if (kind == PartKind::capacitor || kind == PartKind::unknown) {
        const int polarity = polarityOf(tokens);
        if (polarity >= 0) out.stated.polarised = polarity;
        else if (kind == PartKind::capacitor && pinsPolarity > 0) out.stated.polarised = pinsPolarity;
    }
    out.kind = kindOfTokens(oldName, tokens);
    // KiCad's own families: R_, C_, CP_, L_, D_, LED_, Crystal_, Oscillator_, Fuse_.
    const std::string family = upper(oldName.substr(0, oldName.find('_')));
    out.kindByFamily = oldName.find('_') != std::string::npos && out.kind != PartKind::unknown &&
                       hasToken("R C CP L D LED CRYSTAL OSCILLATOR FUSE", family.c_str());
    kind = out.kindByFamily ? out.kind : refinedKind(kind, out.kind);
    tokens = inMillimetres(tokens);
    readTokens(tokens, kind, pins, value, false, &out);
    if (out.templates.empty()) {
        const std::string shorter = withoutInstanceNumber(oldName);
        if (shorter.size() != oldName.size()) readTokens(inMillimetres(tokenWords(shorter)), kind, pins, value, true, &out);
    }
    const bool byRules = !out.templates.empty();
    kicadFamily(oldName, &out);
    // A family with a number that no rule read with its geometry is read
    // alone (EasyEDA's SOT-23-3_L2.9-W1.3-P1.90-LS2.4-BR as SOT-23-3).
    if (!byRules && !out.templates.empty()) {
        const std::string& start = out.templates.front().start;
        const std::string package = start.substr(0, start.size() - 1);
        if (std::any_of(package.begin(), package.end(), [](char c) { return isdigit(static_cast<unsigned char>(c)) != 0; }))
            readTokens(inMillimetres(tokenWords(package)), kind, pins, value, false, &out);
    }
    if (out.templates.empty()) readWithin(oldName, kind, pins, value, &out);
    out.read = !out.templates.empty();
    // A value that names a package where the name names none (HEADER-1*2):
    // it ranks, but the name itself was not read.
    if (!out.read && !value.empty() && value != oldName) readTokens(inMillimetres(tokenWords(value)), kind, pins, value, false, &out);
    return out;
}

// A part with an exposed pad: the -1EP footprints of each family its
// reading counts the pins of are read too, and those of a small outline's
// H kind (SO-8EP as SOIC-8-1EP and HSOIC-8-1EP).
void exposedPadKinds(NameReading* reading) {
    const size_t read = reading->templates.size();
    const auto addOnce = [reading](const std::string& start, const NameTemplate& like) {
        for (const NameTemplate& shape : reading->templates)
            if (shape.start == start) return;
        add(&reading->templates, start, like.weight, like.holds, like.likelier);
    };
    for (size_t i = 0; i < read; ++i) {
        const NameTemplate shape = reading->templates[i];
        const size_t dash = shape.start.find('-');
        const size_t end = std::min(shape.start.find('_'), shape.start.size());
        if (dash == std::string::npos || dash > end || !countsPins(upper(shape.start.substr(0, dash)))) continue;
        const std::string family = shape.start.substr(0, end);
        if (family.find("-1EP") != std::string::npos) continue;
        addOnce(family + "-1EP_", shape);
        if (family[0] == 'S' || family[0] == 'T' || family[0] == 'M') addOnce("H" + family + "-1EP_", shape);
    }
}

// A capacitor's value in microfarads, as schematics write it (100u,
// 4u7, 0.1uF, 1000µF/25V, 2.2nF, 1F); negative when it gives no unit.
double microfarads(const std::string& value) {
    size_t at = 0;
    std::string digits;
    while (at < value.size() && (isdigit(static_cast<unsigned char>(value[at])) || value[at] == '.' || value[at] == ',')) {
        digits += value[at] == ',' ? '.' : value[at];
        ++at;
    }
    if (digits.empty() || digits == "." || at == value.size()) return -1;
    static const struct {
        const char* unit;
        double scale;
    } kUnits[] = {{"p", 1e-6}, {"P", 1e-6}, {"n", 1e-3}, {"N", 1e-3}, {"u", 1}, {"U", 1}, {"\xC2\xB5", 1}, {"F", 1e6}};
    for (const auto& each : kUnits) {
        const size_t size = strlen(each.unit);
        if (value.compare(at, size, each.unit) != 0) continue;
        // The unit as the decimal mark: 4u7.
        std::string fraction;
        for (at += size; at < value.size() && isdigit(static_cast<unsigned char>(value[at])) && digits.find('.') == std::string::npos; ++at)
            fraction += value[at];
        return strtod((digits + (fraction.empty() ? "" : "." + fraction)).c_str(), nullptr) * each.scale;
    }
    return -1;
}

// More than KiCad's discs and film boxes hold: a capacitor on leads of
// more than this is an aluminium can.
constexpr double kLargestUnpolarised = 10;

} // namespace

bool onlyACanHolds(const std::string& value) { return microfarads(value) > kLargestUnpolarised; }

namespace {

// readNameWith, and where the name reads as a capacitor on leads of no
// stated polarity whose value only a can holds, read again as polarised.
NameReading readNameOfValue(const std::string& oldName, PartKind kind, size_t pins, const std::string& value, int pinsPolarity) {
    NameReading out = readNameWith(oldName, kind, pins, value, pinsPolarity);
    if (out.stated.exposedPad == 1) exposedPadKinds(&out);
    const bool can = out.stated.polarised < 0 && out.stated.surfaceMount == kTht && out.stated.dielectric == Dielectric::unstated &&
                     refinedKind(kind, out.kind) == PartKind::capacitor && onlyACanHolds(value);
    if (!can) return out;
    out = readNameWith(oldName, kind, pins, value, 1);
    if (out.stated.exposedPad == 1) exposedPadKinds(&out);
    return out;
}

} // namespace

NameReading readName(const std::string& oldName, PartKind kind, size_t pins, const std::string& value) {
    return readNameOfValue(oldName, kind, pins, value, -1);
}

NameReading readName(const std::string& oldName, PartKind kind, const std::vector<std::string>& pins, const std::string& value) {
    // A capacitor's pins + and -, or an anode and a cathode, make it polarised.
    unsigned roles = 0;
    for (const std::string& pin : pins) roles |= pinRoles(pin);
    const bool signs = (roles & (kPlus | kMinus)) != 0 || (roles & (kAnode | kCathode)) == (kAnode | kCathode);
    NameReading out = readNameOfValue(oldName, kind, pins.size(), value, signs ? 1 : -1);
    readPins(pins, refinedKind(kind, out.kind), &out);
    return out;
}

// A pin of an exposed pad beside numbered ones: the part has one, whatever
// its family's name says (a TSSOP-20 with a PAD).
void exposedPadPin(const std::vector<std::string>& pins, NameReading* reading) {
    bool pad = false, numbered = false;
    for (const std::string& pin : pins) {
        pad = pad || (pinRoles(pin) & kExposedPad) != 0;
        numbered = numbered || (!pin.empty() && isdigit(static_cast<unsigned char>(pin[0])) != 0);
    }
    if (!pad || !numbered) return;
    reading->stated.exposedPad = 1;
    exposedPadKinds(reading);
}

void readPins(const std::vector<std::string>& pins, PartKind kind, NameReading* reading) {
    exposedPadPin(pins, reading);
    const size_t n = reading->stated.pins;
    const bool dip = std::any_of(reading->templates.begin(), reading->templates.end(),
                                 [](const NameTemplate& shape) { return shape.start.compare(0, 4, "DIP-") == 0; });
    if (!dip || (n != 8 && n != 14) || pins.size() != 4) return;
    if (kind != PartKind::oscillator && kind != PartKind::crystal && kind != PartKind::unknown) return;
    for (const size_t corner : {size_t(1), n / 2, n / 2 + 1, n})
        if (std::find(pins.begin(), pins.end(), std::to_string(corner)) == pins.end()) return;
    // Over the DIP and all that its count and pad agree with: the pins say which.
    add(&reading->templates, "Oscillator_DIP-" + std::to_string(n), 120);
}

std::vector<NameTemplate> packageTemplates(const std::string& oldName, PartKind kind, size_t pins,
                                           const std::string& value) {
    return readName(oldName, kind, pins, value).templates;
}

std::vector<std::string> kindLibraries(PartKind kind) {
    switch (kind) {
    case PartKind::resistor: return {"Resistor_", "Potentiometer_"};
    case PartKind::capacitor: return {"Capacitor_"};
    case PartKind::inductor: return {"Inductor_"};
    case PartKind::diode: return {"Diode_"};
    case PartKind::led: return {"LED_"};
    case PartKind::transistor: return {"Package_TO_SOT_"};
    case PartKind::chip: return {"Package_"};
    case PartKind::connector: return {"Connector", "TerminalBlock"};
    case PartKind::crystal: return {"Crystal"};
    case PartKind::oscillator: return {"Oscillator"};
    case PartKind::fuse: return {"Fuse"};
    case PartKind::battery: return {"Battery"};
    case PartKind::switcher: return {"Button_Switch_"};
    case PartKind::testPoint: return {"TestPoint"};
    case PartKind::jumper: return {"Jumper", "Connector_PinHeader_2.54mm"};
    case PartKind::unknown: break;
    }
    return {};
}

} // namespace footprints
