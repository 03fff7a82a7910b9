// POSIX (glibc) only: counts every heap allocation made while fnWriteNetList
// runs, through malloc hooks in this test program. The count must not grow
// with the size of the netlist; the library itself allocates nothing.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include "allocation_hooks_posix.h"
#include "expected_file.h"
#include "test_files.h"

namespace {

long allocationsDuring(const std::u16string& path, const NetList& netList) {
    startCountingAllocations();
    const int32_t result = fnWriteNetList(path.c_str(), &netList);
    const long calls = stopCountingAllocations().calls;
    EXPECT_NE(result, morv::kNoFile);
    return calls;
}

TEST(PosixOnlyAllocations, HooksSeeAllocationsInsideTheCLibrary) {
    startCountingAllocations();
    char* copy = strdup("seen");
    const long calls = stopCountingAllocations().calls;
    free(copy);
    EXPECT_EQ(calls, 1);
}

TEST(PosixOnlyAllocations, DoNotGrowWithTheNetlist) {
    TempFolder folder;
    const std::u16string path = toUtf16(folder.file("out.net"));
    ChainBoard tiny(1), large(3000);
    NetListBuilder manyPins, overflow;
    manyPins.component("U", 1, "BGA", "BGA").manyPins("BUS", "U1", morv::kMaxPinsPerComponent);
    overflow.component("U", 1, "BGA", "BGA").manyPins("BUS", "U1", morv::kMaxPinsPerComponent + 1);
    allocationsDuring(path, tiny.records()); // the C library may set up its time zone once

    const long baseline = allocationsDuring(path, tiny.records());
    EXPECT_EQ(allocationsDuring(path, large.records()), baseline);
    EXPECT_EQ(allocationsDuring(path, manyPins.records()), baseline);
    EXPECT_EQ(allocationsDuring(path, overflow.records()), baseline);
    EXPECT_EQ(baseline, 0);
    printf("allocations per call: %ld\n", baseline);
}

} // namespace
