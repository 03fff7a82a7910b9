// POSIX (glibc) only: the heap as the "KiCAD S-expr" plug-in uses it,
// through malloc hooks in this test program. Every allocation of a call is
// made to fail in turn, those for reading texts that are not UTF-8 too:
// each gives morv::kNoFile and an empty file, never a short netlist. And what a
// call asks for grows linearly with the netlist. The clock is set, so a
// file can be compared with its twin byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "allocation_hooks_posix.h"
#include "expected_file.h"
#include "settable_clock.h"
#include "test_files.h"

namespace {

class PosixOnlyAllocations : public ::testing::Test {
protected:
    void SetUp() override { setClock(1709456707, 0); }

    TempFolder folder;
    std::string path = folder.file("out.net");
    std::u16string name = toUtf16(path); // made here: counting would meet this test's own strings
};

// Parts whose references pass the set's 8-byte heads, so that the storage
// of the rest grows as parts are added, in a chain of two-node nets.
std::unique_ptr<NetListBuilder> longReferences(int count) {
    auto builder = std::make_unique<NetListBuilder>();
    for (int i = 0; i < count; ++i) {
        const std::string reference = "CONNECTOR_" + std::to_string(i), next = "CONNECTOR_" + std::to_string(i + 1);
        builder->component("CONNECTOR_", i, "Conn_01x02", "Connector:Conn_01x02");
        builder->net(("N" + std::to_string(i)).c_str(), {{reference.c_str(), "1"}, {next.c_str(), "2"}});
    }
    return builder;
}

// Fails the 1st allocation, then the 2nd, ... until a call meets no
// failure, which must then write the file a call without failures writes.
int failEachAllocation(const std::u16string& name, const std::string& path, const NetList& netList) {
    EXPECT_EQ(fnWriteNetList(name.c_str(), &netList), morv::kWritten);
    const std::string twin = readBytes(path);
    int failurePoints = 0;
    for (long call = 1;; ++call) {
        SCOPED_TRACE("failing allocation " + std::to_string(call));
        writeBytes(path, "stale");
        startCountingAllocations(call);
        const int32_t result = fnWriteNetList(name.c_str(), &netList);
        const Allocations allocations = stopCountingAllocations();
        if (!allocations.failed) {
            EXPECT_EQ(result, morv::kWritten);
            EXPECT_EQ(readBytes(path), twin);
            return failurePoints;
        }
        ++failurePoints;
        EXPECT_EQ(result, morv::kNoFile);
        EXPECT_EQ(readBytes(path), "") << "a failed netlist left bytes behind";
    }
}

TEST_F(PosixOnlyAllocations, EveryFailedAllocationGivesNoFileAndAnEmptyFile) {
    const auto board = longReferences(3000);
    const int points = failEachAllocation(name, path, board->records());
    EXPECT_GE(points, 6); // the output block, the slots, the texts and their growth
    printf("allocation failure points: %d\n", points);

    // A net named as KiCad names an unnamed one: its code is set aside in
    // storage of its own.
    NetListBuilder named;
    named.component("R", 1, "1k", nullptr).net("N-000001", {{"R1", "1"}}).net(nullptr, {{"R1", "2"}});
    EXPECT_GE(failEachAllocation(name, path, named.records()), 4);

    // Texts that are not UTF-8: the storage they are read in, which grows
    // for a longer one, and a reference put together from a prefix that
    // is not UTF-8, so that it reads as every node naming it reads.
    const std::string longer(5000, '\xB5');
    NetListBuilder unreadable;
    unreadable.component("\xDC", 1, "4.7\xB5" "F", nullptr)
        .component("\xDC", 2, longer.c_str(), nullptr)
        .net("\xB5", {{"\xDC" "1", "1"}, {"\xDC" "2", "\xB5"}});
    const int textPoints = failEachAllocation(name, path, unreadable.records());
    EXPECT_GE(textPoints, 6);
    printf("allocation failure points, texts not UTF-8: %d\n", textPoints);

    // Parts that share a reference: once one repeats, the counts of each
    // reference's parts, which give the parts their identities, take
    // storage of their own.
    NetListBuilder repeated;
    repeated.component("R", 1, "1k", nullptr).component("C", 1, "1u", nullptr).component("R", 1, "2k", nullptr)
        .component("R", 1, "3k", nullptr).net("N", {{"R1", "1"}, {"C1", "1"}});
    const int repeatPoints = failEachAllocation(name, path, repeated.records());
    EXPECT_GE(repeatPoints, 4);
    printf("allocation failure points, a repeated reference: %d\n", repeatPoints);
}

// A fixed amount (the output block) and at most some hundred bytes per
// part: slots for up to four times the parts, and the texts' storage,
// counted at every size it grew through.
TEST_F(PosixOnlyAllocations, GrowLinearlyWithTheNetlist) {
    size_t previousBytes = 0;
    int previousCount = 0;
    for (int count : {1000, 10000, 100000}) {
        const auto board = longReferences(count);
        startCountingAllocations();
        const int32_t result = fnWriteNetList(name.c_str(), &board->records());
        const Allocations allocations = stopCountingAllocations();
        EXPECT_EQ(result, morv::kWritten);
        printf("%d parts: %zu bytes asked for in %ld allocations\n", count, allocations.bytes, allocations.calls);
        if (previousCount != 0) {
            const double perPart = static_cast<double>(allocations.bytes - previousBytes) / (count - previousCount);
            EXPECT_LE(perPart, 128.0) << "from " << previousCount << " to " << count << " parts";
        }
        previousBytes = allocations.bytes;
        previousCount = count;
    }
}

} // namespace
