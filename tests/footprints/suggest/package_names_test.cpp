// The patterns older names are read by (token_pattern.h): what each word of
// the language takes, which captures a name gives where it could give
// others, the patterns refused; and the readings of the rules that hang on
// those captures.
#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "suggest/package_names.h"
#include "suggest/token_pattern.h"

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
    // A family with a number before a geometry no rule reads, read alone (EasyEDA's names).
    {"family_before_geometry", "SOT-23-3_L2.9-W1.3-P1.90-LS2.4-BR", PartKind::transistor, 3, "", {"SOT-23-3_", "SOT-23", "SOT-23-3"}},
    {"diode_before_geometry", "SOD-123_L2.7-W1.6-LS3.7-RD", PartKind::diode, 2, "", {"SOD-123_", "D_SOD-123", "D_SOD-123"}},
    {"family_of_no_number_alone", "Crystal_5x3mm", PartKind::crystal, 2, "", {"Crystal_SMD_", "Crystal_"}},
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
    // Families, each read whole.
    {"geda_instance_number", "TO-92_1", PartKind::transistor, 3, "", {"TO-92_Inline_Wide", "TO-92_Inline", "TO-92"}},
    {"geda_header_pins_then_rows", "HEADER6_2", PartKind::connector, 6, "",
     {"PinHeader_2x03_P2.54mm_Vertical", "PinSocket_2x03_P2.54mm_Vertical", "PinHeader_2x03_P2.54mm_Horizontal"}},
    {"geda_header_a_pin_a_row", "HEADER2_2", PartKind::connector, 2, "",
     {"PinHeader_1x02_P2.54mm_Vertical", "PinSocket_1x02_P2.54mm_Vertical", "PinHeader_1x02_P2.54mm_Horizontal"}},
    {"geda_axial_crystal", "ACY200", PartKind::crystal, 2, "12 MHz", {"Crystal_HC49-U_Vertical", "Crystal_HC49-4H_Vertical"}},
    {"five_leads_are_no_instance", "TO263-5", PartKind::chip, 5, "", {"TO-263-5"}},
    {"kicad3_long_pads", "28DIP-ELL300", PartKind::chip, 28, "", {"DIP-28_W7.62mm_LongPads", "DIP-28_W7.62mm", "DIP-28_W15.24mm"}},
    {"kicad4_angled_header", "Pin_Header_Angled_1x03", PartKind::connector, 3, "", {"PinHeader_1x03_P2.54mm_Horizontal", "Pin_Header_Angled_"}},
    {"kicad4_smd_header", "Pin_Header_Straight_2x05_Pitch1.27mm_SMD", PartKind::connector, 10, "",
     {"PinHeader_2x05_P1.27mm_Vertical_SMD", "Pin_Header_Straight_"}},
    {"kicad4_idc_by_pins", "IDC_Header_Straight_10pins", PartKind::connector, 10, "",
     {"IDC-Header_2x05_P2.54mm_Vertical", "PinHeader_2x05_P2.54mm_Vertical", "PinSocket_2x05_P2.54mm_Vertical",
      "PinHeader_2x05_P2.54mm_Horizontal"}},
    {"kicad4_smd_dip", "DIP-8_W7.62mm_SMD", PartKind::chip, 8, "", {"SMDIP-8_W7.62mm", "DIP-8_W7.62mm_SMDSocket", "DIP-8_"}},
    {"kicad4_measurement_point", "Measurement_Point_Square-TH_Big", PartKind::testPoint, 1, "",
     {"TestPoint_THTPad_3.0x3.0mm", "TestPoint_Pad_3.0x3.0mm"}},
    {"kicad4_lower_case_can", "c_elec_5x5.3", PartKind::capacitor, 2, "", {"CP_Elec_5x5.3", "c_elec_"}},
    {"kicad_style_family", "C_Disc_D5_P5", PartKind::capacitor, 2, "", {"C_Disc_"}},
    {"ipc_sot_by_pitch", "SOT95P280X145-6N", PartKind::chip, 6, "", {"SOT-23-6", "TSOT-23-6"}},
    {"ipc_quad_no_lead_counts_its_pad", "QFN50P400X400X100-21N", PartKind::chip, 21, "",
     {"QFN-20-1EP_", "VQFN-20-1EP_", "WQFN-20-1EP_", "UQFN-20-1EP_", "TQFN-20-1EP_", "DFN-20-1EP_"}},
    {"polarised_chip_is_tantalum", "SMD-1206_Pol", PartKind::capacitor, 2, "", {"CP_EIA-3216-18_", "CP_EIA-3216-", "C_1206_3216Metric"}},
    {"eagle_film", "C025-024X044", PartKind::capacitor, 2, "", {"C_Disc_", "C_Rect_"}},
    {"kicad4_barrel_jack", "JACK_ALIM", PartKind::connector, 3, "", {"BarrelJack_Horizontal", "BarrelJack_CUI_PJ-102AH_Horizontal"}},
    // Cans by diameter and height, SMD or standing; KiCad 3's C1V5 (tenths, then millimetres).
    {"can_by_size", "CP_6.3x11", PartKind::capacitor, 2, "", {"CP_Elec_6.3x11", "CP_Elec_6.3x", "CP_Radial_D6.3mm_", "CP_"}},
    {"smd_can_by_size", "E-CAP_SMD_8x10.2", PartKind::capacitor, 2, "", {"CP_Elec_8x10.2", "CP_Elec_8x", "E-CAP_SMD_"}},
    {"kicad3_standing_can", "C1V5", PartKind::capacitor, 2, "", {"CP_Radial_D5.0mm_", "C_Radial_D5.0mm_"}},
    // A chip code's leading zero is no mil pitch; IPC-7351's chip codes are metric.
    {"chip_not_axial", "R0805", PartKind::resistor, 2, "", {"R_0805_2012Metric"}},
    {"ipc_metric_chip", "CAPC0603X33N", PartKind::capacitor, 2, "", {"C_0201_0603Metric"}},
    {"makers_series", "GRM188R71H104K", PartKind::capacitor, 2, "", {"C_0603_1608Metric"}},
    {"letters_of_another_kind", "C0402", PartKind::inductor, 2, "", {"C_0402_1005Metric", "L_0402_1005Metric"}},
    // The package word wherever it stands: a library before it, a lead order, an extension after it.
    {"library_before", "rcl_0402", PartKind::resistor, 2, "", {"R_0402_1005Metric"}},
    {"lead_order_after", "SOT23EBC", PartKind::transistor, 3, "", {"SOT-23", "SOT-23-3"}},
    {"extension_after", "SOT23.fp", PartKind::transistor, 3, "", {"SOT-23", "SOT-23-3"}},
    {"sizes_after", "MY_HDR_4_100_38.fp", PartKind::connector, 4, "",
     {"PinHeader_1x04_P2.54mm_Vertical", "PinSocket_1x04_P2.54mm_Vertical", "PinHeader_1x04_P2.54mm_Horizontal"}},
    {"a_part_number_stays_whole", "Crystal_SMD_FA238", PartKind::crystal, 4, "", {}},
    // Sizes in mil and with the unit as the decimal mark.
    {"mil", "200mil", PartKind::capacitor, 2, "", {"C_Disc_", "C_Rect_"}},
    {"unit_as_decimal_mark", "TERMINAL_3mm5_2P", PartKind::connector, 2, "", {"TerminalBlock_"}},
    // Tantalum cases by letter, code and height.
    {"kicad4_tantalum_letter", "TantalC_SizeS_EIA-3216", PartKind::capacitor, 2, "", {"CP_EIA-3216-", "CP_EIA-3216-"}},
    {"ipc_tantalum_height", "CAPPM7343X200N", PartKind::capacitor, 2, "", {"CP_EIA-7343-31_", "CP_EIA-7343-", "CP_EIA-7343-20_", "CP_EIA-7343-"}},
    {"tantalum_only_case", "3528", PartKind::capacitor, 2, "", {"CP_EIA-3528-21_", "CP_EIA-3528-"}},
    // Crystals and oscillators by size; connectors by maker series and part number.
    {"oscillator_by_size", "OSC_5032", PartKind::oscillator, 4, "", {"Oscillator_SMD_"}},
    {"jst_series", "JST_PH_4", PartKind::connector, 4, "", {"JST_PH_"}},
    {"jst_part_number", "S2B-PH-K-S", PartKind::connector, 2, "", {"JST_PH_"}},
    {"jst_of_no_series", "JST-2-PTH", PartKind::connector, 2, "", {"JST_PH_", "JST_XH_"}},
    {"molex_series", "MOLEX_KK_3", PartKind::connector, 3, "", {"Molex_KK-254_"}},
    {"kicad4_molex_part_series", "Molex_KK-6410-02_02x2.54mm_Straight", PartKind::connector, 2, "", {"Molex_KK-254_", "Molex_KK-6410-02_"}},
    // IPC-7351: a pin count that holds the exposed pad; IPC-7251's tabs by their width.
    {"ipc_lga", "LGA50P250X250X100-8N", PartKind::chip, 8, "", {"LGA-8_"}},
    {"ipc_tab_by_width", "TO254P469X1042X1967-3P", PartKind::transistor, 3, "", {"TO-220-3_Vertical", "TO-220-3_Horizontal_TabDown"}},
    {"eagle_din_body_and_grid", "P0613/15", PartKind::resistor, 2, "", {"R_Axial_DIN0614_", "R_Axial_DIN"}},
    {"older_to92_is_wide", "TO92", PartKind::transistor, 3, "", {"TO-92_Inline_Wide", "TO-92_Inline", "TO-92"}},
    {"lead_count_one_is_an_instance", "TO-220-1", PartKind::transistor, 3, "", {"TO-220-3_Vertical", "TO-220-3_Horizontal_TabDown"}},
    // The package word and its number, whatever words follow; a number after it is no word.
    {"words_after_the_package", "DIP14_socket_with_long_pads", PartKind::chip, 14, "", {"DIP-14_W7.62mm", "DIP-14_W15.24mm"}},
    {"words_after_a_tab", "TO-220(lying)_on_a_heatsink", PartKind::transistor, 3, "",
     {"TO-220-3_Vertical", "TO-220-3_Horizontal_TabDown"}},
    {"a_library_and_words_after", "my_SO8-narrow-body-wide-pads", PartKind::chip, 8, "",
     {"SOIC-8_3.9x", "SO-8_3.9x", "SOP-8_", "SOIC-8_"}},
    {"no_word_no_package", "WIDGET-7-7-7-7", PartKind::chip, 7, "", {}},
    {"words_after_that_mount_it_otherwise", "DIP8_for_SMD_gull_wing", PartKind::chip, 8, "", {}},
    {"a_word_left_out_that_mounts_it_otherwise", "SMD_HC49", PartKind::crystal, 2, "", {}},
    {"a_suffix_left_out_that_mounts_it_otherwise", "DIP8.SMT", PartKind::chip, 8, "", {}},
    // IPC-7351's SOT-23 by its span: TO-236 within 2.64 mm, MO-178 beyond.
    {"ipc_sot23_narrow", "SOT95P237X112-3N", PartKind::transistor, 3, "", {"SOT-23", "SOT-23-3"}},
    // Crystals and oscillators by any size code; no other kind.
    {"crystal_by_any_size", "XTAL-8045", PartKind::crystal, 2, "", {"Crystal_SMD_8045-", "Crystal_SMD_8045", "Crystal_SMD_"}},
    {"oscillator_by_any_size", "OSC-6035", PartKind::oscillator, 4, "", {"Oscillator_SMD_"}},
    {"a_size_code_of_no_crystal", "XY-8045", PartKind::resistor, 2, "", {}},
    {"a_crystal_outline_under_a_capacitor", "HC-49/S", PartKind::capacitor, 2, "", {"C_Disc_", "C_Rect_"}},
    {"pentawatt", "Pentawatt_Staggered_Vertical", PartKind::chip, 5, "", {"TO-220-5_"}},
    {"heptawatt_lying", "HEPTAWATT-H", PartKind::chip, 7, "", {"TO-220-7_"}},
    {"terminal_pitch_in_mil", "T150-3", PartKind::connector, 3, "", {"TerminalBlock_"}},
    {"terminal_pitch_in_mil_no_transistor", "T150-3", PartKind::transistor, 3, "", {}},
    // Resistors by their rating.
    {"rating_in_hundredths", "R050", PartKind::resistor, 2, "", {"R_Axial_DIN0309_", "R_Axial_DIN"}},
    {"rating_as_a_fraction", "RES_1/4W", PartKind::resistor, 2, "", {"R_Axial_DIN0207_", "R_Axial_DIN"}},
    {"rating_with_the_unit_as_decimal_mark", "R-0W125", PartKind::resistor, 2, "", {"R_Axial_DIN0204_", "R_Axial_DIN"}},
    // A value that names a package where the name names none; 1*2 is 1x2.
    {"value_names_the_package", "JP_TWO", PartKind::connector, 2, "HDR-1*2",
     {"PinHeader_1x02_P2.54mm_Vertical", "PinSocket_1x02_P2.54mm_Vertical", "PinHeader_1x02_P2.54mm_Horizontal"}},
    {"the_name_before_the_value", "HDR1X3", PartKind::connector, 3, "HDR-1*2",
     {"PinHeader_1x03_P2.54mm_Vertical", "PinSocket_1x03_P2.54mm_Vertical", "PinHeader_1x03_P2.54mm_Horizontal"}},
    // Panasonic's case codes of SMD cans, for a capacitor alone.
    {"panasonic_case", "PANASONIC_D", PartKind::capacitor, 2, "", {"CP_Elec_6.3x5.4", "CP_Elec_6.3x"}},
    {"panasonic_case_and_height", "PANASONIC_D8", PartKind::capacitor, 2, "", {"CP_Elec_6.3x7.7", "CP_Elec_6.3x", "PANASONIC_"}},
    {"panasonic_case_under_a_word", "CAP-PANASONIC-G", PartKind::capacitor, 2, "", {"CP_Elec_10x10.2", "CP_Elec_10x"}},
    {"panasonic_case_of_no_capacitor", "PANASONIC_D", PartKind::resistor, 2, "", {}},
    {"panasonic_no_case", "PANASONIC_H", PartKind::capacitor, 2, "", {}},
    // A polarised can on leads of no size.
    {"polarised_radial", "CPOL-RADIAL-10UF-25V", PartKind::capacitor, 2, "", {"CP_Radial_"}},
    {"electrolytic_radial", "ELKO_RAD", PartKind::capacitor, 2, "", {"CP_Radial_"}},
    // An exposed pad the name's word states: the -1EP kinds of its families, and their H kinds.
    {"exposed_pad_word", "SO-8EP", PartKind::chip, 9, "",
     {"SOIC-8_3.9x", "SO-8_3.9x", "SOP-8_", "SOIC-8_", "SOIC-8-1EP_", "HSOIC-8-1EP_", "SO-8-1EP_", "HSO-8-1EP_", "SOP-8-1EP_",
      "HSOP-8-1EP_"}},
    // Outlines KiCad names by their number alone; one a rule reads, once.
    {"outline_by_number", "SOT563", PartKind::chip, 6, "", {"SOT-563"}},
    {"outline_by_number_and_letters", "SC82AA", PartKind::transistor, 3, "", {"SC-82AA"}},
    {"sod_by_number", "SOD882", PartKind::diode, 2, "", {"D_SOD-882"}},
    {"outline_its_rule_reads", "SOT23", PartKind::transistor, 3, "", {"SOT-23", "SOT-23-3"}},
    {"outline_and_other_letters", "SOT23X", PartKind::transistor, 3, "", {"SOT-23", "SOT-23-3"}},
    {"outline_and_a_pads_letter", "SOT23-W", PartKind::transistor, 3, "", {"SOT-23", "SOT-23-3"}},
    // A header's words written apart.
    {"header_written_apart", "PIN_HEADER_2x5", PartKind::connector, 10, "",
     {"PinHeader_2x05_P2.54mm_Vertical", "PinSocket_2x05_P2.54mm_Vertical", "PinHeader_2x05_P2.54mm_Horizontal", "PIN_HEADER_"}},
    {"header_row_written_apart", "PIN_HEADER_3", PartKind::connector, 3, "",
     {"PinHeader_1x03_P2.54mm_Vertical", "PinSocket_1x03_P2.54mm_Vertical", "PinHeader_1x03_P2.54mm_Horizontal"}},
    // Eagle's tantalums: CT chips, SMC cases for a capacitor alone, TAP beads; its crystal cans.
    {"eagle_chip_tantalum", "CT3216", PartKind::capacitor, 2, "", {"CP_EIA-3216-18_", "CP_EIA-3216-"}},
    {"eagle_tantalum_case", "SMC_B", PartKind::capacitor, 2, "", {"CP_EIA-", "CP_EIA-"}},
    {"smc_of_a_diode", "SMC_B", PartKind::diode, 2, "", {"D_SMC"}},
    {"eagle_tantalum_bead", "TAP5-45", PartKind::capacitor, 2, "", {"CP_Radial_Tantal_D"}},
    {"eagle_watch_can_lying", "TC26H", PartKind::crystal, 2, "", {"Crystal_C26-LF_D2.1mm_L6.5mm_", "Crystal_DS26_D2.0mm_L6.0mm_"}},
    {"eagle_watch_can_standing", "TC38V", PartKind::crystal, 2, "", {"Crystal_C38-LF_D3.0mm_L8.0mm_"}},
    {"eagle_smd_hc49", "SM49", PartKind::crystal, 2, "", {"Crystal_SMD_HC49-SD"}},
    // JEDEC's axial diodes: SOD27 is DO-35, DO-27 the DO-201AD's twin; the TO-3 can whole.
    {"sod27_is_do35", "SOD27", PartKind::diode, 2, "", {"D_DO-35_SOD27_P"}},
    {"do27_is_do201", "DO27", PartKind::diode, 2, "", {"D_DO-201AD_P"}},
    {"no_do81", "DO81", PartKind::diode, 2, "", {}},
    {"to3_whole", "TO3", PartKind::transistor, 3, "", {"TO-3"}},
    {"to204_is_to3", "TO-204AA", PartKind::transistor, 3, "", {"TO-3"}},
    // A round LED of two colours, three leads.
    {"led_of_two_colours", "DUOLED5MM", PartKind::led, 3, "", {"LED_D5.0mm-3", "LED_D5.0mm"}},
    {"led_of_three_colours", "RGBLED-5MM", PartKind::led, 4, "", {"LED_D5.0mm-4", "LED_D5.0mm"}},
    // A crystal of three leads: the HC-49 with its can's lead, or a resonator.
    {"crystal_of_three_leads", "CRYSTAL", PartKind::crystal, 3, "16MHz",
     {"Crystal_HC49-U-3Pin_Vertical", "Resonator", "Crystal_HC49-U_Vertical", "Crystal_HC49-4H_Vertical"}},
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

// What the rules read the name to state, which no footprint's name may
// contradict, and what they read it to make likely.
struct StatedCase {
    const char* label;
    const char* name;
    PartKind kind;
    size_t pins;
    double pitch;
    size_t statedPins;
    int exposedPad, polarised;
    double sideA, sideB, likelyDiameter, likelyPitch;
};

const StatedCase kStated[] = {
    {"geda_mil", "ACY400", PartKind::resistor, 2, 10.16, 0, -1, -1, 0, 0, 0, 0},
    {"geda_mil_under_an_instance", "D400_1", PartKind::diode, 2, 10.16, 0, -1, -1, 0, 0, 0, 0},
    {"geda_can_in_mm", "RCY2mm", PartKind::capacitor, 2, 2.0, 0, -1, -1, 0, 0, 5, 0},
    {"kicad3_polarised_tenths", "CP8", PartKind::capacitor, 2, 20.32, 0, -1, 1, 0, 0, 0, 0},
    {"ipc_span_to_body", "SOIC127P600X175-8N", PartKind::chip, 8, 1.27, 8, 0, -1, 3.9, 0, 0, 0},
    {"ipc_odd_count_holds_a_pad", "QFN50P400X400X100-21N", PartKind::chip, 21, 0.5, 20, 1, -1, 4, 4, 0, 0},
    {"powerpad", "TSSOP-56-PP", PartKind::chip, 57, 0, 56, 1, -1, 0, 0, 0, 0},
    {"polarity_by_a_word", "SMD-1206-C-PO-1", PartKind::capacitor, 2, 0, 0, -1, 1, 0, 0, 0, 0},
    {"commonest_pitch_of_a_count", "LQFP64", PartKind::chip, 64, 0, 64, 0, -1, 0, 0, 0, 0.5},
    {"commonest_pitch_of_a_small_count", "TQFP32", PartKind::chip, 32, 0, 32, 0, -1, 0, 0, 0, 0.8},
    {"diode_grid_in_millimetres", "DO35_7.5mm", PartKind::diode, 2, 7.5, 0, -1, -1, 0, 0, 0, 0},
    {"crystal_size", "XTAL-8045", PartKind::crystal, 2, 0, 0, -1, -1, 8.0, 4.5, 0, 0},
    {"crystal_outline_leads", "HC49", PartKind::capacitor, 2, 4.88, 0, -1, -1, 0, 0, 0, 0},
    {"terminal_pitch_in_mil", "T150-3", PartKind::connector, 3, 3.81, 3, -1, -1, 0, 0, 0, 0},
    {"rating_makes_a_grid_likely", "R025", PartKind::resistor, 2, 0, 0, -1, -1, 0, 0, 0, 10.16},
};

class Stated : public ::testing::TestWithParam<StatedCase> {};

TEST_P(Stated, AreTheFactsTheRulesRead) {
    const StatedCase& c = GetParam();
    const footprints::NameReading reading = footprints::readName(c.name, c.kind, c.pins, "");
    const auto value = [](const footprints::Measure& measure) { return measure.stated() ? measure.value : 0; };
    EXPECT_NEAR(value(reading.stated.pitch), c.pitch, 1e-9);
    EXPECT_EQ(reading.stated.pins, c.statedPins);
    EXPECT_EQ(reading.stated.exposedPad, c.exposedPad);
    EXPECT_EQ(reading.stated.polarised, c.polarised);
    EXPECT_NEAR(value(reading.stated.sideA), c.sideA, 1e-9);
    EXPECT_NEAR(value(reading.stated.sideB), c.sideB, 1e-9);
    EXPECT_NEAR(value(reading.likely.diameter), c.likelyDiameter, 1e-9);
    EXPECT_NEAR(value(reading.likely.pitch), c.likelyPitch, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, Stated, ::testing::ValuesIn(kStated), ByLabel());

// What the rules read a name to state of a part's can, case, mounting and
// exposed pad.
TEST(Stated, CansCasesMountingAndPads) {
    const footprints::NameReading can = footprints::readName("CP_6.3x11", PartKind::capacitor, 2, "");
    EXPECT_DOUBLE_EQ(can.stated.diameter.value, 6.3);
    EXPECT_DOUBLE_EQ(can.stated.height.value, 11);
    EXPECT_EQ(can.stated.dielectric, footprints::Dielectric::aluminium);
    EXPECT_EQ(can.stated.polarised, 1);
    const footprints::NameReading tantalum = footprints::readName("CAPPM7343X200N", PartKind::capacitor, 2, "");
    EXPECT_EQ(tantalum.stated.dielectric, footprints::Dielectric::tantalum);
    EXPECT_DOUBLE_EQ(tantalum.stated.height.value, 2);
    EXPECT_EQ(footprints::readName("0402", PartKind::resistor, 2, "").stated.surfaceMount, 1);
    EXPECT_EQ(footprints::readName("ACY400", PartKind::resistor, 2, "").stated.surfaceMount, 0);
    EXPECT_EQ(footprints::readName("HDR1X4", PartKind::connector, 4, "").stated.surfaceMount, 0);
    EXPECT_EQ(footprints::readName("SOT23", PartKind::transistor, 3, "").stated.surfaceMount, 1);
    const footprints::NameReading tab = footprints::readName("QFN50P500X500X80-33T350N", PartKind::chip, 33, "");
    EXPECT_DOUBLE_EQ(tab.stated.padA.value, 3.5);
    EXPECT_DOUBLE_EQ(tab.stated.padB.value, 3.5);
    const footprints::NameReading oblong = footprints::readName("SON50P300X300X80-9T170X240N", PartKind::chip, 9, "");
    EXPECT_DOUBLE_EQ(oblong.stated.padA.value, 1.7);
    EXPECT_DOUBLE_EQ(oblong.stated.padB.value, 2.4);
    const footprints::NameReading padded = footprints::readName("SOIC127P600X175-9N", PartKind::chip, 9, "");
    EXPECT_EQ(padded.stated.pins, 8u);
    EXPECT_EQ(padded.stated.exposedPad, 1);
    EXPECT_EQ(footprints::readName("TSSOP14", PartKind::chip, 14, "").likely.pitch.value, 0.65);
}

// The kind a name's words say, and whether its first part says it KiCad's way.
struct KindCase {
    const char* label;
    const char* name;
    PartKind kind;
    bool byFamily;
};

const KindCase kKinds[] = {
    {"kicad_letter", "R_0805", PartKind::resistor, true},
    {"letter_before_a_code", "C0805", PartKind::capacitor, false},
    {"letter_after_a_code", "SMD-1206-C-PO-1", PartKind::capacitor, false},
    {"led_inside_a_word", "CHIPLED_0805", PartKind::led, false},
    {"kicad_family_word", "LED_0805", PartKind::led, true},
    {"word_anywhere", "SMD_TANT_B", PartKind::capacitor, false},
    {"package_word_first", "SOT23_LED", PartKind::unknown, false},
    {"letters_of_a_package", "D2PAK", PartKind::unknown, false},
    {"oscillator", "OSC_3225", PartKind::oscillator, false},
    {"thermistor", "THERMISTOR-0805", PartKind::resistor, false},
    {"ntc", "NTC_0603", PartKind::resistor, false},
};

class Kinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(Kinds, AreTheNamesWords) {
    const KindCase& c = GetParam();
    const footprints::NameReading reading = footprints::readName(c.name, PartKind::unknown, 2, "");
    EXPECT_EQ(reading.kind, c.kind);
    EXPECT_EQ(reading.kindByFamily, c.byFamily);
}

INSTANTIATE_TEST_SUITE_P(Cases, Kinds, ::testing::ValuesIn(kKinds), ByLabel());

// The prefix's kind, made finer by the name's.
TEST(Kinds, RefineThePrefixs) {
    EXPECT_EQ(footprints::refinedKind(PartKind::diode, PartKind::led), PartKind::led);
    EXPECT_EQ(footprints::refinedKind(PartKind::crystal, PartKind::oscillator), PartKind::oscillator);
    EXPECT_EQ(footprints::refinedKind(PartKind::unknown, PartKind::capacitor), PartKind::capacitor);
    EXPECT_EQ(footprints::refinedKind(PartKind::chip, PartKind::crystal), PartKind::crystal);
    EXPECT_EQ(footprints::refinedKind(PartKind::resistor, PartKind::capacitor), PartKind::resistor);
    EXPECT_EQ(footprints::partKind("R_", "10k"), PartKind::resistor);
    EXPECT_EQ(footprints::partKind("TH", "10k"), PartKind::resistor);
    EXPECT_EQ(footprints::partKind("RT", "NTC"), PartKind::resistor);
    EXPECT_EQ(footprints::partKind("Y", "OSC 16MHz"), PartKind::oscillator);
}

TEST(Readings, HoldTheSizesTheyRead) {
    EXPECT_EQ(footprints::packageTemplates("BAT-2XAA", PartKind::battery, 2, "").at(0).holds, std::vector<std::string>{"2xAA"});
    EXPECT_EQ(footprints::packageTemplates("BAT 9V", PartKind::battery, 2, "").at(0).holds, std::vector<std::string>{"1xPP3"});
    EXPECT_EQ(footprints::packageTemplates("Pentawatt_Staggered_Vertical", PartKind::chip, 5, "").at(0).holds,
              (std::vector<std::string>{"Stagger", "Vertical"}));
    EXPECT_EQ(footprints::packageTemplates("HEPTAWATT_Horizontal", PartKind::chip, 7, "").at(0).holds, std::vector<std::string>{"TabDown"});
    EXPECT_EQ(footprints::packageTemplates("HC-49/S", PartKind::capacitor, 2, "").at(0).holds, std::vector<std::string>{"_P5.00mm"});
    EXPECT_EQ(footprints::packageTemplates("T150-3", PartKind::connector, 3, "").at(0).holds, std::vector<std::string>{"_1x03_"});
}

// Which of two readings of a name comes first: IPC-7351's SOT-23 of three
// leads by the span across them.
TEST(Readings, WeighTheOutlineASpanSays) {
    const auto weight = [](const char* name, const char* start) {
        for (const footprints::NameTemplate& shape : footprints::packageTemplates(name, PartKind::transistor, 3, ""))
            if (shape.start == start) return shape.weight;
        return 0.0;
    };
    EXPECT_GT(weight("SOT95P237X112-3N", "SOT-23"), weight("SOT95P237X112-3N", "SOT-23-3") + 6);
    EXPECT_GT(weight("SOT95P280X145-3N", "SOT-23-3"), weight("SOT95P280X145-3N", "SOT-23"));
}

// IPC-7351's grammar under the other families' names: the heaviest reading.
TEST(Readings, WeighIpcNamesOfEveryFamily) {
    const auto heaviest = [](const char* name, PartKind kind, size_t pins) {
        std::string best;
        double weight = -1;
        for (const footprints::NameTemplate& shape : footprints::packageTemplates(name, kind, pins, ""))
            if (shape.weight > weight) best = shape.start, weight = shape.weight;
        return best;
    };
    EXPECT_EQ(heaviest("MSOP50P490X110-10N", PartKind::chip, 10), "MSOP-10_");
    EXPECT_EQ(heaviest("TSSOP65P640X120-16N", PartKind::chip, 16), "TSSOP-16_");
    EXPECT_EQ(heaviest("TSOP65P640X120-14N", PartKind::chip, 14), "SOIC-14_");
    EXPECT_EQ(heaviest("TO229P991X238-3N", PartKind::transistor, 3), "TO-252-2");
    EXPECT_EQ(heaviest("TO254P1524X457-4N", PartKind::chip, 4), "TO-263-3_TabPin2");
    EXPECT_EQ(heaviest("TO254P1524X457-6N", PartKind::chip, 6), "TO-263-5");
    EXPECT_EQ(heaviest("TO254P3000X457-3N", PartKind::chip, 3), "");
}

// A capacitor on leads whose value no disc nor film box holds (more than
// 10 uF, the unit as its decimal mark read as one) is an aluminium can:
// RADIAL_8MM is then its can's diameter, a number that is no can's pitch;
// an SMD chip's value says nothing of it, nor does a value without a unit.
TEST(Readings, TakeACapacitorsValueForItsCan) {
    const struct {
        const char* name;
        const char* value;
        int polarised;
        double pitch, diameter, likelyPitch;
        const char* first;
    } kCases[] = {
        {"RADIAL_8MM", "100u", 1, 0, 8, 3.5, "CP_Radial_D"},   {"RADIAL_8MM", "100n", -1, 8, 0, 0, "C_Disc_"},
        {"RADIAL_5MM", "220uF", 1, 5, 0, 0, "CP_Radial_D"},    {"RAD0.2", "470uF/25V", 1, 5.08, 0, 0, "CP_Radial_"},
        {"RAD0.2", "47u", 1, 5.08, 0, 0, "CP_Radial_"},        {"RAD0.2", "4u7", -1, 5.08, 0, 0, "C_Disc_"},
        {"RAD0.2", "10uF", -1, 5.08, 0, 0, "C_Disc_"},         {"RAD0.2", "22,5u", 1, 5.08, 0, 0, "CP_Radial_"},
        {"RAD0.2", "2200\xC2\xB5" "F", 1, 5.08, 0, 0, "CP_Radial_"}, {"RAD0.2", "1F", 1, 5.08, 0, 0, "CP_Radial_"},
        {"RAD0.2", "100", -1, 5.08, 0, 0, "C_Disc_"},          {"RAD0.2", "100nF", -1, 5.08, 0, 0, "C_Disc_"},
        {"C0805", "22u", -1, 0, 0, 0, "C_0805_2012Metric"},     {"RADIAL_12.5MM", "1000u", 1, 0, 12.5, 5, "CP_Radial_D"},
        {"CAPRD500W60D1000H1600B", "100u", 1, 5, 10, 0, "CP_Radial_D"}, {"CAPRD500W60D1000H1600B", "100n", -1, 5, 10, 0, "C_Disc_D"},
    };
    const auto value = [](const footprints::Measure& measure) { return measure.stated() ? measure.value : 0; };
    for (const auto& c : kCases) {
        const footprints::NameReading reading = footprints::readName(c.name, PartKind::capacitor, 2, c.value);
        const std::string label = std::string(c.name) + " " + c.value;
        EXPECT_EQ(reading.stated.polarised, c.polarised) << label;
        EXPECT_NEAR(value(reading.stated.pitch), c.pitch, 1e-9) << label;
        EXPECT_NEAR(value(reading.stated.diameter), c.diameter, 1e-9) << label;
        EXPECT_NEAR(value(reading.likely.pitch), c.likelyPitch, 1e-9) << label;
        ASSERT_FALSE(reading.templates.empty()) << label;
        EXPECT_EQ(reading.templates.front().start, c.first) << label;
    }
}

// A plain QFN (or MLF) that gives no body is likelier in the body MO-220
// gives that count most often; its thin kinds and the DFNs are not; one
// that gives its body after the count states it (DFN-8-3x3).
TEST(Readings, MakeTheCommonestBodyOfAQfnLikely) {
    const struct {
        const char* name;
        size_t pins;
        double side, pitch;
    } kCases[] = {{"QFN32", 33, 5, 0.5}, {"MLF44", 44, 7, 0.5}, {"QFN-64", 65, 9, 0.5}, {"QFN16", 16, 3, 0.5},
                  {"QFN-18", 18, 0, 0},  {"VQFN-20", 21, 0, 0}, {"DFN-8", 8, 0, 0}};
    const auto value = [](const footprints::Measure& measure) { return measure.stated() ? measure.value : 0; };
    for (const auto& c : kCases) {
        const footprints::NameReading reading = footprints::readName(c.name, PartKind::chip, c.pins, "");
        EXPECT_NEAR(value(reading.likely.sideA), c.side, 1e-9) << c.name;
        EXPECT_NEAR(value(reading.likely.sideB), c.side, 1e-9) << c.name;
        EXPECT_NEAR(value(reading.likely.pitch), c.pitch, 1e-9) << c.name;
        EXPECT_FALSE(reading.stated.sideA.stated()) << c.name;
    }
    // A body the name gives after the count is stated.
    const struct {
        const char* name;
        size_t pins;
        double sideA, sideB;
    } kBodies[] = {{"DFN-8-3x3", 9, 3, 3}, {"QFN-20-3X3MM", 21, 3, 3}, {"DFN-10-3x2.5-0.5", 11, 3, 2.5}, {"QFN-24-EP", 25, 0, 0}};
    for (const auto& c : kBodies) {
        const footprints::NameReading reading = footprints::readName(c.name, PartKind::chip, c.pins, "");
        EXPECT_NEAR(value(reading.stated.sideA), c.sideA, 1e-9) << c.name;
        EXPECT_NEAR(value(reading.stated.sideB), c.sideB, 1e-9) << c.name;
    }
}

// KiCad 4's Molex KK names its part series, then pins and pitch: the ways
// are the pins, the series makes its own footprints likelier.
TEST(Readings, TakeMolexPartSeriesForNoCount) {
    const footprints::NameReading reading = footprints::readName("Molex_KK-6410-03_03x2.54mm_Straight", PartKind::connector, 3, "");
    ASSERT_FALSE(reading.templates.empty());
    EXPECT_EQ(reading.templates[0].holds, std::vector<std::string>{"x03_"});
    EXPECT_EQ(reading.templates[0].likelier, (std::vector<std::string>{"Vertical", "6410"}));
    EXPECT_EQ(reading.stated.pins, 3u);
    EXPECT_NEAR(reading.stated.pitch.value, 2.54, 1e-9);
}

// A JST of no series is likelier the commonest, stating neither's pitch;
// a screw terminal that says nothing of its wire takes it from the side.
TEST(Readings, TakeTheCommonestOfConnectorsTheNameLeavesOpen) {
    const footprints::NameReading jst = footprints::readName("JST-2-SMD", PartKind::connector, 2, "");
    EXPECT_FALSE(jst.stated.pitch.stated());
    EXPECT_EQ(jst.stated.pins, 2u);
    EXPECT_EQ(jst.stated.surfaceMount, 1);
    EXPECT_EQ(footprints::readName("JST-2-PTH", PartKind::connector, 2, "").stated.surfaceMount, 0);
    for (const char* name : {"SCREWTERMINAL-3.5MM-2", "T200-2", "SCREW_TERMINAL_2P"}) {
        const std::vector<footprints::NameTemplate> shapes = footprints::packageTemplates(name, PartKind::connector, 2, "");
        ASSERT_FALSE(shapes.empty()) << name;
        EXPECT_EQ(shapes.back().likelier, std::vector<std::string>{"Horizontal"}) << name;
    }
}

// HC-49/US, as HC-49/S, is the low can.
TEST(Readings, WeighTheLowHc49First) {
    for (const char* name : {"HC49US", "HC-49/US", "HC49/S", "HC-49US_L11.4-W4.5-P4.88"}) {
        std::string best;
        double weight = -1;
        for (const footprints::NameTemplate& shape : footprints::packageTemplates(name, PartKind::crystal, 2, "16MHz"))
            if (shape.weight > weight) best = shape.start, weight = shape.weight;
        EXPECT_EQ(best, "Crystal_HC49-4H_Vertical") << name;
    }
}

// A value read for a name that names nothing ranks, but leaves the name unread.
TEST(Readings, TakeAValueThatNamesAPackageAsRankingAlone) {
    const footprints::NameReading reading = footprints::readName("JP_TWO", PartKind::connector, 2, "HDR-1*2");
    EXPECT_FALSE(reading.templates.empty());
    EXPECT_FALSE(reading.read);
    EXPECT_EQ(reading.stated.pins, 2u);
    EXPECT_EQ(footprints::tokensOf("HDR-1*2"), "HDR 1 X 2");
    EXPECT_EQ(footprints::tokensOf("R*2"), "R 2");
    EXPECT_TRUE(footprints::readName("HDR1X3", PartKind::connector, 3, "HDR-1*2").read);
}

// What the parts' pins add: an exposed pad's pin states one and reads the
// family's -1EP kinds; an oscillator's four corner pins of a DIP its can.
struct PinsCase {
    const char* label;
    const char* name;
    PartKind kind;
    std::vector<std::string> pins;
    std::vector<std::string> added; // the templates' starts readPins adds
    int exposedPad;
};

const PinsCase kPins[] = {
    {"exposed_pad_pin", "TSSOP-16", PartKind::chip, {"1", "2", "3", "16", "EP"}, {"TSSOP-16-1EP_", "HTSSOP-16-1EP_"}, 1},
    {"thermal_pad_pin_on_a_quad", "QFN-24", PartKind::chip, {"1", "24", "THERMAL"}, {}, 1},
    {"exposed_pad_without_numbers", "SO8", PartKind::chip, {"IN", "EPAD"}, {}, 0},
    {"outline_family_counts_no_pins", "SOT-223", PartKind::chip, {"1", "2", "3", "EP"}, {}, 1},
    {"oscillator_corners", "DIP8", PartKind::oscillator, {"1", "4", "5", "8"}, {"Oscillator_DIP-8"}, 0},
    {"unknown_corners_of_fourteen", "DIP-14", PartKind::unknown, {"1", "7", "8", "14"}, {"Oscillator_DIP-14"}, 0},
    {"a_chip_on_its_corners", "DIP8", PartKind::chip, {"1", "4", "5", "8"}, {}, 0},
    {"not_the_corners", "DIP8", PartKind::oscillator, {"1", "2", "7", "8"}, {}, 0},
};

class Pins : public ::testing::TestWithParam<PinsCase> {};

TEST_P(Pins, AddWhatTheyStateToTheReading) {
    const PinsCase& c = GetParam();
    footprints::NameReading reading = footprints::readName(c.name, c.kind, c.pins.size(), "");
    const size_t before = reading.templates.size();
    footprints::readPins(c.pins, c.kind, &reading);
    std::vector<std::string> added;
    for (size_t i = before; i < reading.templates.size(); ++i) added.push_back(reading.templates[i].start);
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(reading.stated.exposedPad, c.exposedPad);
}

INSTANTIATE_TEST_SUITE_P(Cases, Pins, ::testing::ValuesIn(kPins), ByLabel());

// A capacitor's signed pins make it polarised before the rules read its
// name, as a POL in the name would: a chip code is a tantalum's case, a
// radial pitch a can's; a name that says it is not polarised keeps it so.
TEST(Pins, MakeACapacitorPolarisedBeforeTheRulesRead) {
    const auto starts = [](const char* name, const std::vector<std::string>& pins) {
        std::vector<std::string> out;
        const footprints::NameReading reading = footprints::readName(name, PartKind::capacitor, pins, "");
        for (const footprints::NameTemplate& shape : reading.templates) out.push_back(shape.start);
        return out;
    };
    EXPECT_EQ(starts("1206", {"+", "-"}), (std::vector<std::string>{"CP_EIA-3216-18_", "CP_EIA-3216-", "C_1206_3216Metric"}));
    EXPECT_EQ(starts("1206", {"A", "C"}), (std::vector<std::string>{"CP_EIA-3216-18_", "CP_EIA-3216-", "C_1206_3216Metric"}));
    EXPECT_EQ(starts("1206", {"1", "2"}), std::vector<std::string>{"C_1206_3216Metric"});
    EXPECT_EQ(starts("CAP_RAD_5MM", {"+", "-"}), std::vector<std::string>{"CP_Radial_D"});
    EXPECT_EQ(starts("1206_NP", {"+", "-"}), std::vector<std::string>{"C_1206_3216Metric"});
    EXPECT_EQ(footprints::readName("1206", PartKind::capacitor, std::vector<std::string>{"+", "-"}, "").stated.polarised, 1);
    EXPECT_EQ(footprints::readName("1206", PartKind::resistor, std::vector<std::string>{"+", "-"}, "").stated.polarised, -1);
}

} // namespace
