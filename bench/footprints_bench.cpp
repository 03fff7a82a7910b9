// morv-footprints against its floor: a check of a netlist whose every
// footprint is a name KiCad lacks, with suggestions for every part, and
// one read of every .kicad_mod file of the libraries, in the same run.
//
//   readFloor   opens, reads and closes each footprint file once: the least
//               a tool that looks into every footprint must do;
//   check       what `morv-footprints check` does: reads the tables, lists
//               every library, reads the netlist, finds each part's verdict
//               and up to five suggestions for each group, from the files
//               of the best-ranked names, with the pin maps of parts whose
//               pins are named by what they do, from the symbol libraries
//               it reads for them, and the notes on polarized parts;
//   checkProgram  the program itself, started once per run; its peak memory
//               is measured once more from a fresh copy of this benchmark,
//               since a child's peak counts the heap of its parent.
//
// Then tables that grow: 100,000 rows of missing folders, 100,000 rows
// naming one library of 1,000 footprints (and the program's peak against
// them), ten Table rows in each of nine tables naming the next, and
// variables eight levels deep naming the next ten times.
//
// Then the program's memory for one large footprint file: a check of one
// part whose footprint is a generated .kicad_mod of kBigPads pads (some
// 50 MB), the peak resident memory of that run less that of the same check
// against a footprint of two pads, per MB of the file.
//
// The libraries are a KiCad footprint folder (--footprints DIR, else
// $MORV_KICAD_FOOTPRINTS, else /usr/share/kicad/footprints), every .pretty
// in it a row of a table made here, and the symbol folder beside it
// (--symbols DIR, else $MORV_KICAD_SYMBOLS, else the footprint folder's
// sibling "symbols"), every .kicad_sym in it a row of a sym-lib-table. The
// netlist has --parts parts (default 2,000), each taking an old name, its
// prefix, value and pins from tests/footprints/fixtures/old-names.tsv in
// turn, and then from kNamedPins, parts whose pins need a pin map. After the runs it prints
// the medians, check / read floor, the program's peak memory, and its
// memory per MB of one large footprint file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "footprints_growth.h"
#include "host_platform.h"
#include "kicad/netlist_file.h"
#include "medians.h"
#include "platform/files.h"

namespace {

constexpr int kRepetitions = 9;
constexpr int kBigPads = 648000;
constexpr double kMemoryGoal = 3; // peak bytes per byte of a footprint file

std::string footprintFolder, symbolFolder;
size_t symbolCount = 0;

// Parts of older libraries whose pins are named by what they do.
const std::vector<std::vector<std::string>> kNamedPins = {
    {"TO-92", "Q", "2N3904", "E,B,C"},          {"TO-92", "Q", "BC547B", "C,B,E"},      {"SOT-23", "Q", "MMBT3904LT1G", "B,E,C"},
    {"SOT-23", "Q", "BSS138", "G,S,D"},         {"TO-220", "U", "LM7805CT", "IN,GND,OUT"}, {"TO92", "U", "78L05", "IN,GND,OUT"},
    {"SOT-223", "U", "AMS1117-3.3", "IN,GND,OUT"}, {"DO-41", "D", "1N4007", "A,K"},     {"LED5MM", "D", "LED red", "A,K"},
    {"CP.2/.4", "C", "100u", "+,-"},            {"TO-92", "Q", "2N2222", "E,B,C"},      {"TO220", "Q", "IRLZ44N", "G,D,S"},
};
int partCount = 2000;
std::string scratch;
std::vector<std::string> footprintFiles;
size_t footprintBytes = 0;

void fail(const std::string& message) {
    fprintf(stderr, "footprints_bench: %s\n", message.c_str());
    exit(2);
}

void write(const std::string& path, const std::string& text) {
    std::string error;
    if (!footprints::replaceFile(path, text, &error)) fail(error);
}

// The table of every library in the folder, and the list of their files.
void makeTable() {
    std::vector<footprints::FolderEntry> libraries;
    footprints::FolderProblem problem;
    if (!footprints::listFolder(footprintFolder, &libraries, &problem))
        fail("cannot read " + footprintFolder + ": " + problem.reason);
    std::string table = "(fp_lib_table\n\t(version 7)\n";
    size_t count = 0;
    for (const footprints::FolderEntry& library : libraries) {
        const std::string& name = library.name;
        if (!library.isFolder || name.size() < 8 || name.compare(name.size() - 7, 7, ".pretty") != 0) continue;
        const std::string folder = footprints::joinPath(footprintFolder, name);
        table += "\t(lib (name \"" + name.substr(0, name.size() - 7) + "\")(type \"KiCad\")(uri \"" + folder +
                 "\")(options \"\")(descr \"\"))\n";
        ++count;
        std::vector<footprints::FolderEntry> files;
        footprints::listFolder(folder, &files, nullptr);
        for (const footprints::FolderEntry& file : files)
            if (file.name.size() > 10 && file.name.compare(file.name.size() - 10, 10, ".kicad_mod") == 0)
                footprintFiles.push_back(footprints::joinPath(folder, file.name));
    }
    if (count == 0) fail("no .pretty library in " + footprintFolder);
    mkdir((scratch + "/config").c_str(), 0755);
    mkdir((scratch + "/config/10.0").c_str(), 0755);
    write(scratch + "/config/10.0/fp-lib-table", table + ")\n");
    std::string symbols = "(sym_lib_table\n\t(version 7)\n";
    std::vector<footprints::FolderEntry> files;
    footprints::listFolder(symbolFolder, &files, nullptr);
    for (const footprints::FolderEntry& file : files) {
        const std::string& name = file.name;
        if (name.size() < 11 || name.compare(name.size() - 10, 10, ".kicad_sym") != 0) continue;
        symbols += "\t(lib (name \"" + name.substr(0, name.size() - 10) + "\")(type \"KiCad\")(uri \"" +
                   footprints::joinPath(symbolFolder, name) + "\")(options \"\")(descr \"\"))\n";
        ++symbolCount;
    }
    write(scratch + "/config/10.0/sym-lib-table", symbols + ")\n");
    printf("%zu libraries, %zu footprints in %s; %zu symbol libraries in %s\n", count, footprintFiles.size(),
           footprintFolder.c_str(), symbolCount, symbolFolder.c_str());
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

// An S-expression netlist of partCount parts with the old names in turn.
void makeNetlist() {
    std::ifstream cases(MORV_OLD_NAMES);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(cases, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("old_name", 0) == 0) continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        rows.push_back(fields);
    }
    if (rows.empty()) fail("no cases in " MORV_OLD_NAMES);
    rows.insert(rows.end(), kNamedPins.begin(), kNamedPins.end());
    std::string components, nets;
    int code = 0;
    for (int i = 0; i < partCount; ++i) {
        const std::vector<std::string>& row = rows[static_cast<size_t>(i) % rows.size()];
        const std::string reference = row[1] + std::to_string(i + 1);
        components += "    (comp (ref " + quoted(reference) + ") (value " + quoted(row[2]) + ") (footprint " +
                      quoted(row[0]) + "))\n";
        std::istringstream pins(row[3]);
        for (std::string pin; std::getline(pins, pin, ',');) {
            const std::string net = std::to_string(++code);
            nets += "    (net (code \"" + net + "\") (name \"N" + net + "\") (node (ref " + quoted(reference) + ") (pin " +
                    quoted(pin) + ")))\n";
        }
    }
    write(scratch + "/board.net", "(export (version \"E\")\n  (components\n" + components + "  )\n  (nets\n" + nets + "  ))\n");
}

void readFloor(benchmark::State& state) {
    std::vector<char> block(1 << 16);
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& path : footprintFiles) {
            const int file = open(path.c_str(), O_RDONLY);
            ssize_t got;
            while (file >= 0 && (got = read(file, block.data(), block.size())) > 0) bytes += static_cast<size_t>(got);
            if (file >= 0) close(file);
        }
        footprintBytes = bytes;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(footprintBytes) * state.iterations());
}

void check(benchmark::State& state) {
    size_t notFound = 0, suggested = 0, mapped = 0, symbolFiles = 0;
    for (auto _ : state) {
        footprints::LibrarySet libraries;
        footprints::Problem problem;
        if (!footprints::loadLibraries({scratch + "/config", "", {}}, &libraries, &problem)) fail(problem.message);
        footprints::LibrarySet symbols;
        if (!footprints::loadSymbolLibraries({scratch + "/config", "", {}}, &symbols, &problem)) fail(problem.message);
        std::string text, error;
        footprints::Netlist netlist;
        footprints::Problem netlistProblem;
        if (!host::readFile(scratch + "/board.net", host::FileLimit{size_t(1) << 30, "a netlist"}, &text, &error) || !footprints::readNetlist(text, &netlist, &netlistProblem))
            fail("cannot read the netlist");
        const footprints::Check result = footprints::checkNetlist(netlist, libraries, 5, &symbols);
        notFound = result.problems;
        suggested = mapped = 0;
        for (const footprints::PartGroup& group : result.groups) {
            suggested += group.suggestions.empty() ? 0 : group.parts.size();
            mapped += group.suggestions.empty() || group.suggestions[0].pinMap.empty() ? 0 : group.parts.size();
        }
        symbolFiles = result.symbolFilesRead;
        benchmark::DoNotOptimize(result);
    }
    state.counters["parts_not_found"] = static_cast<double>(notFound);
    state.counters["parts_with_suggestions"] = static_cast<double>(suggested);
    state.counters["parts_with_pin_maps"] = static_cast<double>(mapped);
    state.counters["symbol_files_read"] = static_cast<double>(symbolFiles);
}

std::vector<char*> argvOf(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Runs a program, its output to /dev/null: its exit status (-1 when it
// did not exit) and what it used.
int runQuietly(const std::vector<std::string>& command, struct rusage* usage) {
    std::vector<char*> argv = argvOf(command);
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    wait4(child, &status, 0, usage);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> checkCommand(const std::string& netlist, const std::string& config) {
    return {MORV_FOOTPRINTS, "check", netlist, "--kicad-config", config};
}

// A child's peak counts the heap of the process it was forked from, which
// here holds the benchmark's own: the program is started instead by a
// fresh copy of this one (--peak-of, in main), which prints its peak.
const char kPeakOf[] = "--peak-of";

// A command's peak resident memory in kilobytes; 0 when it fails.
long peakOf(std::vector<std::string> command) {
    int output[2];
    if (pipe(output) != 0) return 0;
    command.insert(command.begin(), {"/proc/self/exe", kPeakOf});
    std::vector<char*> argv = argvOf(command);
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], 1);
        close(output[0]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    char text[32] = {};
    ssize_t got = 0;
    for (ssize_t more; got < static_cast<ssize_t>(sizeof text - 1) &&
                       (more = read(output[0], text + got, sizeof text - 1 - static_cast<size_t>(got))) > 0;)
        got += more;
    close(output[0]);
    waitpid(child, nullptr, 0);
    return atol(text);
}

// The program's peak resident memory in kilobytes, checking netlist
// against config; 0 when it fails.
long peakKilobytes(const std::string& netlist, const std::string& config) { return peakOf(checkCommand(netlist, config)); }

// The program run once with these arguments: its time and its peak.
ProgramRun measured(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {MORV_FOOTPRINTS};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto start = std::chrono::steady_clock::now();
    const long peak = peakOf(command);
    ProgramRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(peak) * 1024 / 1e6;
    run.ran = peak > 0;
    return run;
}

// --peak-of PROGRAM ARGUMENTS: the program's peak in kilobytes, or 0 when
// it fails.
int printPeakOf(int argc, char** argv) {
    struct rusage usage {};
    const int status = runQuietly(std::vector<std::string>(argv + 2, argv + argc), &usage);
    printf("%ld\n", status == 0 || status == 1 ? usage.ru_maxrss : 0L);
    return 0;
}

// The program as a user runs it, in a child.
void checkProgram(benchmark::State& state) {
    const std::vector<std::string> command = checkCommand(scratch + "/board.net", scratch + "/config");
    for (auto _ : state) {
        struct rusage usage {};
        const int status = runQuietly(command, &usage);
        if (status != 0 && status != 1) state.SkipWithError("morv-footprints failed");
    }
}

std::string padLine(int number) {
    char line[128];
    snprintf(line, sizeof line, "\t(pad \"%d\" smd rect (at %.2f %.2f) (size 0.6 1.2) (layers \"F.Cu\"))\n",
             number, (number % 1000) * 1.27, (number / 1000) * -2.54);
    return line;
}

struct FootprintMemory {
    double megabytes = 0;             // of the large file
    double perMegabyte = 0;           // the check's peak beyond the small one's, per MB of it
    double peak = 0, smallPeak = 0;   // MB
};

// A library of a large footprint and a small one, a table for it and a
// one-part netlist for each; their checks' peaks, then all removed.
FootprintMemory footprintMemory() {
    const std::string folder = scratch + "/big", library = folder + "/Big.pretty";
    mkdir(folder.c_str(), 0755);
    mkdir(library.c_str(), 0755);
    mkdir((folder + "/10.0").c_str(), 0755);
    std::string big = "(footprint \"Huge\"\n\t(layer \"F.Cu\")\n\t(fp_rect (start -1 -1) (end 1270 1646) (layer \"F.Fab\"))\n";
    for (int pad = 1; pad <= kBigPads; ++pad) big += padLine(pad);
    big += ")\n";
    write(library + "/Huge.kicad_mod", big);
    write(library + "/Small.kicad_mod", "(footprint \"Small\"\n\t(layer \"F.Cu\")\n" + padLine(1) + padLine(2) + ")\n");
    write(folder + "/10.0/fp-lib-table",
          "(fp_lib_table\n\t(version 7)\n\t(lib (name \"Big\")(type \"KiCad\")(uri \"" + library + "\")(options \"\")(descr \"\")))\n");
    long peaks[2] = {0, 0};
    const char* names[2] = {"Small", "Huge"};
    for (int i = 0; i < 2; ++i) {
        const std::string netlist = folder + "/" + names[i] + ".net";
        write(netlist, std::string("(export (version \"E\")\n  (components\n    (comp (ref \"U1\") (value \"X\") (footprint \"Big:") +
                           names[i] + "\")))\n  (nets\n    (net (code \"1\") (name \"A\") (node (ref \"U1\") (pin \"1\")))))\n");
        peaks[i] = peakKilobytes(netlist, folder);
        unlink(netlist.c_str());
    }
    FootprintMemory memory;
    memory.megabytes = static_cast<double>(big.size()) / 1e6;
    memory.peak = static_cast<double>(peaks[1]) * 1024 / 1e6;
    memory.smallPeak = static_cast<double>(peaks[0]) * 1024 / 1e6;
    if (peaks[0] > 0 && peaks[1] > 0)
        memory.perMegabyte = static_cast<double>(peaks[1] - peaks[0]) * 1024 / static_cast<double>(big.size());
    for (const char* name : {"/Big.pretty/Huge.kicad_mod", "/Big.pretty/Small.kicad_mod", "/10.0/fp-lib-table"})
        unlink((folder + name).c_str());
    for (const char* name : {"/Big.pretty", "/10.0", ""}) rmdir((folder + name).c_str());
    return memory;
}

// Growth: tables, Table rows and variables at the sizes that once took
// minutes or gigabytes, each in scratch/growth/NAME as a configuration
// folder of its own.
constexpr int kManyRows = 100000;
constexpr int kLibraryFootprints = 1000;

std::string growthConfig(const char* name) { return scratch + "/growth/" + name; }

void removeTree(const std::string& path) {
    std::vector<footprints::FolderEntry> entries;
    footprints::listFolder(path, &entries, nullptr);
    for (const footprints::FolderEntry& entry : entries) {
        const std::string inner = footprints::joinPath(path, entry.name);
        if (entry.isFolder) removeTree(inner);
        else unlink(inner.c_str());
    }
    rmdir(path.c_str());
}

void makeConfig(const char* name, const std::string& table, const std::string& common = "") {
    const std::string folder = growthConfig(name) + "/10.0";
    mkdir(growthConfig(name).c_str(), 0755);
    mkdir(folder.c_str(), 0755);
    write(folder + "/fp-lib-table", table);
    if (!common.empty()) write(folder + "/kicad_common.json", common);
}

std::string tableRow(const std::string& nickname, const std::string& uri, const char* type = "KiCad") {
    return "\t(lib (name \"" + nickname + "\")(type \"" + type + "\")(uri \"" + uri + "\")(options \"\")(descr \"\"))\n";
}

void makeGrowth() {
    // kManyRows rows of missing folders; kManyRows rows naming one library.
    const std::string library = scratch + "/growth/Big.pretty";
    mkdir((scratch + "/growth").c_str(), 0755);
    mkdir(library.c_str(), 0755);
    for (int i = 0; i < kLibraryFootprints; ++i)
        write(library + "/F" + std::to_string(i) + ".kicad_mod", "(footprint \"F\"\n\t(layer \"F.Cu\")\n" + padLine(1) + ")\n");
    std::string missing = "(fp_lib_table\n\t(version 7)\n", one = missing;
    for (int i = 0; i < kManyRows; ++i) {
        missing += tableRow("L" + std::to_string(i), scratch + "/growth/none/L" + std::to_string(i) + ".pretty");
        one += tableRow("L" + std::to_string(i), library);
    }
    makeConfig("rows", missing + ")\n");
    makeConfig("rows-one-library", one + ")\n");
    write(scratch + "/growth/one-part.net", "(export (version \"E\")\n  (components\n    (comp (ref \"U1\") (value \"X\") "
                                             "(footprint \"L0:F0\")))\n  (nets\n    (net (code \"1\") (name \"A\") (node (ref "
                                             "\"U1\") (pin \"1\")))))\n");
    // Ten Table rows in each of nine tables, each naming the next.
    for (int level = 9; level >= 0; --level) {
        std::string table = "(fp_lib_table\n\t(version 7)\n";
        for (int i = 0; i < (level == 9 ? 0 : 10); ++i)
            table += tableRow("T" + std::to_string(level) + "_" + std::to_string(i),
                              scratch + "/growth/level" + std::to_string(level + 1) + ".table", "Table");
        if (level == 9) table += tableRow("Leaf", library);
        write(scratch + "/growth/level" + std::to_string(level) + ".table", table + ")\n");
    }
    makeConfig("nested", "(fp_lib_table\n\t(version 7)\n" + tableRow("T", scratch + "/growth/level0.table", "Table") + ")\n");
    // Eight levels of variables, each naming the next ten times.
    std::string vars;
    for (int level = 0; level < 8; ++level) {
        std::string value;
        for (int i = 0; i < 10; ++i) value += level == 7 ? "abcdefghij" : "${V" + std::to_string(level + 1) + "}";
        vars += (vars.empty() ? "" : ", ") + ("\"V" + std::to_string(level) + "\": \"" + value + "\"");
    }
    makeConfig("variables", "(fp_lib_table\n\t(version 7)\n" + tableRow("Huge", "/${V0}") + ")\n",
               "{\"environment\": {\"vars\": {" + vars + "}}}");
}

const char* const kGrowth[] = {"rows", "rows-one-library", "nested", "variables"};

// Reading the tables of growth configuration kGrowth[range(0)].
void growthTables(benchmark::State& state) {
    const std::string config = growthConfig(kGrowth[state.range(0)]);
    size_t libraries = 0;
    for (auto _ : state) {
        footprints::LibrarySet set;
        footprints::Problem problem;
        const bool loaded = footprints::loadLibraries({config, "", {}}, &set, &problem);
        // Variables within variables are refused once past a path's length.
        if (loaded == (state.range(0) == 3)) state.SkipWithError(loaded ? "the variables were not refused" : problem.message.c_str());
        libraries = set.libraries.size();
        benchmark::DoNotOptimize(set);
    }
    state.counters["libraries"] = static_cast<double>(libraries);
}

void repeated(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->UseRealTime();
}

BENCHMARK(readFloor)->Apply(repeated);
BENCHMARK(check)->Apply(repeated);
BENCHMARK(checkProgram)->Apply(repeated);
BENCHMARK(growthTables)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && strcmp(argv[1], kPeakOf) == 0) return printPeakOf(argc, argv);
    std::vector<char*> arguments(argv, argv + argc);
    const char* fromEnvironment = getenv("MORV_KICAD_FOOTPRINTS");
    footprintFolder = fromEnvironment != nullptr ? fromEnvironment : "/usr/share/kicad/footprints";
    for (auto at = arguments.begin() + 1; at != arguments.end();) {
        const std::string argument = *at;
        if (argument.rfind("--footprints=", 0) == 0) {
            footprintFolder = argument.substr(13);
        } else if (argument.rfind("--symbols=", 0) == 0) {
            symbolFolder = argument.substr(10);
        } else if (argument.rfind("--parts=", 0) == 0) {
            partCount = atoi(argument.c_str() + 8);
        } else {
            ++at;
            continue;
        }
        at = arguments.erase(at);
    }
    if (symbolFolder.empty()) {
        const char* symbolsFromEnvironment = getenv("MORV_KICAD_SYMBOLS");
        std::string beside = footprintFolder;
        while (beside.size() > 1 && beside.back() == '/') beside.pop_back();
        beside = beside.substr(0, beside.rfind('/') + 1) + "symbols";
        symbolFolder = symbolsFromEnvironment != nullptr ? symbolsFromEnvironment : beside;
    }
    char pattern[] = "/tmp/morv-footprints-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) fail("mkdtemp failed");
    scratch = pattern;
    makeTable();
    makeNetlist();
    makeGrowth();
    MedianReporter reporter;
    if (!runInterleaved(arguments, &reporter)) return 1;
    benchmark::Shutdown();
    const double floor = reporter.seconds["readFloor"][0], checked = reporter.seconds["check"][0];
    printf("\nmorv-footprints, %d parts against %zu footprints (%.1f MB): medians of %d runs\n", partCount,
           footprintFiles.size(), static_cast<double>(footprintBytes) / 1e6, kRepetitions);
    printf("%12s %12s %14s %18s %16s\n", "read floor", "check", "check/floor", "program (ms)", "program peak MB");
    printf("%9.1f ms %9.1f ms %14.2f %18.1f %16.1f\n", floor * 1e3, checked * 1e3, floor > 0 ? checked / floor : 0.0,
           reporter.seconds["checkProgram"][0] * 1e3,
           static_cast<double>(peakKilobytes(scratch + "/board.net", scratch + "/config")) / 1024);
    const FootprintMemory memory = footprintMemory();
    printf("\nmorv-footprints, one footprint file of %.1f MB (%d pads): peak memory %.2f MB per MB of it (goal %.0f;"
           " peak %.1f MB, %.1f MB with a footprint of two pads)\n",
           memory.megabytes, kBigPads, memory.perMegabyte, kMemoryGoal, memory.peak, memory.smallPeak);
    const std::map<int, double>& growth = reporter.seconds["growthTables"];
    printf("\nmorv-footprints, tables that grew (medians of 3): %d rows %.0f ms; %d rows naming one library of %d footprints "
           "%.0f ms, the program's peak checking one part against them %.1f MB; ten Table rows in each of nine tables, each "
           "naming the next, %.1f ms; eight levels of variables naming the next ten times, refused in %.1f ms\n",
           kManyRows, growth.count(0) ? growth.at(0) * 1e3 : 0.0, kManyRows, kLibraryFootprints,
           growth.count(1) ? growth.at(1) * 1e3 : 0.0,
           static_cast<double>(peakKilobytes(scratch + "/growth/one-part.net", growthConfig("rows-one-library"))) / 1024,
           growth.count(2) ? growth.at(2) * 1e3 : 0.0, growth.count(3) ? growth.at(3) * 1e3 : 0.0);
    removeTree(scratch + "/growth");
    printGrowth(scratch, scratch + "/config", measured);
    for (const char* name : {"/config/10.0/fp-lib-table", "/config/10.0/sym-lib-table", "/board.net"}) unlink((scratch + name).c_str());
    rmdir((scratch + "/config/10.0").c_str());
    rmdir((scratch + "/config").c_str());
    rmdir(scratch.c_str());
    return 0;
}
