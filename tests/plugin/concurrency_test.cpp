// Calls on many threads at once, each writing its own files: every file
// equals its twin written by the same netlist alone, before the threads
// start, and both are the file that netlist must give.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "expected_file.h"
#include "format_under_test.h"
#include "test_files.h"

namespace {

constexpr int kThreads = 16;
constexpr int kFilesPerThread = 12;

// The file with the header's time and any stamps that follow the clock
// blanked out: what is left must agree byte for byte between twins.
std::string withoutClock(std::string file) {
    const size_t time = format::timeAt(file);
    if (time != std::string::npos) file.replace(time, 19, 19, '#');
    for (size_t stamp : format::clockStampsAt(file)) file.replace(stamp, 8, 8, '#');
    return file;
}

TEST(Concurrency, ThreadsWritingDifferentFilesDoNotInterfere) {
    TempFolder folder;
    // Boards of different sizes, so that the calls overlap at different points.
    std::vector<std::unique_ptr<ChainBoard>> boards;
    for (int t = 0; t < kThreads; ++t) boards.push_back(std::make_unique<ChainBoard>(20 + 97 * t));
    for (auto& board : boards) board->records();

    std::vector<std::string> twins;
    const int64_t twinsBefore = secondsNow();
    for (int t = 0; t < kThreads; ++t) {
        const std::string path = folder.file("twin" + std::to_string(t) + ".net");
        ASSERT_EQ(fnWriteNetList(toUtf16(path).c_str(), &boards[t]->builder.records()), morv::kWritten);
        twins.push_back(readBytes(path));
        EXPECT_TRUE(matchesNetlist(twins.back(), boards[t]->expected, boards[t]->builder.records().componentCount,
                                   twinsBefore, secondsNow()));
    }

    std::atomic<bool> go{false};
    std::vector<std::vector<int32_t>> results(kThreads);
    const int64_t before = secondsNow();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int f = 0; f < kFilesPerThread; ++f) {
                const std::string path = folder.file("t" + std::to_string(t) + "-" + std::to_string(f) + ".net");
                results[t].push_back(fnWriteNetList(toUtf16(path).c_str(), &boards[t]->builder.records()));
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    const int64_t after = secondsNow();

    int compared = 0;
    for (int t = 0; t < kThreads; ++t) {
        const NetList& netList = boards[t]->builder.records();
        for (int f = 0; f < kFilesPerThread; ++f) {
            SCOPED_TRACE("thread " + std::to_string(t) + ", file " + std::to_string(f));
            EXPECT_EQ(results[t][f], morv::kWritten);
            const std::string path = folder.file("t" + std::to_string(t) + "-" + std::to_string(f) + ".net");
            const std::string file = readBytes(path);
            EXPECT_TRUE(matchesNetlist(file, boards[t]->expected, netList.componentCount, before, after));
            EXPECT_EQ(withoutClock(file), withoutClock(twins[t]));
            ++compared;
        }
    }
    printf("threads: %d, files compared: %d\n", kThreads, compared);
}

} // namespace
