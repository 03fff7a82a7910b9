// The patterns older names are read by (token_pattern.h): what each word of
// the language takes, which captures a name gives where it could give
// others, the patterns refused; and the readings of the rules that hang on
// those captures.
#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "package_names.h"
#include "token_pattern.h"

namespace {

using footprints::PartKind;

std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> out;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

struct MatchCase {
    const char* label;
    const char* pattern;
    const char* name;
    bool matches;
    std::vector<std::string> captures; // from capture 1
};

const MatchCase kMatchCases[] = {
    {"literals_in_order", "SOT 23", "SOT 23", true, {}},
    {"no_token_left_over", "SOT 23", "SOT 23 5", false, {}},
    {"no_token_missing", "SOT 23", "SOT", false, {}},
    {"a_literal_is_a_whole_token", "SO (<n>)", "SOIC 8", false, {}},
    {"alternatives_of_several_tokens", "(D PAK|DPAK) X", "D PAK X", true, {"D PAK"}},
    {"a_longer_alternative_after_a_shorter", "(SO|SO N) (<n>)", "SO N 8", true, {"SO N", "8"}},
    {"top_level_alternatives", "USB B|USB TYPE B", "USB TYPE B", true, {}},
    {"optional_taken", "TO 92 [A]", "TO 92 A", true, {}},
    {"optional_left_out", "TO 92 [A]", "TO 92", true, {}},
    {"optional_taken_before_a_later_one", "TO (220) [(F)] [(<A>)]", "TO 220 F", true, {"220", "F", ""}},
    {"optional_left_out_for_what_follows", "TO (220) [(F)] [(<A>)]", "TO 220 H", true, {"220", "", "H"}},
    {"optional_that_leaves_what_must_follow", "[(<d>)] (<d>)", "5", true, {"", "5"}},
    {"nested_captures", "(SMA|DO 214 (AC|AA))", "DO 214 AA", true, {"DO 214 AA", "AA"}},
    {"capture_of_the_untaken_alternative_is_empty", "(SMA|DO 214 (AC|AA))", "SMA", true, {"SMA", ""}},
    {"star_takes_as_many_as_it_can_leave", "TB <ascii>* (<n>)", "TB 1 X 2 3", true, {"3"}},
    {"star_of_a_group_captures_the_whole_run", "HC (49) ((U|S|SMD)*)", "HC 49 U S SMD", true, {"49", "U S SMD", "SMD"}},
    {"star_of_nothing", "HC (49) ((U|S)*)", "HC 49", true, {"49", "", ""}},
    {"rest_of_tokens", "(TP) (...)", "TP LOOP THT", true, {"TP", "LOOP THT"}},
    {"rest_of_no_tokens", "(TP) (...)", "TP", true, {"TP", ""}},
    {"digits", "(<n>)", "0805", true, {"0805"}},
    {"digits_not_a_decimal", "(<n>)", "8.5", false, {}},
    {"one_digit", "<d>", "12", false, {}},
    {"four_digits", "<dddd> <dddd>", "2032 0000", true, {}},
    {"four_digits_not_three", "<dddd>", "203", false, {}},
    {"fraction_with_a_digit_before", "<0.n>", "0.25", true, {}},
    {"fraction_without_one", "<0.n>", ".4", true, {}},
    {"fraction_not_two_digits_before", "<0.n>", "10.4", false, {}},
    {"fraction_not_a_whole_number", "<0.n>", "4", false, {}},
    {"tenths", "<0.d> <0.d>", ".4 0.4", true, {}},
    {"tenths_not_hundredths", "<0.d>", "0.45", false, {}},
    {"decimal_whole", "<n.n> <n.n>", "5 2.5", true, {}},
    {"decimal_not_without_its_whole_part", "<n.n>", ".5", false, {}},
    {"letters", "<A>", "RESC", true, {}},
    {"letters_not_digits", "<A>", "R0", false, {}},
    {"letters_not_above_ascii", "<A>", "\xC3\x9C", false, {}},
    {"ascii_takes_digits_points_and_letters", "<ascii>*", "X 2.5 AB", true, {}},
    {"ascii_not_above_0x7f", "<ascii>", "A\xC3\x9C", false, {}},
    {"no_tokens_no_match", "[A]", "", true, {}},
};

class TokenPatterns : public ::testing::TestWithParam<MatchCase> {};

TEST_P(TokenPatterns, TakeTheWholeNameAndCaptureWhatABacktrackerWouldFirst) {
    const MatchCase& c = GetParam();
    footprints::TokenPattern pattern;
    size_t stoppedAt = 0;
    ASSERT_TRUE(footprints::compileTokenPattern(c.pattern, &pattern, &stoppedAt)) << stoppedAt;
    std::vector<std::string> captures;
    ASSERT_EQ(footprints::matchTokens(pattern, tokens(c.name), &captures), c.matches);
    if (!c.matches) return;
    ASSERT_EQ(captures.size(), c.captures.size() + 1);
    EXPECT_EQ(captures[0], c.name);
    EXPECT_EQ(std::vector<std::string>(captures.begin() + 1, captures.end()), c.captures);
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenPatterns, ::testing::ValuesIn(kMatchCases), ByLabel());

TEST(TokenPatterns, RefuseWhatTheLanguageDoesNotSay) {
    for (const char* text : {"", " ", "(A", "[A", "A)", "A]", "A||B", "|A", "A|", "()", "[]", "<x>", "<n", "*A", "A**",
                             "[A]*", "...*", "(A|[B])*", "(...)*", "(A [B]) |"}) {
        footprints::TokenPattern pattern;
        size_t stoppedAt = 1000;
        EXPECT_FALSE(footprints::compileTokenPattern(text, &pattern, &stoppedAt)) << "'" << text << "'";
        EXPECT_LE(stoppedAt, strlen(text)) << "'" << text << "'";
    }
}

// Rules whose readings hang on which capture took a token.
struct ReadingCase {
    const char* label;
    const char* name;
    PartKind kind;
    size_t pins;
    const char* value;
    std::vector<std::string> starts; // of every template, in order
};

const ReadingCase kReadings[] = {
    {"isolated_tab_not_lying", "TO220F", PartKind::transistor, 3, "", {"TO-220F-3_Vertical", "TO-220F-3_Horizontal_TabDown"}},
    {"lying_tab", "TO-220-H", PartKind::transistor, 3, "", {"TO-220-3_Vertical", "TO-220-3_Horizontal_TabDown"}},
    {"leads_given", "TO-220-5", PartKind::chip, 3, "", {"TO-220-5_Vertical", "TO-220-5_Horizontal_TabDown"}},
    {"wide_small_outline", "SOIC-16-WIDE", PartKind::chip, 16, "", {"SOIC-16W_7.5x", "SO-16W_7.5x", "SOIC-16_7.5x", "SOIC-16_"}},
    {"hc49_low", "HC49/S", PartKind::crystal, 2, "16MHz", {"Crystal_HC49-4H_Vertical", "Crystal_HC49-U_Vertical"}},
    {"hc49_smd", "HC-49-U-SMD", PartKind::crystal, 2, "", {"Crystal_SMD_HC49-SD"}},
    {"watch_value", "XTAL", PartKind::crystal, 2, "32.768kHz",
     {"Crystal_C38-LF_D3.0mm_L8.0mm_Horizontal", "Crystal_DS26_D2.0mm_L6.0mm_Horizontal", "Crystal_C38-LF_D3.0mm_L8.0mm_Vertical"}},
    {"cells_x_glued", "BAT-2XAA", PartKind::battery, 2, "", {"BatteryHolder_"}},
    {"nine_volts", "BAT 9V", PartKind::battery, 2, "", {"BatteryHolder_"}},
    {"terminal_count_is_last", "TB-5.08-3", PartKind::connector, 3, "", {"TerminalBlock_Phoenix_MKDS-1,5-3-5.08_1x03_P5.08mm_Horizontal",
                                                                         "TerminalBlock_Phoenix_MKDS-1,5-3_1x03_P5.00mm_Horizontal",
                                                                         "TerminalBlock_"}},
    {"metric_chip_as_crystal", "3225", PartKind::crystal, 4, "", {"Crystal_SMD_3225-", "Crystal_SMD_3225"}},
    {"letters_say_the_kind", "C0805", PartKind::unknown, 2, "", {"C_0805_2012Metric"}},
    {"u_fl", "U.FL", PartKind::connector, 2, "", {"U.FL_Hirose_U.FL-R-SMT-1_Vertical"}},
    {"no_rule", "WIDGET-7", PartKind::chip, 7, "", {}},
};

class Readings : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(Readings, GiveTheTemplatesOfTheCaptures) {
    const ReadingCase& c = GetParam();
    std::vector<std::string> starts;
    for (const footprints::NameTemplate& shape : footprints::packageTemplates(c.name, c.kind, c.pins, c.value))
        starts.push_back(shape.start);
    EXPECT_EQ(starts, c.starts);
}

INSTANTIATE_TEST_SUITE_P(Cases, Readings, ::testing::ValuesIn(kReadings), ByLabel());

TEST(Readings, HoldTheSizesTheyRead) {
    EXPECT_EQ(footprints::packageTemplates("BAT-2XAA", PartKind::battery, 2, "").at(0).holds, std::vector<std::string>{"2xAA"});
    EXPECT_EQ(footprints::packageTemplates("BAT 9V", PartKind::battery, 2, "").at(0).holds, std::vector<std::string>{"1xPP3"});
}

} // namespace
