// The writer against the floors it cannot go below, on boards of 500,
// 2,000 and 8,000 parts:
//   writer       fnWriteNetList to a file in a temporary folder;
//   touch floor  per component, one load of the first byte of every node's
//                reference: the least any exact match must read;
//   strcmp scan  the straightforward loop: build the reference, strcmp it
//                against every node, no output;
//   write floor  one write of the very bytes the writer produced, to a file
//                in the same folder.
// After the runs it prints, per size, the medians and
// writer / (touch floor + write floor).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <map>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "board.h"

namespace {

const int kSizes[] = {500, 2000, 8000};
constexpr int kRepetitions = 9;

std::string scratchFolder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/morvKICAD-bench-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) abort();
        return pattern;
    }();
    return folder;
}

const BenchBoard& board(int size) {
    static std::map<int, BenchBoard> boards;
    BenchBoard& found = boards[size];
    if (found.components.empty()) makeBoard(size, &found);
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

void writer(benchmark::State& state) {
    const BenchBoard& b = board(static_cast<int>(state.range(0)));
    const std::u16string path = utf16(scratchFolder() + "/writer.net");
    for (auto _ : state) {
        if (fnWriteNetList(path.c_str(), &b.netList) != kWritten) state.SkipWithError("write failed");
    }
    const size_t bytes = readAll(scratchFolder() + "/writer.net").size();
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    setVisits(state, b);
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

void writeFloor(benchmark::State& state) {
    const BenchBoard& b = board(static_cast<int>(state.range(0)));
    const std::u16string source = utf16(scratchFolder() + "/floor-source.net");
    fnWriteNetList(source.c_str(), &b.netList);
    const std::string bytes = readAll(scratchFolder() + "/floor-source.net");
    const std::string path = scratchFolder() + "/floor.net";
    for (auto _ : state) {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("write failed");
        close(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    for (int size : kSizes) benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->UseRealTime();
}

BENCHMARK(writer)->Apply(sizes);
BENCHMARK(touchFloor)->Apply(sizes);
BENCHMARK(strcmpScan)->Apply(sizes);
BENCHMARK(writeFloor)->Apply(sizes);

// Keeps the medians (seconds per iteration, by benchmark and size) for the table.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<int, double>> seconds;
    std::map<int, double> bytesPerSecond;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") continue;
            const std::string name = run.run_name.function_name;
            const int size = atoi(run.run_name.args.c_str());
            seconds[name][size] = run.GetAdjustedRealTime() / 1e3; // reported in milliseconds
            if (name == "writer") bytesPerSecond[size] = run.counters.at("bytes_per_second");
        }
    }
};

void printTable(MedianReporter& medians) {
    printf("\nMedians of %d runs (ms); ratio = writer / (touch floor + write floor)\n", kRepetitions);
    printf("%10s %10s %9s %12s %12s %12s %9s %8s %8s\n", "components", "nodes", "writer", "touch floor",
           "write floor", "strcmp scan", "ns/visit", "MB/s", "ratio");
    for (int size : kSizes) {
        if (medians.seconds["writer"].count(size) == 0) continue; // filtered out
        const BenchBoard& b = board(size);
        const double writer = medians.seconds["writer"][size], touch = medians.seconds["touchFloor"][size];
        const double write = medians.seconds["writeFloor"][size], scan = medians.seconds["strcmpScan"][size];
        const double visits = static_cast<double>(b.components.size()) * static_cast<double>(b.nodeCount);
        printf("%10d %10ld %9.2f %12.2f %12.3f %12.2f %9.3f %8.1f %8.2f\n", size, b.nodeCount, writer * 1e3,
               touch * 1e3, write * 1e3, scan * 1e3, writer / visits * 1e9, medians.bytesPerSecond[size] / 1e6,
               writer / (touch + write));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Repetitions of the four benchmarks interleave at random, so that a
    // slow spell of the machine falls on all of them alike.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter);
    benchmark::Shutdown();
    const std::string folder = scratchFolder();
    for (const char* name : {"/writer.net", "/floor-source.net", "/floor.net"}) unlink((folder + name).c_str());
    rmdir(folder.c_str());
    return 0;
}
