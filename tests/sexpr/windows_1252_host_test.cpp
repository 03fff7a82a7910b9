// The "KiCAD S-expr" plug-in linked with a stand-in for the host's
// character set that reads Windows-1252 (support/windows_1252_code_page.cpp),
// as the DLL does in a Western European Windows: the texts that are not
// UTF-8 are read in it, the ones that are stay as they are, and what the
// conversion makes is escaped like any other text.
#include <gtest/gtest.h>

#include <string>

#include "code_page_samples.h"

namespace {

TEST(Windows1252Host, KiCadReadsTheCharactersTheHostMeans) {
    const samples::CodePageBoard& board = *samples::boardOf(1252);
    samples::HostBoard host(board);
    EXPECT_TRUE(kicad::kicadReadsTheHostsBoard(host.builder.records(), samples::meaningOf(board)));
}

// 300,000 euro signs, each one byte from the host and three in the file,
// and quotes and backslashes beside characters 1252 has and ASCII lacks.
TEST(Windows1252Host, LongAndEscapedTexts) {
    const std::string euros(300000, '\x80');
    std::string meantEuros;
    for (size_t i = 0; i < euros.size(); ++i) meantEuros += "\xE2\x82\xAC";
    const std::string quoted = "\x93\"x\"\x94\\\n\xB5";
    const std::string meantQuoted = "\xE2\x80\x9C\"x\"\xE2\x80\x9D\\\n\xC2\xB5";
    NetListBuilder builder;
    builder.component("R", 1, euros.c_str(), nullptr).net(quoted.c_str(), {{"R1", quoted.c_str()}});
    const kicad::TextMeaning meaning = [&](const std::string& bytes) {
        return bytes == euros ? meantEuros : bytes == quoted ? meantQuoted : bytes;
    };
    EXPECT_TRUE(kicad::kicadReadsTheHostsBoard(builder.records(), meaning));
}

} // namespace
