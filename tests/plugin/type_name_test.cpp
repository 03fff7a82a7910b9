// typeName: a bounded copy of the plug-in's netlist type that writes
// exactly `capacity` units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format_under_test.h"
#include "morvKICAD.h"

namespace {

constexpr char16_t kUntouched = 0xAAAA;

struct CapacityCase {
    int32_t capacity;
    const char16_t* expected; // the text before the first zero unit
};

const CapacityCase kLegacyCapacities[] = {
    {1, u""}, {2, u"K"}, {3, u"Ki"}, {5, u"KiCA"}, {6, u"KiCAD"}, {7, u"KiCAD"}, {32, u"KiCAD"},
};

const CapacityCase kSexprCapacities[] = {
    {1, u""}, {6, u"KiCAD"}, {7, u"KiCAD "}, {12, u"KiCAD S-exp"}, {13, u"KiCAD S-expr"}, {14, u"KiCAD S-expr"},
    {64, u"KiCAD S-expr"},
};

std::vector<CapacityCase> capacities() {
    if (std::u16string(format::kTypeName) == u"KiCAD") return {std::begin(kLegacyCapacities), std::end(kLegacyCapacities)};
    return {std::begin(kSexprCapacities), std::end(kSexprCapacities)};
}

void PrintTo(const CapacityCase& row, std::ostream* out) { *out << "capacity " << row.capacity; }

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

INSTANTIATE_TEST_SUITE_P(Capacities, TypeNameCapacity, ::testing::ValuesIn(capacities()));

TEST(TypeName, WritesNothingWithoutRoom) {
    char16_t buffer[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    for (int32_t capacity : {0, -1, -2147483647 - 1}) {
        EXPECT_EQ(typeName(buffer, capacity), 0);
        EXPECT_EQ(buffer[0], kUntouched) << capacity;
    }
    EXPECT_EQ(typeName(nullptr, 6), 0);
}

} // namespace
