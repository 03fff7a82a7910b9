// Every plug-in against the floors it cannot go below, on board-like
// netlists, each loaded from its shared library as a host loads it. The
// plug-ins are those the build registers (MORV_PLUGINS: format=library,
// separated by |): each gets <format>Writer, fnWriteNetList to a file in a
// temporary folder, and <format>Floor, one write of the very bytes it
// produced, at the sizes of its format (500, 2,000 and 8,000 parts for a
// format this file does not know). Beyond those:
//
// "KiCAD", whose scan is components x nodes, at 500, 2,000 and 8,000 parts
// (and, with --legacy-100000, once at 100,000: some ten minutes):
//   touchFloor    per component, one load of the first byte of every
//                 node's reference: the least any exact match must read;
//   strcmpScan    the straightforward loop: build the reference, strcmp it
//                 against every node, no output.
// "KiCAD S-expr", linear in the netlist, is written at 2,000, 8,000, 10,000
// and 100,000 parts, and at 10,000 and 100,000 parts, with values and net names beyond
// ASCII: sexprUtf8Writer and its floor (UTF-8, written as it is) and
// sexpr1252Writer and its floor (Windows-1252 bytes, each such text read
// and written anew as UTF-8; on Linux the host's character set is UTF-8,
// so every byte above ASCII there becomes U+FFFD, through the same path);
// and sexprOneReferenceWriter and its floor, every part R1: each part's
// identity counts the parts of its reference before it. Apart, one part's
// identity (partIdentity) and a batch of them side by side as the writer
// makes them (partIdentities, ns_per_part), and one block of SHA-256
// through the portable compression and through the processor's SHA
// instructions, which the plug-in uses where it has them. With
// --sexpr-baseline=LIBRARY (any number of times), another build of the
// "KiCAD S-expr" plug-in writes every one of these boards too, beside this
// one and the same floors, so that a change is measured against what it
// replaces in one run.
// morv-host's reading of a board's JSON (hostJsonRead, host::readNetList)
// beside a parse of the same text that keeps nothing (hostJsonFloor,
// host::locateJsonProblem), at 460,000 and 1,000,000 parts: its largest
// arrays, the parts and the GND net's nodes, are as long as the board.
// After the runs it prints the medians and the ratios to the floors.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <algorithm>
#include <map>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "board.h"
#include "host_platform.h"
#include "json_problem.h"
#include "medians.h"
#include "netlist_json.h"
#include "sexpr/part_identity.h"
#include "sexpr/sha256.h"

namespace {

// format -> library, as the build registered them.
const std::map<std::string, std::string>& plugins() {
    static const std::map<std::string, std::string> registered = [] {
        std::map<std::string, std::string> found;
        const std::string list = MORV_PLUGINS;
        for (size_t start = 0; start < list.size();) {
            size_t end = list.find('|', start);
            if (end == std::string::npos) end = list.size();
            const std::string entry = list.substr(start, end - start);
            found[entry.substr(0, entry.find('='))] = entry.substr(entry.find('=') + 1);
            start = end + 1;
        }
        return found;
    }();
    return registered;
}

// The library of a format this file measures beyond its writer; abort if
// the build registered none.
const char* pluginOf(const std::string& format) {
    const auto found = plugins().find(format);
    if (found == plugins().end()) {
        fprintf(stderr, "no plug-in of the format %s is registered\n", format.c_str());
        abort();
    }
    return found->second.c_str();
}

const int kLegacySizes[] = {500, 2000, 8000};
constexpr int kLegacyOnce = 100000;
const int kSexprSizes[] = {2000, 8000, 10000, 100000};
const int kSexprTextSizes[] = {10000, 100000};
constexpr int kRepetitions = 9;

std::string scratchFolder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/morvKICAD-bench-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) abort();
        return pattern;
    }();
    return folder;
}

const BenchBoard& board(int size, BoardKind kind = BoardKind::ascii) {
    static std::map<std::pair<int, BoardKind>, BenchBoard> boards;
    BenchBoard& found = boards[{size, kind}];
    if (found.components.empty()) makeBoard(size, kind, &found);
    return found;
}

const host::Plugin& plugin(const char* path) {
    static std::map<std::string, host::Plugin> plugins;
    host::Plugin& found = plugins[path];
    std::string error;
    if (found.library == nullptr && !host::loadPlugin(path, &found, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        abort();
    }
    return found;
}

std::u16string utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string readAll(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    char block[65536];
    size_t got;
    while (file != nullptr && (got = fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    if (file != nullptr) fclose(file);
    return bytes;
}

void setVisits(benchmark::State& state, const BenchBoard& b) {
    const double visits = static_cast<double>(b.components.size()) * static_cast<double>(b.nodeCount);
    state.counters["visits"] = visits;
    state.counters["ns_per_visit"] =
        benchmark::Counter(visits * static_cast<double>(state.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A file of each benchmark's own, by its name, board and size: a run that
// began by emptying the file of another, tens of megabytes perhaps still
// being written out, would wait for that disk's work.
std::string benchFile(const char* name, const benchmark::State& state, BoardKind kind, const char* suffix = "") {
    return scratchFolder() + "/" + name + "-" + std::to_string(state.range(0)) + "-" +
           std::to_string(static_cast<int>(kind)) + suffix + ".net";
}

void runWriter(benchmark::State& state, const char* library, const char* name,
               BoardKind kind = BoardKind::ascii) {
    const BenchBoard& b = board(static_cast<int>(state.range(0)), kind);
    const std::string path = benchFile(name, state, kind);
    const std::u16string wide = utf16(path);
    const host::Plugin& p = plugin(library);
    for (auto _ : state) {
        if (p.writeNetList(wide.c_str(), &b.netList) != morv::kWritten) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(readAll(path).size()) * state.iterations());
}

// One write of what the plug-in writes for this board, to a file beside its own.
void runWriteFloor(benchmark::State& state, const char* library, const char* name,
                   BoardKind kind = BoardKind::ascii) {
    const BenchBoard& b = board(static_cast<int>(state.range(0)), kind);
    const std::string source = benchFile(name, state, kind, "-source");
    plugin(library).writeNetList(utf16(source).c_str(), &b.netList);
    const std::string bytes = readAll(source);
    const std::string path = benchFile(name, state, kind);
    for (auto _ : state) {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("write failed");
        close(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}

void formatWriter(benchmark::State& state, const std::string& format) {
    runWriter(state, pluginOf(format), format.c_str());
    setVisits(state, board(static_cast<int>(state.range(0))));
}

void formatFloor(benchmark::State& state, const std::string& format) {
    runWriteFloor(state, pluginOf(format), (format + "-floor").c_str());
}

void sexprUtf8Writer(benchmark::State& state) { runWriter(state, pluginOf("sexpr"), "sexpr", BoardKind::utf8); }
void sexprUtf8Floor(benchmark::State& state) {
    runWriteFloor(state, pluginOf("sexpr"), "sexpr-floor", BoardKind::utf8);
}
void sexpr1252Writer(benchmark::State& state) {
    runWriter(state, pluginOf("sexpr"), "sexpr", BoardKind::windows1252);
}
void sexpr1252Floor(benchmark::State& state) {
    runWriteFloor(state, pluginOf("sexpr"), "sexpr-floor", BoardKind::windows1252);
}
void sexprOneReferenceWriter(benchmark::State& state) {
    runWriter(state, pluginOf("sexpr"), "sexpr", BoardKind::oneReference);
}
void sexprOneReferenceFloor(benchmark::State& state) {
    runWriteFloor(state, pluginOf("sexpr"), "sexpr-floor", BoardKind::oneReference);
}

void partIdentity(benchmark::State& state) {
    char identity[morv::sexpr::kPartIdentityLength];
    for (auto _ : state) {
        morv::sexpr::partIdentityOfBytes("C1234", 5, 0, identity);
        benchmark::DoNotOptimize(identity);
    }
}

// A batch of identities as the writer makes them, side by side; ns_per_part
// is one part's share.
void partIdentities(benchmark::State& state) {
    constexpr size_t kCount = morv::sexpr::kPartBatch;
    uint64_t heads[kCount];
    size_t lengths[kCount];
    uint32_t occurrences[kCount] = {};
    for (size_t i = 0; i < kCount; ++i) {
        const std::string reference = "C" + std::to_string(1234 + i);
        heads[i] = 0;
        for (size_t at = 0; at < reference.size(); ++at)
            heads[i] |= uint64_t{static_cast<unsigned char>(reference[at])} << (8 * at);
        lengths[i] = reference.size();
    }
    char identities[kCount][morv::sexpr::kPartIdentityLength];
    for (auto _ : state) {
        morv::sexpr::partIdentitiesOfHeads(heads, lengths, occurrences, kCount, identities);
        benchmark::DoNotOptimize(identities);
    }
    state.counters["ns_per_part"] = benchmark::Counter(static_cast<double>(kCount) * 1e-9,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void sha256Block(benchmark::State& state, morv::Sha256Compress compress) {
    uint32_t hashState[8] = {};
    unsigned char block[morv::kSha256BlockSize] = {};
    for (auto _ : state) {
        compress(hashState, block, 1);
        benchmark::DoNotOptimize(hashState);
    }
}
void sha256BlockPortable(benchmark::State& state) { sha256Block(state, morv::sha256CompressPortable); }
void sha256BlockFastest(benchmark::State& state) {
    if (morv::fastestSha256Compress() == morv::sha256CompressPortable) state.SkipWithError("no SHA instructions here");
    sha256Block(state, morv::fastestSha256Compress());
}

const int kHostJsonSizes[] = {460000, 1000000};

void appendJsonText(std::string* json, const char* text) {
    if (text == nullptr) {
        *json += "null";
        return;
    }
    *json += '"';
    for (const char* at = text; *at != 0; ++at) {
        if (*at == '"' || *at == '\\') *json += '\\';
        *json += *at;
    }
    *json += '"';
}

// The board as morv-host reads it.
const std::string& boardJson(int size) {
    static std::map<int, std::string> texts;
    std::string& json = texts[size];
    if (!json.empty()) return json;
    const BenchBoard& b = board(size);
    json = "{\"components\": [";
    for (size_t i = 0; i < b.components.size(); ++i) {
        const Component& c = b.components[i];
        json += i == 0 ? "\n{\"refPrefix\": " : ",\n{\"refPrefix\": ";
        appendJsonText(&json, c.refPrefix);
        json += ", \"refNumber\": " + std::to_string(c.refNumber) + ", \"value\": ";
        appendJsonText(&json, c.value);
        json += ", \"footprint\": ";
        appendJsonText(&json, c.footprint);
        json += "}";
    }
    json += "],\n\"nets\": [";
    for (size_t n = 0; n < b.nets.size(); ++n) {
        const Net& net = b.nets[n];
        json += n == 0 ? "\n{\"name\": " : ",\n{\"name\": ";
        appendJsonText(&json, net.name);
        json += ", \"nodes\": [";
        for (int32_t i = 0; i < net.nodeCount; ++i) {
            json += i == 0 ? "{\"reference\": " : ", {\"reference\": ";
            appendJsonText(&json, net.nodes[i].reference);
            json += ", \"pin\": ";
            appendJsonText(&json, net.nodes[i].pin);
            json += "}";
        }
        json += "]}";
    }
    json += "]}\n";
    return json;
}

void hostJsonRead(benchmark::State& state) {
    const std::string& json = boardJson(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        host::OwnedNetList netList;
        std::string error;
        if (!host::readNetList(json, &netList, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(netList.records.componentCount);
    }
    state.SetBytesProcessed(static_cast<int64_t>(json.size()) * state.iterations());
}

void hostJsonFloor(benchmark::State& state) {
    const std::string& json = boardJson(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        host::JsonProblem problem;
        if (!host::locateJsonProblem(json, &problem)) state.SkipWithError(problem.text().c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(json.size()) * state.iterations());
}

void touchFloor(benchmark::State& state) {
    const BenchBoard& b = board(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        unsigned sum = 0;
        for (size_t c = 0; c < b.components.size(); ++c) {
            for (const Net& net : b.nets)
                for (int32_t i = 0; i < net.nodeCount; ++i) sum += static_cast<unsigned char>(net.nodes[i].reference[0]);
            benchmark::DoNotOptimize(sum);
        }
    }
    setVisits(state, b);
}

void strcmpScan(benchmark::State& state) {
    const BenchBoard& b = board(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int matches = 0;
        for (const Component& component : b.components) {
            char reference[128];
            snprintf(reference, sizeof reference, "%s%d", component.refPrefix, component.refNumber);
            for (const Net& net : b.nets)
                for (int32_t i = 0; i < net.nodeCount; ++i) matches += strcmp(reference, net.nodes[i].reference) == 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    setVisits(state, b);
}

void repeated(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->UseRealTime();
}

void legacySizes(benchmark::internal::Benchmark* benchmark) {
    for (int size : kLegacySizes) benchmark->Arg(size);
    repeated(benchmark);
}

void sexprSizes(benchmark::internal::Benchmark* benchmark) {
    for (int size : kSexprSizes) benchmark->Arg(size);
    repeated(benchmark);
}

// A format's writer and floor, at the sizes its growth allows.
void registerFormat(const std::string& format) {
    const auto sizes = format == "sexpr" ? sexprSizes : legacySizes;
    benchmark::RegisterBenchmark((format + "Writer").c_str(), formatWriter, format)->Apply(sizes);
    benchmark::RegisterBenchmark((format + "Floor").c_str(), formatFloor, format)->Apply(sizes);
}

void sexprTextSizes(benchmark::internal::Benchmark* benchmark) {
    for (int size : kSexprTextSizes) benchmark->Arg(size);
    repeated(benchmark);
}

void hostJsonSizes(benchmark::internal::Benchmark* benchmark) {
    for (int size : kHostJsonSizes) benchmark->Arg(size);
    repeated(benchmark);
}

BENCHMARK(hostJsonRead)->Apply(hostJsonSizes);
BENCHMARK(hostJsonFloor)->Apply(hostJsonSizes);
BENCHMARK(touchFloor)->Apply(legacySizes);
BENCHMARK(strcmpScan)->Apply(legacySizes);
BENCHMARK(sexprUtf8Writer)->Apply(sexprTextSizes);
BENCHMARK(sexprUtf8Floor)->Apply(sexprTextSizes);
BENCHMARK(sexpr1252Writer)->Apply(sexprTextSizes);
BENCHMARK(sexpr1252Floor)->Apply(sexprTextSizes);
BENCHMARK(sexprOneReferenceWriter)->Apply(sexprTextSizes);
BENCHMARK(sexprOneReferenceFloor)->Apply(sexprTextSizes);
BENCHMARK(partIdentity);
BENCHMARK(partIdentities);
BENCHMARK(sha256BlockPortable);
BENCHMARK(sha256BlockFastest);

// The boards beyond ASCII, as the table names them and their benchmarks.
struct TextBoard {
    const char* label;
    const char* name;
    BoardKind kind;
};
const TextBoard kTextBoards[] = {{"UTF-8", "Utf8", BoardKind::utf8},
                                 {"1252", "1252", BoardKind::windows1252},
                                 {"R1 only", "OneReference", BoardKind::oneReference}};

// The libraries given with --sexpr-baseline, in order.
std::vector<std::string> baselines;

void printLegacyTable(MedianReporter& m) {
    printf("\nKiCAD: medians of %d runs (ms; 100,000 parts: one call); ratio = writer / (touch floor + write floor)\n",
           kRepetitions);
    printf("%10s %10s %11s %12s %12s %12s %9s %8s %8s\n", "components", "nodes", "writer", "touch floor",
           "write floor", "strcmp scan", "ns/visit", "MB/s", "ratio");
    std::vector<int> sizes(std::begin(kLegacySizes), std::end(kLegacySizes));
    sizes.push_back(kLegacyOnce);
    for (int size : sizes) {
        if (m.seconds["legacyWriter"].count(size) == 0) continue; // filtered out
        const BenchBoard& b = board(size);
        const double writer = m.seconds["legacyWriter"][size];
        const double visits = static_cast<double>(b.components.size()) * static_cast<double>(b.nodeCount);
        printf("%10d %10ld %11.2f", size, b.nodeCount, writer * 1e3);
        if (m.seconds["touchFloor"].count(size) != 0) {
            const double touch = m.seconds["touchFloor"][size], scan = m.seconds["strcmpScan"][size];
            const double write = m.seconds["legacyFloor"][size];
            printf(" %12.2f %12.3f %12.2f %9.3f %8.1f %8.2f\n", touch * 1e3, write * 1e3, scan * 1e3,
                   writer / visits * 1e9, m.bytesPerSecond["legacyWriter"][size] / 1e6, writer / (touch + write));
        } else {
            printf(" %12s %12s %12s %9.3f %8.1f %8s\n", "-", "-", "-", writer / visits * 1e9,
                   m.bytesPerSecond["legacyWriter"][size] / 1e6, "-");
        }
    }
}

void printSexprRow(MedianReporter& m, const std::string& label, const std::string& name, int size,
                   const std::string& floorName) {
    const std::string writerName = "sexpr" + name + "Writer";
    if (m.seconds[writerName].count(size) == 0 || m.seconds[floorName].count(size) == 0) return; // filtered out
    const BenchBoard& b = board(size);
    const double writer = m.seconds[writerName][size], write = m.seconds[floorName][size];
    const double rate = m.bytesPerSecond[writerName][size];
    printf("%8s %10d %10ld %10.1f %9.2f %12.2f %8.1f %8.2f\n", label.c_str(), size, b.nodeCount, rate * writer / 1e6,
           writer * 1e3, write * 1e3, rate / 1e6, writer / write);
}

void printSexprTable(MedianReporter& m) {
    printf("\nKiCAD S-expr: medians of %d runs (ms); ratio = writer / write floor\n", kRepetitions);
    printf("%8s %10s %10s %10s %9s %12s %8s %8s\n", "board", "components", "nodes", "MB", "writer", "write floor",
           "MB/s", "ratio");
    for (int size : kSexprSizes) {
        printSexprRow(m, "ASCII", "", size, "sexprFloor");
        for (size_t i = 0; i < baselines.size(); ++i)
            printSexprRow(m, "base " + std::to_string(i + 1), "Baseline" + std::to_string(i + 1), size, "sexprFloor");
    }
    for (const auto& text : kTextBoards) {
        for (int size : kSexprTextSizes) {
            const std::string floorName = std::string("sexpr") + text.name + "Floor";
            printSexprRow(m, text.label, text.name, size, floorName);
            for (size_t i = 0; i < baselines.size(); ++i)
                printSexprRow(m, "base " + std::to_string(i + 1), "Baseline" + std::to_string(i + 1) + "_" + text.name, size,
                              floorName);
        }
    }
    for (size_t i = 0; i < baselines.size(); ++i) printf("base %zu: %s\n", i + 1, baselines[i].c_str());
}

// Any other format: its writer beside its floor.
void printOtherTable(MedianReporter& m, const std::string& format) {
    printf("\n%s: medians of %d runs (ms); ratio = writer / write floor\n", format.c_str(), kRepetitions);
    printf("%10s %10s %9s %12s %8s\n", "components", "nodes", "writer", "write floor", "ratio");
    for (int size : kLegacySizes) {
        const double writer = m.seconds[format + "Writer"][size], write = m.seconds[format + "Floor"][size];
        if (writer == 0 || write == 0) continue; // filtered out
        printf("%10d %10ld %9.2f %12.2f %8.2f\n", size, board(size).nodeCount, writer * 1e3, write * 1e3,
               writer / write);
    }
}

void printHostJsonTable(MedianReporter& m) {
    printf("\nmorv-host's JSON: medians of %d runs (ms); ratio = read / parse floor\n", kRepetitions);
    printf("%10s %10s %10s %9s %12s %8s %8s\n", "components", "nodes", "MB", "read", "parse floor", "MB/s", "ratio");
    for (int size : kHostJsonSizes) {
        const double read = m.seconds["hostJsonRead"][size], parse = m.seconds["hostJsonFloor"][size];
        if (read == 0 || parse == 0) continue; // filtered out
        const double megabytes = static_cast<double>(boardJson(size).size()) / 1e6;
        printf("%10d %10ld %10.1f %9.1f %12.1f %8.1f %8.2f\n", size, board(size).nodeCount, megabytes, read * 1e3,
               parse * 1e3, megabytes / read, read / parse);
    }
}

void removeScratchFolder() {
    const std::string folder = scratchFolder();
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(listing))
            if (entry->d_name[0] != '.') unlink((folder + "/" + entry->d_name).c_str());
        closedir(listing);
    }
    rmdir(folder.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    const auto once = std::find(arguments.begin(), arguments.end(), std::string("--legacy-100000"));
    if (once != arguments.end()) {
        arguments.erase(once);
        // One call takes minutes: measured once, without the floors.
        benchmark::RegisterBenchmark("legacyWriter", formatWriter, std::string("legacy"))
            ->Arg(kLegacyOnce)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    for (const auto& plugin : plugins()) registerFormat(plugin.first);
    const std::string baselineFlag = "--sexpr-baseline=";
    for (auto at = arguments.begin(); at != arguments.end();) {
        if (std::string(*at).rfind(baselineFlag, 0) != 0) {
            ++at;
            continue;
        }
        baselines.push_back(std::string(*at).substr(baselineFlag.size()));
        at = arguments.erase(at);
    }
    for (size_t i = 0; i < baselines.size(); ++i) {
        const std::string library = baselines[i];
        const std::string name = "sexprBaseline" + std::to_string(i + 1);
        benchmark::RegisterBenchmark((name + "Writer").c_str(),
                                     [library](benchmark::State& state) {
                                         runWriter(state, library.c_str(), "sexpr-baseline");
                                     })
            ->Apply(sexprSizes);
        for (const auto& text : kTextBoards)
            benchmark::RegisterBenchmark((name + "_" + text.name + "Writer").c_str(),
                                         [library, text](benchmark::State& state) {
                                             runWriter(state, library.c_str(), "sexpr-baseline", text.kind);
                                         })
                ->Apply(sexprTextSizes);
    }
    MedianReporter reporter;
    if (!runInterleaved(arguments, &reporter)) return 1;
    for (const auto& plugin : plugins()) {
        if (plugin.first == "legacy") {
            printLegacyTable(reporter);
        } else if (plugin.first == "sexpr") {
            printSexprTable(reporter);
        } else {
            printOtherTable(reporter, plugin.first);
        }
    }
    printHostJsonTable(reporter);
    benchmark::Shutdown();
    removeScratchFolder();
    return 0;
}
