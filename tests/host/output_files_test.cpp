// The steps both programs replace an output by, on every platform: a new
// file's name that fits beside any name, the new file in the old one's
// place and nothing else left, a device told from a file, and every file
// read known by any of its names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "host_platform.h"
#include "test_files.h"
#include "utf.h"

namespace {

TEST(TemporaryName, FitsInAFileNameAndCutsAtAWholeCharacter) {
    const std::string suffix = ".morv-XXXXXX";
    struct Case {
        const char* label;
        std::string name;
        std::string kept; // of name, before the suffix
    };
    const std::string mu = "\xC2\xB5";
    const Case cases[] = {
        {"short", "board.net", "board.net"},
        {"243 bytes, fits whole", std::string(243, 'a'), std::string(243, 'a')},
        {"250 bytes", std::string(250, 'a'), std::string(243, 'a')},
        {"a character across the cut", std::string(242, 'a') + mu + "bc", std::string(242, 'a')},
        {"a character up to the cut", std::string(241, 'a') + mu + "bc", std::string(241, 'a') + mu},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const std::string name = host::temporaryName("dir/", row.name, suffix);
        EXPECT_EQ(name, "dir/" + row.kept + suffix);
        EXPECT_LE(name.size() - 4, 255u);
        EXPECT_TRUE(host::isValidUtf8(name));
    }
}

// The new file takes the old one's name and nothing else is left: a
// 250-byte name too, and another name of a hard link keeps the old bytes.
TEST(TemporaryFile, TakesTheOutputsPlaceAndLeavesNothingBeside) {
    TempFolder folder;
    const std::string output = folder.file(std::string(246, 'n') + ".net"), other = folder.file("other.net");
    writeBytes(output, "old");
    std::error_code linked;
    std::filesystem::create_hard_link(std::filesystem::u8path(output), std::filesystem::u8path(other), linked);
    ASSERT_FALSE(linked) << linked.message();
    std::string temporary, error;
    ASSERT_TRUE(host::createTemporaryBeside(output, &temporary, &error)) << error;
    EXPECT_EQ(temporary.substr(0, folder.path().size()), folder.path());
    EXPECT_EQ(readBytes(temporary), "");
    ASSERT_TRUE(host::writeTemporary(temporary, "new", &error)) << error;
    ASSERT_TRUE(host::putInPlace(temporary, output, &error)) << error;
    EXPECT_EQ(readBytes(output), "new");
    EXPECT_EQ(readBytes(other), "old");
    EXPECT_EQ(listFolder(folder.path()).size(), 2u);

    ASSERT_TRUE(host::createTemporaryBeside(output, &temporary, &error)) << error;
    host::removeTemporary(temporary);
    EXPECT_EQ(listFolder(folder.path()).size(), 2u);
    EXPECT_FALSE(host::createTemporaryBeside(folder.file("missing/out.net"), &temporary, &error));
    EXPECT_FALSE(error.empty());
}

// An output is written where its name leads when that may be written:
// nothing there, a file, or a folder (whose writing says it is one); a
// device or a file marked read-only is refused with the name and why.
TEST(OutputTarget, IsThePathUnlessItMayNotBeWritten) {
    TempFolder folder;
    const std::string file = folder.file("file"), missing = folder.file("missing"), readOnly = folder.file("read-only");
    writeBytes(file, "x");
    writeBytes(readOnly, "x");
    namespace fs = std::filesystem;
    fs::permissions(fs::u8path(readOnly), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const std::string& path : {file, missing, folder.path()}) {
        SCOPED_TRACE(path);
        std::string target, error;
        EXPECT_TRUE(host::outputTarget(path, &target, &error)) << error;
        EXPECT_EQ(target, path);
    }
    std::string target, error;
    EXPECT_FALSE(host::outputTarget(readOnly, &target, &error));
    EXPECT_EQ(error, "cannot write " + readOnly + ": it is read-only");
    EXPECT_FALSE(host::outputTarget(nullDevice(), &target, &error));
    EXPECT_EQ(error, nullDevice() + " is not a regular file");
    fs::permissions(fs::u8path(readOnly), fs::perms::owner_write, fs::perm_options::add);
}

TEST(SpecialFile, IsADeviceAndNeitherAFileNorAFolder) {
    TempFolder folder;
    writeBytes(folder.file("file"), "x");
    EXPECT_TRUE(host::isSpecialFile(nullDevice()));
    EXPECT_FALSE(host::isSpecialFile(folder.file("file")));
    EXPECT_FALSE(host::isSpecialFile(folder.path()));
    EXPECT_FALSE(host::isSpecialFile(folder.file("missing")));
}

// Files read whole or in part are known by any of their names afterwards,
// by the name they were last read by.
TEST(FilesRead, AreKnownByAnyOfTheirNames) {
    TempFolder folder;
    const std::string whole = folder.file("whole.txt"), start = folder.file("start.txt");
    writeBytes(whole, "whole");
    writeBytes(start, "the start of it");
    const std::string alias = folder.file("alias.txt");
    std::error_code linked;
    std::filesystem::create_hard_link(std::filesystem::u8path(whole), std::filesystem::u8path(alias), linked);
    ASSERT_FALSE(linked) << linked.message();
    std::string text, error;
    ASSERT_TRUE(host::readFile(whole, host::FileLimit{100, "a test's file"}, &text, &error)) << error;
    ASSERT_TRUE(host::readFileStart(start, 3, &text));
    EXPECT_EQ(text, "the");
    EXPECT_EQ(host::readAs(alias), whole);
    EXPECT_EQ(host::readAs(folder.path() + pathSeparator() + "." + pathSeparator() + "start.txt"), start);
    EXPECT_EQ(host::readAs(folder.file("missing")), "");
    EXPECT_FALSE(host::readFileStart(nullDevice(), 3, &text));
}

} // namespace
