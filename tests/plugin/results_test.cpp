// fnWriteNetList's results that do not depend on the format: what a
// missing name, an unopenable file, a missing netlist or an empty one give,
// and what each leaves on disk.
#include <gtest/gtest.h>

#include <string>

#include "expected_file.h"
#include "format_under_test.h"
#include "test_files.h"

namespace {

// Counts of zero or less: the arrays behind them are never read.
TEST(WriteNetList, NoComponentsAndNoNetsGiveTheEmptyNetlist) {
    TempFolder folder;
    const auto* invalidComponents = reinterpret_cast<const Component*>(static_cast<uintptr_t>(8));
    const auto* invalidNets = reinterpret_cast<const Net*>(static_cast<uintptr_t>(8));
    for (int32_t count : {0, -1, -2147483647 - 1}) {
        const NetList netList{count, invalidComponents, count, invalidNets};
        EXPECT_TRUE(writesNetlist(netList, folder.file("out.net"), format::emptyFile())) << count;
    }
}

TEST(WriteNetList, ReplacesAnExistingFile) {
    TempFolder folder;
    const std::string path = folder.file("out.net");
    writeBytes(path, std::string(100000, 'x'));
    EXPECT_TRUE(writesNetlist(NetList{0, nullptr, 0, nullptr}, path, format::emptyFile()));
}

TEST(WriteNetList, NullPathCreatesNothing) {
    EXPECT_EQ(fnWriteNetList(nullptr, nullptr), morv::kNoFile);
    const NetList empty{0, nullptr, 0, nullptr};
    EXPECT_EQ(fnWriteNetList(nullptr, &empty), morv::kNoFile);
}

TEST(WriteNetList, NullNetListLeavesAnEmptyFile) {
    TempFolder folder;
    const std::string path = folder.file("out.net");
    writeBytes(path, "old contents");
    EXPECT_EQ(fnWriteNetList(toUtf16(path).c_str(), nullptr), morv::kNoNetList);
    EXPECT_EQ(readBytes(path), "");
}

TEST(WriteNetList, UnopenableFilesGiveNoFileAndCreateNothing) {
    TempFolder folder;
    const NetList empty{0, nullptr, 0, nullptr};
    const std::string missingFolder = folder.file("missing") + pathSeparator() + "out.net";
    for (const std::string& path : {missingFolder, folder.path(), std::string()}) {
        EXPECT_EQ(fnWriteNetList(toUtf16(path).c_str(), &empty), morv::kNoFile) << path;
        EXPECT_EQ(fnWriteNetList(toUtf16(path).c_str(), nullptr), morv::kNoFile) << path;
    }
    EXPECT_FALSE(fileExists(folder.file("missing")));
}

} // namespace
