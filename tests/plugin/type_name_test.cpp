// typeName: a bounded copy of the plug-in's netlist type that writes
// exactly `capacity` units.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "format_under_test.h"
#include "morvKICAD.h"

namespace format {
void PrintTo(const CapacityCase& row, std::ostream* out) { *out << "capacity " << row.capacity; }
} // namespace format

namespace {

constexpr char16_t kUntouched = 0xAAAA;

using format::CapacityCase;

class TypeNameCapacity : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(TypeNameCapacity, FillsExactlyCapacityUnitsAndTerminates) {
    const CapacityCase& row = GetParam();
    char16_t buffer[80];
    std::fill(std::begin(buffer), std::end(buffer), kUntouched);
    EXPECT_EQ(typeName(buffer, row.capacity), 0);
    const std::u16string expected = row.expected;
    for (int32_t i = 0; i < row.capacity; ++i) {
        const char16_t wanted = static_cast<size_t>(i) < expected.size() ? expected[static_cast<size_t>(i)] : 0;
        EXPECT_EQ(buffer[i], wanted) << "unit " << i;
    }
    for (int32_t i = row.capacity; i < 80; ++i) EXPECT_EQ(buffer[i], kUntouched) << "unit " << i << " was written";
}

INSTANTIATE_TEST_SUITE_P(Capacities, TypeNameCapacity, ::testing::ValuesIn(format::kTypeNameCapacities));

TEST(TypeName, WritesNothingWithoutRoom) {
    char16_t buffer[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    for (int32_t capacity : {0, -1, -2147483647 - 1}) {
        EXPECT_EQ(typeName(buffer, capacity), 0);
        EXPECT_EQ(buffer[0], kUntouched) << capacity;
    }
    EXPECT_EQ(typeName(nullptr, 6), 0);
}

} // namespace
