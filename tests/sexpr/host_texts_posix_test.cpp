// POSIX only, where the host's texts are taken to be UTF-8: every field of
// a "KiCAD S-expr" file is UTF-8 whatever bytes the host hands over. A text
// that is valid UTF-8 reaches KiCad as it is; in any other, each byte that
// is not part of well-formed UTF-8 arrives as U+FFFD, never as an empty
// field, and every node still lands on its part.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "expected_file.h"
#include "hosts_board.h"
#include "kicad_sexpr_reader.h"
#include "test_files.h"
#include "utf.h"

namespace {

const std::string kLost = "\uFFFD";

std::string lost(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += kLost;
    return text;
}

// Writes netList and reads it back as KiCad would.
kicad::Board readBack(const NetList& netList) {
    TempFolder folder;
    const std::string path = folder.file("board.net");
    EXPECT_EQ(fnWriteNetList(toUtf16(path).c_str(), &netList), morv::kWritten);
    const std::string file = readBytes(path);
    EXPECT_TRUE(host::isValidUtf8(file)) << "the file is not UTF-8 throughout";
    kicad::Board board;
    std::string error;
    EXPECT_TRUE(kicad::readBoard(file, &board, &error)) << error;
    return board;
}

struct TextCase {
    const char* name;
    std::string bytes; // as the host hands them over
    std::string meant; // what KiCad must read, in UTF-8
};

void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }

const TextCase kTexts[] = {
    {"shortest_and_longest_two_byte_forms", "\xC2\x80 \xDF\xBF", "\xC2\x80 \xDF\xBF"},
    {"three_byte_forms_beside_the_surrogates", "\xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF",
     "\xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF"},
    {"four_byte_forms_up_to_U_10FFFF", "\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", "\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF"},
    {"overlong_forms", "\xC0\x80 \xC1\xBF \xE0\x9F\xBF \xF0\x8F\xBF\xBF",
     lost(2) + " " + lost(2) + " " + lost(3) + " " + lost(4)},
    {"surrogates", "\xED\xA0\x80 \xED\xBF\xBF", lost(3) + " " + lost(3)},
    {"past_U_10FFFF", "\xF4\x90\x80\x80", lost(4)},
    {"bytes_F5_to_FF", "\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF", lost(11)},
    {"sequences_cut_short", "\xE2\x82 \xF0\x9F\x98" "A \xE2\x82", lost(2) + " " + lost(3) + "A " + lost(2)},
    {"stray_continuation_bytes", "\x80\xBF" "A\x80", lost(2) + "A" + kLost},
    {"a_windows_1252_micro_sign", "4.7\xB5" "F", "4.7" + kLost + "F"},
    {"valid_utf8_beside_a_lost_byte", "4.7\xC2\xB5" "F \xB5", "4.7\xC2\xB5" "F " + kLost},
    {"escapes_after_a_lost_byte", "\xFF\"\\\n\r\t()", kLost + "\"\\\n\r\t()"},
};

class HostTexts : public ::testing::TestWithParam<TextCase> {};

// The text in every field: reference prefix, value, footprint library, net
// name, node pin, and the node's reference.
TEST_P(HostTexts, ReachKiCadAsTheCharactersTheyMean) {
    const TextCase& row = GetParam();
    const std::string reference = row.bytes + "1", footprint = row.bytes + ":Name";
    NetListBuilder builder;
    builder.component(row.bytes.c_str(), 1, row.bytes.c_str(), footprint.c_str())
        .net(row.bytes.c_str(), {{reference.c_str(), row.bytes.c_str()}});
    const kicad::Board board = readBack(builder.records());
    ASSERT_EQ(board.parts.size(), 1u);
    EXPECT_EQ(board.parts[0].reference, row.meant + "1");
    EXPECT_EQ(board.parts[0].value, row.meant);
    EXPECT_EQ(board.parts[0].footprint, row.meant + ":Name");
    ASSERT_EQ(board.nets.size(), 1u);
    EXPECT_EQ(board.nets[0].first, row.meant);
    ASSERT_EQ(board.parts[0].pins.size(), 1u);
    EXPECT_EQ(board.parts[0].pins[0].first, row.meant);
}

INSTANTIATE_TEST_SUITE_P(Edges, HostTexts, ::testing::ValuesIn(kTexts));

// Every byte but NUL, through the lexer alone: every ASCII byte comes back
// as it is, and each byte above ASCII, not UTF-8 on its own, as U+FFFD.
TEST(KiCadLexer, GivesBackEveryByteOfEveryTextAsItReads) {
    std::string everyByte, meant;
    for (int byte = 1; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
        meant += byte < 0x80 ? std::string(1, static_cast<char>(byte)) : kLost;
    }
    NetListBuilder builder;
    builder.component(everyByte.c_str(), 1, everyByte.c_str(), everyByte.c_str())
        .net(everyByte.c_str(), {{(everyByte + "1").c_str(), everyByte.c_str()}});
    TempFolder folder;
    const std::string path = folder.file("board.net");
    ASSERT_EQ(fnWriteNetList(toUtf16(path).c_str(), &builder.records()), morv::kWritten);
    std::vector<std::string> texts;
    std::string error;
    ASSERT_TRUE(kicad::lexTexts(readBytes(path), &texts, &error)) << error;
    EXPECT_EQ(std::count(texts.begin(), texts.end(), meant), 4); // value, footprint, net name, pin
    EXPECT_EQ(std::count(texts.begin(), texts.end(), meant + "1"), 2); // the part's reference and the node's
}

// Parts are told apart by the host's bytes, before any conversion: a node
// whose bytes differ from every part's reference is left out even where
// both would read alike, and a prefix cut short before the number stays
// one reference with it.
TEST(HostTexts, NodesLandOnTheirPartsByTheHostsBytes) {
    NetListBuilder builder;
    builder.component("\xFF", 1, "1k", nullptr)
        .component("U\xE2\x82", 5, "LM358", nullptr)
        .component("\xCE\xA9", 2, "10k", nullptr)
        .net("N1", {{"\xFF" "1", "1"}, {"\xFE" "1", "1"}, {"U\xE2\x82" "5", "3"}, {"\xCE\xA9" "2", "1"}})
        .net("N2", {{"U\xE2\x82" "5", "\xB5"}, {"U\xE2" "5", "1"}});
    EXPECT_TRUE(kicad::kicadReadsTheHostsBoard(builder.records()));
}

// Long texts: each of 300,000 unreadable bytes is one U+FFFD, three bytes
// in the file; and texts that are on their way to the file when the
// writer's 1 MiB block fills (each starts just before the first MiB of the
// file and ends past it): one whose ASCII start is gone to the file when
// its one unreadable byte comes, and one in UTF-8 with escapes in it.
TEST(HostTexts, LongTextsAreReadWhole) {
    const std::string filler(999000, 'x');
    const std::string crossing = std::string(100000, 'a') + "\xB5";
    std::string utf8;
    for (int i = 0; i < 40000; ++i) utf8 += "\xC3\xA9\"";
    const std::string unreadable(300000, '\xFF');
    NetListBuilder unread;
    unread.component("R", 1, filler.c_str(), nullptr)
        .component("R", 2, crossing.c_str(), nullptr)
        .component("R", 3, unreadable.c_str(), nullptr)
        .net(unreadable.c_str(), {{"R3", crossing.c_str()}});
    EXPECT_TRUE(kicad::kicadReadsTheHostsBoard(unread.records()));
    const kicad::Board board = readBack(unread.records());
    ASSERT_EQ(board.parts.size(), 3u);
    EXPECT_EQ(board.parts[1].value, std::string(100000, 'a') + kLost);
    EXPECT_EQ(board.parts[2].value, lost(300000));

    NetListBuilder kept;
    kept.component("R", 1, filler.c_str(), nullptr).component("R", 2, utf8.c_str(), nullptr);
    EXPECT_TRUE(kicad::kicadReadsTheHostsBoard(kept.records()));
}

} // namespace
