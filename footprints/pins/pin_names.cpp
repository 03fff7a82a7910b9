#include "pins/pin_names.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

#include <sstream>
#include <unordered_map>

namespace footprints {
namespace {

const std::pair<const char*, unsigned> kRoles[] = {
    {"anode", kAnode},         {"cathode", kCathode},     {"emitter", kEmitter},
    {"base", kBase},           {"collector", kCollector}, {"gate", kGate},
    {"drain", kDrain},         {"source", kSource},       {"input", kInput},
    {"output", kOutput},       {"ground", kGround},       {"adjust", kAdjust},
    {"reference", kReference}, {"supply", kSupply},       {"plus", kPlus},
    {"minus", kMinus},         {"exposed-pad", kExposedPad}, {"main-terminal-1", kMainTerminal1},
    {"main-terminal-2", kMainTerminal2}, {"enable", kEnable},
};

// A spelling's symbol is one of KiCad 10.0.7's with a pin of that role so
// spelled; tests/footprints/check_pin_names.py holds every row against
// KiCad's symbol folder. A spelling of several rows has all their roles.
const char kTable[] = R"(
# role           spelling    KiCad's symbol with a pin of that role so spelled, or -
anode            A           Diode:1N4148
anode            AN          -
anode            ANODE       Power_Management:LM74700
cathode          K           Diode:1N4148
cathode          C           Diode_Laser:PL520
cathode          KA          -
cathode          CA          -
cathode          CATHODE     Power_Management:LM74700
cathode          KATHODE     -
emitter          E           Transistor_BJT:2N3904
emitter          EMITTER     -
emitter          EMIT        -
base             B           Transistor_BJT:2N3904
base             BASE        -
collector        C           Transistor_BJT:2N3904
collector        COLLECTOR   -
collector        COL         -
gate             G           Transistor_FET:2N7000
gate             GATE        -
drain            D           Transistor_FET:2N7000
drain            DRAIN       Transistor_FET_Other:BSP75N
source           S           Transistor_FET:2N7000
source           SOURCE      Transistor_FET_Other:BSP75N
input            IN          Regulator_Linear:LD0186D2T50TR
input            VI          Regulator_Linear:LM7805_TO220
input            VIN         Regulator_Linear:AP2112K-3.3
input            INPUT       Regulator_Switching:L4962E-A
input            +VIN        Converter_DCDC_Isolated:ATA00F18S-L
output           OUT         Regulator_Linear:LD0186D2T50TR
output           VO          Regulator_Linear:LM7805_TO220
output           VOUT        Regulator_Linear:AP2112K-3.3
output           OUTPUT      Regulator_Switching:L4962E-A
output           +VOUT       Converter_ACDC:HLK-PM01
ground           GND         Regulator_Linear:LM7805_TO220
ground           COM         -
ground           COMMON      -
ground           GROUND      -
adjust           ADJ         Regulator_Linear:LM317_TO-220
adjust           ADJUST      -
adjust           ADJ/GND     Regulator_Linear:LD0186D2T50TR
ground           ADJ/GND     Regulator_Linear:LD0186D2T50TR
adjust           GND/ADJ     -
ground           GND/ADJ     -
adjust           GND(ADJ)    -
ground           GND(ADJ)    -
adjust           ADJ(GND)    -
ground           ADJ(GND)    -
reference        REF         Reference_Voltage:TL431DBZ
reference        REFERENCE   -
supply           +VS         Sensor_Temperature:LM35-LP
supply           V+          Sensor_Temperature:LM20BIM7
supply           VDD         Sensor_Temperature:BD1020HFV
supply           VS          -
supply           +V          -
supply           VCC         Sensor_Temperature:DS1804
plus             +           Device:Battery_Cell
plus             PLUS        -
plus             POS         -
minus            -           Device:Battery_Cell
minus            MINUS       -
minus            NEG         -
exposed-pad      EP          Regulator_Linear:LP38691SD-1.8
exposed-pad      PAD         Regulator_Linear:TLV76701DRVx
exposed-pad      EPAD        Sensor_Humidity:GXHTC3
exposed-pad      EXP         -
exposed-pad      E-PAD       -
exposed-pad      E_PAD       -
exposed-pad      EXPAD       -
exposed-pad      THERMAL     -
exposed-pad      THERMALPAD  -
exposed-pad      THERMAL_PAD -
exposed-pad      SLUG        -
exposed-pad      TAB         -
enable           EN          Regulator_Linear:AP2112K-3.3
enable           ENABLE      -
enable           ON/OFF      Regulator_Linear:LP2980-ADJ
enable           ON/!OFF     -
enable           CE          Regulator_Linear:ME6211C10M5
enable           SHDN        Regulator_Linear:APE8865U5-12-HF-3
enable           INH         Regulator_Linear:LD3985G122R_TSOT23
main-terminal-1  A1          Triac_Thyristor:BT136-500
main-terminal-1  T1          -
main-terminal-1  MT1         -
main-terminal-2  A2          Triac_Thyristor:BT136-500
main-terminal-2  T2          -
main-terminal-2  MT2         -
)";

[[noreturn]] void badTable(const std::string& line) {
    fprintf(stderr, "pin_names: the table's line does not read: %s\n", line.c_str());
    abort();
}

std::vector<PinNameRow> readTable() {
    std::vector<PinNameRow> rows;
    std::istringstream lines(kTable);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        PinNameRow row;
        std::string more;
        if (!(words >> row.role >> row.spelling >> row.symbol) || (words >> more)) badTable(line);
        for (const auto& role : kRoles)
            if (row.role == role.first) row.roles = role.second;
        if (row.roles == 0 || plainName(row.spelling) != row.spelling) badTable(line);
        rows.push_back(row);
    }
    return rows;
}

// Each spelling's roles, read by any tool's pins and by KiCad's own.
struct Roles {
    unsigned any = 0, kicad = 0;
};

const std::unordered_map<std::string, Roles>& rolesBySpelling() {
    static const std::unordered_map<std::string, Roles> kBySpelling = [] {
        std::unordered_map<std::string, Roles> by;
        for (const PinNameRow& row : pinNameTable()) {
            Roles& roles = by[row.spelling];
            roles.any |= row.roles;
            if (row.symbol != "-") roles.kicad |= row.roles;
        }
        return by;
    }();
    return kBySpelling;
}

unsigned rolesFrom(const std::string& name, bool kicadOnly) {
    const auto& by = rolesBySpelling();
    const auto found = by.find(eagleFunction(name));
    return found == by.end() ? 0 : kicadOnly ? found->second.kicad : found->second.any;
}

} // namespace

const std::vector<PinNameRow>& pinNameTable() {
    static const std::vector<PinNameRow> kRows = readTable();
    return kRows;
}

std::vector<std::pair<std::string, unsigned>> roleNames() {
    std::vector<std::pair<std::string, unsigned>> out;
    for (const auto& role : kRoles) out.emplace_back(role.first, role.second);
    return out;
}

std::string plainName(const std::string& name) {
    std::string out;
    for (size_t at = 0; at < name.size(); ++at) {
        const char c = name[at];
        if ((c == '_' || c == '^' || c == '~') && at + 1 < name.size() && name[at + 1] == '{') {
            ++at;
            continue;
        }
        if (c == '}' || c == ' ' || c == '\t') continue;
        out += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

namespace {

// Where Eagle's "@n" starts in a plain name, or npos.
size_t eagleAt(const std::string& plain) {
    const size_t at = plain.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == plain.size()) return std::string::npos;
    for (size_t i = at + 1; i < plain.size(); ++i)
        if (!isdigit(static_cast<unsigned char>(plain[i]))) return std::string::npos;
    return at;
}

} // namespace

std::string eagleFunction(const std::string& name) {
    const std::string plain = plainName(name);
    const size_t at = eagleAt(plain);
    return at == std::string::npos ? plain : plain.substr(0, at);
}

int eagleIndex(const std::string& name) {
    const std::string plain = plainName(name);
    const size_t at = eagleAt(plain);
    return at == std::string::npos || plain.size() - at > 5 ? -1 : atoi(plain.c_str() + at + 1);
}

namespace {

// n of a P, then `mark` where it is not '\0', then n: digits from 1, no
// leading zero, at most six.
std::string numberAfterP(const std::string& name, char mark) {
    const size_t start = mark == '\0' ? 1 : 2;
    if (name.size() <= start || name.size() > start + 6 || (name[0] != 'P' && name[0] != 'p') || (mark != '\0' && name[1] != mark))
        return "";
    for (size_t i = start; i < name.size(); ++i)
        if (!isdigit(static_cast<unsigned char>(name[i]))) return "";
    return name[start] == '0' ? "" : name.substr(start);
}

} // namespace

std::string eaglePin(const std::string& name) { return numberAfterP(name, '$'); }

std::string prefixedPin(const std::string& name) { return numberAfterP(name, '\0'); }

unsigned pinRoles(const std::string& pin) { return rolesFrom(pin, false); }

unsigned leadRoles(const std::string& lead) { return rolesFrom(lead, true); }

namespace {

bool meetsWhole(const std::string& pin, const std::string& lead) {
    return eagleFunction(pin) == eagleFunction(lead) || (pinRoles(pin) & leadRoles(lead)) != 0;
}

} // namespace

std::vector<std::string> nameParts(const std::string& name) {
    const std::string function = eagleFunction(name);
    if (function.find('/') == std::string::npos || rolesBySpelling().count(function) != 0) return {name};
    std::vector<std::string> parts;
    for (size_t start = 0; start <= function.size();) {
        size_t end = function.find('/', start);
        if (end == std::string::npos) end = function.size();
        if (end > start) parts.push_back(function.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool meets(const std::string& pin, const std::string& lead) {
    if (meetsWhole(pin, lead)) return true;
    for (const std::string& a : nameParts(pin))
        for (const std::string& b : nameParts(lead))
            if (meetsWhole(a, b)) return true;
    return false;
}

} // namespace footprints
