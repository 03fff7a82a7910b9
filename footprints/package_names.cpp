#include "package_names.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "token_pattern.h"

namespace footprints {
namespace {

using Templates = std::vector<NameTemplate>;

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
    out->push_back(NameTemplate{std::move(start), std::move(holds), std::move(likelier), weight});
}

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

void chip(Templates* out, const ChipCode& code, PartKind kind) {
    const std::string base = std::string("_") + code.imperial + "_" + code.metric + "Metric";
    const std::string letters = chipLetters(kind);
    if (!letters.empty()) {
        add(out, letters + base, 100);
        return;
    }
    for (PartKind each : {PartKind::resistor, PartKind::capacitor, PartKind::inductor, PartKind::led, PartKind::diode})
        add(out, chipLetters(each) + base, 70);
}

void crystalSmd(Templates* out, const std::string& code, size_t pins) {
    add(out, "Crystal_SMD_" + code + "-", 100, {}, {pins == 2 ? "2Pin" : "4Pin"});
    add(out, "Crystal_SMD_" + code, 90);
}

// A crystal's value in kHz below a megahertz: a watch crystal, not an HC-49.
bool watchCrystal(const std::string& value) {
    const std::string text = upper(value);
    return text.find("32.768") != std::string::npos || text.find("32768") != std::string::npos ||
           (text.find("KHZ") != std::string::npos && text.find("MHZ") == std::string::npos);
}

// Headers: rows x pins per row, 2.54 mm unless told.
void header(Templates* out, int rows, int perRow) {
    if (rows < 1 || perRow < 1 || perRow > 40) return;
    const std::string shape = std::to_string(rows) + "x" + twoDigits(perRow) + "_P2.54mm_";
    add(out, "PinHeader_" + shape + "Vertical", 100);
    add(out, "PinSocket_" + shape + "Vertical", 85);
    add(out, "PinHeader_" + shape + "Horizontal", 80);
}

void dip(Templates* out, int pins, bool wide, bool narrow, PartKind kind) {
    if (kind == PartKind::switcher) {
        add(out, "SW_DIP_SPSTx" + twoDigits(pins / 2) + "_Slide_", 100, {"W7.62mm"});
        return;
    }
    const std::string count = std::to_string(pins);
    const bool both = !wide && !narrow && (pins == 24 || pins == 28);
    const bool isWide = wide || (!narrow && pins >= 32);
    add(out, "DIP-" + count + (isWide ? "_W15.24mm" : "_W7.62mm"), 100);
    add(out, "DIP-" + count + (isWide ? "_W7.62mm" : "_W15.24mm"), both ? 97 : 70);
}

void smallOutline(Templates* out, int pins, bool wide) {
    const std::string count = std::to_string(pins);
    if (wide) {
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

void axial(Templates* out, double pitch, PartKind kind) {
    const std::string p = "_P" + millimetres(pitch) + "mm";
    switch (kind) {
    case PartKind::inductor:
        add(out, "L_Axial_", 100, {p + "_Horizontal"});
        break;
    case PartKind::capacitor:
        add(out, "C_Axial_", 100, {"_P" + millimetres(metricPitch(pitch)) + "mm_Horizontal"});
        add(out, "CP_Axial_", 80, {"_P" + millimetres(metricPitch(pitch)) + "mm_Horizontal"});
        break;
    case PartKind::diode:
        add(out, "D_DO-41_SOD81" + p + "_Horizontal", 100);
        add(out, "D_DO-35_SOD27" + p + "_Horizontal", 98);
        add(out, "D_", 80, {p + "_Horizontal"});
        break;
    default:
        add(out, "R_Axial_DIN", 100, {p + "_Horizontal"}, {"DIN0207"});
        add(out, "R_Axial_", 85, {p + "_Horizontal"});
    }
}

// What a rule's pattern read, for its make-function.
struct Reading {
    const std::vector<std::string>& m; // the pattern's captures, m[1] its first "("
    PartKind kind;
    size_t pins;
    const std::vector<std::string>& names; // the rule's own names
};

using Make = void (*)(const Reading&, Templates*);

// A rule: a pattern of token_pattern.h over the name's tokens, what it
// makes of a name it takes, and the names that make-function is given.
struct Rule {
    const char* pattern;
    Make make;
    std::vector<std::string> names;
};

// Whether tokens, joined by blanks, hold this one.
bool hasToken(const std::string& tokens, const char* token) {
    return (" " + tokens + " ").find(std::string(" ") + token + " ") != std::string::npos;
}

// The rule's names whatever matched: the first weighs 100, each after it 5 less.
void fixedNames(const Reading& r, Templates* out) {
    for (size_t i = 0; i < r.names.size(); ++i) add(out, r.names[i], 100 - 5.0 * static_cast<double>(i));
}

// The rule's first name for a resistor, its second for anything else.
void resistorOrDiode(const Reading& r, Templates* out) { add(out, r.names[r.kind == PartKind::resistor ? 0 : 1], 100); }

void imperialChip(const Reading& r, Templates* out) {
    for (const ChipCode& code : kChipCodes)
        if (r.m[2] == code.imperial) chip(out, code, kindOfLetters(r.m[1], r.kind));
}

void metricChip(const Reading& r, Templates* out) {
    const std::string metric = r.m[2] == "6432" ? "6332" : r.m[2];
    const PartKind read = kindOfLetters(r.m[1], r.kind);
    if (read == PartKind::crystal || read == PartKind::unknown) crystalSmd(out, metric, r.pins);
    if (read == PartKind::crystal) return;
    for (const ChipCode& code : kChipCodes)
        if (metric == code.metric) chip(out, code, read);
}

void tantalum(const Reading& r, Templates* out) {
    add(out, "CP_EIA-", 100, {"_Kemet-" + r.m[2]});
    add(out, "CP_EIA-", 95, {"_AVX-" + r.m[2]});
}

void jedecAxialDiode(const std::string& jedec, Templates* out) {
    if (jedec == "35" || jedec == "27") add(out, "D_DO-35_SOD27_P", 100, {"Horizontal"}, {"P7.62mm"});
    if (jedec == "41" || jedec == "81" || jedec == "66") add(out, "D_DO-41_SOD81_P", 100, {"Horizontal"}, {"P10.16mm"});
    if (jedec == "15") add(out, "D_DO-15_P", 100, {"Horizontal"}, {"P10.16mm"});
    if (jedec == "201" || jedec == "201 AD") add(out, "D_DO-201AD_P", 100, {"Horizontal"}, {"P15.24mm"});
    if (jedec == "34" || jedec == "68") add(out, "D_DO-34_SOD68_P", 100, {"Horizontal"}, {"P7.62mm"});
}

void axialDiode(const Reading& r, Templates* out) { jedecAxialDiode(r.m[2], out); }

// DO-204's variants by their DO-35, DO-41 and DO-15 names.
void do204Diode(const Reading& r, Templates* out) { jedecAxialDiode(r.m[1] == "AH" ? "35" : r.m[1] == "AL" ? "41" : "15", out); }

void diodePitch(const Reading& r, Templates* out) { axial(out, number(r.m[1]) * 25.4, PartKind::diode); }

// DO-214: diodes, unless the part is a connector (SMA coax).
void do214(const Reading& r, Templates* out) {
    if (r.kind == PartKind::connector && r.m[1] == "SMA") return add(out, "SMA_", 90, {}, {"Vertical"});
    const std::string body = r.m[2].empty() ? r.m[1] : r.m[2] == "AC" ? "SMA" : r.m[2] == "AA" ? "SMB" : "SMC";
    add(out, "D_" + body, 100);
}

void sodOutline(const std::string& body, bool flat, Templates* out) {
    add(out, "D_SOD-" + body + (flat ? "F" : ""), 100);
    add(out, "D_SOD-" + body, 95);
}

void sod(const Reading& r, Templates* out) { sodOutline(r.m[2], !r.m[3].empty(), out); }

void scSod(const Reading&, Templates* out) { sodOutline("323", false, out); }

void sot23Leads(const std::string& family, std::string leads, size_t pins, Templates* out) {
    if (leads.empty() && (pins == 5 || pins == 6)) leads = std::to_string(pins);
    if (!leads.empty() && leads != "3") return add(out, family + "-" + leads, 100);
    add(out, family, 100);
    add(out, family + "-3", 95);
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

void sot223(const Reading& r, Templates* out) {
    if (r.m[2] == "5") return add(out, "SOT-223-5", 100);
    const bool three = r.m[2] == "3" || r.pins == 3;
    add(out, "SOT-223-3_TabPin2", three ? 100 : 90);
    add(out, "SOT-223", three ? 95 : 100);
}

// A tab package (the rule's name), the tab pin 2 for a regulator.
void tabbed(const Reading& r, Templates* out) {
    const bool regulator = r.kind == PartKind::chip;
    add(out, r.names[0] + "-2", regulator ? 97 : 100);
    add(out, r.names[0] + "-3_TabPin2", regulator ? 100 : 97);
}

void to92(const Reading& r, Templates* out) {
    if (r.m[2] == "2" || r.pins == 2) return add(out, "TO-92-2", 100);
    add(out, "TO-92_Inline", 100);
    add(out, "TO-92", 99);
}

void throughHoleTab(const std::string& family, const std::string& leadsGiven, bool isolated, bool lying, size_t pins,
                    Templates* out) {
    const std::string leads = !leadsGiven.empty() ? leadsGiven : pins >= 2 && pins <= 9 ? std::to_string(pins) : "3";
    const std::string name = "TO-" + family + (isolated ? "F" : "") + "-" + leads;
    add(out, name + "_Vertical", lying ? 90 : 100);
    add(out, name + "_Horizontal_TabDown", lying ? 100 : 85);
}

void to220(const Reading& r, Templates* out) {
    throughHoleTab(r.m[1] == "3 P" ? "3P" : r.m[1], r.m[3], r.m[2] == "F", r.m[4] == "H" || r.m[4] == "HORIZONTAL", r.pins, out);
}

void iPak(const Reading& r, Templates* out) { throughHoleTab("251", "", false, false, r.pins, out); }

void metalCan(const Reading& r, Templates* out) { add(out, "TO-" + r.m[1] + "-" + (r.m[2].empty() ? "3" : r.m[2]), 100); }

void dualInLine(const Reading& r, Templates* out) {
    const bool wide = r.m[2] == "W" || r.m[4] == "600" || r.m[4] == "W" || r.m[4] == "WIDE" || r.m[5] == "W";
    const bool narrow = r.m[2] == "N" || r.m[4] == "300" || r.m[4] == "N";
    dip(out, atoi(r.m[3].c_str()), wide, narrow, r.kind);
}

void dipSwitch(const Reading& r, Templates* out) {
    add(out, "SW_DIP_SPSTx" + twoDigits(atoi(r.m[2].c_str())) + "_Slide_", 100, {"W7.62mm"});
}

void smallOutlineIc(const Reading& r, Templates* out) {
    const bool wide = r.m[2] == "W" || r.m[4] == "W" || r.m[4] == "WB" || r.m[4] == "WIDE";
    smallOutline(out, atoi(r.m[3].c_str()), wide);
}

void shrinkOutline(const Reading& r, Templates* out) {
    const std::string& family = r.m[1];
    const std::string body = family == "TSSOP" ? "4.4x" : family == "SSOP" ? "5.3x" : family == "MSOP" ? "3x3mm" : "";
    add(out, family + "-" + r.m[2] + "_" + body, 100);
    add(out, family + "-" + r.m[2] + "_", 90);
}

void quadFlat(const Reading& r, Templates* out) {
    const std::string family = r.m[1] == "TQFP" || r.m[1] == "LQFP" ? r.m[1] : "LQFP";
    add(out, family + "-" + r.m[2] + "_", 100);
    add(out, (family == "TQFP" ? "LQFP-" : "TQFP-") + r.m[2] + "_", 95);
}

void quadNoLead(const Reading& r, Templates* out) {
    const std::string family = r.m[1] == "DFN" ? "DFN" : "QFN";
    add(out, family + "-" + r.m[2] + "-1EP_", 95);
    add(out, family + "-" + r.m[2] + "_", 90);
}

void plcc(const Reading& r, Templates* out) { add(out, (r.kind == PartKind::led ? "LED_PLCC-" : "PLCC-") + r.m[1], 100); }

void hcCan(const Reading& r, Templates* out) {
    const std::string &can = r.m[1], &suffix = r.m[2];
    if (can != "49") return add(out, "Crystal_HC" + can, 100, {"Vertical"});
    if (hasToken(suffix, "SMD") || hasToken(suffix, "SD")) return add(out, "Crystal_SMD_HC49-SD", 100);
    const bool low = hasToken(suffix, "S") || hasToken(suffix, "4");
    if (r.pins == 3) add(out, "Crystal_HC49-U-3Pin_Vertical", 101);
    add(out, "Crystal_HC49-4H_Vertical", low ? 100 : 90);
    add(out, "Crystal_HC49-U_Vertical", low ? 90 : 100);
}

void anyCrystal(const Reading&, Templates* out) {
    add(out, "Crystal_HC49-U_Vertical", 90);
    add(out, "Crystal_HC49-4H_Vertical", 85);
}

void watchCan(const Reading&, Templates* out) {
    add(out, "Crystal_C38-LF_D3.0mm_L8.0mm_Horizontal", 100);
    add(out, "Crystal_DS26_D2.0mm_L6.0mm_Horizontal", 95);
    add(out, "Crystal_C38-LF_D3.0mm_L8.0mm_Vertical", 94);
}

void headerGrid(const Reading& r, Templates* out) {
    int rows = atoi(r.m[1].c_str()), perRow = atoi(r.m[2].c_str());
    if (rows > 2 && perRow <= 2) std::swap(rows, perRow);
    header(out, rows, perRow);
}

void headerRow(const Reading& r, Templates* out) {
    const int count = atoi(r.m[2].c_str());
    const bool sip = r.m[1] == "SIP" || r.m[1] == "SIL";
    if (sip && r.kind == PartKind::resistor) return add(out, "R_Array_SIP" + std::to_string(count), 100);
    if (sip && r.kind == PartKind::chip) add(out, "SIP-" + std::to_string(count), 95);
    header(out, 1, count);
}

void boxHeader(const Reading& r, Templates* out) {
    const int count = atoi(r.m[2].c_str());
    add(out, "IDC-Header_2x" + twoDigits(count / 2) + "_P2.54mm_Vertical", 100);
    header(out, 2, count / 2);
}

void screwTerminal(const Reading& r, Templates* out) {
    const std::string& count = r.m[2];
    const std::string two = twoDigits(atoi(count.c_str()));
    add(out, "TerminalBlock_Phoenix_MKDS-1,5-" + count + "-5.08_1x" + two + "_P5.08mm_Horizontal", 100);
    add(out, "TerminalBlock_Phoenix_MKDS-1,5-" + count + "_1x" + two + "_P5.00mm_Horizontal", 95);
    add(out, "TerminalBlock_", 70, {"_1x" + two + "_"});
}

void axialPitch(const Reading& r, Templates* out) { axial(out, number(r.m[2]) * 25.4, r.kind); }

void dinResistor(const Reading& r, Templates* out) {
    const double grid = round(number(r.m[2]) / 2.54) * 2.54;
    const char* standing = r.m[3].empty() ? "Horizontal" : "Vertical";
    add(out, "R_Axial_DIN" + r.m[1] + "_", 100, {"_P" + millimetres(grid) + "mm_" + standing});
}

void radialPitch(const Reading& r, Templates* out) {
    if (r.kind == PartKind::led) return;
    const std::string p = "_P" + millimetres(metricPitch(number(r.m[2]) * 25.4)) + "mm";
    add(out, "C_Disc_", 100, {p});
    add(out, "C_Rect_", 90, {p});
}

void radialCan(const Reading& r, Templates* out) {
    const std::string p = millimetres(metricPitch(number(r.m[2]) * 25.4));
    add(out, "CP_Radial_D" + canDiameter(number(r.m[3]) * 25.4) + "mm_P" + p + "mm", 100);
    add(out, "CP_Radial_", 75, {"_P" + p + "mm"});
}

void radialMetric(const Reading& r, Templates* out) {
    add(out, "CP_Radial_D" + canDiameter(number(r.m[2])) + "mm_P" + millimetres(number(r.m[1])) + "mm", 100);
}

void smdCan(const Reading& r, Templates* out) { add(out, "CP_Elec_" + r.m[2] + "x" + r.m[3], 100); }

void roundLed(std::string diameter, size_t pins, Templates* out) {
    if (diameter.find('.') == std::string::npos) diameter += ".0";
    add(out, "LED_D" + diameter + "mm" + (pins == 3 ? "-3" : ""), 100);
    add(out, "LED_D" + diameter + "mm", 95);
}

void ledDiameter(const Reading& r, Templates* out) { roundLed(r.m[2], r.pins, out); }

// T1 is 3 mm, T1 3/4 is 5 mm.
void ledT1(const Reading& r, Templates* out) { roundLed(r.m[1].empty() ? "3" : "5", r.pins, out); }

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

void solderJumper(const Reading& r, Templates* out) {
    const std::string ways = !r.m[2].empty() ? r.m[2] : r.pins == 3 ? "3" : "2";
    add(out, "SolderJumper-" + ways + "_P1.3mm_Open_Pad1.0x1.5mm", 100);
}

void dSub(const Reading& r, Templates* out) {
    const bool male = r.m[3] == "M" || r.m[3] == "MALE";
    add(out, "DSUB-" + r.m[2] + (male ? "_Pins_" : "_Socket_"), 100, {"Horizontal"});
    add(out, "DSUB-" + r.m[2] + "_", 85);
}

void bnc(const Reading&, Templates* out) { add(out, "BNC_", 90, {}, {"Vertical"}); }

// Every rule is tried on every name, in this order; the templates of all
// that take it are given, in that order.
const Rule kRules[] = {
    // Chip passives: 0805, R0805, SM0805, C_0805 (KiCad 4), 0805_2012.
    {"[(<A>)] (01005|0201|0402|0603|0805|1008|1206|1210|1806|1808|1812|2010|2220|2512|2920) ...", imperialChip, {}},
    // Codes that are metric only, and IPC-7351's RESC1608X55N: the body in tenths of a millimetre.
    {"[(<A>)] (1005|1608|2012|3216|3225|4532|5025|6332|6432|2520|5032|2016|7050|3215) ...", metricChip, {}},
    // Tantalum chips by EIA case letter.
    {"(TANT|TANTAL|TANTALUM|CASE|EIA|CP TANT|TAN) (A|B|C|D|E)", tantalum, {}},
    // MELF bodies.
    {"MELF|SOD 106|DO 213 AB|LL 41|SM 1|MMB 0207", resistorOrDiode, {"R_MELF_MMB-0207", "D_MELF"}},
    {"MINIMELF|MINI MELF|SOD 80 [C]|LL 34|DO 213 AA|MMA 0204", resistorOrDiode, {"R_MiniMELF_MMA-0204", "D_MiniMELF"}},
    {"MICROMELF|MICRO MELF|MMU 0102", resistorOrDiode, {"R_MicroMELF_MMU-0102", "D_MicroMELF"}},
    // Axial diodes by JEDEC outline.
    {"[D] (DO|SOD) (35|27|41|81|66|15|34|68|201|201 AD)", axialDiode, {}},
    {"DO 204 (AH|AL|AC)", do204Diode, {}},
    {"DIODE (<0.d>)", diodePitch, {}},
    {"(SMA|SMB|SMC|DO 214 (AC|AA|AB))", do214, {}},
    {"(SOD|DO) (123|323|523|923|128|110) [(F)]", sod, {}},
    {"SC 76|SC 90", scSod, {}},
    // Small outline transistors.
    {"(SOT|TSOT) 23 [(3|5|6)]", sot23, {}},
    {"SOT (25|753|26|457|346)", sot23Alias, {}},
    {"SC (59|74 A|74)", sot23Alias, {}},
    {"SOT 323 [3]|SC 70 [3]", fixedNames, {"SOT-323_SC-70"}},
    {"SOT 353|SC 70 5|SC 88 A", fixedNames, {"SOT-353_SC-70-5"}},
    {"SOT 363|SC 70 6|SC 88", fixedNames, {"SOT-363_SC-70-6"}},
    {"(SOT 89|SC 62|TO 243 [AA]) [(3|5)]", sot89, {}},
    {"(SOT 223|SC 73|TO 261 [AA]) [(3|4|5)]", sot223, {}},
    {"SOT 143", fixedNames, {"SOT-143"}},
    // Power packages.
    {"DPAK|D PAK|TO 252 [AA]|SC 63", tabbed, {"TO-252"}},
    {"D 2 PAK|DDPAK|DD PAK|TO 263 [AB]|SOT 404", tabbed, {"TO-263"}},
    {"(TO 92 [A]|SOT 54) [(2|3)] [<A>]", to92, {}},
    {"TO (220|247|126|251|3 P) [(AB|AC|AD|F)] [(<d>)] [(<A>)]", to220, {}},
    {"I PAK|IPAK", iPak, {}},
    {"TO (18|39|5|46) [(<d>)]", metalCan, {}},
    // Dual in-line: DIP8, DIL08, PDIP-8, DIP-40__600, DIP24W.
    {"(DIP|DIL|PDIP|DIPS|CDIP) [(W|N)] (<n>) [(300|600|W|N|WIDE)] [(W)]", dualInLine, {}},
    {"(DIPSW|DIP SW|SW DIP|DIPSWITCH|SWDIP) (<n>)", dipSwitch, {}},
    // Small outline ICs: SO8, SOIC-8, SO16W, SOIC-8_3.9x4.9mm_Pitch1.27mm (KiCad 4).
    {"(SO|SOIC|SOP|SOIC N|SO N) [(W|N)] (<n>) [(N|W|WB|WIDE)] ...", smallOutlineIc, {}},
    {"(TSSOP|SSOP|MSOP|QSOP|VSSOP|TSOP|HTSSOP) (<n>) ...", shrinkOutline, {}},
    {"(TQFP|LQFP|QFP|PQFP|MQFP) (<n>) ...", quadFlat, {}},
    {"(QFN|DFN|MLF|VQFN|WQFN|MLP) (<n>) ...", quadNoLead, {}},
    {"PLCC (<n>)", plcc, {}},
    // Crystals.
    {"HC (49|18|33|50|51|52) ((U|S|4|H|US|SMD|SD|T)*)", hcCan, {}},
    {"CRYSTAL|XTAL|QUARTZ|XTAL <d>|CRYSTAL <d>", anyCrystal, {}},
    {"(CRYSTAL|XTAL|QUARTZ|XTAL <d>|CRYSTAL <d>|WATCH XTAL|TC 26|TC 38) WATCH", watchCan, {}},
    // Pin headers: HDR1X4, PINHD-1X04, 1X04 (Eagle), HEADER4, CON4, SIP4, PIN_ARRAY_4x1 (KiCad legacy).
    {"[HDR|PINHD|PIN HD|HEADER|PINHEAD|PINHEADER|CONN|CON|PIN ARRAY|PINARRAY|JP|HEAD] (<n>) X (<n>) ...", headerGrid, {}},
    {"(HDR|HEADER|PINHD|CONN|CON|SIP|SIL|PINS|JUMPER|JP|MOLEX|CN) (<n>)", headerRow, {}},
    {"(IDC|BOX|BOXHEADER|IDC HEADER) (<n>)", boxHeader, {}},
    // Screw terminals.
    {"(TB|SCREW|TERMINAL|BORNIER|TERMINALBLOCK|KF 301|AK 300|MKDS|SCREWTERMINAL|TERM|KLEMME|WAGO) <ascii>* (<n>)", screwTerminal, {}},
    // Axial leads, in tenths of an inch (Protel) or as DIN body and grid (Eagle).
    {"(AXIAL|AX|AXIAL LEAD) (<0.n>)", axialPitch, {}},
    {"(0204|0207|0309|0411|0414|0617) (<n>) [(V)]", dinResistor, {}},
    // Radial capacitors: RAD0.1 (pitch), RB.2/.4 (pitch, can), Eagle E2,5-5.
    {"(RAD|RADIAL) (<0.n>)", radialPitch, {}},
    {"(RB|CP|CPOL) (<0.n>) (<0.n>)", radialCan, {}},
    {"E (<n.n>) (<n.n>)", radialMetric, {}},
    {"(CAP ELEC|CP ELEC|ELEC|CAPAE|VCHIP|CP SMD) (<n.n>) X (<n.n>)", smdCan, {}},
    // Round LEDs: LED5MM, LED-3MM, LED_3mm, T1, T1-3/4.
    {"(LED|LED D) (1.8|2|3|5|8|10) [MM]", ledDiameter, {}},
    {"T 1 [(3 4)]", ledT1, {}},
    // Fuses and fuse holders.
    {"[FUSE|FUSEHOLDER|FUSE HOLDER|FH] 5 X 20 ...|FUSE|FUSE 1|FUSE 2|FUSEHOLDER", fixedNames, {"Fuseholder_Clip-5x20mm_", "Fuseholder_Cylinder-5x20mm_"}},
    // Batteries: coin cells by diameter, cylinders by size.
    {"[BAT|BATTERY] (CR|BR) (<dddd>)", coinCell, {}},
    {"[BAT|BATTERY] [(<d>)] [X] (AA|AAA|PP 3|9 V|18650)", cells, {}},
    {"[BAT|BATTERY] [(<d>)] (XAA|XAAA|XPP 3)", cells, {}},
    // Switches.
    {"(TACT|TACTILE|SW PUSH|PUSH|PUSHBUTTON|PUSH BUTTON|B 3 F|TS|TACT SW|SW TACT|BUTTON) ...", tactile, {}},
    // Test points and solder jumpers.
    {"(TP|TESTPOINT|TEST POINT|TP PAD|TESTPAD|TEST PAD|PAD) (...)", testPoint, {}},
    {"(SJ|SOLDERJUMPER|SOLDER JUMPER|SOLDERBRIDGE) [(2|3)]", solderJumper, {}},
    // Connectors named by their kind.
    {"USB|USB B|USBB|USB TYPE B", fixedNames, {"USB_B_OST_USB-B1HSxx_Horizontal"}},
    {"USB MINI B|MINI USB|USB MINI|MINIUSB|MINI USB B", fixedNames, {"USB_Mini-B_Lumberg_2486_01_Horizontal"}},
    {"USB MICRO B|MICRO USB|USB MICRO|MICROUSB|MICRO USB B", fixedNames, {"USB_Micro-B_Molex-105017-0001"}},
    {"USB C|USB TYPE C|USBC", fixedNames, {"USB_C_Receptacle_GCT_USB4085"}},
    {"(DB|DE|DSUB|D SUB|SUBD) (9|15|25) [(F|M|FEMALE|MALE)]", dSub, {}},
    {"BNC ...", bnc, {}},
    {"UFL|U FL|IPEX", fixedNames, {"U.FL_Hirose_U.FL-R-SMT-1_Vertical"}},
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
        for (const Rule& rule : kRules) {
            CompiledRule each{TokenPattern(), &rule};
            size_t stoppedAt = 0;
            if (!compileTokenPattern(rule.pattern, &each.pattern, &stoppedAt)) {
                fprintf(stderr, "package_names: rule '%s' does not read at byte %zu\n", rule.pattern, stoppedAt);
                abort();
            }
            compiled.push_back(std::move(each));
        }
        return compiled;
    }();
    return kCompiled;
}

std::vector<std::string> tokenList(const std::string& tokens) {
    std::vector<std::string> out;
    for (size_t start = 0; start < tokens.size();) {
        size_t end = tokens.find(' ', start);
        if (end == std::string::npos) end = tokens.size();
        out.push_back(tokens.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool hasWord(const std::string& value, const char* const* words) {
    for (const char* const* word = words; *word != nullptr; ++word)
        if (containsWord(value, *word)) return true;
    return false;
}

} // namespace

std::string tokensOf(const std::string& name) {
    std::string out;
    const std::string text = upper(name);
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        const bool decimalStart = (c == '.' || c == ',') && at + 1 < text.size() && isdigit(static_cast<unsigned char>(text[at + 1]));
        if (isdigit(c) || decimalStart) {
            const size_t start = at;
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
            out += (out.empty() ? "" : " ") + digits;
        } else if (isalpha(c) || c >= 0x80) {
            const size_t start = at;
            while (at < text.size() && (isalpha(static_cast<unsigned char>(text[at])) || static_cast<unsigned char>(text[at]) >= 0x80)) ++at;
            out += (out.empty() ? "" : " ") + text.substr(start, at - start);
        } else {
            ++at;
        }
    }
    return out;
}

PartKind partKind(const std::string& prefix, const std::string& value) {
    static const char* const kLedWords[] = {"LED", "RED", "GREEN", "BLUE", "YELLOW", "WHITE", "AMBER", "ORANGE", nullptr};
    const std::string p = upper(prefix);
    if (p == "R" || p == "RN" || p == "RV" || p == "VR" || p == "RP" || p == "RA") return PartKind::resistor;
    if (p == "C" || p == "CP" || p == "CE") return PartKind::capacitor;
    if (p == "L" || p == "FB" || p == "FL") return PartKind::inductor;
    if (p == "LED" || p == "DS" || p == "LD") return PartKind::led;
    if (p == "D" || p == "CR" || p == "Z" || p == "ZD") return hasWord(value, kLedWords) ? PartKind::led : PartKind::diode;
    if (p == "Q" || p == "T" || p == "TR") return PartKind::transistor;
    if (p == "U" || p == "IC" || p == "N") return PartKind::chip;
    if (p == "J" || p == "P" || p == "CON" || p == "CN" || p == "X" || p == "JACK") return PartKind::connector;
    if (p == "Y" || p == "XTAL" || p == "XT" || p == "QZ" || p == "XO") return PartKind::crystal;
    if (p == "F" || p == "FU" || p == "PTC") return PartKind::fuse;
    if (p == "BT" || p == "BAT" || p == "B" || p == "G") return PartKind::battery;
    if (p == "SW" || p == "S" || p == "PB" || p == "BTN") return PartKind::switcher;
    if (p == "TP" || p == "TST") return PartKind::testPoint;
    if (p == "JP" || p == "SJ" || p == "JMP") return PartKind::jumper;
    return PartKind::unknown;
}

std::vector<NameTemplate> packageTemplates(const std::string& oldName, PartKind kind, size_t pins,
                                           const std::string& value) {
    Templates out;
    // A generic crystal name says nothing of its can; a watch frequency does.
    std::vector<std::string> tokens = tokenList(tokensOf(oldName));
    if (kind == PartKind::crystal && watchCrystal(value)) tokens.push_back("WATCH");
    std::vector<std::string> captures;
    for (const CompiledRule& each : compiledRules())
        if (matchTokens(each.pattern, tokens, &captures)) each.rule->make(Reading{captures, kind, pins, each.rule->names}, &out);
    return out;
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
    case PartKind::crystal: return {"Crystal", "Oscillator"};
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
