#include "footprints_growth.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "board.h"
#include "morvKICAD.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTries = 3; // each time is the least of these, the machine being shared

void fail(const std::string& message) {
    fprintf(stderr, "footprints_bench: %s\n", message.c_str());
    exit(2);
}

void write(const std::string& path, const std::string& text) {
    std::string error;
    fs::create_directories(fs::path(path).parent_path());
    if (!footprints::replaceFile(path, text, &error)) fail(error);
}

std::string header() { return "(export (version \"E\")\n  (components\n"; }

std::string comp(const std::string& reference, const std::string& value, const std::string& footprint) {
    return "    (comp (ref \"" + reference + "\") (value \"" + value + "\") (footprint \"" + footprint + "\"))\n";
}

std::string net(size_t code, const std::string& reference, const std::string& pin) {
    const std::string number = std::to_string(code);
    return "    (net (code \"" + number + "\") (name \"N" + number + "\") (node (ref \"" + reference + "\") (pin \"" + pin + "\")))\n";
}

std::string netlist(const std::string& components, const std::string& nets) {
    return header() + components + "  )\n  (nets\n" + nets + "  ))\n";
}

// parts parts U1, U2, ... of `pins` pins each, every pin on a net of its own.
std::string pinsNetlist(size_t parts, size_t pins) {
    std::string components, nets;
    size_t code = 0;
    for (size_t part = 1; part <= parts; ++part) {
        const std::string reference = "U" + std::to_string(part);
        components += comp(reference, "X", "Lib:Big");
        for (size_t pin = 1; pin <= pins; ++pin) nets += net(++code, reference, std::to_string(pin));
    }
    return netlist(components, nets);
}

// Diodes, each pin on a net of its own.
std::string diodesNetlist(size_t parts, const std::string& footprint) {
    std::string components, nets;
    for (size_t part = 1; part <= parts; ++part) {
        const std::string reference = "D" + std::to_string(part);
        components += comp(reference, "1N4148", footprint);
        nets += net(2 * part - 1, reference, "1") + net(2 * part, reference, "2");
    }
    return netlist(components, nets);
}

// Names that hold a maker's part number no rule and no footprint's name
// reads, which only footprints' descriptions could name.
std::string partNumbersNetlist(size_t parts) {
    std::string components, nets;
    for (size_t part = 1; part <= parts; ++part) {
        char name[32];
        snprintf(name, sizeof name, "QZ%c%c%05zu", static_cast<char>('A' + part % 26), static_cast<char>('A' + part / 26 % 26), part);
        const std::string reference = "J" + std::to_string(part);
        components += comp(reference, "X", name);
        nets += net(part, reference, "1");
    }
    return netlist(components, nets);
}

// A netlist of `lines` parts, each its own footprint text and value, and a
// map and an .equ file of a line for each.
void writeMaps(const std::string& folder, size_t lines) {
    std::string components, nets, map, equ;
    for (size_t part = 1; part <= lines; ++part) {
        const std::string number = std::to_string(part), reference = "R" + number;
        components += comp(reference, "V" + number, "F" + number);
        nets += net(part, reference, "1");
        map += "\"F" + number + "\" \"R\" \"Resistor_SMD:R_0805_2012Metric\"\n";
        equ += "'V" + number + "' 'Resistor_SMD:R_0805_2012Metric'\n";
    }
    write(folder + "/board.net", netlist(components, nets));
    write(folder + "/board.map", map);
    write(folder + "/board.equ", equ);
}

// A project whose symbol library holds BIG, a transistor on TO-92 of
// `pins` pins (E, B and C, then P4 ...), and a netlist of one such part
// on an older TO92, whose suggestions each look for its pinout.
void writeSymbolProject(const std::string& folder, size_t pins) {
    std::string library = "(kicad_symbol_lib (version 20241209) (generator \"bench\")\n  (symbol \"BIG\" (property \"Footprint\" "
                          "\"Package_TO_SOT_THT:TO-92_Inline\" (at 0 0 0))\n    (symbol \"BIG_1_1\"\n";
    for (size_t pin = 1; pin <= pins; ++pin) {
        const std::string name = pin <= 3 ? std::string(1, "EBC"[pin - 1]) : "P" + std::to_string(pin);
        library += "      (pin passive line (at 0 " + std::to_string(pin) + " 0) (length 2.54) (name \"" + name +
                   "\" (effects (font (size 1 1)))) (number \"" + std::to_string(pin) + "\" (effects (font (size 1 1)))))\n";
    }
    write(folder + "/Big.kicad_sym", library + "    )\n  )\n)\n");
    write(folder + "/sym-lib-table",
          "(sym_lib_table (version 7)\n  (lib (name \"Big\")(type \"KiCad\")(uri \"${KIPRJMOD}/Big.kicad_sym\")(options \"\")(descr \"\"))\n)\n");
    write(folder + "/board.net", netlist(comp("Q1", "BIG", "TO92"), net(1, "Q1", "E") + net(2, "Q1", "B") + net(3, "Q1", "C")));
}

// A library Diode_Big of one footprint D_Big of about `megabytes` MB,
// pads 1 and 2 by turns, as a diode's, with the table that names it.
size_t writeBigDiode(const std::string& folder, double megabytes) {
    std::string text = "(footprint \"D_Big\"\n\t(layer \"F.Cu\")\n\t(fp_rect (start -1 -1) (end 1270 1646) (layer \"F.Fab\"))\n";
    for (size_t pad = 0; static_cast<double>(text.size()) < megabytes * 1e6; ++pad) {
        char line[128];
        snprintf(line, sizeof line, "\t(pad \"%zu\" smd rect (at %.2f %.2f) (size 0.6 1.2) (layers \"F.Cu\"))\n", 1 + pad % 2,
                 static_cast<double>(pad % 1000) * 1.27, static_cast<double>(pad / 1000) * -2.54);
        text += line;
    }
    text += ")\n";
    write(folder + "/Diode_Big.pretty/D_Big.kicad_mod", text);
    write(folder + "/config/10.0/fp-lib-table", "(fp_lib_table (version 7)\n  (lib (name \"Diode_Big\")(type \"KiCad\")(uri \"" + folder +
                                                    "/Diode_Big.pretty\")(options \"\")(descr \"\"))\n)\n");
    return text.size();
}

// A configuration folder whose fp-lib-table has `rows` rows, each naming
// one library of 67 footprints, and a netlist of one part whose footprint
// that library lacks.
void writeRowsOfOneLibrary(const std::string& folder, size_t rows) {
    for (int i = 0; i < 67; ++i)
        write(folder + "/One.pretty/R_" + std::to_string(i) + ".kicad_mod",
              "(footprint \"R_" + std::to_string(i) + "\"\n\t(layer \"F.Cu\")\n\t(pad \"1\" smd rect (at 0 0) (size 1 1) (layers \"F.Cu\"))\n"
              "\t(pad \"2\" smd rect (at 2 0) (size 1 1) (layers \"F.Cu\"))\n)\n");
    std::string table = "(fp_lib_table (version 7)\n";
    for (size_t row = 0; row < rows; ++row)
        table += "  (lib (name \"L" + std::to_string(row) + "\")(type \"KiCad\")(uri \"" + folder + "/One.pretty\")(options \"\")(descr \"\"))\n";
    write(folder + "/config/10.0/fp-lib-table", table + ")\n");
    write(folder + "/board.net", netlist(comp("R1", "10k", "L0:R_NONE"), net(1, "R1", "1") + net(2, "R1", "2")));
}

// A project whose symbol WIDE has `pins` pins named prefix + n on pad n,
// drawn on Wide:WIDE, a footprint of as many pads, and a netlist of one
// part of those pins on an older name of it.
void writeWideProject(const std::string& folder, size_t pins, const std::string& prefix) {
    std::string library = "(kicad_symbol_lib (version 20241209) (generator \"bench\")\n  (symbol \"WIDE\" (property \"Footprint\" "
                          "\"Wide:WIDE\" (at 0 0 0))\n    (symbol \"WIDE_1_1\"\n";
    std::string footprint = "(footprint \"WIDE\"\n\t(layer \"F.Cu\")\n", nets;
    for (size_t pin = 1; pin <= pins; ++pin) {
        const std::string number = std::to_string(pin), at = std::to_string(pin % 1000) + " " + std::to_string(pin / 1000);
        library += "      (pin passive line (at " + at + " 0) (length 2.54) (name \"" + prefix + number +
                   "\" (effects (font (size 1 1)))) (number \"" + number + "\" (effects (font (size 1 1)))))\n";
        footprint += "\t(pad \"" + number + "\" smd rect (at " + at + ") (size 0.5 0.5) (layers \"F.Cu\"))\n";
        nets += net(pin, "U1", prefix + number);
    }
    write(folder + "/Wide.kicad_sym", library + "    )\n  )\n)\n");
    write(folder + "/Wide.pretty/WIDE.kicad_mod", footprint + ")\n");
    write(folder + "/sym-lib-table",
          "(sym_lib_table (version 7)\n  (lib (name \"Wide\")(type \"KiCad\")(uri \"${KIPRJMOD}/Wide.kicad_sym\")(options \"\")(descr \"\"))\n)\n");
    write(folder + "/fp-lib-table",
          "(fp_lib_table (version 7)\n  (lib (name \"Wide\")(type \"KiCad\")(uri \"${KIPRJMOD}/Wide.pretty\")(options \"\")(descr \"\"))\n)\n");
    write(folder + "/board.net", netlist(comp("U1", "WIDE", "Old:WIDE"), nets));
}

// A project whose transistor library holds 40,000 symbols named `names`
// and a letter and a number (Q_NPN_A0 has no lookup key, LM11-A0 that of
// LM11), and a netlist of `parts` transistors on a SOT-23, each of a value
// of its own that `values` starts, as the names' key or start.
void writeSymbolNamesProject(const std::string& folder, size_t parts, const std::string& names, const std::string& values) {
    std::string library = "(kicad_symbol_lib (version 20241209) (generator \"bench\")\n";
    for (size_t i = 0; i < 40000; ++i) {
        const std::string name = names + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i);
        library += "  (symbol \"" + name + "\" (property \"Footprint\" \"\" (at 0 0 0))\n    (symbol \"" + name +
                   "_1_1\"\n      (pin passive line (at 0 0 0) (length 2.54) (name \"E\" (effects (font (size 1 1)))) (number \"1\" "
                   "(effects (font (size 1 1)))))))\n";
    }
    write(folder + "/Many.kicad_sym", library + ")\n");
    write(folder + "/sym-lib-table", "(sym_lib_table (version 7)\n  (lib (name \"Transistor_Many\")(type \"KiCad\")(uri "
                                     "\"${KIPRJMOD}/Many.kicad_sym\")(options \"\")(descr \"\"))\n)\n");
    std::string components, nets;
    for (size_t part = 1; part <= parts; ++part) {
        const std::string reference = "Q" + std::to_string(part);
        components += comp(reference, values + std::to_string(part), "Package_TO_SOT_SMD:SOT-23");
        nets += net(part, reference, "1");
    }
    write(folder + "/board.net", netlist(components, nets));
}

// The least time of kTries runs.
ProgramRun best(const RunProgram& run, const std::vector<std::string>& arguments) {
    ProgramRun least;
    for (int i = 0; i < kTries; ++i) {
        const ProgramRun one = run(arguments);
        if (!one.ran) fail("morv-footprints failed: " + arguments[0] + " " + arguments[1]);
        if (i == 0 || one.seconds < least.seconds) least = one;
    }
    return least;
}

void timeLine(const char* what, const char* floor, double seconds, double floorSeconds) {
    printf("%-44s %9.2f %9.2f %7.2f   %s\n", what, seconds, floorSeconds, floorSeconds > 0 ? seconds / floorSeconds : 0.0, floor);
}

void memoryLine(const char* what, double inputBytes, const ProgramRun& run) {
    const double input = inputBytes / 1e6;
    printf("%-52s %9.1f %9.1f %7.2f %7.1f\n", what, input, run.peakMegabytes, run.peakMegabytes / input, run.seconds);
}

void timeLines(const std::string& folder, const std::string& config, const RunProgram& run) {
    const std::vector<std::string> libraries = {"--kicad-config", config};
    const auto check = [&](const std::string& netlist, std::vector<std::string> more) {
        std::vector<std::string> arguments = {"check", netlist};
        arguments.insert(arguments.end(), libraries.begin(), libraries.end());
        arguments.insert(arguments.end(), more.begin(), more.end());
        return best(run, arguments).seconds;
    };
    printf("\nmorv-footprints where time grew faster than the input (s, the least of %d runs)\n", kTries);
    printf("%-44s %9s %9s %7s   %s\n", "", "time", "floor", "ratio", "floor");
    for (const size_t pins : {size_t(100000), size_t(1000000)}) {
        write(folder + "/one.net", pinsNetlist(1, pins));
        write(folder + "/many.net", pinsNetlist(pins / 2, 2));
        const std::string what = "check: one part of " + std::to_string(pins) + " distinct pins";
        timeLine(what.c_str(), "the same pins, two on each part", check(folder + "/one.net", {}), check(folder + "/many.net", {}));
    }
    for (const size_t pins : {size_t(6000), size_t(60000)}) writeSymbolProject(folder + "/symbol" + std::to_string(pins), pins);
    timeLine("check: a KiCad symbol of 60,000 pins", "10 x one of 6,000 pins",
             check(folder + "/symbol60000/board.net", {"--project", folder + "/symbol60000"}),
             10 * check(folder + "/symbol6000/board.net", {"--project", folder + "/symbol6000"}));
    const char kDiode[] = "Diode_THT:D_DO-35_SOD27_P7.62mm_Horizontal";
    write(folder + "/diodes.net", diodesNetlist(100000, kDiode));
    write(folder + "/diodes-tenth.net", diodesNetlist(10000, kDiode));
    timeLine("check --html: 100,000 diodes drawn", "10 x 10,000 drawn", check(folder + "/diodes.net", {"--html", folder + "/diodes.html"}),
             10 * check(folder + "/diodes-tenth.net", {"--html", folder + "/diodes.html"}));
    write(folder + "/numbers.net", partNumbersNetlist(10000));
    write(folder + "/numbers-tenth.net", partNumbersNetlist(1000));
    timeLine("check: 10,000 names read as part numbers", "10 x 1,000 such names", check(folder + "/numbers.net", {}),
             10 * check(folder + "/numbers-tenth.net", {}));
    for (const size_t rows : {size_t(10000), size_t(100000)}) writeRowsOfOneLibrary(folder + "/rows" + std::to_string(rows), rows);
    const auto rowsCheck = [&](size_t rows) {
        const std::string at = folder + "/rows" + std::to_string(rows);
        return best(run, {"check", at + "/board.net", "--kicad-config", at + "/config"}).seconds;
    };
    timeLine("check: 100,000 rows naming one library, 1 part", "10 x 10,000 such rows", rowsCheck(100000), 10 * rowsCheck(10000));
    for (const char* prefix : {"SIG", "P"})
        for (const size_t pins : {size_t(6000), size_t(60000)}) writeWideProject(folder + "/wide" + prefix + std::to_string(pins), pins, prefix);
    for (const auto& each : {std::make_pair("SIG", "check: a part of 60,000 pins named by function"),
                             std::make_pair("P", "check: a part of 60,000 pins named Pn")}) {
        const auto wide = [&](size_t pins) {
            const std::string at = folder + "/wide" + each.first + std::to_string(pins);
            return check(at + "/board.net", {"--project", at});
        };
        timeLine(each.second, "10 x one of 6,000 pins", wide(60000), 10 * wide(6000));
    }
    for (const auto& each : {std::make_tuple("keyless", "Q_NPN_", "Q_PNP_", "check: 10,000 values, 40,000 symbols of no key"),
                             std::make_tuple("keyed", "LM11-", "LM11-Z0", "check: 10,000 values, 40,000 symbols of one key")}) {
        const auto spelled = [&](size_t parts) {
            const std::string at = folder + "/" + std::get<0>(each) + std::to_string(parts);
            writeSymbolNamesProject(at, parts, std::get<1>(each), std::get<2>(each));
            return check(at + "/board.net", {"--project", at});
        };
        timeLine(std::get<3>(each), "10 x 1,000 values", spelled(10000), 10 * spelled(1000));
    }
    writeMaps(folder + "/maps", 100000);
    writeMaps(folder + "/maps-tenth", 10000);
    for (const auto& map : {std::make_pair("board.map", "apply: a map of 100,000 lines"),
                            std::make_pair("board.equ", "apply: a .equ of 100,000 lines")}) {
        const auto apply = [&](const std::string& maps) {
            return best(run, {"apply", maps + "/board.net", maps + "/" + map.first, "-o", folder + "/applied.net"}).seconds;
        };
        timeLine(map.second, "10 x one of 10,000 lines", apply(folder + "/maps"), 10 * apply(folder + "/maps-tenth"));
    }
}

// A board of the host's as the KiCAD S-expr plug-in writes it, of about
// 243 MB, with a map that gives its resistors another footprint and turns
// its diodes round.
size_t writeLargeBoard(const std::string& folder) {
    BenchBoard board;
    makeBoard(577000, BoardKind::ascii, &board);
    fs::create_directories(folder);
    const std::u16string path = fs::path(folder + "/board.net").u16string();
    if (fnWriteNetList(path.c_str(), &board.netList) != MORV_WRITTEN) fail("the plug-in could not write the large board");
    write(folder + "/board.map", "\"Resistor_SMD:R_0603_1608Metric\" \"R\" \"Resistor_SMD:R_0805_2012Metric\"\n"
                                 "\"Diode_SMD:D_SOD-123\" \"D\" \"Diode_SMD:D_SOD-323\" \"1\"=\"2\" \"2\"=\"1\"\n");
    return static_cast<size_t>(fs::file_size(folder + "/board.net"));
}

void memoryLines(const std::string& folder, const std::string& config, const RunProgram& run) {
    printf("\nmorv-footprints' memory where it grew faster than the input (one run each; goal: peak at most 3 x the input)\n");
    printf("%-52s %9s %9s %7s %7s\n", "", "input MB", "peak MB", "ratio", "s");
    const size_t bytes = writeLargeBoard(folder + "/board");
    const std::string board = folder + "/board/board.net";
    const std::vector<std::pair<const char*, std::vector<std::string>>> commands = {
        {"check, a netlist of 577,000 parts", {"check", board, "--kicad-config", config}},
        {"check --json, the same", {"check", board, "--kicad-config", config, "--json"}},
        {"check --html, the same", {"check", board, "--kicad-config", config, "--html", folder + "/board/board.html"}},
        {"map, the same", {"map", board, "--kicad-config", config, "-o", folder + "/board/out.map"}},
        {"apply, the same, a map for its resistors and diodes", {"apply", board, folder + "/board/board.map", "-o", folder + "/board/out.net"}},
    };
    for (const auto& command : commands) {
        const ProgramRun once = run(command.second);
        if (!once.ran) fail(std::string("morv-footprints failed: ") + command.first);
        memoryLine(command.first, static_cast<double>(bytes), once);
    }
    fs::remove_all(folder + "/board");
    const struct {
        const char* what;
        double megabytes;
        size_t parts;
        bool page;
    } big[] = {{"check, 100 diodes found on one 14 MB footprint", 14, 100, false},
               {"check --html, 20 diodes drawn on one 142 MB footprint", 142, 20, true}};
    for (const auto& each : big) {
        const std::string library = folder + "/big";
        const size_t footprint = writeBigDiode(library, each.megabytes);
        write(library + "/diodes.net", diodesNetlist(each.parts, "Diode_Big:D_Big"));
        std::vector<std::string> arguments = {"check", library + "/diodes.net", "--kicad-config", library + "/config"};
        if (each.page) arguments.insert(arguments.end(), {"--html", library + "/page.html"});
        const ProgramRun once = run(arguments);
        if (!once.ran) fail(std::string("morv-footprints failed: ") + each.what);
        memoryLine(each.what, static_cast<double>(footprint), once);
        fs::remove_all(library);
    }
}

} // namespace

void printGrowth(const std::string& scratch, const std::string& config, const RunProgram& run) {
    const std::string folder = scratch + "/large";
    timeLines(folder, config, run);
    fs::remove_all(folder);
    memoryLines(folder, config, run);
    fs::remove_all(folder);
}
