// Calls on many threads at once, each writing its own files: every file
// equals the one the same netlist gives when written alone.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "expected_file.h"
#include "test_files.h"

namespace {

constexpr int kThreads = 16;
constexpr int kFilesPerThread = 12;

TEST(Concurrency, ThreadsWritingDifferentFilesDoNotInterfere) {
    TempFolder folder;
    // Boards of different sizes, so that the calls overlap at different points.
    std::vector<std::unique_ptr<ChainBoard>> boards;
    for (int t = 0; t < kThreads; ++t) boards.push_back(std::make_unique<ChainBoard>(20 + 97 * t));
    for (auto& board : boards) board->records();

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
            EXPECT_EQ(results[t][f], kWritten);
            const std::string path = folder.file("t" + std::to_string(t) + "-" + std::to_string(f) + ".net");
            EXPECT_TRUE(matchesNetlist(readBytes(path), boards[t]->expected, netList.componentCount, before, after));
            ++compared;
        }
    }
    printf("threads: %d, files compared: %d\n", kThreads, compared);
}

} // namespace
