// A host lays its records out by the offsets of its own build: 4-byte
// pointers on 32-bit Windows, natural alignment on 64-bit platforms. Records
// written byte by byte at those offsets, with no help from the header's
// structs, must be read as the host means them.
#include <gtest/gtest.h>

#include <string.h>
#include <vector>

#include "expected_file.h"
#include "format_under_test.h"
#include "test_files.h"

namespace {

constexpr size_t kPointer = sizeof(void*);
// Offsets of the host's build: a 32-bit count padded to pointer alignment.
constexpr size_t kCountSlot = kPointer; // a count followed by a pointer takes a pointer's room
constexpr size_t kComponentSize = 4 * kPointer;
constexpr size_t kNetSize = 3 * kPointer;
constexpr size_t kNodeSize = 2 * kPointer;

void put(std::vector<unsigned char>& bytes, size_t offset, const void* value) { memcpy(&bytes[offset], &value, kPointer); }
void put(std::vector<unsigned char>& bytes, size_t offset, int32_t value) { memcpy(&bytes[offset], &value, 4); }

// The worked example, laid out by hand.
TEST(RecordLayout, RecordsAtTheHostsOffsetsAreReadAsMeant) {
    std::vector<unsigned char> components(2 * kComponentSize), nets(3 * kNetSize), nodes(5 * kNodeSize), list(4 * kPointer);
    put(components, 0, "R");
    put(components, kPointer, int32_t{1});
    put(components, 2 * kPointer, "10k");
    put(components, 3 * kPointer, static_cast<const void*>(nullptr));
    put(components, kComponentSize, "U");
    put(components, kComponentSize + kPointer, int32_t{3});
    put(components, kComponentSize + 2 * kPointer, "74HC04");
    put(components, kComponentSize + 3 * kPointer, "DIP14");
    const char* const node[5][2] = {{"U3", "14"}, {"R1", "2"}, {"R1", "1"}, {"U3", "1"}, {"U3", "7"}};
    for (size_t i = 0; i < 5; ++i) {
        put(nodes, i * kNodeSize, node[i][0]);
        put(nodes, i * kNodeSize + kPointer, node[i][1]);
    }
    const char* const name[3] = {"VCC", "N1", "GND"};
    const int32_t nodeCount[3] = {2, 2, 1};
    for (size_t i = 0, first = 0; i < 3; first += static_cast<size_t>(nodeCount[i]), ++i) {
        put(nets, i * kNetSize, name[i]);
        put(nets, i * kNetSize + kPointer, nodeCount[i]);
        put(nets, i * kNetSize + 2 * kPointer, nodes.data() + first * kNodeSize);
    }
    put(list, 0, int32_t{2});
    put(list, kCountSlot, components.data());
    put(list, 2 * kCountSlot, int32_t{3});
    put(list, 3 * kCountSlot, nets.data());

    TempFolder folder;
    EXPECT_TRUE(writesNetlist(*reinterpret_cast<const NetList*>(list.data()), folder.file("out.net"),
                              format::fixture("worked-example.net")));
}

} // namespace
