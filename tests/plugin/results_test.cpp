// fnWriteNetList's results that do not depend on the format: what a
// missing name, an unopenable file, a missing netlist or an empty one give,
// and what each leaves on disk.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>

#include "expected_file.h"
#include "format_under_test.h"
#include "test_files.h"

namespace {

// Counts of zero or less mean empty arrays, whose pointers are never read:
// here they point where any read would fault. A board of R1 and U2 on net
// N1, between the nets EMPTY and NEGATIVE, with the components', the nets'
// or those two nets' nodes' counts at 0 or below, or all of them at once.
struct CountCase {
    const char* label;
    bool components, nets, nodes; // which counts are not positive
    const char* expected;         // the fixture; null for the empty netlist
};

const CountCase kCounts[] = {
    {"components", true, false, false, "counts-no-components.net"},
    {"nets", false, true, false, "counts-no-nets.net"},
    {"nodes", false, false, true, "counts-no-nodes.net"},
    {"all", true, true, true, nullptr},
};

void PrintTo(const CountCase& row, std::ostream* out) { *out << row.label; }

class NotPositiveCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(NotPositiveCounts, AreEmptyArraysThatAreNeverRead) {
    const CountCase& row = GetParam();
    const auto* unreadable = reinterpret_cast<const void*>(static_cast<uintptr_t>(8));
    const Component components[] = {{"R", 1, "1k", "R_0603"}, {"U", 2, "LM358", "SOIC-8"}};
    const Node nodes[] = {{"R1", "1"}, {"U2", "3"}};
    const std::string expected = row.expected != nullptr ? format::fixture(row.expected) : format::emptyFile();
    TempFolder folder;
    for (int32_t count : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(count);
        const int32_t nodeCount = row.nodes ? count : 0;
        const auto* noNodes = row.nodes ? static_cast<const Node*>(unreadable) : nodes;
        const Net nets[] = {{"EMPTY", nodeCount, noNodes}, {"N1", 2, nodes}, {"NEGATIVE", nodeCount, noNodes}};
        const NetList netList{row.components ? count : 2,
                              row.components ? static_cast<const Component*>(unreadable) : components,
                              row.nets ? count : 3, row.nets ? static_cast<const Net*>(unreadable) : nets};
        EXPECT_TRUE(writesNetlist(netList, folder.file("out.net"), expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, NotPositiveCounts, ::testing::ValuesIn(kCounts),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.label); });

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
