// Footprint texts of a megabyte read for suggestions on a thread with the
// 1 MB stack of a Windows program's threads: read, ranked and suggested
// like short ones, never a stack overflow. A matcher that recursed per
// byte of the name died here at a few thousand bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "kicad/footprint_files.h"
#include "library_fixture.h"
#include "suggest/package_names.h"
#include "suggest/suggestions.h"
#include "suggest/token_pattern.h"
#include "test_files.h"
#include "thread_stack.h"

namespace {

constexpr size_t kLength = 1024 * 1024;

// text repeated up to kLength bytes, after start.
std::string longText(const std::string& start, const std::string& text) {
    std::string out = start;
    while (out.size() + text.size() <= kLength) out += text;
    return out;
}

struct LongName {
    const char* label;
    std::string footprint;
    const char* prefix;
    bool read;                  // some rule reads it
    const char* firstSuggested; // empty: any or none
};

const LongName kLongNames[] = {
    // The chip rule's "..." over half a million tokens.
    {"chip_code_then_tokens", longText("0805", "_X"), "R", true, "R_0805_2012Metric"},
    {"small_outline_then_tokens", longText("SOIC-8", "-N"), "U", true, "SOIC-8_3.9x4.9mm_P1.27mm"},
    // Every rule's pattern fails somewhere in it; words are compared instead.
    {"words_no_rule_reads", longText("", "Q-1-"), "U", false, ""},
    {"one_token", longText("", "A"), "U", false, ""},
    {"no_token", longText("", "-_"), "", false, ""},
    {"test_point_rest", longText("TP", " LOOP"), "TP", true, "TestPoint_Loop_D2.50mm_Drill1.0mm"},
    {"library_and_name", longText("Lib:SOT-23", "-5"), "Q", false, ""},
};

class LongNames : public ::testing::TestWithParam<LongName> {
protected:
    static void SetUpTestSuite() {
        folder = new TempFolder;
        writeFootprint(folder->file("Lib.pretty"), "R_0805_2012Metric", {"1", "2"});
        writeFootprint(folder->file("Lib.pretty"), "SOIC-8_3.9x4.9mm_P1.27mm", numberedPads(8));
        writeFootprint(folder->file("Lib.pretty"), "SOT-23", {"1", "2", "3"});
        writeFootprint(folder->file("Lib.pretty"), "TestPoint_Loop_D2.50mm_Drill1.0mm", {"1"});
        makeFolders(folder->file("config/10.0"));
        writeBytes(folder->file("config/10.0/fp-lib-table"), libraryTable({{"Lib", folder->file("Lib.pretty")}}));
        set = new footprints::LibrarySet;
        footprints::Problem problem;
        ASSERT_TRUE(footprints::loadLibraries({folder->file("config"), "", {}}, set, &problem)) << problem.message;
    }
    static void TearDownTestSuite() {
        delete set;
        delete folder;
    }

    static TempFolder* folder;
    static footprints::LibrarySet* set;
};

TempFolder* LongNames::folder = nullptr;
footprints::LibrarySet* LongNames::set = nullptr;

TEST_P(LongNames, AreSuggestedForOnAOneMegabyteStack) {
    const LongName& c = GetParam();
    ASSERT_GE(c.footprint.size(), kLength - 16);
    footprints::FootprintFiles files;
    footprints::SuggestionIndex index(*set, &files);
    std::vector<footprints::NameTemplate> shapes;
    std::vector<footprints::Suggestion> suggestions;
    const bool ran = runWithStack(kWindowsDefaultStack, [&] {
        const footprints::PartKind kind = footprints::partKind(c.prefix, "1k");
        footprints::tokensOf(c.footprint);
        shapes = footprints::packageTemplates(c.footprint, kind, 2, "1k");
        suggestions = index.suggest({c.footprint, c.prefix, {"1k"}, {"1"}}, 5);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(!shapes.empty(), c.read);
    if (c.firstSuggested[0] != 0) {
        ASSERT_FALSE(suggestions.empty());
        EXPECT_EQ(suggestions[0].name, c.firstSuggested);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LongNames, ::testing::ValuesIn(kLongNames), ByLabel());

// The matcher itself on a million tokens, a capture of nearly all of them.
TEST(LongTokenLists, AreMatchedOnAOneMegabyteStack) {
    footprints::TokenPattern pattern;
    size_t stoppedAt = 0;
    ASSERT_TRUE(footprints::compileTokenPattern("(TB) [X|Y] (<ascii>*) (<n>)", &pattern, &stoppedAt));
    std::vector<std::string> tokens(1000000, "X");
    tokens.front() = "TB";
    tokens.back() = "7";
    bool matched = false;
    std::vector<std::string> captures;
    ASSERT_TRUE(runWithStack(kWindowsDefaultStack, [&] { matched = footprints::matchTokens(pattern, tokens, &captures); }));
    ASSERT_TRUE(matched);
    EXPECT_EQ(captures.at(2).size(), 2 * 999997 - 1);
    EXPECT_EQ(captures.at(3), "7");
    tokens.back() = "Z";
    ASSERT_TRUE(runWithStack(kWindowsDefaultStack, [&] { matched = footprints::matchTokens(pattern, tokens, &captures); }));
    EXPECT_FALSE(matched);
}

} // namespace
