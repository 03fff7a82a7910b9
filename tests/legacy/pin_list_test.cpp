// The pin list: which nodes belong to a component, and the order of its pins.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "expected_file.h"
#include "legacy/pin_list.h"

namespace {

using morv::PinEntry;

int sign(int value) { return (value > 0) - (value < 0); }

struct OrderCase {
    const char* first;  // goes first...
    const char* second; // ...before this one
};

// Each row: first goes strictly before second (both ways round are checked).
const OrderCase kStrictOrder[] = {
    {"1", "9"},
    {"9", "10"},
    {"2", "10"},
    {"10", "10A"},
    {"3", "3B"},
    {"01", "1"},     // equal numbers: byte order decides
    {"A10", "A2"},   // no number: both read as 0
    {"A2", "B1"},
    {"-1", "0"},
    {"-5", "A1"},    // negatives before every text that reads as 0
    {"", "0"},
    {"0", "00"},
    {"00", "A1"},
    {"A1", "GND"},
    {"GND", "1"},
    {"-0", "0"},     // same number; '-' is the smaller byte
    {"+3", "3"},
    {"  7", "7"},    // leading white space is skipped when reading the number
    {"\t7", " 7"},
    {" -2", "-1"},
    {"-", "1"},      // a sign without digits reads as 0
    {"12", "12abc"},
    {"z", "\xC3\xA9"},                                  // bytes compare unsigned
    {"9999999999", "10000000000"},                      // past 32 bits
    {"9999999999999999999", "10000000000000000000"},    // past 64 bits: no saturation
    {"18446744073709551615", "18446744073709551616"},
    {"-10000000000000000000", "-9999999999999999999"},
    {"0000000000000000000000001", "2"},
};

// Pins with blanks or high bytes, shown so that test names stay on one line.
std::string printable(const char* text) {
    std::string shown;
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte > ' ' && byte < 0x7F) {
            shown += *c;
        } else {
            char escape[8];
            snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        }
    }
    return shown;
}

void PrintTo(const OrderCase& row, std::ostream* out) { *out << printable(row.first) << " < " << printable(row.second); }

class StrictOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StrictOrder, FirstGoesBeforeSecond) {
    const PinEntry first{GetParam().first, "N"};
    const PinEntry second{GetParam().second, "N"};
    EXPECT_LT(morv::comparePins(first, second), 0);
    EXPECT_GT(morv::comparePins(second, first), 0);
}

INSTANTIATE_TEST_SUITE_P(Pins, StrictOrder, ::testing::ValuesIn(kStrictOrder));

TEST(PinOrder, NullPinSortsAsEmptyText) {
    const PinEntry null{nullptr, "N"};
    EXPECT_EQ(morv::comparePins(null, PinEntry{"", "N"}), 0);
    EXPECT_EQ(morv::comparePins(null, null), 0);
    for (const char* later : {"0", "1", "A", "GND"}) EXPECT_LT(morv::comparePins(null, PinEntry{later, "N"}), 0) << later;
    EXPECT_GT(morv::comparePins(null, PinEntry{"-1", "N"}), 0);
}

TEST(PinOrder, EqualTextsCompareEqualWhateverTheirNets) {
    EXPECT_EQ(morv::comparePins(PinEntry{"14", "VCC"}, PinEntry{"14", "GND"}), 0);
}

// The rows above must form one consistent order: sorting all texts and
// checking every pair catches an ordering that is not transitive.
TEST(PinOrder, IsAStrictWeakOrderingOverAllTexts) {
    std::vector<const char*> texts;
    for (const OrderCase& row : kStrictOrder) texts.insert(texts.end(), {row.first, row.second});
    for (const char* left : texts) {
        for (const char* right : texts) {
            const int forward = sign(morv::comparePins(PinEntry{left, ""}, PinEntry{right, ""}));
            const int backward = sign(morv::comparePins(PinEntry{right, ""}, PinEntry{left, ""}));
            EXPECT_EQ(forward, -backward) << left << " / " << right;
            for (const char* third : texts) {
                if (forward < 0 && morv::comparePins(PinEntry{right, ""}, PinEntry{third, ""}) < 0) {
                    EXPECT_LT(morv::comparePins(PinEntry{left, ""}, PinEntry{third, ""}), 0)
                        << left << " < " << right << " < " << third;
                }
            }
        }
    }
}

std::vector<std::string> collect(const Component& component, const NetList& netList, int32_t* count = nullptr) {
    static PinEntry pinList[morv::kMaxPinsPerComponent];
    const int32_t found = morv::collectPins(morv::makeReferenceText(component), netList, pinList);
    if (count != nullptr) *count = found;
    std::vector<std::string> lines;
    for (int32_t i = 0; i < found; ++i)
        lines.push_back(std::string(pinList[i].pin ? pinList[i].pin : "(null)") + " " + pinList[i].netName);
    return lines;
}

TEST(CollectPins, GathersAcrossNetsInPinOrder) {
    NetListBuilder builder;
    builder.net("N10", {{"U1", "10"}, {"R1", "1"}})
        .net("N9", {{"R2", "2"}, {"U1", "9"}})
        .net("N1", {{"U1", "1"}})
        .net("DUP", {{"U1", "9"}, {"U1", "9"}});
    const NetList& netList = builder.records();
    const std::vector<std::string> expected = {"1 N1", "9 N9", "9 DUP", "9 DUP", "10 N10"};
    std::vector<std::string> lines = collect(Component{"U", 1, "", nullptr}, netList);
    // Entries with equal pins may come in any order; compare as sets there.
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(lines.front(), "1 N1");
    EXPECT_EQ(lines.back(), "10 N10");
    std::sort(lines.begin() + 1, lines.end() - 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1),
              (std::vector<std::string>{"9 DUP", "9 DUP", "9 N9"}));
}

TEST(CollectPins, MatchesTheReferenceTextExactly) {
    NetListBuilder builder;
    builder.net("N", {{"U3", "1"}, {"u3", "2"}, {"U03", "3"}, {"U3 ", "4"}, {" U3", "5"}, {"U", "6"},
                      {"U30", "7"}, {"3", "8"}, {nullptr, "9"}, {"", "10"}, {"U3", "11"}});
    EXPECT_EQ(collect(Component{"U", 3, "", nullptr}, builder.records()),
              (std::vector<std::string>{"1 N", "11 N"}));
}

struct ReferenceCase {
    const char* prefix;
    int32_t number;
    const char* text; // the node reference that must match
};

const ReferenceCase kReferences[] = {
    {"R", -5, "R-5"},
    {"", 7, "7"},
    {nullptr, 7, "7"},
    {"IC", 0, "IC0"},
    {"Q", 2147483647, "Q2147483647"},
    {"Q", -2147483647 - 1, "Q-2147483648"},
    {"\xC3\x9C", 1, "\xC3\x9C" "1"},
};

void PrintTo(const ReferenceCase& row, std::ostream* out) { *out << printable(row.text); }

class ReferenceTexts : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceTexts, NodesNamingTheTextMatch) {
    const ReferenceCase& row = GetParam();
    NetListBuilder builder;
    builder.net("N", {{row.text, "1"}, {"X9", "2"}});
    EXPECT_EQ(collect(Component{row.prefix, row.number, "", nullptr}, builder.records()),
              std::vector<std::string>{"1 N"});
}

INSTANTIATE_TEST_SUITE_P(Components, ReferenceTexts, ::testing::ValuesIn(kReferences));

// Each reference in a heap block of exactly its size, so that under
// AddressSanitizer a read past any terminator stops the test.
TEST(CollectPins, ReadsNoBytePastANodesTerminator) {
    const char* const texts[] = {"", "R", "R1", "R15", "R150", "U", "1", "R16"};
    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<Node> nodes;
    for (const char* text : texts) {
        blocks.emplace_back(new char[strlen(text) + 1]);
        memcpy(blocks.back().get(), text, strlen(text) + 1);
        nodes.push_back(Node{blocks.back().get(), "1"});
    }
    const Net net{"N", static_cast<int32_t>(nodes.size()), nodes.data()};
    const NetList netList{0, nullptr, 1, &net};
    EXPECT_EQ(collect(Component{"R", 15, "", nullptr}, netList), std::vector<std::string>{"1 N"});
    EXPECT_EQ(collect(Component{"", 1, "", nullptr}, netList), std::vector<std::string>{"1 N"});
    EXPECT_EQ(collect(Component{"R", 1, "", nullptr}, netList), std::vector<std::string>{"1 N"});
}

TEST(CollectPins, HoldsExactlyTheCapacityAndOverflowsOneBeyond) {
    NetListBuilder full;
    full.manyPins("N", "U1", morv::kMaxPinsPerComponent);
    int32_t count = 0;
    const std::vector<std::string> lines = collect(Component{"U", 1, "", nullptr}, full.records(), &count);
    ASSERT_EQ(count, morv::kMaxPinsPerComponent);
    EXPECT_EQ(lines.front(), "1 N");
    EXPECT_EQ(lines[9], "10 N");
    EXPECT_EQ(lines.back(), std::to_string(morv::kMaxPinsPerComponent) + " N");

    NetListBuilder over;
    over.manyPins("A", "U1", morv::kMaxPinsPerComponent).net("B", {{"U1", "X"}});
    collect(Component{"U", 1, "", nullptr}, over.records(), &count);
    EXPECT_EQ(count, morv::kPinListOverflow);
}

} // namespace
