// morv-footprints: checks a netlist's footprints against the user's KiCad
// libraries as KiCad 10.0.7 resolves them, suggests footprints for the
// parts KiCad would leave out, writes the suggestions (or what a board
// laid out already has) as a map, and applies maps to the netlist,
// changing nothing else in it.
//
// Exit status: 0 every footprint found with a pad for every pin (check) or
// the file written (map, apply); 1 some footprint not found, without a
// pad for a pin, in a library that cannot be read here, or a pin function
// the part's pinout puts on another pad (check); 2 bad usage or input (an
// output that is one of the run's inputs, or no regular file, among them),
// out of memory, or stdout not written; nothing written.
#include <stdio.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "apply/footprint_map.h"
#include "apply/rewrite.h"
#include "board_map.h"
#include "check.h"
#include "host_platform.h"
#include "kicad/netlist_file.h"
#include "platform/files.h"
#include "program_main.h"
#include "report/report.h"
#include "report/report_html.h"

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
// Boards keep their zones' fills and tracks: larger than their netlists.
constexpr host::FileLimit kBoardLimit{host::perBuild(size_t(256) << 20, size_t(128) << 20), "a board"};

const char kSynopsis[] =
    "usage: morv-footprints check NETLIST [--json] [--html REPORT.html] [LIBRARY OPTIONS]\n"
    "       morv-footprints map NETLIST [--board BOARD.kicad_pcb [MAP...]] -o MAP [LIBRARY OPTIONS]\n"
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
    "sym-lib-table), the makers' datasheets or the lead order the footprint\n"
    "text states (TO92-EBC), and names where it comes from; where none knows\n"
    "the pinout it gives none. The best is sure when it\n"
    "agrees with everything the footprint text, the value, the prefix and the\n"
    "pins state (kind, mounting, pins, pitch, body, exposed pad, polarity) and\n"
    "no other package comes as close; otherwise it is yours to choose, and\n"
    "check says what there is to decide. It holds every pin function a\n"
    "netlist gives ((pinfunction ...)) against the part's known pinout.\n"
    "\n"
    "  check   lists every part and the suggestions; --json prints them for\n"
    "          scripts instead, --html also writes a page that draws each one\n"
    "  map     writes the suggestions as a map for you to review: a sure best\n"
    "          as a line, the others as comments; where none is sure, every\n"
    "          line commented after what there is to choose; a pin map from a\n"
    "          value's pinout on a line for that value alone. With --board,\n"
    "          each part on the board keeps the footprint it has there and the\n"
    "          pads its pins are on (by their pin functions, else as the MAPs\n"
    "          given put them), so that KiCad's import changes none you changed\n"
    "          in the board editor; the other parts get what the MAPs give\n"
    "          them, or the suggestions\n"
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
    "it is whole, and never one the run reads, one that is no regular file or\n"
    "one that is read-only; a link is written through to the file it leads\n"
    "to. apply writes over the NETLIST only with --in-place.\n"
    "\n"
    "Exit status:\n"
    "  0  every footprint found, with a pad for every pin (check); the file\n"
    "     written (map, apply)\n"
    "  1  some footprint not found, without a pad for a pin, or not checked\n"
    "     because its library is of a type read nowhere here, or a pin's\n"
    "     function on another pad than the part's pinout gives it (check)\n"
    "  2  bad usage or input, an output refused, or out of memory: nothing\n"
    "     written; or stdout could not be written\n";

struct Options {
    std::string command;
    std::vector<std::string> files;
    std::string output;
    std::string html;
    std::string board;
    bool json = false;
    bool inPlace = false;
    SetupOptions setup;
};

int badUsage(const std::string& problem) {
    host::say(stderr, "morv-footprints: " + problem + "\n" + kSynopsis + "\nTry 'morv-footprints --help' for more.\n");
    return kExitBadInput;
}

int badInput(const std::string& problem) {
    host::say(stderr, "morv-footprints: " + problem + "\n");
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
        } else if (argument == "--board") {
            if (!takes(&i, &options->board)) return "--board needs a file name";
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
    if (command != "map" && !options->board.empty()) return "--board goes with map";
    if (command != "apply" && options->board.empty() && options->files.size() > 1)
        return "too many file names: " + options->files[1] + (command == "map" ? " (maps go with --board)" : "");
    if (command == "map" && options->output.empty()) return "map needs -o MAP";
    if (command == "apply" && options->output.empty() && !options->inPlace) return "apply needs either -o OUT or --in-place";
    if (command == "apply" && !options->output.empty() && options->inPlace) return "give apply -o OUT or --in-place, not both";
    if (command != "check" && (options->json || !options->html.empty())) return "--json and --html go with check";
    if (command != "apply" && options->inPlace) return "--in-place goes with apply";
    if (command == "check" && !options->output.empty()) return "check writes no netlist; -o goes with map and apply";
    return "";
}

bool readNetlistFile(const std::string& path, std::string* text, Netlist* netlist, std::string* error, bool keepNodes = true,
                     const PartFilter& nodesOf = nullptr) {
    if (!host::readFile(path, kNetlistLimit, text, error)) return false;
    Problem problem;
    if (readNetlist(*text, netlist, &problem, keepNodes, nodesOf)) return true;
    *error = named(problem, path).text();
    return false;
}

// A written file must not be one the run has read, by any name: the
// netlist (but apply's with --in-place), a map, a board, a table, kicad_common.json,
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

// A written file, made in pieces as it is written, once it may be: see
// refuseOverwriting and replaceFileWith.
bool writeOutput(const std::string& output, const std::function<void(const TextSink&)>& produce, const Options& options,
                 std::string* error) {
    *error = refuseOverwriting(output, options);
    return error->empty() && replaceFileWith(output, produce, error);
}

// Pairs of a map line that name a pin its part lacks change nothing for
// it: each pair of each line said once, with the first of its parts that
// lacks the pin. Each line's parts are gathered by the pins they have, so
// that a long line on many parts takes a time that grows with them, not
// with their product.
std::string unknownPinWarnings(const std::vector<std::pair<const MapLine*, const NetlistPart*>>& applied,
                               const std::map<const MapLine*, PadLookup>& pairsOf) {
    std::map<const MapLine*, std::vector<const NetlistPart*>> partsOf; // the lines in their order
    for (const auto& use : applied) partsOf[use.first].push_back(use.second);
    std::string out;
    for (const auto& each : partsOf) {
        const MapLine& line = *each.first;
        const std::vector<const NetlistPart*>& parts = each.second;
        std::map<std::string, std::vector<size_t>> having; // pin to the parts that have it, in order
        for (size_t i = 0; i < parts.size(); ++i)
            for (const std::string& pin : parts[i]->pins)
                if (pairsOf.at(&line).find(pin) != nullptr) having[pin].push_back(i);
        std::vector<std::string> pins;
        for (const auto& pair : line.pins) pins.push_back(pair.first);
        std::sort(pins.begin(), pins.end());
        for (const std::string& pin : pins) {
            const std::vector<size_t>& have = having[pin];
            if (have.size() == parts.size()) continue;
            size_t first = 0; // the first part without it
            while (first < have.size() && have[first] == first) ++first;
            const size_t others = parts.size() - have.size() - 1;
            out += "morv-footprints: warning: " + line.file + " line " + std::to_string(line.line) + ": " + parts[first]->reference +
                   " has no pin '" + pin + "'" +
                   (others == 0 ? std::string() : " (nor have " + std::to_string(others) + " other parts of the line)") + ", so \"" +
                   pin + "\"=\"" + pairsOf.at(&line).padOf(pin) + "\" changes nothing\n";
        }
    }
    return out;
}

int runCheckOrMap(const Options& options) {
    const std::string& path = options.files[0];
    std::string text, error;
    Netlist netlist;
    // Only the page labels pads with nodes; the bytes are needed no more.
    if (!readNetlistFile(path, &text, &netlist, &error, !options.html.empty())) return badInput(error);
    std::string().swap(text);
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
        const bool map = options.command == "map";
        const auto write = [&report, map](const TextSink& sink) {
            map ? writeMapText(report, MORV_VERSION, sink) : writeCheckHtml(report, MORV_VERSION, sink);
        };
        if (!writeOutput(output, write, options, &error)) return badInput(error);
    }
    if (options.command == "map") {
        host::say(stdout, "Wrote " + options.output + ": " + std::to_string(check.groups.size()) +
                              " groups to review (by footprint text and reference prefix, and by value where a pinout is "
                              "the value's), for " + std::to_string(check.problems) + " parts\n");
        return kExitAllFound;
    }
    const TextSink toStdout = [](const std::string& piece) { host::say(stdout, piece); };
    options.json ? writeCheckJson(report, toStdout) : writeCheckText(report, toStdout);
    if (!options.html.empty() && !options.json) host::say(stdout, "Wrote " + options.html + "\n");
    return check.problems == 0 && check.unchecked == 0 && check.contradicted == 0 ? kExitAllFound : kExitNotFound;
}

// The maps of files[1] on into *map; false with the first problem.
bool readMapFiles(const std::vector<std::string>& files, FootprintMap* map, std::string* error) {
    for (size_t i = 1; i < files.size(); ++i) {
        std::string mapBytes;
        Problem problem;
        if (!host::readFile(files[i], kMapLimit, &mapBytes, error)) return false;
        if (!readMap(mapBytes, files[i], map, &problem)) return *error = problem.text(), false;
    }
    return true;
}

bool readBoardFile(const std::string& path, Board* board, std::string* error) {
    std::string text;
    if (!host::readFile(path, kBoardLimit, &text, error)) return false;
    Problem problem;
    if (readBoard(text, board, &problem)) return true;
    *error = named(problem, path).text();
    return false;
}

int runBoardMap(const Options& options) {
    const std::string& path = options.files[0];
    std::string text, error;
    Netlist netlist;
    if (!readNetlistFile(path, &text, &netlist, &error)) return badInput(error);
    Board board;
    if (!readBoardFile(options.board, &board, &error)) return badInput(error);
    FootprintMap maps;
    if (!readMapFiles(options.files, &maps, &error)) return badInput(error);
    LibrarySet libraries;
    Problem problem;
    if (!loadLibraries(options.setup, &libraries, &problem)) return badInput(problem.text());
    LibrarySet symbols;
    if (!loadSymbolLibraries(options.setup, &symbols, &problem)) return badInput(problem.text());
    const BoardMap map =
        boardMap(BoardMapInput{path, options.board, netlist, board, maps, libraries, &symbols, kSuggestions}, MORV_VERSION);
    if (!map.refused.empty()) return badInput(map.refused);
    if (!writeOutput(options.output, [&map](const TextSink& write) { write(map.text); }, options, &error)) return badInput(error);
    for (const std::string& note : map.notes) host::say(stdout, note + "\n");
    host::say(stdout, "Wrote " + options.output + ": of " + std::to_string(netlist.parts.size()) + " parts, " +
                          std::to_string(map.fromBoard) + " as on the board, " + std::to_string(map.fromMaps) +
                          " as the maps give them, " + std::to_string(map.suggested) + " left to the suggestions\n");
    return kExitAllFound;
}

// What apply changed, part by part, made as it is printed: on a board
// of many parts it would be as long as a good share of the netlist.
void printChanges(const std::vector<std::pair<const MapLine*, const NetlistPart*>>& applied, const Netlist& netlist,
                  const std::vector<PartChange>& changes) {
    for (const auto& use : applied) {
        const MapLine& line = *use.first;
        const NetlistPart& part = *use.second;
        const PartChange& change = changes[static_cast<size_t>(&part - netlist.parts.data())];
        const std::string where = " (" + line.file + " line " + std::to_string(line.line) + ")\n";
        if (line.target != part.footprint)
            host::say(stdout, part.reference + ": '" + part.footprint + "' -> '" + line.target + "'" + where);
        const std::string pins = renamedPins(part, change.pins);
        if (!pins.empty()) host::say(stdout, part.reference + ": pins " + pins + where);
    }
}

int runApply(const Options& options) {
    const std::string& path = options.files[0];
    std::string text, error, mapError;
    Netlist netlist;
    FootprintMap map;
    const bool mapRead = readMapFiles(options.files, &map, &mapError);
    // Only the nodes of parts a line renames pins of are edited, and those
    // the edits need beside them: a board's other nodes are not kept.
    const PartFilter renaming = [&map](const NetlistPart& part) {
        const MapLine* line = targetOf(map, MapPart{part.reference, part.footprint, referencePrefix(part.reference), part.value});
        return line != nullptr && !line->pins.empty();
    };
    if (!readNetlistFile(path, &text, &netlist, &error, true, mapRead ? renaming : nullptr)) return badInput(error);
    if (!mapRead) return badInput(mapError);
    // In place through a link, the file it names is the one written (replaceFileWith).
    const std::string& output = options.inPlace ? path : options.output;
    std::vector<std::pair<const MapLine*, const NetlistPart*>> applied;
    std::vector<PartChange> changes(netlist.parts.size());
    std::map<const MapLine*, PadLookup> pairsOf; // each line's pairs, looked up by pin
    size_t changed = 0, renamed = 0;
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const NetlistPart& part = netlist.parts[i];
        const MapLine* line =
            targetOf(map, MapPart{part.reference, part.footprint, referencePrefix(part.reference), part.value});
        if (line == nullptr) continue;
        applied.emplace_back(line, &part);
        changes[i].pins = pairsOfPart(part, pairsOf.try_emplace(line, line->pins).first->second);
        if (line->target != part.footprint) {
            changes[i].footprint = line->target;
            ++changed;
        }
        renamed += !renamedPins(part, changes[i].pins).empty();
    }
    std::vector<NetlistEdit> edits;
    if (!netlistEdits(text, netlist, changes, &edits, &error)) return badInput(path + ": " + error);
    if (!writeOutput(output, [&](const TextSink& sink) { writeEdited(text, edits, sink); }, options, &error)) return badInput(error);
    printChanges(applied, netlist, changes);
    host::say(stderr, unknownPinWarnings(applied, pairsOf));
    for (const MapLine& line : map.lines)
        if (!line.used && line.key != MapKey::value)
            host::say(stderr, "morv-footprints: " + line.file + " line " + std::to_string(line.line) + " names no part of " +
                                  path + "\n");
    host::say(stdout, "Wrote " + output + ": " + std::to_string(changed) + " of " + std::to_string(netlist.parts.size()) +
                          " footprints changed; pins renamed on " + std::to_string(renamed) + " parts\n");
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
    if (options.command == "apply") return runApply(options);
    return options.board.empty() ? runCheckOrMap(options) : runBoardMap(options);
}

} // namespace

int main(int argc, char** argv) {
    static_assert(kExitBadInput == host::kExitFailed, "out of memory and stdout are bad input's status");
    return host::programMain({"morv-footprints",
                              "the inputs need more than this process can have (docs/footprints.md, \"Limits\")", dispatch},
                             argc, argv);
}
