// Windows only, run under Wine once in each of three locales, which give
// the process the ANSI code page 1252 (Western European), 1251 (Cyrillic)
// or 932 (Japanese); CTest names the code page the run must have. A host
// whose texts are in that code page, every field holding its characters
// and one text already in UTF-8 (code_page_samples.h): "KiCAD S-expr" must
// give KiCad exactly the characters the host means, a byte the code page
// cannot read as U+FFFD; "KiCAD" writes every text byte for byte. Both DLLs
// are loaded as the host loads them, and the texts are those morv-host
// --ansi hands over.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <windows.h>

#include <string>

#include "code_page_samples.h"
#include "test_files.h"

namespace {

using samples::CodePageBoard;
using samples::Sample;

const CodePageBoard& boardOfThisProcess() {
    const UINT codePage = GetACP();
    const char* expected = getenv("MORV_CODE_PAGE");
    if (expected != nullptr && codePage != static_cast<UINT>(atoi(expected)))
        ADD_FAILURE() << "the process has code page " << codePage << ", not " << expected
                      << ": is the locale that gives it installed?";
    const CodePageBoard* board = samples::boardOf(codePage);
    if (board == nullptr) ADD_FAILURE() << "no samples for code page " << codePage;
    return board != nullptr ? *board : samples::kBoards[0];
}

host::Plugin load(const char* path) {
    host::Plugin plugin;
    std::string error;
    EXPECT_TRUE(host::loadPlugin(path, &plugin, &error)) << error;
    return plugin;
}

TEST(CodePages, HostHandsOverTheCodePagesBytes) {
    for (const Sample& sample : samples::charactersOf(boardOfThisProcess())) {
        std::string bytes;
        EXPECT_TRUE(host::toHostCharacterSet(sample.meant, &bytes)) << sample.meant;
        EXPECT_EQ(bytes, sample.bytes) << sample.meant;
    }
}

TEST(CodePages, SexprGivesKiCadTheCharactersTheHostMeans) {
    const CodePageBoard& board = boardOfThisProcess();
    samples::HostBoard host(board);
    host::Plugin plugin = load(MORV_SEXPR_DLL);
    ASSERT_NE(plugin.writeNetList, nullptr);
    EXPECT_TRUE(kicad::kicadReadsTheHostsBoard(host.builder.records(), samples::meaningOf(board), plugin.writeNetList));
    host::unloadPlugin(&plugin);
}

TEST(CodePages, LegacyWritesTheHostsBytesAsTheyAre) {
    const CodePageBoard& board = boardOfThisProcess();
    samples::HostBoard host(board);
    host::Plugin plugin = load(MORV_LEGACY_DLL);
    ASSERT_NE(plugin.writeNetList, nullptr);
    TempFolder folder;
    const std::string path = folder.file("board.net");
    ASSERT_EQ(plugin.writeNetList(toUtf16(path).c_str(), &host.builder.records()), morv::kWritten);
    const std::string file = readBytes(path);
    for (const Sample& sample : samples::samplesOf(board))
        EXPECT_NE(file.find(" " + sample.bytes), std::string::npos) << sample.meant;
    host::unloadPlugin(&plugin);
}

} // namespace
