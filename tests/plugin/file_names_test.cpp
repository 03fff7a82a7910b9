// Output files named in UTF-16: every name that the platform can hold
// reaches the disk unchanged, astral characters included.
#include <gtest/gtest.h>

#include <string>

#include "expected_file.h"
#include "format_under_test.h"
#include "test_files.h"

namespace {

struct NameCase {
    const char* label;
    const char* name; // in UTF-8; the test hands it over in UTF-16
};

const NameCase kNames[] = {
    {"ascii", "board.net"},
    {"accented", "r\xC3\xA9sum\xC3\xA9-\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F.net"},
    {"greek", "\xCE\xB1\xCE\xB2\xCE\xB3.net"},
    {"cjk", "\xE5\x9B\x9E\xE8\xB7\xAF\xE5\x9B\xBE.net"},
    {"astral", "\xF0\x9F\x94\x8C" "board-\xF0\x9D\x84\x9E.net"},
    {"blanks", "my board (v2).net"},
};

void PrintTo(const NameCase& row, std::ostream* out) { *out << row.label; }

class FileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNames, ReachTheDiskUnchanged) {
    TempFolder folder;
    const std::string path = folder.file(GetParam().name);
    EXPECT_TRUE(writesNetlist(NetList{0, nullptr, 0, nullptr}, path, format::emptyFile()));
    EXPECT_EQ(listFolder(folder.path()), std::vector<std::string>{GetParam().name});
}

INSTANTIATE_TEST_SUITE_P(Names, FileNames, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

} // namespace
