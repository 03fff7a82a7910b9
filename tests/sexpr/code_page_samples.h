// Boards whose texts are in the characters of a Windows ANSI code page,
// held as a host in that code page holds them, with what each text means
// in UTF-8: for the code-page tests under Wine, and natively through a
// stand-in for the host's character set.
#ifndef MORV_CODE_PAGE_SAMPLES_H
#define MORV_CODE_PAGE_SAMPLES_H

#include <string>
#include <vector>

#include "expected_file.h"
#include "hosts_board.h"

namespace samples {

// A text as the host means it (UTF-8) and the bytes it holds for it.
struct Sample {
    std::string meant;
    std::string bytes;
};

struct CodePageBoard {
    unsigned codePage;
    Sample prefix, value, footprint, net, pin;
    Sample unreadable; // the code page cannot read one of its bytes
};

inline const CodePageBoard kBoards[] = {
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
inline const Sample kUtf8 = {"10k\xCE\xA9 \xC2\xB5", "10k\xCE\xA9 \xC2\xB5"};

// The board of a code page, or null.
const CodePageBoard* boardOf(unsigned codePage);

// The texts in the code page's characters.
std::vector<Sample> charactersOf(const CodePageBoard& board);

// Every text of the board.
std::vector<Sample> samplesOf(const CodePageBoard& board);

// What each text of the board means; ASCII means itself.
kicad::TextMeaning meaningOf(const CodePageBoard& board);

// P1 (prefix, value, footprint), R2 (the UTF-8 value), R3 (the unreadable
// value); the net's name and P1's pin in the code page.
struct HostBoard {
    std::string reference;
    NetListBuilder builder;

    explicit HostBoard(const CodePageBoard& board);
};

} // namespace samples

#endif
