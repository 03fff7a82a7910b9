// What a footprint's name states (name_facts.h): the facts read from
// KiCad's names and KiCad 4's, what is not read as a body or a grid, the
// tolerance a number's digits give, and when two names' facts contradict.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "suggest/name_facts.h"

namespace {

using footprints::Measure;
using footprints::NameFacts;

struct FactsCase {
    const char* label;
    const char* name;
    std::vector<double> pitches, body; // body: its sides as read
    double diameter, length, width;
    size_t pins, rows;
    int exposedPad, polarised;
    const char* chipCode;
};

const FactsCase kFacts[] = {
    {"quad_no_lead", "QFN-20-1EP_4x4mm_P0.5mm_EP2.5x2.5mm", {0.5}, {4, 4}, 0, 0, 0, 20, 0, 1, -1, ""},
    {"kicad4_pitch", "QFN-16_3x3mm_Pitch0.5mm", {0.5}, {3, 3}, 0, 0, 0, 16, 0, 0, -1, ""},
    {"kicad4_disc", "C_Disc_D5_P5", {5}, {}, 5, 0, 0, 0, 0, -1, 0, ""},
    {"two_pitches", "C_Rect_L7.0mm_W3.5mm_P2.50mm_P5.00mm", {2.5, 5}, {}, 0, 7, 3.5, 0, 0, -1, 0, ""},
    {"polarised_can", "CP_Radial_D5.0mm_P2.50mm", {2.5}, {}, 5, 0, 0, 0, 0, -1, 1, ""},
    {"grid_of_rows", "PinHeader_2x05_P2.54mm_Vertical", {2.54}, {}, 0, 0, 0, 10, 2, -1, -1, ""},
    {"hand_solder_land_is_no_body", "R_0805_2012Metric_Pad1.20x1.40mm_HandSolder", {}, {}, 0, 0, 0, 0, 0, -1, -1, "2012"},
    {"outline_then_leads", "SOT-23-6", {}, {}, 0, 0, 0, 6, 0, 0, -1, ""},
    // IPC-7351's pitch after the family is no count of leads; a count marked P is.
    {"ipc_pitch_after_an_outline", "TSOT23-95P-280L1-6N", {}, {}, 0, 0, 0, 0, 0, 0, -1, ""},
    {"ipc_pitch_after_a_family", "SOIC127P600X175-16N", {}, {}, 0, 0, 0, 0, 0, 0, -1, ""},
    {"leads_marked_p", "DIP-14P", {}, {}, 0, 0, 0, 14, 0, 0, -1, ""},
    {"outline_alone", "TO-92_Inline", {}, {}, 0, 0, 0, 0, 0, -1, -1, ""},
    {"wide_count", "SOIC-16W_7.5x10.3mm_P1.27mm", {1.27}, {7.5, 10.3}, 0, 0, 0, 16, 0, 0, -1, ""},
    {"pins_within_a_part", "Crystal_SMD_5032-4Pin_5.0x3.2mm", {}, {5, 3.2}, 0, 0, 0, 4, 0, -1, -1, ""},
    {"tantalum_case", "CP_EIA-3216-18_Kemet-A", {}, {}, 0, 0, 0, 0, 0, -1, 1, "3216"},
    {"powerpad", "TSSOP-56-PP", {}, {}, 0, 0, 0, 56, 0, 1, -1, ""},
    {"raster", "Diode_DO-41_SOD81_Horizontal_RM10", {10}, {}, 0, 0, 0, 0, 0, -1, -1, ""},
    {"cells_are_no_grid", "BatteryHolder_Keystone_1057_1x2032", {}, {}, 0, 0, 0, 0, 0, -1, -1, ""},
    {"large_whole_sides_are_a_body", "CP_Elec_10x10", {}, {10, 10}, 0, 0, 0, 0, 0, -1, 1, ""},
    {"kicad4_pins_and_pitch", "Molex_KK-6410-02_02x2.54mm_Straight", {2.54}, {}, 0, 0, 0, 2, 0, -1, -1, ""},
    {"a_decimal_side_is_a_body", "CP_Elec_10x10.5", {}, {10, 10.5}, 0, 0, 0, 0, 0, -1, 1, ""},
    {"a_small_decimal_side_is_a_body", "Crystal_SMD_2x1.6mm", {}, {2, 1.6}, 0, 0, 0, 0, 0, -1, -1, ""},
    {"drill_is_no_size", "TestPoint_THTPad_D1.5mm_Drill0.7mm", {}, {}, 1.5, 0, 0, 0, 0, -1, -1, ""},
    {"nothing_said", "WIDGET", {}, {}, 0, 0, 0, 0, 0, -1, -1, ""},
};

double valueOf(const Measure& measure) { return measure.stated() ? measure.value : 0; }

class Facts : public ::testing::TestWithParam<FactsCase> {};

TEST_P(Facts, AreReadFromTheName) {
    const FactsCase& c = GetParam();
    const NameFacts facts = footprints::readNameFacts(c.name);
    std::vector<double> pitches, body;
    for (const Measure* measure : {&facts.pitch, &facts.otherPitch})
        if (measure->stated()) pitches.push_back(measure->value);
    for (const Measure* measure : {&facts.sideA, &facts.sideB})
        if (measure->stated()) body.push_back(measure->value);
    EXPECT_EQ(pitches, c.pitches);
    EXPECT_EQ(body, c.body);
    EXPECT_DOUBLE_EQ(valueOf(facts.diameter), c.diameter);
    EXPECT_DOUBLE_EQ(valueOf(facts.length), c.length);
    EXPECT_DOUBLE_EQ(valueOf(facts.width), c.width);
    EXPECT_EQ(facts.pins, c.pins);
    EXPECT_EQ(facts.rows, c.rows);
    EXPECT_EQ(facts.exposedPad, c.exposedPad);
    EXPECT_EQ(facts.polarised, c.polarised);
    EXPECT_EQ(facts.chipCode, c.chipCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, Facts, ::testing::ValuesIn(kFacts), ByLabel());

// What KiCad's names say besides the geometry: a height, the mounting, a
// capacitor's dielectric.
struct KindFactsCase {
    const char* label;
    const char* name;
    double height;
    int surfaceMount;
    footprints::Dielectric dielectric;
};

const KindFactsCase kKindFacts[] = {
    {"radial_height", "C_Radial_D4.0mm_H5.0mm_P1.50mm", 5, -1, footprints::Dielectric::aluminium},
    {"smd_can", "CP_Elec_6.3x7.7", 0, -1, footprints::Dielectric::aluminium},
    {"tantalum_case_height", "CP_EIA-3528-21_Kemet-B", 2.1, -1, footprints::Dielectric::tantalum},
    {"dipped_tantalum", "CP_Radial_Tantal_D4.5mm_P2.50mm", 0, -1, footprints::Dielectric::tantalum},
    {"ceramic_chip", "C_0805_2012Metric", 0, -1, footprints::Dielectric::ceramicOrFilm},
    {"film_box", "C_Rect_L7.2mm_W2.5mm_P5.00mm", 0, -1, footprints::Dielectric::ceramicOrFilm},
    {"axial_film_is_no_can", "C_Axial_L3.8mm_D2.6mm_P7.50mm_Horizontal", 0, -1, footprints::Dielectric::ceramicOrFilm},
    {"smd_header", "PinHeader_1x04_P2.54mm_Vertical_SMD_Pin1Left", 0, 1, footprints::Dielectric::unstated},
    {"switch_height", "SW_PUSH_6mm_H5mm", 5, -1, footprints::Dielectric::unstated},
    {"hand_solder_is_no_height", "R_0805_2012Metric_Pad1.20x1.40mm_HandSolder", 0, -1, footprints::Dielectric::unstated},
};

class KindFacts : public ::testing::TestWithParam<KindFactsCase> {};

TEST_P(KindFacts, AreReadFromTheName) {
    const KindFactsCase& c = GetParam();
    const NameFacts facts = footprints::readNameFacts(c.name);
    EXPECT_NEAR(valueOf(facts.height), c.height, 1e-9);
    EXPECT_EQ(facts.surfaceMount, c.surfaceMount);
    EXPECT_EQ(facts.dielectric, c.dielectric);
}

INSTANTIATE_TEST_SUITE_P(Cases, KindFacts, ::testing::ValuesIn(kKindFacts), ByLabel());

// The exposed pad's sides: EP<a>x<b>, EP<a> a square, none for 1EP.
TEST(Facts, ReadTheExposedPadsSides) {
    const struct {
        const char* name;
        double a, b;
    } kPads[] = {{"QFN-20-1EP_4x4mm_P0.5mm_EP2.5x2.7mm", 2.5, 2.7},
                 {"QFN-28_L5.0-W5.0-P0.50-TL-EP3.3", 3.3, 3.3},
                 {"HTSSOP-20-1EP_4.4x6.5mm_P0.65mm_EP3.4x6.5mm_Mask2.4x3.7mm", 3.4, 6.5},
                 {"QFN-20-1EP_4x4mm_P0.5mm", 0, 0},
                 {"QFN-20-1EP_4x4mm_EP2.5xmm", 0, 0}};
    for (const auto& c : kPads) {
        const NameFacts facts = footprints::readNameFacts(c.name);
        EXPECT_NEAR(valueOf(facts.padA), c.a, 1e-9) << c.name;
        EXPECT_NEAR(valueOf(facts.padB), c.b, 1e-9) << c.name;
        EXPECT_EQ(facts.exposedPad, 1) << c.name;
    }
}

TEST(Measures, TakeHalfTheLastDigitOrThreePercent) {
    EXPECT_DOUBLE_EQ(footprints::measureOf("5").tolerance, 0.5);
    EXPECT_DOUBLE_EQ(footprints::measureOf("0.5").tolerance, 0.05);
    EXPECT_NEAR(footprints::measureOf("2.54").tolerance, 0.0762, 1e-9);
    EXPECT_NEAR(footprints::measureOf("10.16").tolerance, 0.3048, 1e-9);
}

struct CompareCase {
    const char* label;
    const char* stated;
    const char* candidate;
    size_t contradictions;
    bool polarity;
};

const CompareCase kCompared[] = {
    {"inch_pitch_is_the_metric_one", "C_Disc_D3_P2.54", "C_Disc_D3.0mm_W1.6mm_P2.50mm", 0, true},
    {"body_and_pitch_both_wrong", "QFN-20-1EP_4x4mm_Pitch0.5mm", "QFN-20-1EP_3x3mm_P0.4mm_EP1.65x1.65mm", 2, true},
    {"pins_differ", "SOT-23-6", "SOT-23-5", 1, true},
    {"a_stated_exposed_pad_wanted", "QFN-20-1EP_4x4mm_Pitch0.5mm", "QFN-20_4x4mm_P0.5mm", 1, true},
    {"an_exposed_pad_not_said_against", "SOIC-8_3.9x4.9mm_P1.27mm", "SOIC-8-1EP_3.9x4.9mm_P1.27mm_EP2.29x3mm", 0, true},
    {"one_pitch_of_two", "C_Disc_D5_P5", "C_Rect_L7.0mm_W3.5mm_P2.50mm_P5.00mm", 0, true},
    {"sides_either_way_round", "Crystal_SMD_3.2x5mm", "Crystal_SMD_5032-4Pin_5.0x3.2mm", 0, true},
    {"rows_differ", "PinHeader_2x05_P2.54mm_Vertical", "PinHeader_1x10_P2.54mm_Vertical", 1, true},
    {"chip_code_differs", "R_0805_2012Metric", "R_0603_1608Metric", 1, true},
    {"other_polarity_has_the_pads", "CP_Elec_5x5.3", "C_Elec_5x5.3", 0, false},
    {"nothing_in_common_nothing_against", "TO-92_Inline", "R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal", 0, true},
    {"can_against_tantalum", "CP_Elec_6.3x5.4", "CP_EIA-3216-18_Kemet-A", 1, true},
    {"can_height_differs", "CP_Elec_6.3x7.7", "CP_Elec_6.3x5.4", 1, true},
    {"can_diameter_and_height_against_an_elec", "C_Radial_D6.3mm_H11.0mm_P2.50mm", "CP_Elec_6.3x7.7", 1, false},
    {"radial_diameter_agrees", "C_Radial_D6.3mm_H11.0mm_P2.50mm", "CP_Radial_D6.3mm_P2.50mm", 0, false},
    {"mounting_differs", "PinHeader_1x04_P2.54mm_Vertical_THT", "PinHeader_1x04_P2.54mm_Vertical_SMD_Pin1Left", 1, true},
    {"tantalum_height_differs", "CP_EIA-7343-20_Kemet-V", "CP_EIA-7343-31_Kemet-D", 1, true},
    {"exposed_pads_differ", "QFN-20-1EP_4x4mm_P0.5mm_EP2.7x2.7mm", "QFN-20-1EP_4x4mm_P0.5mm_EP2.5x2.5mm", 1, true},
    {"exposed_pad_either_way_round", "DFN-8-1EP_3x3mm_P0.5mm_EP2.4x1.7mm", "DFN-8-1EP_3x3mm_P0.5mm_EP1.7x2.4mm", 0, true},
    {"square_exposed_pad_of_one_side", "QFN-28_5x5mm_EP3.3", "QFN-28-1EP_5x5mm_P0.5mm_EP3.35x3.35mm", 0, true},
    {"exposed_pad_of_no_size", "QFN-28-1EP_5x5mm_P0.5mm", "QFN-28-1EP_5x5mm_P0.5mm_EP3.35x3.35mm", 0, true},
};

class Compared : public ::testing::TestWithParam<CompareCase> {};

TEST_P(Compared, ContradictOnlyWhatBothState) {
    const CompareCase& c = GetParam();
    const footprints::Agreement agreement =
        footprints::compareFacts(footprints::readNameFacts(c.stated), footprints::readNameFacts(c.candidate));
    EXPECT_EQ(agreement.contradictions, c.contradictions);
    EXPECT_EQ(agreement.polarity, c.polarity);
}

INSTANTIATE_TEST_SUITE_P(Cases, Compared, ::testing::ValuesIn(kCompared), ByLabel());

// Closer agreement is worth more: the name's own footprint most of all.
TEST(Compared, SumHowCloseTheyAgree) {
    const NameFacts stated = footprints::readNameFacts("C_Disc_D5_P5");
    const double exact = footprints::compareFacts(stated, footprints::readNameFacts("C_Disc_D5.0mm_W2.5mm_P5.00mm")).closeness;
    const double near = footprints::compareFacts(stated, footprints::readNameFacts("C_Disc_D4.7mm_W2.5mm_P5.00mm")).closeness;
    EXPECT_DOUBLE_EQ(exact, 2);
    EXPECT_GT(near, 0);
    EXPECT_LT(near, exact);
    // A body read from a length and a width, against a stated one.
    NameFacts outline;
    outline.sideA = footprints::measureAbout(2.4, 0.3);
    outline.sideB = footprints::measureAbout(4.4, 0.3);
    const footprints::Agreement box = footprints::compareFacts(outline, footprints::readNameFacts("C_Rect_L4.0mm_W2.5mm_P2.50mm"));
    EXPECT_EQ(box.contradictions, 0u);
    EXPECT_GT(box.closeness, 0.5);
}

} // namespace
