// Whole files against expected ones, byte for byte, with the date and the
// stamps checked against the clock: the examples; texts that hold blanks,
// tabs, parentheses, quotes, backslashes, CR, LF, '#', '~', nulls and
// non-ASCII, each written as the format writes it; and references that
// share their first eight bytes and their length (CONNECTOR_J1 to J9, and
// nodes naming CONNECTOR_JX, which is no part), each node on its own part.
#include <gtest/gtest.h>

#include <string>

#include "expected_file.h"
#include "format_under_test.h"
#include "test_files.h"

namespace {

struct FixtureCase {
    const char* input;    // JSON, as the stand-in host reads it
    const char* expected; // the file, with {time} and {stamp+N} in place of the clock
};

const FixtureCase kFixtures[] = {
    {MORV_EXAMPLES "/worked-example.json", "worked-example.net"},
    {MORV_FIXTURES "/odd-texts.json", "odd-texts.net"},
    {MORV_FIXTURES "/hostile-texts.json", "hostile-texts.net"},
    {MORV_FIXTURES "/long-references.json", "long-references.net"},
};

void PrintTo(const FixtureCase& row, std::ostream* out) { *out << row.expected; }

class WholeFile : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(WholeFile, MatchesTheExpectedFileByteForByte) {
    TempFolder folder;
    const auto netList = netListFromJson(readBytes(GetParam().input));
    EXPECT_TRUE(writesNetlist(netList->records, folder.file("out.net"), format::fixture(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WholeFile, ::testing::ValuesIn(kFixtures));

} // namespace
