// replaceFile on either platform: all the new bytes in path's place and
// nothing else touched, a hard link's other name keeping the old; a
// failure says why and leaves no new file behind; a device refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "case_name.h"
#include "platform/files.h"
#include "test_files.h"

namespace {

std::vector<std::string> sortedNames(const std::string& folder) {
    std::vector<std::string> names = listFolder(folder);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplaceFile, PutsTheNewBytesInPathsPlaceAndLeavesAHardLinksOtherNameAlone) {
    TempFolder folder;
    const std::string path = folder.file("board.net"), other = folder.file("other.net");
    writeBytes(path, "old");
    std::error_code linked;
    std::filesystem::create_hard_link(std::filesystem::u8path(path), std::filesystem::u8path(other), linked);
    ASSERT_FALSE(linked) << linked.message();
    const std::string bytes(100000, 'n');
    std::string error;
    ASSERT_TRUE(footprints::replaceFile(path, bytes, &error)) << error;
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(readBytes(other), "old");
    EXPECT_EQ(sortedNames(folder.path()), (std::vector<std::string>{"board.net", "other.net"}));
}

struct RefusedReplace {
    const char* label;
    const char* name;   // the path to replace, in the test's folder
    const char* folder; // made there first, or null
    const char* said;   // how the error begins, before the path
};

const RefusedReplace kRefusedReplaces[] = {
    {"folder missing", "none/board.net", nullptr, "cannot create a file beside "},
    {"path is a folder", "board.net", "board.net", "cannot write "},
};

void PrintTo(const RefusedReplace& row, std::ostream* out) { *out << row.label; }

class RefusedReplaces : public ::testing::TestWithParam<RefusedReplace> {};

TEST_P(RefusedReplaces, SayWhyAndLeaveNoNewFile) {
    const RefusedReplace& row = GetParam();
    TempFolder folder;
    if (row.folder != nullptr) makeFolder(folder.file(row.folder));
    const std::string path = footprints::joinPath(folder.path(), row.name);
    std::string error;
    EXPECT_FALSE(footprints::replaceFile(path, "new", &error));
    // The system's reason follows the path.
    EXPECT_EQ(error.rfind(row.said + path + ": ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string(row.said).size() + path.size() + 2) << error;
    EXPECT_EQ(sortedNames(folder.path()), row.folder != nullptr ? std::vector<std::string>{row.folder}
                                                                 : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedReplaces, ::testing::ValuesIn(kRefusedReplaces), ByLabel());

// A device is refused and left as it is; a name of 250 bytes, which leaves
// no room for a suffix, is written like any other.
TEST(ReplaceFile, RefusesADeviceAndWritesUnderAnyNameTheFolderTakes) {
    std::string error;
    EXPECT_FALSE(footprints::replaceFile(nullDevice(), "new", &error));
    EXPECT_EQ(error, nullDevice() + " is not a regular file");
    TempFolder folder;
    const std::string path = folder.file(std::string(246, 'n') + ".map");
    ASSERT_TRUE(footprints::replaceFile(path, "new", &error)) << error;
    EXPECT_EQ(readBytes(path), "new");
    EXPECT_EQ(listFolder(folder.path()).size(), 1u);
}

} // namespace
