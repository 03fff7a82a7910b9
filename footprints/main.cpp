// morv-footprints: checks a netlist's footprints against the user's KiCad
// libraries as KiCad 10.0.7 resolves them, suggests footprints for the
// parts KiCad would leave out, writes the suggestions as a map, and
// applies maps to the netlist, changing nothing else in it.
//
// Exit status: 0 every footprint found with a pad for every pin (check) or
// the file written (map, apply); 1 some footprint not found, without a
// pad for a pin, or in a library that cannot be read here (check); 2 bad
// usage or input (an output that is one of the run's inputs, or no regular
// file, among them), out of memory, or stdout not written; nothing written.
#include <stdio.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "check.h"
#include "files.h"
#include "footprint_map.h"
#include "host_platform.h"
#include "netlist_file.h"
#include "program_main.h"
#include "report.h"
#include "report_html.h"
#include "rewrite.h"

namespace {

using namespace footprints;

constexpr int kExitAllFound = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitBadInput = 2;
constexpr size_t kSuggestions = 5;
// The plug-ins write 100,000 parts as some 43 MB; a map has a line per
// footprint text and prefix, or per value of an .equ file. A 32-bit build
// holds half (docs/footprints.md, "Limits").
constexpr host::FileLimit kNetlistLimit{host::perBuild(size_t(256) << 20, size_t(128) << 20), "a netlist"};
constexpr host::FileLimit kMapLimit{host::perBuild(size_t(64) << 20, size_t(32) << 20), "a map"};

const char kSynopsis[] =
    "usage: morv-footprints check NETLIST [--json] [--html REPORT.html] [LIBRARY OPTIONS]\n"
    "       morv-footprints map NETLIST -o MAP [LIBRARY OPTIONS]\n"
    "       morv-footprints apply NETLIST MAP... (-o OUT | --in-place)\n"
    "       morv-footprints --version | --help";

const char kHelp[] =
    "\n"
    "Checks each part's footprint in a KiCad netlist (legacy or S-expression, as\n"
    "the morvKICAD plug-ins write them) against your KiCad footprint libraries,\n"
    "the way KiCad 10.0.7's board editor looks them up, and says for each part\n"
    "whether KiCad finds it, where, or why not. For the footprints not found it\n"
    "suggests up to five from your libraries, each with a pad for every pin or\n"
    "a pin map that gives each pin its pad (E=1 B=2 C=3), from KiCad's footprint\n"
    "conventions, KiCad's symbols of the part's value (found through\n"
    "sym-lib-table) or the makers' datasheets, and names where it comes from;\n"
    "where none knows the pinout it gives none.\n"
    "\n"
    "  check   lists every part and the suggestions; --json prints them for\n"
    "          scripts instead, --html also writes a page that draws each one\n"
    "  map     writes the suggestions as a map for you to review: the best as\n"
    "          a line, the others as comments\n"
    "  apply   rewrites the footprint of each part a map names, and its pins\n"
    "          where the line ends with \"PIN\"=\"PAD\" pairs, and nothing else.\n"
    "          A line names \"REFERENCE\", or \"FOOTPRINT\" \"PREFIX\" [\"VALUE\"],\n"
    "          then \"Lib:Name\"; maps may also be KiCad .equ files ('value'\n"
    "          'Lib:Name'). The reference wins, then footprint, prefix and\n"
    "          value, then footprint and prefix, then the .equ value\n"
    "\n"
    "Library options:\n"
    "  --kicad-config DIR  KiCad's configuration folder, whose newest version\n"
    "                      folder holds the global fp-lib-table (default: yours)\n"
    "  --project DIR       the KiCad project's folder: its fp-lib-table (and\n"
    "                      sym-lib-table) is read after the global one, its rows\n"
    "                      replacing global rows of the same nickname, and it\n"
    "                      is ${KIPRJMOD}\n"
    "  --var NAME=VALUE    a variable for the tables' paths, before the\n"
    "                      environment and kicad_common.json\n"
    "\n"
    "The output of map and apply (and check's page) replaces a file only once\n"
    "it is whole, and never one the run reads or one that is no regular file;\n"
    "apply writes over the NETLIST only with --in-place.\n"
    "\n"
    "Exit status:\n"
    "  0  every footprint found, with a pad for every pin (check); the file\n"
    "     written (map, apply)\n"
    "  1  some footprint not found, without a pad for a pin, or not checked\n"
    "     because its library is of a type read nowhere here (check)\n"
    "  2  bad usage or input, an output refused, or out of memory: nothing\n"
    "     written; or stdout could not be written\n";

struct Options {
    std::string command;
    std::vector<std::string> files;
    std::string output;
    std::string html;
    bool json = false;
    bool inPlace = false;
    SetupOptions setup;
};

int badUsage(const std::string& problem) {
    fprintf(stderr, "morv-footprints: %s\n%s\nTry 'morv-footprints --help' for more.\n", problem.c_str(),
            kSynopsis);
    return kExitBadInput;
}

int badInput(const std::string& problem) {
    fprintf(stderr, "morv-footprints: %s\n", problem.c_str());
    return kExitBadInput;
}

// Fills options, or returns what is wrong with the call.
std::string parseArguments(const std::vector<std::string>& arguments, Options* options) {
    const auto takes = [&](size_t* i, std::string* value) {
        if (*i + 1 >= arguments.size() || arguments[*i + 1].empty()) return false;
        *value = arguments[++*i];
        return true;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        if (argument == "--json") {
            options->json = true;
        } else if (argument == "--in-place") {
            options->inPlace = true;
        } else if (argument == "-o" || argument == "--output") {
            if (!takes(&i, &options->output)) return argument + " needs a file name";
        } else if (argument == "--html") {
            if (!takes(&i, &options->html)) return "--html needs a file name";
        } else if (argument == "--kicad-config") {
            if (!takes(&i, &options->setup.kicadConfig)) return "--kicad-config needs a folder";
        } else if (argument == "--project") {
            if (!takes(&i, &options->setup.project)) return "--project needs a folder";
        } else if (argument == "--var") {
            if (!takes(&i, &value) || value.find('=') == std::string::npos || value[0] == '=')
                return "--var needs NAME=VALUE";
            options->setup.variables.emplace_back(value.substr(0, value.find('=')), value.substr(value.find('=') + 1));
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "unknown option " + argument;
        } else if (options->command.empty()) {
            options->command = argument;
        } else {
            options->files.push_back(argument);
        }
    }
    const std::string& command = options->command;
    if (command.empty()) return "no command given: check, map or apply";
    if (command != "check" && command != "map" && command != "apply") return "unknown command " + command;
    if (options->files.empty()) return command + " needs a NETLIST";
    if (command == "apply" && options->files.size() < 2) return "apply needs a NETLIST and at least one MAP";
    if (command != "apply" && options->files.size() > 1) return "too many file names: " + options->files[1];
    if (command == "map" && options->output.empty()) return "map needs -o MAP";
    if (command == "apply" && options->output.empty() && !options->inPlace) return "apply needs either -o OUT or --in-place";
    if (command == "apply" && !options->output.empty() && options->inPlace) return "give apply -o OUT or --in-place, not both";
    if (command != "check" && (options->json || !options->html.empty())) return "--json and --html go with check";
    if (command != "apply" && options->inPlace) return "--in-place goes with apply";
    if (command == "check" && !options->output.empty()) return "check writes no netlist; -o goes with map and apply";
    return "";
}

bool readNetlistFile(const std::string& path, std::string* text, Netlist* netlist, std::string* error) {
    if (!host::readFile(path, kNetlistLimit, text, error)) return false;
    Problem problem;
    if (readNetlist(*text, netlist, &problem)) return true;
    *error = named(problem, path).text();
    return false;
}

// A written file must not be one the run has read, by any name: the
// netlist (but apply's with --in-place), a map, a table, kicad_common.json,
// a footprint or a symbol library.
std::string refuseOverwriting(const std::string& output, const Options& options) {
    const std::string& netlist = options.files[0];
    if (host::sameFile(output, netlist) && !options.inPlace)
        return "the output " + output + " is the netlist " + netlist +
               (options.command == "apply" ? "; to write over it, give --in-place" : ", which this run reads");
    for (size_t i = 1; i < options.files.size(); ++i)
        if (host::sameFile(output, options.files[i]))
            return "the output " + output + " is the map " + options.files[i] + ", which this run reads";
    const std::string read = host::readAs(output);
    if (!read.empty() && !host::sameFile(read, netlist))
        return "the output " + output + " is " + read + ", which this run reads";
    return "";
}

// A written file, once it may be: see refuseOverwriting and replaceFile.
bool writeOutput(const std::string& output, const std::string& bytes, const Options& options, std::string* error) {
    *error = refuseOverwriting(output, options);
    return error->empty() && replaceFile(output, bytes, error);
}

// Pairs of a map line that name a pin its part lacks change nothing for
// it: each pair of each line said once, with one of its parts.
std::string unknownPinWarnings(const std::vector<std::pair<const MapLine*, const NetlistPart*>>& applied) {
    std::map<std::pair<const MapLine*, std::string>, std::pair<const NetlistPart*, size_t>> missing;
    for (const auto& use : applied)
        for (const auto& pair : use.first->pins) {
            const std::vector<std::string>& pins = use.second->pins;
            if (std::find(pins.begin(), pins.end(), pair.first) != pins.end()) continue;
            auto& seen = missing.try_emplace({use.first, pair.first}, use.second, 0).first->second;
            ++seen.second;
        }
    std::string out;
    for (const auto& entry : missing) {
        const MapLine& line = *entry.first.first;
        const size_t others = entry.second.second - 1;
        out += "morv-footprints: warning: " + line.file + " line " + std::to_string(line.line) + ": " +
               entry.second.first->reference + " has no pin '" + entry.first.second + "'" +
               (others == 0 ? std::string() : " (nor have " + std::to_string(others) + " other parts of the line)") +
               ", so \"" + entry.first.second + "\"=\"" + padOf(line.pins, entry.first.second) +
               "\" changes nothing\n";
    }
    return out;
}

int runCheckOrMap(const Options& options) {
    const std::string& path = options.files[0];
    std::string text, error;
    Netlist netlist;
    if (!readNetlistFile(path, &text, &netlist, &error)) return badInput(error);
    LibrarySet libraries;
    Problem problem;
    if (!loadLibraries(options.setup, &libraries, &problem)) return badInput(problem.text());
    LibrarySet symbols;
    if (!loadSymbolLibraries(options.setup, &symbols, &problem)) return badInput(problem.text());
    const Check check = checkNetlist(netlist, libraries, kSuggestions, &symbols);
    if (!check.refused.empty()) return badInput(check.refused);
    const Report report{path, netlist, libraries, check, &symbols};
    const std::string output = options.command == "map" ? options.output : options.html;
    if (!output.empty()) {
        const std::string bytes =
            options.command == "map" ? mapText(report, MORV_VERSION) : checkHtml(report, MORV_VERSION);
        if (!writeOutput(output, bytes, options, &error)) return badInput(error);
    }
    if (options.command == "map") {
        printf("Wrote %s: %zu lines to review (one per footprint text and reference prefix), for %zu parts\n",
               options.output.c_str(), check.groups.size(), check.problems);
        return kExitAllFound;
    }
    fputs((options.json ? checkJson(report) : checkText(report)).c_str(), stdout);
    if (!options.html.empty() && !options.json) printf("Wrote %s\n", options.html.c_str());
    return check.problems == 0 && check.unchecked == 0 ? kExitAllFound : kExitNotFound;
}

int runApply(const Options& options) {
    const std::string& path = options.files[0];
    std::string text, error;
    Netlist netlist;
    if (!readNetlistFile(path, &text, &netlist, &error)) return badInput(error);
    FootprintMap map;
    for (size_t i = 1; i < options.files.size(); ++i) {
        std::string mapBytes;
        Problem problem;
        if (!host::readFile(options.files[i], kMapLimit, &mapBytes, &error)) return badInput(error);
        if (!readMap(mapBytes, options.files[i], &map, &problem))
            return badInput(problem.text());
    }
    // In place, through a link to the file it names: that is the file read.
    const std::string output = options.inPlace ? linkedFile(path) : options.output;
    std::vector<std::pair<const MapLine*, const NetlistPart*>> applied;
    std::vector<PartChange> changes(netlist.parts.size());
    std::string report;
    size_t changed = 0, renamed = 0;
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const NetlistPart& part = netlist.parts[i];
        const MapLine* line =
            targetOf(map, MapPart{part.reference, part.footprint, referencePrefix(part.reference), part.value});
        if (line == nullptr) continue;
        applied.emplace_back(line, &part);
        const std::string where = " (" + line->file + " line " + std::to_string(line->line) + ")\n";
        changes[i].pins = line->pins;
        if (line->target != part.footprint) {
            changes[i].footprint = line->target;
            ++changed;
            report += part.reference + ": '" + part.footprint + "' -> '" + line->target + "'" + where;
        }
        const std::string pins = renamedPins(part, line->pins);
        if (pins.empty()) continue;
        ++renamed;
        report += part.reference + ": pins " + pins + where;
    }
    std::string bytes;
    if (!rewriteNetlist(text, netlist, changes, &bytes, &error)) return badInput(path + ": " + error);
    if (!writeOutput(output, bytes, options, &error)) return badInput(error);
    fputs(report.c_str(), stdout);
    fputs(unknownPinWarnings(applied).c_str(), stderr);
    for (const MapLine& line : map.lines)
        if (!line.used && line.key != MapKey::value)
            fprintf(stderr, "morv-footprints: %s line %d names no part of %s\n", line.file.c_str(), line.line, path.c_str());
    printf("Wrote %s: %zu of %zu footprints changed; pins renamed on %zu parts\n", output.c_str(), changed,
           netlist.parts.size(), renamed);
    return kExitAllFound;
}

int dispatch(int argc, char** argv) {
    const std::vector<std::string> arguments = host::commandLine(argc, argv);
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            printf("%s\n%s", kSynopsis, kHelp);
            return kExitAllFound;
        }
        if (argument == "--version") {
            puts("morv-footprints (morvKICAD) " MORV_VERSION);
            return kExitAllFound;
        }
    }
    Options options;
    const std::string problem = parseArguments(arguments, &options);
    if (!problem.empty()) return badUsage(problem);
    return options.command == "apply" ? runApply(options) : runCheckOrMap(options);
}

} // namespace

int main(int argc, char** argv) {
    static_assert(kExitBadInput == host::kExitFailed, "out of memory and stdout are bad input's status");
    return host::programMain({"morv-footprints",
                              "the inputs need more than this process can have (docs/footprints.md, \"Limits\")", dispatch},
                             argc, argv);
}
