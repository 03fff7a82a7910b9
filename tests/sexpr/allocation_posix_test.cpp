// POSIX (glibc) only: the heap as the "KiCAD S-expr" plug-in uses it,
// through malloc hooks in this test program. Every allocation of a call is
// made to fail in turn: each gives kNoFile and an empty file, never a short
// netlist. And what a call asks for grows linearly with the netlist.
#include <gtest/gtest.h>

#include <string>

#include "allocation_hooks_posix.h"
#include "expected_file.h"
#include "format_under_test.h"
#include "test_files.h"

namespace {

class PosixOnlyAllocations : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.file("out.net");
};

// Fails the 1st allocation, then the 2nd, ... until a call meets no failure.
int failEachAllocation(const std::string& path, const NetList& netList, const std::string& expected) {
    const std::u16string name = toUtf16(path); // made before counting, which this test's own strings would meet
    fnWriteNetList(name.c_str(), &netList);    // the C library sets up its time zone once
    int failurePoints = 0;
    for (long call = 1;; ++call) {
        SCOPED_TRACE("failing allocation " + std::to_string(call));
        writeBytes(path, "stale");
        const int64_t before = secondsNow();
        startCountingAllocations(call);
        const int32_t result = fnWriteNetList(name.c_str(), &netList);
        const Allocations allocations = stopCountingAllocations();
        const int64_t after = secondsNow();
        if (!allocations.failed) {
            EXPECT_EQ(result, kWritten);
            EXPECT_TRUE(matchesNetlist(readBytes(path), expected, netList.componentCount, before, after));
            return failurePoints;
        }
        ++failurePoints;
        EXPECT_EQ(result, kNoFile);
        EXPECT_EQ(readBytes(path), "") << "a failed netlist left bytes behind";
    }
}

TEST_F(PosixOnlyAllocations, EveryFailedAllocationGivesNoFileAndAnEmptyFile) {
    ChainBoard board(3000); // enough parts for the texts' storage to grow
    const int points = failEachAllocation(path, board.records(), board.expected);
    EXPECT_GE(points, 3);
    printf("allocation failure points: %d\n", points);

    // A net named as KiCad names an unnamed one: its code is set aside in
    // storage of its own.
    NetListBuilder builder;
    builder.component("R", 1, "1k", nullptr).net("N-000001", {{"R1", "1"}}).net(nullptr, {{"R1", "2"}});
    const std::string expected = format::fixture("unnamed-net-codes.net");
    EXPECT_GE(failEachAllocation(path, builder.records(), expected), 3);
}

TEST_F(PosixOnlyAllocations, GrowLinearlyWithTheNetlist) {
    const std::u16string name = toUtf16(path);
    for (int count : {1000, 10000, 100000}) {
        ChainBoard board(count);
        startCountingAllocations();
        const int32_t result = fnWriteNetList(name.c_str(), &board.records());
        const Allocations allocations = stopCountingAllocations();
        EXPECT_EQ(result, kWritten);
        const double perPart = static_cast<double>(allocations.bytes) / count;
        EXPECT_LE(perPart, 64.0) << count << " parts";
        printf("%d parts: %zu bytes asked for in %ld allocations, %.1f per part\n", count, allocations.bytes,
               allocations.calls, perPart);
    }
}

} // namespace
