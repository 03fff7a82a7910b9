// POSIX (glibc) only: counts every heap allocation made while fnWriteNetList
// runs, through malloc hooks in this test program. The count must not grow
// with the size of the netlist; the library itself allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <stdlib.h>
#include <string.h>

#include "expected_file.h"
#include "test_files.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

extern "C" void* malloc(size_t size) {
    if (counting) ++allocations;
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    if (counting) ++allocations;
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, size_t size) {
    if (counting) ++allocations;
    return __libc_realloc(block, size);
}

namespace {

long allocationsDuring(const std::u16string& path, const NetList& netList) {
    allocations = 0;
    counting = true;
    const int32_t result = fnWriteNetList(path.c_str(), &netList);
    counting = false;
    EXPECT_NE(result, kNoFile);
    return allocations;
}

TEST(PosixOnlyAllocations, HooksSeeAllocationsInsideTheCLibrary) {
    allocations = 0;
    counting = true;
    char* copy = strdup("seen");
    counting = false;
    free(copy);
    EXPECT_EQ(allocations, 1);
}

TEST(PosixOnlyAllocations, DoNotGrowWithTheNetlist) {
    TempFolder folder;
    const std::u16string path = toUtf16(folder.file("out.net"));
    ChainBoard tiny(1), large(3000);
    NetListBuilder manyPins, overflow;
    manyPins.component("U", 1, "BGA", "BGA").manyPins("BUS", "U1", kMaxPinsPerComponent);
    overflow.component("U", 1, "BGA", "BGA").manyPins("BUS", "U1", kMaxPinsPerComponent + 1);
    allocationsDuring(path, tiny.records()); // the C library may set up its time zone once

    const long baseline = allocationsDuring(path, tiny.records());
    EXPECT_EQ(allocationsDuring(path, large.records()), baseline);
    EXPECT_EQ(allocationsDuring(path, manyPins.records()), baseline);
    EXPECT_EQ(allocationsDuring(path, overflow.records()), baseline);
    EXPECT_EQ(baseline, 0);
    printf("allocations per call: %ld\n", baseline);
}

} // namespace
