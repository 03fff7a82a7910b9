// POSIX only: the library turns UTF-16 names into UTF-8 itself, so what it
// refuses (lone surrogates, names past PATH_MAX) is tested here.
#include <gtest/gtest.h>

#include <limits.h>
#include <string>

#include "core/utf8.h"
#include "expected_file.h"
#include "test_files.h"

namespace {

struct ConversionCase {
    const char* label;
    std::u16string input;
    bool converts;
    std::string expected;
};

const ConversionCase kConversions[] = {
    {"ascii", u"abc", true, "abc"},
    {"empty", u"", true, ""},
    {"two bytes", u"\u00E9", true, "\xC3\xA9"},
    {"three bytes", u"\u56DE\uFFFF", true, "\xE5\x9B\x9E\xEF\xBF\xBF"},
    {"pair", u"\U0001F50C", true, "\xF0\x9F\x94\x8C"},
    {"highest", u"\U0010FFFF", true, "\xF4\x8F\xBF\xBF"},
    {"lone high at end", std::u16string(u"a") + char16_t(0xD83D), false, ""},
    {"high before plain", std::u16string(1, char16_t(0xD83D)) + u"a", false, ""},
    {"lone low", std::u16string(1, char16_t(0xDC0C)), false, ""},
    {"two highs", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDC0C)}, false, ""},
};

TEST(PosixOnlyUtf8Name, ConvertsOrRefuses) {
    for (const ConversionCase& row : kConversions) {
        SCOPED_TRACE(row.label);
        char buffer[64];
        EXPECT_EQ(morv::utf16ToUtf8(row.input.c_str(), buffer, sizeof buffer), row.converts);
        if (row.converts) {
            EXPECT_EQ(std::string(buffer), row.expected);
        }
    }
}

TEST(PosixOnlyUtf8Name, RefusesWhatDoesNotFitWithItsTerminator) {
    char buffer[8];
    EXPECT_TRUE(morv::utf16ToUtf8(u"abcdefg", buffer, 8));
    EXPECT_FALSE(morv::utf16ToUtf8(u"abcdefgh", buffer, 8));
    EXPECT_TRUE(morv::utf16ToUtf8(u"a\U0001F50C", buffer, 6));
    EXPECT_FALSE(morv::utf16ToUtf8(u"a\U0001F50C", buffer, 5)); // the pair's four bytes would cut the terminator
    EXPECT_FALSE(morv::utf16ToUtf8(u"", buffer, 0));
}

TEST(PosixOnlyFileNames, UnconvertibleNamesGiveNoFileAndCreateNothing) {
    TempFolder folder;
    const NetList empty{0, nullptr, 0, nullptr};
    const std::u16string base = toUtf16(folder.path() + "/");
    const std::u16string lone = base + char16_t(0xD800) + u".net";
    const std::u16string tooLong = base + std::u16string(PATH_MAX, u'a');
    for (const std::u16string& name : {lone, tooLong}) {
        EXPECT_EQ(fnWriteNetList(name.c_str(), &empty), morv::kNoFile);
        EXPECT_EQ(fnWriteNetList(name.c_str(), nullptr), morv::kNoFile);
    }
    EXPECT_TRUE(listFolder(folder.path()).empty());
}

} // namespace
