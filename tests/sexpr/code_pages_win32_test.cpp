// Windows only, run under Wine once in each of three locales, which give
// the process the ANSI code page 1252 (Western European), 1251 (Cyrillic)
// or 932 (Japanese); CTest names the code page the run must have. A host
// whose texts are in that code page, every field holding its characters
// and one text already in UTF-8: "KiCAD S-expr" must give KiCad exactly the
// characters the host means, a byte the code page cannot read as U+FFFD;
// "KiCAD" writes every text byte for byte. Both DLLs are loaded as the
// host loads them, and the texts are made as morv-host --ansi makes them.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "expected_file.h"
#include "hosts_board.h"
#include "test_files.h"

namespace {

// A text as the host means it (UTF-8) and the bytes it holds for it.
struct Sample {
    std::string meant;
    std::string bytes;
};

struct CodePageBoard {
    UINT codePage;
    Sample prefix, value, footprint, net, pin;
    Sample unreadable; // the code page cannot read one of its bytes
};

const CodePageBoard kBoards[] = {
    {1252,
     {"\xC3\x9C", "\xDC"},
     {"4.7\xC2\xB5" "F \xC2\xB1" "1% 100\xC2\xB0" "C", "4.7\xB5" "F \xB1" "1% 100\xB0" "C"},
     {"Lib:R_\xC2\xB5", "Lib:R_\xB5"},
     {"A\xE2\x82\xAC" "B \xE2\x80\x93 \xE2\x80\x9Ex\xE2\x80\x9C", "A\x80" "B \x96 \x84x\x93"},
     {"\xC3\x84" "1", "\xC4" "1"},
     {"x\xEF\xBF\xBDy", "x\x81y"}},
    {1251,
     {"\xD0\xA0", "\xD0"},
     {"\xD0\xA0\xD0\xB5\xD0\xB7\xD0\xB8\xD1\x81\xD1\x82\xD0\xBE\xD1\x80 10\xD0\xBA",
      "\xD0\xE5\xE7\xE8\xF1\xF2\xEE\xF0 10\xEA"},
     {"Lib:\xD0\x9A\xD0\xBE\xD1\x80\xD0\xBF\xD1\x83\xD1\x81", "Lib:\xCA\xEE\xF0\xEF\xF3\xF1"},
     {"\xD0\x97\xD0\xB5\xD0\xBC\xD0\xBB\xD1\x8F", "\xC7\xE5\xEC\xEB\xFF"},
     {"\xD0\x90" "1", "\xC0" "1"},
     {"x\xEF\xBF\xBDy", "x\x98y"}},
    // 932 has pairs whose second byte is '\' (0x5C), as in 表 and ソ.
    {932,
     {"\xE6\x8A\xB5", "\x92\xEF"},
     {"\xE6\x8A\xB5\xE6\x8A\x97 \xE8\xA1\xA8 \xEF\xBD\xB1", "\x92\xEF\x8D\x52 \x95\x5C \xB1"},
     {"Lib:\xE3\x82\xBD\xE3\x82\xB1\xE3\x83\x83\xE3\x83\x88", "Lib:\x83\x5C\x83\x50\x83\x62\x83\x67"},
     {"\xE9\x9B\xBB\xE6\xBA\x90", "\x93\x64\x8C\xB9"},
     {"\xE3\x83\x94\xE3\x83\xB3" "1", "\x83\x73\x83\x93" "1"},
     // A lead byte before a digit: the lead byte is lost, the digit kept.
     {"x\xEF\xBF\xBD" "1", "x\x81" "1"}},
};

// Already UTF-8 on the host's side: it goes through as it is.
const Sample kUtf8 = {"10k\xCE\xA9 \xC2\xB5", "10k\xCE\xA9 \xC2\xB5"};

const CodePageBoard& boardOfThisProcess() {
    const UINT codePage = GetACP();
    const char* expected = getenv("MORV_CODE_PAGE");
    if (expected != nullptr && codePage != static_cast<UINT>(atoi(expected)))
        ADD_FAILURE() << "the process has code page " << codePage << ", not " << expected
                      << ": is the locale that gives it installed?";
    for (const CodePageBoard& board : kBoards)
        if (board.codePage == codePage) return board;
    ADD_FAILURE() << "no samples for code page " << codePage;
    return kBoards[0];
}

// The texts in the code page's characters.
std::vector<Sample> charactersOf(const CodePageBoard& board) {
    return {board.prefix, board.value, board.footprint, board.net, board.pin};
}

// Every text of the board.
std::vector<Sample> samplesOf(const CodePageBoard& board) {
    std::vector<Sample> samples = charactersOf(board);
    samples.push_back(board.unreadable);
    samples.push_back(kUtf8);
    return samples;
}

// P1 (prefix, value, footprint), R2 (the UTF-8 value), R3 (the unreadable
// value); the net's name and P1's pin in the code page.
struct HostBoard {
    std::string reference;
    NetListBuilder builder;

    explicit HostBoard(const CodePageBoard& board) : reference(board.prefix.bytes + "1") {
        builder.component(board.prefix.bytes.c_str(), 1, board.value.bytes.c_str(), board.footprint.bytes.c_str())
            .component("R", 2, kUtf8.bytes.c_str(), nullptr)
            .component("R", 3, board.unreadable.bytes.c_str(), nullptr)
            .net(board.net.bytes.c_str(), {{reference.c_str(), board.pin.bytes.c_str()}, {"R2", "1"}})
            .net("GND", {{"R3", "2"}, {reference.c_str(), "2"}});
    }
};

host::Plugin load(const char* path) {
    host::Plugin plugin;
    std::string error;
    EXPECT_TRUE(host::loadPlugin(path, &plugin, &error)) << error;
    return plugin;
}

TEST(CodePages, HostHandsOverTheCodePagesBytes) {
    for (const Sample& sample : charactersOf(boardOfThisProcess())) {
        std::string bytes;
        EXPECT_TRUE(host::toHostCharacterSet(sample.meant, &bytes)) << sample.meant;
        EXPECT_EQ(bytes, sample.bytes) << sample.meant;
    }
}

TEST(CodePages, SexprGivesKiCadTheCharactersTheHostMeans) {
    const CodePageBoard& board = boardOfThisProcess();
    std::map<std::string, std::string> meanings{{board.prefix.bytes + "1", board.prefix.meant + "1"}};
    for (const Sample& sample : samplesOf(board)) meanings[sample.bytes] = sample.meant;
    const kicad::TextMeaning meaning = [&](const std::string& bytes) {
        const auto found = meanings.find(bytes);
        return found != meanings.end() ? found->second : bytes; // the rest is ASCII
    };
    HostBoard host(board);
    host::Plugin plugin = load(MORV_SEXPR_DLL);
    ASSERT_NE(plugin.writeNetList, nullptr);
    EXPECT_TRUE(kicad::kicadReadsTheHostsBoard(host.builder.records(), meaning, plugin.writeNetList));
    host::unloadPlugin(&plugin);
}

TEST(CodePages, LegacyWritesTheHostsBytesAsTheyAre) {
    HostBoard host(boardOfThisProcess());
    host::Plugin plugin = load(MORV_LEGACY_DLL);
    ASSERT_NE(plugin.writeNetList, nullptr);
    TempFolder folder;
    const std::string path = folder.file("board.net");
    ASSERT_EQ(plugin.writeNetList(toUtf16(path).c_str(), &host.builder.records()), kWritten);
    const std::string file = readBytes(path);
    for (const Sample& sample : samplesOf(boardOfThisProcess()))
        EXPECT_NE(file.find(" " + sample.bytes), std::string::npos) << sample.meant;
    host::unloadPlugin(&plugin);
}

} // namespace
