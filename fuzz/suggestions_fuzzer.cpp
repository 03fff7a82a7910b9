// libFuzzer target for the suggestions: a part's footprint text, reference
// prefix, value and pin count from the input, read as package_names.h reads
// them and suggested for from a small set of libraries made once in a
// temporary folder. Any text, of any length, gives tokens of letters,
// digits and points alone, templates that start somewhere and weigh
// something, and at most five suggestions, each once, best first, each with
// a pad for every pin or a pin map (from the makers' table and KiCad's
// footprint conventions) that sends every pin, once, to a pad of its own,
// and names its source, none whose name (or library's mounting)
// contradicts what the text states before one that does not, and only the
// first sure, and sure just when nothing is held against it.
//
// The input: byte 0 the pin count (mod 16), and with its bit 0x10 pins
// named by what they do, from the name its top three bits pick on, rather
// than numbered; byte 1 from 0xFC up repeats
// the footprint text 16, 256, 4096 or 65536 times, up to 64 KiB, to
// reach lengths the fuzzer does not make by itself (rarely: they are slow);
// then prefix TAB value TAB footprint text.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kicad/footprint_files.h"
#include "kicad/library_set.h"
#include "platform/files.h"
#include "suggest/package_names.h"
#include "suggest/suggestions.h"
#include "suggest/sureness.h"
#include "text.h"

namespace {

// Long enough that a matcher that recursed per byte would have run out of
// the main thread's 8 MB stack; short enough to keep the fuzzer busy.
constexpr size_t kLongest = 64 * 1024;

struct LibraryFootprint {
    const char* library;
    const char* name;
    int pads;
    const char* descr;
};
const LibraryFootprint kFootprints[] = {
    {"Resistor_SMD", "R_0805_2012Metric", 2, nullptr},
    {"Resistor_SMD", "R_0805_2012Metric_Pad1.20x1.40mm_HandSolder", 2, nullptr},
    {"Capacitor_SMD", "C_0805_2012Metric", 2, nullptr},
    {"Capacitor_THT", "C_Disc_D5.0mm_W2.5mm_P5.00mm", 2, nullptr},
    {"Capacitor_THT", "CP_Radial_D5.0mm_P2.50mm", 2, nullptr},
    {"Package_SO", "SOIC-8_3.9x4.9mm_P1.27mm", 8, nullptr},
    {"Package_SO", "SOIC-8_5.3x5.3mm_P1.27mm", 8, nullptr},
    {"Package_TO_SOT_SMD", "SOT-23", 3, nullptr},
    {"Package_TO_SOT_SMD", "SOT-23-5", 5, nullptr},
    {"Package_TO_SOT_THT", "TO-92_Inline", 3, nullptr},
    {"Package_TO_SOT_THT", "TO-220-3_Vertical", 3, nullptr},
    {"Diode_THT", "D_DO-35_SOD27_P7.62mm_Horizontal", 2, nullptr},
    {"Connector_PinHeader_2.54mm", "PinHeader_1x04_P2.54mm_Vertical", 4, nullptr},
    {"Connector_PinHeader_2.54mm", "PinHeader_2x02_P2.54mm_Vertical", 4, nullptr},
    {"Crystal", "Crystal_HC49-U_Vertical", 2, nullptr},
    {"Button_Switch_THT", "SW_PUSH_6mm_H5mm", 4, "tactile push button, 6x6mm e.g. PHAP33xx series, height=5mm"},
    {"TestPoint", "TestPoint_Pad_D1.0mm", 1, nullptr},
};

// Pin n of a named part is the name at 2 * (byte 0's top three bits) + n - 1:
// E B C, A K, + -, G S D and IN GND OUT begin where those bits point.
const char* const kPinNames[] = {"E", "B", "C", "X", "A", "K", "+", "-", "G", "S", "D", "REF", "IN", "GND", "OUT", "ADJ"};

std::vector<std::string> madeFiles, madeFolders; // to remove at exit

void fail(const char* what) {
    fprintf(stderr, "suggestions_fuzzer: %s\n", what);
    abort();
}

void folder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0) fail("mkdir failed");
    madeFolders.push_back(path);
}

void file(const std::string& path, const std::string& text) {
    std::string error;
    if (!footprints::replaceFile(path, text, &error)) fail(error.c_str());
    madeFiles.push_back(path);
}

void removeScratch() {
    for (const std::string& path : madeFiles) remove(path.c_str());
    for (size_t i = madeFolders.size(); i > 0; --i) remove(madeFolders[i - 1].c_str());
}

const footprints::SuggestionIndex& libraries() {
    static footprints::LibrarySet set;
    static std::unique_ptr<footprints::SuggestionIndex> index;
    static footprints::FootprintFiles files;
    if (index != nullptr) return *index;
    char pattern[] = "/tmp/morv-suggestions-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) fail("mkdtemp failed");
    const std::string scratch = pattern;
    madeFolders.push_back(scratch);
    atexit(removeScratch);
    folder(scratch + "/config");
    folder(scratch + "/config/10.0");
    std::string table = "(fp_lib_table\n\t(version 7)\n";
    std::set<std::string> made;
    for (const LibraryFootprint& each : kFootprints) {
        const std::string library = scratch + "/" + each.library + ".pretty";
        if (made.insert(each.library).second) {
            folder(library);
            table += std::string("\t(lib (name \"") + each.library + "\")(type \"KiCad\")(uri \"" + library + "\"))\n";
        }
        std::string text = std::string("(footprint \"") + each.name + "\"\n\t(layer \"F.Cu\")\n";
        if (each.descr != nullptr) text += std::string("\t(descr \"") + each.descr + "\")\n";
        for (int pad = 1; pad <= each.pads; ++pad)
            text += "\t(pad \"" + std::to_string(pad) + "\" smd rect (at " + std::to_string(2 * pad) +
                    " 0) (size 1 1) (layers \"F.Cu\"))\n";
        file(library + "/" + each.name + ".kicad_mod", text + ")\n");
    }
    file(scratch + "/config/10.0/fp-lib-table", table + ")\n");
    footprints::Problem problem;
    if (!footprints::loadLibraries({scratch + "/config", "", {}}, &set, &problem)) fail(problem.message.c_str());
    index.reset(new footprints::SuggestionIndex(set, &files));
    return *index;
}

// Blanks only between tokens, one each; only what tokens are made of.
void checkTokens(const std::string& name) {
    const std::string tokens = footprints::tokensOf(name);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const auto c = static_cast<unsigned char>(tokens[i]);
        const bool blank = c == ' ';
        if (blank && (i == 0 || i + 1 == tokens.size() || tokens[i + 1] == ' ')) fail("a blank that does not part two tokens");
        if (!blank && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9') && c != '.' && c < 0x80) fail("a byte no token holds");
    }
    if (footprints::tokensOf(tokens) != tokens) fail("tokens that read as other tokens");
}

void checkTemplates(const std::vector<footprints::NameTemplate>& shapes) {
    for (const footprints::NameTemplate& shape : shapes)
        if (shape.start.empty() || !(shape.weight > 0 && shape.weight <= 110)) fail("a template without a start or a weight");
}

void checkPinMap(const footprints::Suggestion& suggestion, const std::vector<std::string>& pins) {
    if (suggestion.pinMapSource.empty()) fail("a pin map from nowhere");
    if (suggestion.pinMap.size() != pins.size()) fail("a pin map that leaves out a pin");
    std::set<std::string> mapped, pads;
    for (const auto& pair : suggestion.pinMap) {
        if (!mapped.insert(pair.first).second || !pads.insert(pair.second).second) fail("a pin or a pad twice in a pin map");
        if (!suggestion.footprint->hasPad(pair.second)) fail("a pin map to a pad the footprint lacks");
    }
    for (const std::string& pin : pins)
        if (mapped.count(pin) == 0) fail("a pin map without a pin of the part");
}

void checkSuggestions(const std::vector<footprints::Suggestion>& suggestions, const std::vector<std::string>& pins,
                      const std::string& footprint, const footprints::NameFacts& stated) {
    if (suggestions.size() > 5) fail("more suggestions than asked for");
    std::set<std::string> names;
    const std::string text = footprints::lowered(footprint.substr(footprint.find(':') + 1));
    int worst = 0;
    for (size_t i = 0; i < suggestions.size(); ++i) {
        const footprints::Suggestion& suggestion = suggestions[i];
        if (!names.insert(suggestion.name).second) fail("a footprint suggested twice");
        if (suggestion.sure && (i > 0 || !suggestion.doubts.empty())) fail("a sure suggestion after the first, or with doubts");
        if (i == 0 && !suggestion.sure && suggestion.doubts.empty()) fail("a first suggestion neither sure nor doubted");
        if (i > 0 && !suggestion.doubts.empty()) fail("doubts of a suggestion after the first");
        if (i > 0 && suggestion.score > suggestions[i - 1].score) fail("a better suggestion after a worse");
        if (!suggestion.pinMap.empty()) {
            checkPinMap(suggestion, pins);
        } else {
            if (!suggestion.pinMapSource.empty()) fail("a source without a pin map");
            for (const std::string& pin : pins)
                if (!suggestion.footprint->hasPad(pin)) fail("a suggestion without a pad for a pin");
        }
        if (footprints::lowered(suggestion.name) == text) continue;
        const footprints::Agreement agreement =
            footprints::compareFacts(stated, footprints::footprintFacts(suggestion.library, suggestion.name));
        const int against = agreement.contradictions > 0 ? 2 : agreement.polarity ? 0 : 1;
        if (against < worst) fail("a suggestion that contradicts the name before one that does not");
        worst = against;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    libraries();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
    const size_t firstTab = input.find('\t');
    const size_t secondTab = firstTab == std::string::npos ? std::string::npos : input.find('\t', firstTab + 1);
    if (secondTab == std::string::npos) return 0;
    const std::string prefix = input.substr(0, firstTab), value = input.substr(firstTab + 1, secondTab - firstTab - 1);
    const std::string once = input.substr(secondTab + 1);
    std::string footprint = once;
    const size_t copies = data[1] < 0xFC ? 1 : static_cast<size_t>(1) << (4 * (data[1] - 0xFB));
    for (size_t i = 1; i < copies && footprint.size() + once.size() <= kLongest; ++i) footprint += once;
    std::vector<std::string> pins;
    const bool named = (data[0] & 0x10) != 0;
    for (int pin = 1; pin <= data[0] % 16; ++pin)
        pins.push_back(named ? kPinNames[(2 * static_cast<size_t>(data[0] >> 5) + static_cast<size_t>(pin) - 1) % 16]
                             : std::to_string(pin));
    static footprints::PinMaps pinMaps(nullptr);

    checkTokens(footprint);
    const footprints::PartKind kind = footprints::partKind(prefix, value);
    const size_t colon = footprint.find(':');
    const footprints::NameReading reading =
        footprints::readName(colon == std::string::npos ? footprint : footprint.substr(colon + 1), kind, pins.size(), value);
    checkTemplates(reading.templates);
    checkSuggestions(libraries().suggest({footprint, prefix, {value}, pins, &pinMaps}, 5), pins, footprint, reading.stated);
    return 0;
}
