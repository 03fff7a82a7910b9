// POSIX only: a whole path is made however deep the current folder is.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "files.h"
#include "test_files.h"

namespace {

// getcwd into a fixed buffer gives up past PATH_MAX; KIPRJMOD must not.
TEST(WholePaths, AreMadeInACurrentFolderDeeperThanPathMax) {
    TempFolder folder;
    char start[4096];
    ASSERT_NE(getcwd(start, sizeof start), nullptr);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    const std::string name(200, 'd');
    std::string deep = folder.path();
    int depth = 0;
    for (; deep.size() <= 5000; ++depth, deep += "/" + name)
        ASSERT_TRUE(mkdir(name.c_str(), 0755) == 0 && chdir(name.c_str()) == 0);
    const std::string whole = footprints::absolutePath("project");
    // Taken apart one level at a time: the whole path is too long for the system.
    for (; depth > 0; --depth) ASSERT_TRUE(chdir("..") == 0 && rmdir(name.c_str()) == 0);
    ASSERT_EQ(chdir(start), 0);
    EXPECT_EQ(whole, deep + "/project");
}

} // namespace
