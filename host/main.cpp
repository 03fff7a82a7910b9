// morv-host: plays the Morv netlist host's part for a plug-in. It loads
// the plug-in at run time (the one named by --plugin, or "KiCAD S-expr"
// beside it), reads a netlist described in JSON, asks the plug-in for its
// type name and has it write the netlist.
//
// The plug-in writes a new file beside the output, which takes the
// output's place once the plug-in says it is written: a failure leaves the
// old output as it was. An output that is a link is written through to
// the regular file it leads to (host::outputTarget).
//
// Exit status: 0 written; 1 written with the plug-in's too-many-pins error
// line; 2 bad usage or input (nothing written), an output refused (one of
// its inputs, no regular file, a link to none, read-only), out of memory, or stdout not
// written; 3 the file could not be written, with the reason a look at the
// path gives; 4 the plug-in was given no netlist; 5 an unknown result.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "host_platform.h"
#include "json_problem.h"
#include "netlist_json.h"
#include "program_main.h"
#include "utf.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitTooManyPins = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitNotWritten = 3;
constexpr int kExitNoNetList = 4;
constexpr int kExitUnknownResult = 5;
// The JSON of a board of 100,000 parts is some tens of MB; read, it takes
// about twice its size, which a 32-bit build holds too (docs/json-input.md).
constexpr host::FileLimit kJsonLimit{size_t(256) << 20, "a JSON netlist"};

// The plug-in loaded without --plugin, and the other one, by library name.
const char kDefaultPlugin[] = "morvKICADsexpr";
const char kLegacyPlugin[] = "morvKICAD";

const char kSynopsis[] = "usage: morv-host [OPTION]... NETLIST.json OUTPUT.net";

// After kSynopsis. {default} and {legacy} stand for the plug-ins' file
// names, which differ from platform to platform.
const char kHelp[] =
    "       morv-host --version | --help\n"
    "\n"
    "Loads a netlist plug-in, reads the netlist described in NETLIST.json, prints\n"
    "the plug-in's netlist type and has the plug-in write OUTPUT.net. Without\n"
    "--plugin it loads {default} beside this program (netlist type\n"
    "\"KiCAD S-expr\"); {legacy} beside it writes \"KiCAD\", the legacy format.\n"
    "\n"
    "NETLIST.json mirrors the host's records:\n"
    "  { \"components\": [ { \"refPrefix\": \"R\", \"refNumber\": 1,\n"
    "                      \"value\": \"10k\", \"footprint\": null } ],\n"
    "    \"nets\": [ { \"name\": \"VCC\",\n"
    "                \"nodes\": [ { \"reference\": \"R1\", \"pin\": \"2\" } ] } ] }\n"
    "Every field must be given once; any text may be null; numbers fit in 32 bits.\n"
    "The whole format: json-input.md in the zip, docs/json-input.md in the sources.\n"
    "\n"
    "Options:\n"
    "  --plugin LIBRARY   the plug-in to load instead of {default}\n"
    "  --bare-footprints  hand over each footprint without its library (Lib:Name\n"
    "                     as Name), as the \"KiCAD\" format needs\n"
    "  --ansi             hand over every text in the process's ANSI code page,\n"
    "                     as the Morv host and every non-Unicode Windows program\n"
    "                     hold them (on Windows; elsewhere texts stay UTF-8)\n"
    "  --null-netlist     pass the plug-in no netlist (to see it refuse one)\n"
    "  --version          print the version of morvKICAD this program belongs to\n"
    "  --help             show this text\n"
    "\n"
    "Exit status:\n"
    "  0  written\n"
    "  1  written, but a component has more pins than the plug-in takes; the\n"
    "     file ends with the plug-in's error line\n"
    "  2  bad usage or input, OUTPUT.net is NETLIST.json, the plug-in, no\n"
    "     regular file (nor a link to one) or read-only, or out of memory:\n"
    "     nothing written; or stdout could not be written\n"
    "  3  the file could not be created or written (and why); an OUTPUT.net\n"
    "     there before is left as it was\n"
    "  4  the plug-in was given no netlist (--null-netlist)\n"
    "  5  the plug-in returned a result this program does not know\n";

void replaceAll(std::string* text, const std::string& from, const std::string& to) {
    for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at + to.size()))
        text->replace(at, from.size(), to);
}

void printHelp() {
    std::string help = std::string(kSynopsis) + "\n" + kHelp;
    replaceAll(&help, "{default}", host::libraryFileName(kDefaultPlugin));
    replaceAll(&help, "{legacy}", host::libraryFileName(kLegacyPlugin));
    fputs(help.c_str(), stdout);
}

struct Options {
    std::string plugin;
    std::string input;
    std::string output;
    bool nullNetList = false;
    bool ansi = false;
    bool bareFootprints = false;
    bool help = false;
    bool version = false;
};

int badInput(const std::string& message) {
    host::say(stderr, "morv-host: " + message + "\n");
    return kExitBadInput;
}

// A mistake in calling the program: what is wrong, and where to read how
// to call it, but not the whole help, which would bury the message.
int badUsage(const std::string& problem) {
    host::say(stderr, "morv-host: " + problem + "\n" + kSynopsis + "\nTry 'morv-host --help' for more.\n");
    return kExitBadInput;
}

// Fills options, or returns what is wrong with the way the program was called.
std::string parseArguments(const std::vector<std::string>& arguments, Options* options) {
    std::vector<std::string> files;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options->help = true;
        } else if (argument == "--version") {
            options->version = true;
        } else if (argument == "--null-netlist") {
            options->nullNetList = true;
        } else if (argument == "--ansi") {
            options->ansi = true;
        } else if (argument == "--bare-footprints") {
            options->bareFootprints = true;
        } else if (argument == "--plugin") {
            // An empty path would quietly load the default plug-in instead.
            if (++i == arguments.size() || arguments[i].empty()) return "--plugin needs the path of a library";
            options->plugin = arguments[i];
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "unknown option " + argument;
        } else {
            files.push_back(argument);
        }
    }
    if (options->help || options->version) return "";
    if (files.empty()) return "no NETLIST.json and OUTPUT.net given";
    if (files.size() == 1) return "no OUTPUT.net given after " + files[0];
    if (files.size() > 2) return "too many file names: " + files[2] + " follows NETLIST.json and OUTPUT.net";
    options->input = files[0];
    options->output = files[1];
    return "";
}

// What is wrong with the file names themselves, or nothing.
std::string checkFileNames(const Options& options) {
    if (options.input.empty()) return "the input file name is empty";
    // An empty name would reach the plug-in, which can only fail to create it.
    if (options.output.empty()) return "the output file name is empty";
    if (!host::isValidUtf8(options.output)) return "the output name " + options.output + " is not valid UTF-8";
    return "";
}

// KiCad's legacy reader takes the whole footprint field for a name in no
// library, so Lib:Name is never found, while a bare Name is looked up in
// every library. The texts may already be in the ANSI code page: ':' is a
// byte of no multibyte character in UTF-8 or in any of Windows' ANSI code
// pages (their trail bytes start at 0x40).
void dropFootprintLibraries(host::OwnedNetList* netList) {
    for (Component& component : netList->components) {
        const char* colon = component.footprint != nullptr ? strchr(component.footprint, ':') : nullptr;
        if (colon != nullptr) component.footprint = colon + 1;
    }
}

// What a look at target, the file the output leads to (outputTarget),
// says keeps it from being written, then the system's reason where this
// program met one itself (the plug-in says only that it could not write):
// "no permission to write in out (Read-only file system)".
std::string whyNotWritten(const std::string& target, const std::string& reason = "") {
    const host::WriteLook look = host::obstacleToWriting(target);
    std::string seen;
    switch (look.obstacle) {
    case host::WriteObstacle::isFolder: seen = "it is a folder"; break;
    case host::WriteObstacle::missingFolder: seen = "the folder " + look.folder + " does not exist"; break;
    case host::WriteObstacle::noPermission: seen = "no permission to write in " + look.folder; break;
    case host::WriteObstacle::diskFull: seen = "the disk is full"; break;
    case host::WriteObstacle::fileSizeLimit:
        seen = "the file size limit (ulimit -f) of " + std::to_string(look.limit) + " bytes is smaller than the netlist";
        break;
    case host::WriteObstacle::unknown: return reason.empty() ? "for a reason the file system does not show" : reason;
    }
    return reason.empty() ? seen : seen + " (" + reason + ")";
}

int notWritten(const std::string& output, const std::string& why) {
    host::say(stderr, "morv-host: cannot write " + output + ": " + why + "\n");
    return kExitNotWritten;
}

// Whether output is the netlist or the plug-in this run reads: the
// plug-in would empty it before reading a byte.
std::string outputIsAnInput(const std::string& output, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs)
        if (host::sameFile(output, input))
            return "the output " + output + " is the input " + input + "; writing it would destroy it";
    return "";
}

// KiCad's legacy reader never finds Library:Name (see
// dropFootprintLibraries): say so once, before the user imports.
void warnOfLegacyLibraries(const std::string& typeName, const Options& options, const NetList& records) {
    if (typeName != "KiCAD" || options.bareFootprints) return;
    int named = 0;
    const Component* first = nullptr;
    for (int32_t i = 0; i < records.componentCount; ++i) {
        const Component& component = records.components[i];
        if (component.footprint == nullptr || strchr(component.footprint, ':') == nullptr) continue;
        if (named++ == 0) first = &component;
    }
    if (first == nullptr) return;
    // The texts are the JSON's: a control character there would break the line.
    const std::string reference = host::oneLine(first->refPrefix != nullptr ? first->refPrefix : "");
    const std::string footprint = host::oneLine(first->footprint);
    fprintf(stderr,
            "morv-host: warning: %d footprint%s name%s a library (%s%d: %s), which KiCad never finds in a \"KiCAD\" "
            "file; give --bare-footprints\n",
            named, named == 1 ? "" : "s", named == 1 ? "s" : "", reference.c_str(), first->refNumber, footprint.c_str());
}

int reportResult(int32_t result, const std::string& output, const std::string& target, const NetList& records) {
    switch (result) {
    case morv::kWritten:
        host::say(stdout, "Wrote " + output + " (" + std::to_string(records.componentCount) + " components, " +
                              std::to_string(records.netCount) + " nets)\n");
        return kExitWritten;
    case morv::kTooManyPins:
        host::say(stderr, "morv-host: a component has more than " + std::to_string(morv::kMaxPinsPerComponent) + " pins; " +
                              output + " ends with the plug-in's error line\n");
        return kExitTooManyPins;
    case morv::kNoFile:
        host::say(stderr, "morv-host: the plug-in could not create or write " + output + ": " + whyNotWritten(target) + "\n");
        return kExitNotWritten;
    case morv::kNoNetList:
        host::say(stderr, "morv-host: the plug-in was given no netlist; " + output + " is left empty\n");
        return kExitNoNetList;
    default:
        fprintf(stderr, "morv-host: the plug-in returned the unknown result %d\n", result);
        return kExitUnknownResult;
    }
}

// The plug-in's file in the place of target, the file output names, when
// it holds what the result says; else it is removed. False, with the
// output left as it was, when it cannot be put there.
bool keepWhatWasWritten(int32_t result, const std::string& temporary, const std::string& target, const std::string& output) {
    std::string why;
    const bool written = result == morv::kWritten || result == morv::kTooManyPins || result == morv::kNoNetList;
    if (written && host::putInPlace(temporary, target, &why)) return true;
    host::removeTemporary(temporary);
    if (written) notWritten(output, whyNotWritten(target, why));
    return !written;
}

int run(const Options& options) {
    std::string json, error = checkFileNames(options);
    if (!error.empty()) return badInput(error);
    if (!host::readFile(options.input, kJsonLimit, &json, &error)) return badInput(error);
    host::OwnedNetList netList;
    std::vector<std::string> lossy;
    if (!host::readNetList(json, &netList, &error, options.ansi ? host::toHostCharacterSet : nullptr, &lossy))
        return badInput(options.input + ": " + error);
    if (options.bareFootprints) dropFootprintLibraries(&netList);
    if (options.ansi) printf("Texts in %s\n", host::hostCharacterSet().c_str());
    for (const std::string& at : lossy)
        host::say(stderr, "morv-host: " + options.input + ": " + at + ": characters that " + host::hostCharacterSet() +
                              " cannot hold are handed over as '?'\n");

    const std::string library =
        options.plugin.empty() ? host::besideExecutable(host::libraryFileName(kDefaultPlugin)) : options.plugin;
    error = outputIsAnInput(options.output, {options.input, library});
    if (!error.empty()) return badInput(error);
    std::string target;
    if (!host::outputTarget(options.output, &target, &error)) return badInput(error);
    host::Plugin plugin;
    if (!host::loadPlugin(library, &plugin, &error)) return badInput(error);

    char16_t name[32];
    plugin.typeName(name, 32);
    const std::string typeName = host::utf16ToUtf8(name);
    host::say(stdout, "Netlist type: " + typeName + "\n");
    fflush(stdout);
    warnOfLegacyLibraries(typeName, options, netList.records);

    std::string temporary;
    if (host::obstacleToWriting(target).obstacle == host::WriteObstacle::isFolder ||
        !host::createTemporaryBeside(target, &temporary, &error)) {
        host::unloadPlugin(&plugin);
        return notWritten(options.output, whyNotWritten(target, error));
    }
    const std::u16string path = host::utf8ToUtf16(temporary);
    const int32_t result = plugin.writeNetList(path.c_str(), options.nullNetList ? nullptr : &netList.records);
    host::unloadPlugin(&plugin);
    if (!keepWhatWasWritten(result, temporary, target, options.output)) return kExitNotWritten;
    return reportResult(result, options.output, target, netList.records);
}

int dispatch(int argc, char** argv) {
    Options options;
    const std::string problem = parseArguments(host::commandLine(argc, argv), &options);
    if (!problem.empty()) return badUsage(problem);
    if (options.help) {
        printHelp();
        return kExitWritten;
    }
    if (options.version) {
        puts("morv-host (morvKICAD) " MORV_VERSION);
        return kExitWritten;
    }
    return run(options);
}

} // namespace

int main(int argc, char** argv) {
    static_assert(kExitBadInput == host::kExitFailed, "out of memory and stdout are bad input's status");
    return host::programMain({"morv-host", "the netlist needs more than this process can have (docs/json-input.md)", dispatch},
                             argc, argv);
}
