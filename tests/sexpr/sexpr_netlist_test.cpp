// The "KiCAD S-expr" plug-in's fnWriteNetList: whole files against expected
// ones, and every file read back through a model of KiCad's reader, which
// must give the board the host holds: every part with its reference,
// value, footprint and path, every net with its name and the nodes that
// name a part, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "expected_file.h"
#include "hosts_board.h"
#include "kicad_sexpr_reader.h"
#include "test_files.h"

namespace {

using kicad::kicadReadsTheHostsBoard;

TEST(KiCadReads, TheBoardOfEachExample) {
    for (const char* input : {MORV_EXAMPLES "/worked-example.json", MORV_EXAMPLES "/motor-controller.json",
                              MORV_FIXTURES "/odd-texts.json", MORV_FIXTURES "/hostile-texts.json",
                              MORV_FIXTURES "/long-references.json", MORV_EXAMPLES "/western-european.json"}) {
        SCOPED_TRACE(input);
        const auto netList = netListFromJson(readBytes(input));
        EXPECT_TRUE(kicadReadsTheHostsBoard(netList->records));
    }
}

// Every ASCII byte but NUL and non-ASCII UTF-8, in every field, and a text
// of 100,000 bytes that is all escapes. KiCad splits a footprint at its
// first colon, so the colon-free texts go into the footprint's library.
TEST(KiCadReads, EveryTextExactly) {
    std::string ascii;
    for (int byte = 1; byte < 128; ++byte) ascii += static_cast<char>(byte);
    const std::string text = ascii + "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"; // é € 𝄞
    std::string library = text;
    library.erase(library.find(':'), 1);
    const std::string huge = std::string(50000, '"') + std::string(50000, '\\');
    NetListBuilder builder;
    builder.component(text.c_str(), 1, text.c_str(), (library + ":name").c_str())
        .component(huge.c_str(), 2, huge.c_str(), (huge + ":x").c_str())
        .component("#", 3, "#", "#")
        .net(text.c_str(), {{(text + "1").c_str(), text.c_str()}, {"#3", "~"}})
        .net(huge.c_str(), {{(huge + "2").c_str(), huge.c_str()}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

// Nodes that name no part are left out (KiCad would refuse the whole
// file); the rest of their net is kept.
TEST(KiCadReads, OnlyTheNodesThatNameAPart) {
    NetListBuilder builder;
    builder.component("R", 1, "1k", nullptr)
        .net("A", {{"R9", "1"}, {"R1", "1"}, {"r1", "2"}, {"R1 ", "3"}, {nullptr, "4"}, {"", "5"}})
        .net("B", {{"U1", "1"}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

// References of every length around the eight bytes a key's head holds,
// numbers of one to eleven characters among them: each node naming a part
// reaches it, and one that differs from a part's in its last byte does
// not.
TEST(KiCadReads, ReferencesOfEveryLengthAroundTheHead) {
    NetListBuilder builder;
    std::vector<std::string> named;
    const int32_t numbers[] = {0, 7, -1, 42, 12345678, -12345678, INT32_MAX, INT32_MIN};
    for (size_t length = 0; length <= 10; ++length) {
        const std::string prefix = std::string("ABCDEFGHIJ").substr(0, length);
        for (int32_t number : numbers) {
            builder.component(prefix.c_str(), number, "v", nullptr);
            named.push_back(prefix + std::to_string(number));
            named.push_back(prefix + std::to_string(number) + "9"); // no such part
        }
    }
    for (size_t at = 0; at < named.size(); at += 2)
        builder.net(("N" + std::to_string(at)).c_str(), {{named[at].c_str(), "1"}, {named[at + 1].c_str(), "2"}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

// Thousands of references that share their first eight bytes and their
// length, so that lookups meet many of them in the set: each node naming
// one reaches its part, each naming another of the same head and length
// that no part has is left out, and every part keeps its own identity.
TEST(KiCadReads, ThousandsOfReferencesThatShareTheirHeadAndLength) {
    NetListBuilder builder;
    std::vector<std::string> named;
    for (int i = 0; i < 3000; ++i) {
        builder.component("CONNECTOR_J", 10000 + i, "Conn_01x02", "Connector:Conn_01x02");
        named.push_back("CONNECTOR_J" + std::to_string(10000 + i));
        named.push_back("CONNECTOR_J" + std::to_string(20000 + i)); // no such part
    }
    std::shuffle(named.begin(), named.end(), std::mt19937(20261222u));
    for (size_t at = 0; at < named.size(); at += 3)
        builder.net(("S" + std::to_string(at)).c_str(),
                    {{named[at].c_str(), "1"}, {named[at + 1].c_str(), "2"}, {named[at + 2].c_str(), "1"}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

// Two parts with one reference both reach the board; KiCad connects the
// pins to the first, as it does with its own netlists.
TEST(KiCadReads, BothPartsOfADuplicateReference) {
    NetListBuilder builder;
    builder.component("C", 2, "100n", "C_0603").component("C", 2, "1u", "C_0805").net("N", {{"C2", "1"}, {"C2", "2"}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

// Null and empty names, and names that KiCad would give an unnamed net.
TEST(KiCadReads, UnnamedNetsApartFromEveryOther) {
    NetListBuilder builder;
    builder.component("R", 1, "1k", nullptr).component("R", 2, "1k", nullptr);
    builder.net(nullptr, {{"R1", "1"}})
        .net("N-000003", {{"R1", "2"}})
        .net("", {{"R2", "1"}})
        .net("N-000004", {{"R2", "2"}})
        .net("N-0000010", {{"R2", "3"}})
        .net(nullptr, {{"R2", "4"}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

TEST(KiCadReads, AllPinsOfAPartWithThousands) {
    NetListBuilder builder;
    builder.component("U", 1, "FPGA", "BGA").manyPins("BUS", "U1", 3000).net("GND", {{"U1", "A1"}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

// Each text of the host's stands on a line of its own, so a text fails the
// import only when its own line passes KiCad's limit of 1,000,000 bytes:
// the longest line of a field is 21 bytes more than its escaped text.
TEST(KiCadReads, TextsUpToTheLineLimitAndRefusesLonger) {
    const std::string longest(1000000 - 21, 'x');
    const std::string prefix = longest.substr(1); // the reference text is the prefix and "1"
    NetListBuilder fits;
    fits.component(prefix.c_str(), 1, longest.c_str(), longest.c_str())
        .net(longest.c_str(), {{(prefix + "1").c_str(), longest.c_str()}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(fits.records()));

    TempFolder folder;
    const std::string tooLong = longest + "x";
    NetListBuilder over;
    over.component("R", 1, "1k", tooLong.c_str());
    const std::string path = folder.file("over.net");
    ASSERT_EQ(fnWriteNetList(toUtf16(path).c_str(), &over.records()), morv::kWritten);
    kicad::Board read;
    std::string error;
    EXPECT_FALSE(kicad::readBoard(readBytes(path), &read, &error));
    EXPECT_EQ(error, "Maximum line length exceeded");
}

// What KiCad itself changes: the characters it replaces in a footprint's
// name, not in its library.
TEST(KiCadReads, FootprintNamesAsKiCadChangesThem) {
    NetListBuilder builder;
    builder.component("R", 1, "1k", "lib/a\\b:na/me<\"x\">:y\tz").net("N", {{"R1", "1"}});
    TempFolder folder;
    const std::string path = folder.file("board.net");
    ASSERT_EQ(fnWriteNetList(toUtf16(path).c_str(), &builder.records()), morv::kWritten);
    kicad::Board read;
    std::string error;
    ASSERT_TRUE(kicad::readBoard(readBytes(path), &read, &error)) << error;
    ASSERT_EQ(read.parts.size(), 1u);
    EXPECT_EQ(read.parts[0].footprint, "lib/a\\b:na_me__x___y_z");
}

} // namespace
