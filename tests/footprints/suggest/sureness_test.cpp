// Whether a suggestion is sure (sureness.h): the kinds libraries hold and
// take, the mounting, what makes two lands one, and each doubt that leaves
// a footprint to the user, held against footprints made here pad by pad.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case_name.h"
#include "suggest/name_facts.h"
#include "suggest/package_names.h"
#include "suggest/sureness.h"

namespace {

using footprints::CandidateView;
using footprints::Footprint;
using footprints::Ground;
using footprints::Pad;
using footprints::PartKind;

struct PadAt {
    const char* number;
    double x, y, size;
    const char* type;
    double drill = 0;
};

Footprint footprintOf(const std::vector<PadAt>& pads) {
    Footprint footprint;
    for (const PadAt& pad : pads)
        footprint.pads.push_back(Pad{pad.number, "circle", {pad.x, pad.y}, 0, pad.size, pad.size, pad.type, pad.drill, pad.drill});
    return footprint;
}

// Two leads 2.54 mm apart through holes, as KiCad's LED_D5.0mm has them.
Footprint twoLeads(double pitch = 2.54, double size = 1.8, double drill = 0) {
    return footprintOf({{"1", 0, 0, size, "thru_hole", drill}, {"2", pitch, 0, size, "thru_hole", drill}});
}

// A candidate of library:name with that footprint, its facts read from its name.
struct Held {
    std::string library, name;
    footprints::NameFacts facts;
    Footprint footprint;
    Ground ground = Ground::template_;
    double score = 100, byName = 100;

    CandidateView view() const { return CandidateView{&library, &name, &facts, &footprint, nullptr, ground, score, byName}; }
};

Held held(const std::string& library, const std::string& name, Footprint footprint, double score = 100) {
    Held out{library, name, footprints::footprintFacts(library, name), std::move(footprint)};
    out.score = score;
    return out;
}

// The doubts of the first against the others, for parts of that prefix,
// value, footprint text and pins.
struct Parts {
    footprints::NameReading reading;
    footprints::PartsClaim claim;
    Parts(const std::string& prefix, const std::string& value, const std::string& text, const std::vector<std::string>& pins)
        : reading(footprints::readName(text, footprints::partKind(prefix, value), pins.size(), value)),
          claim(footprints::partsClaim(prefix, value, reading, text, pins)) {
        claim.reading = &reading;
    }

    std::vector<std::string> doubts(const Held& first, const std::vector<Held>& others = {}) const {
        std::vector<CandidateView> views;
        for (const Held& other : others) views.push_back(other.view());
        return footprints::doubtsOf(claim, first.view(), views);
    }
};

bool anyHolds(const std::vector<std::string>& doubts, const std::string& words) {
    for (const std::string& doubt : doubts)
        if (doubt.find(words) != std::string::npos) return true;
    return false;
}

TEST(Sureness, KnowsTheKindsKiCadsLibrariesHoldAndTake) {
    EXPECT_EQ(footprints::libraryKind("Capacitor_Tantalum_SMD"), PartKind::capacitor);
    EXPECT_EQ(footprints::libraryKind("Oscillator"), PartKind::oscillator);
    EXPECT_EQ(footprints::libraryKind("Connector_PinHeader_2.54mm"), PartKind::connector);
    EXPECT_EQ(footprints::libraryKind("Relay_THT"), PartKind::unknown);
    EXPECT_EQ(footprints::footprintKind("Mine", "R_0805_2012Metric"), PartKind::resistor);
    EXPECT_EQ(footprints::footprintKind("Mine", "MyPart"), PartKind::unknown);
    // A passive goes on its own kind's footprint alone, and never on one of unknown kind.
    EXPECT_FALSE(footprints::takesKind(PartKind::resistor, PartKind::capacitor, 2));
    EXPECT_FALSE(footprints::takesKind(PartKind::unknown, PartKind::capacitor, 2));
    EXPECT_FALSE(footprints::takesKind(PartKind::diode, PartKind::led, 2));
    EXPECT_TRUE(footprints::takesKind(PartKind::chip, PartKind::resistor, 8));
    EXPECT_FALSE(footprints::takesKind(PartKind::chip, PartKind::resistor, 2));
    EXPECT_TRUE(footprints::takesKind(PartKind::chip, PartKind::diode, 3));
    EXPECT_TRUE(footprints::takesKind(PartKind::chip, PartKind::connector, 40));
    EXPECT_TRUE(footprints::takesKind(PartKind::unknown, PartKind::chip, 6));
    EXPECT_FALSE(footprints::takesKind(PartKind::capacitor, PartKind::chip, 2));
    EXPECT_TRUE(footprints::takesKind(PartKind::connector, PartKind::jumper, 2));
    EXPECT_TRUE(footprints::takesKind(PartKind::resistor, PartKind::unknown, 2));
}

TEST(Sureness, TellsTheMountingByLibraryNameAndPads) {
    const footprints::NameFacts none;
    EXPECT_EQ(footprints::mountOf("Resistor_SMD", none, twoLeads()), 1);
    EXPECT_EQ(footprints::mountOf("Inductor_SMD_Wurth", none, twoLeads()), 1);
    EXPECT_EQ(footprints::mountOf("Package_TO_SOT_THT", none, footprintOf({{"1", 0, 0, 1, "smd"}})), 0);
    EXPECT_EQ(footprints::mountOf("Mine", footprints::readNameFacts("PinHeader_1x02_P2.54mm_Vertical_SMD"), twoLeads()), 1);
    EXPECT_EQ(footprints::mountOf("Mine", none, twoLeads()), 0);
    EXPECT_EQ(footprints::mountOf("Mine", none, footprintOf({{"1", 0, 0, 1, "smd"}, {"", 0, 2, 1, "np_thru_hole"}})), 1);
    EXPECT_EQ(footprints::mountOf("Mine", none, Footprint{}), -1);
}

struct LandCase {
    const char* label;
    Footprint a, b;
    bool same;
};

const LandCase kLands[] = {
    {"the_same_pads", twoLeads(), twoLeads(), true},
    {"a_pad_a_little_larger", twoLeads(2.54, 1.8), twoLeads(2.54, 2.0), true},
    {"another_pitch", twoLeads(2.54), twoLeads(1.27), false},
    {"pads_of_another_size", twoLeads(2.54, 1.2), twoLeads(2.54, 2.0), false},
    {"a_mounting_hole_more", twoLeads(), footprintOf({{"1", 0, 0, 1.8, "thru_hole"}, {"2", 2.54, 0, 1.8, "thru_hole"}, {"", 1.27, 8, 3, "np_thru_hole"}}),
     false},
    {"more_holes_for_another_pitch", twoLeads(),
     footprintOf({{"1", 0, 0, 1.8, "thru_hole"}, {"2", 2.54, 0, 1.8, "thru_hole"}, {"2", 5.08, 0, 1.8, "thru_hole"}}), true},
    {"smd_against_holes", twoLeads(), footprintOf({{"1", 0, 0, 1.8, "smd"}, {"2", 2.54, 0, 1.8, "smd"}}), false},
    {"another_pad_number", twoLeads(), footprintOf({{"1", 0, 0, 1.8, "thru_hole"}, {"3", 2.54, 0, 1.8, "thru_hole"}}), false},
    {"holes_a_drills_step_apart", twoLeads(2.54, 1.6, 0.8), twoLeads(2.54, 1.4, 0.7), true},
    {"holes_for_another_lead", twoLeads(2.54, 1.6, 0.8), twoLeads(2.54, 1.8, 1.0), false},
    // The lead goes where the hole is: a DIP's long pads on its holes are its land.
    {"long_pads_on_the_same_holes", twoLeads(2.54, 1.6, 0.8),
     footprintOf({{"1", 0, 0, 2.4, "thru_hole", 0.8}, {"2", 2.54, 0, 2.4, "thru_hole", 0.8}}), true},
    {"large_pads_on_larger_holes", twoLeads(2.54, 1.6, 0.8), twoLeads(2.54, 2.5, 1.0), false},
    {"large_smd_pads", footprintOf({{"1", 0, 0, 1.0, "smd"}, {"2", 2.54, 0, 1.0, "smd"}}),
     footprintOf({{"1", 0, 0, 1.6, "smd"}, {"2", 2.54, 0, 1.6, "smd"}}), false},
    {"large_pads_on_one_hole_only", twoLeads(2.54, 1.6, 0.8),
     footprintOf({{"1", 0, 0, 2.4, "thru_hole", 0.8}, {"2", 2.54, 0, 2.4, "smd"}}), false},
};

class Lands : public ::testing::TestWithParam<LandCase> {};

TEST_P(Lands, AreOneOnlyWithTheSamePadsAndHoles) {
    const LandCase& c = GetParam();
    EXPECT_EQ(footprints::sameLand(c.a, c.b), c.same);
    EXPECT_EQ(footprints::sameLand(c.b, c.a), c.same);
}

INSTANTIATE_TEST_SUITE_P(Cases, Lands, ::testing::ValuesIn(kLands), ByLabel());

TEST(Sureness, ReadsThePartsKindFromPrefixValueAndName) {
    const Parts chipLed("D", "LTST-C170", "CHIPLED_0805", {"1", "2"});
    EXPECT_EQ(chipLed.claim.kind, PartKind::led);
    EXPECT_FALSE(chipLed.claim.conflict);
    const Parts capacitorOnR("R", "10k", "CAP_0805", {"1", "2"});
    EXPECT_TRUE(capacitorOnR.claim.conflict);
    const Parts crystalOnX("X", "16MHz", "XTAL_3225", {"1", "2", "3", "4"});
    EXPECT_EQ(crystalOnX.claim.kind, PartKind::crystal);
    EXPECT_FALSE(crystalOnX.claim.conflict);
    // KiCad's own name of a resistor's land, for a fuse: the land is the user's choice.
    const Parts fuseOnR("F", "1206L150", "R_1206_HandSoldering", {"1", "2"});
    EXPECT_EQ(fuseOnR.claim.kind, PartKind::resistor);
    EXPECT_FALSE(fuseOnR.claim.conflict);
    EXPECT_TRUE(Parts("D", "", "0805", {"1", "2"}).claim.chipDiodeOrLed);
    EXPECT_FALSE(Parts("D", "ZENER 5V1", "0805", {"1", "2"}).claim.chipDiodeOrLed);
}

TEST(Sureness, NothingAgainstASuggestionThatAgreesWithAll) {
    const Parts parts("C", "100u", "CP_6.3x11", {"1", "2"});
    const Held radial = held("Capacitor_THT", "CP_Radial_D6.3mm_P2.50mm", twoLeads(2.5, 1.6));
    EXPECT_EQ(parts.doubts(radial), std::vector<std::string>{});
    // A can of another diameter, far below, is no rival.
    EXPECT_EQ(parts.doubts(radial, {held("Capacitor_THT", "CP_Radial_D8.0mm_P2.50mm", twoLeads(2.5, 1.6), 50)}),
              std::vector<std::string>{});
}

TEST(Sureness, DoubtsWhatTheNameThePrefixOrThePinsSpeakAgainst) {
    const Parts can("C", "100u", "CP_6.3x11", {"1", "2"});
    const Footprint chip = footprintOf({{"1", -1.4, 0, 1, "smd"}, {"2", 1.4, 0, 1, "smd"}});
    EXPECT_TRUE(anyHolds(can.doubts(held("Capacitor_Tantalum_SMD", "CP_EIA-3216-18_Kemet-A", chip)), "does not have the"));
    EXPECT_TRUE(anyHolds(can.doubts(held("Capacitor_SMD", "CP_Elec_6.3x7.7", chip)), "body"));
    EXPECT_TRUE(anyHolds(can.doubts(held("Resistor_THT", "R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal", twoLeads(7.62))),
                         "the parts are capacitors"));
    const Parts resistor("R", "10k", "R0402", {"1", "2"});
    EXPECT_TRUE(anyHolds(resistor.doubts(held("Resistor_THT", "R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal", twoLeads(10.16))),
                         "mounting"));
    // A radial capacitor on an eight-pad package, a two-pin crystal on four pads.
    const Footprint eight = footprintOf({{"1", 0, 0, 1, "smd"}, {"2", 1, 0, 1, "smd"}, {"3", 2, 0, 1, "smd"}, {"4", 3, 0, 1, "smd"},
                                         {"5", 3, 2, 1, "smd"}, {"6", 2, 2, 1, "smd"}, {"7", 1, 2, 1, "smd"}, {"8", 0, 2, 1, "smd"}});
    EXPECT_TRUE(anyHolds(Parts("U", "", "LGA8", {"1", "2"}).doubts(held("Package_LGA", "LGA-8_3x5mm_P1.25mm", eight)), "numbered pads"));
    const Footprint four = footprintOf({{"1", 0, 0, 1, "smd"}, {"2", 1, 0, 1, "smd"}, {"3", 1, 1, 1, "smd"}, {"4", 0, 1, 1, "smd"}});
    EXPECT_TRUE(anyHolds(Parts("Y", "16MHz", "3225", {"1", "2"}).doubts(held("Crystal", "Crystal_SMD_3225-4Pin_3.2x2.5mm", four)),
                         "numbered pads"));
    // A chip land for a D that may be an LED.
    EXPECT_TRUE(anyHolds(Parts("D", "LTST-C170", "0805", {"1", "2"}).doubts(held("Diode_SMD", "D_0805_2012Metric", chip)),
                         "diode or an LED"));
    // A name matched by its words alone.
    Held words = held("Relay_THT", "Relay_SPDT_Omron_G5V-1", twoLeads());
    words.ground = Ground::words;
    EXPECT_TRUE(anyHolds(Parts("K", "", "WIDGET_G5V", {"1", "2"}).doubts(words), "words alone"));
}

TEST(Sureness, LeavesThePinCountToTheNameAndTheExposedPad) {
    // Eight pads for an eight-pin name whose part leaves pins unconnected.
    const Footprint dip = footprintOf({{"1", 0, 0, 1.6, "thru_hole"}, {"2", 0, 2.54, 1.6, "thru_hole"}, {"3", 0, 5.08, 1.6, "thru_hole"},
                                       {"4", 0, 7.62, 1.6, "thru_hole"}, {"5", 7.62, 7.62, 1.6, "thru_hole"},
                                       {"6", 7.62, 5.08, 1.6, "thru_hole"}, {"7", 7.62, 2.54, 1.6, "thru_hole"},
                                       {"8", 7.62, 0, 1.6, "thru_hole"}});
    EXPECT_EQ(Parts("U", "NE555", "DIP8", {"1", "2", "3", "4", "5", "6", "8"}).doubts(held("Package_DIP", "DIP-8_W7.62mm", dip)),
              std::vector<std::string>{});
    // An oscillator's four pins on a DIP-8 are another part's.
    EXPECT_TRUE(anyHolds(Parts("U", "", "DIP8", {"1", "4", "5", "8"}).doubts(held("Package_DIP", "DIP-8_W7.62mm", dip)),
                         "the parts use 4"));
    // A QFN's exposed pad beyond its pins.
    const Footprint qfn = footprintOf({{"1", 0, 0, 0.3, "smd"}, {"2", 0.5, 0, 0.3, "smd"}, {"3", 1, 0, 0.3, "smd"}, {"4", 1.5, 0, 0.3, "smd"},
                                       {"5", 0.75, 1, 1.5, "smd"}});
    EXPECT_EQ(Parts("U", "", "WIDGET", {"1", "2", "3", "4"}).doubts(held("Package_DFN_QFN", "QFN-4-1EP_2x2mm_P0.5mm", qfn)),
              std::vector<std::string>{});
}

TEST(Sureness, LeavesToTheUserARivalOfAnotherPackageAsHigh) {
    const Parts parts("Q", "2N3904", "TO92", {"1", "2", "3"});
    const Footprint wide = footprintOf({{"1", 0, 0, 1.5, "thru_hole"}, {"2", 2.54, 0, 1.5, "thru_hole"}, {"3", 5.08, 0, 1.5, "thru_hole"}});
    const Footprint narrow = footprintOf({{"1", 0, 0, 1.05, "thru_hole"}, {"2", 1.27, 0, 1.05, "thru_hole"}, {"3", 2.54, 0, 1.05, "thru_hole"}});
    const Held first = held("Package_TO_SOT_THT", "TO-92_Inline_Wide", wide, 100);
    EXPECT_TRUE(anyHolds(parts.doubts(first, {held("Package_TO_SOT_THT", "TO-92_Inline", narrow, 98)}), "another package"));
    EXPECT_EQ(parts.doubts(first, {held("Package_TO_SOT_THT", "TO-92_Inline", narrow, 90)}), std::vector<std::string>{});
    // The same land, as a variant of it, is no rival.
    EXPECT_EQ(parts.doubts(first, {held("Package_TO_SOT_THT", "TO-92_Inline_Wide_Other", wide, 99.9)}), std::vector<std::string>{});
    // Nor one that has doubts of its own, however near.
    EXPECT_EQ(parts.doubts(first, {held("Connector_PinHeader_2.54mm", "PinHeader_1x03_P1.27mm_Vertical", narrow, 99.9)}),
              std::vector<std::string>{});
    // Two leads bent to another pitch on the same body are one package.
    const Parts diode("D", "1N4148", "DO35", {"1", "2"});
    EXPECT_EQ(diode.doubts(held("Diode_THT", "D_DO-35_SOD27_P7.62mm_Horizontal", twoLeads(7.62, 1.6)),
                           {held("Diode_THT", "D_DO-35_SOD27_P10.16mm_Horizontal", twoLeads(10.16, 1.6), 99)}),
              std::vector<std::string>{});
    EXPECT_TRUE(anyHolds(diode.doubts(held("Diode_THT", "D_DO-35_SOD27_P7.62mm_Horizontal", twoLeads(7.62, 1.6)),
                                      {held("Diode_THT", "D_DO-41_SOD81_P7.62mm_Horizontal", twoLeads(7.62, 2.2), 99)}),
                         "another package"));
}

// One land, and nothing on it for the user to decide: a height, a count
// of leads the land settles, an outline the name tells apart; but not an
// outline it does not, nor a part that stands another way.
TEST(Sureness, SeesNoChoiceWhereTheLandIsOneAndTheNameTellsTheRest) {
    const Footprint chip = footprintOf({{"1", -1.4, 0, 1, "smd"}, {"2", 1.4, 0, 1, "smd"}});
    EXPECT_EQ(Parts("C", "10u", "EIA3216", {"1", "2"})
                  .doubts(held("Capacitor_Tantalum_SMD", "CP_EIA-3216-12_Kemet-S", chip),
                          {held("Capacitor_Tantalum_SMD", "CP_EIA-3216-18_Kemet-A", chip, 99)}),
              std::vector<std::string>{});
    // gEDA/PCB's can is drawn twice as wide as its pitch: a 10 mm can on 5.08 mm.
    const Footprint radial = twoLeads(5.0, 1.6, 0.8);
    const Held ten = held("Capacitor_THT", "CP_Radial_D10.0mm_P5.00mm", radial);
    EXPECT_EQ(Parts("C", "100u", "RCY200", {"1", "2"}).doubts(ten, {held("Capacitor_THT", "CP_Radial_D12.5mm_P5.00mm", radial, 99)}),
              std::vector<std::string>{});
    // Protel's RAD0.2 gives the pitch alone: which disc, the user knows.
    EXPECT_TRUE(anyHolds(Parts("C", "100n", "RAD0.2", {"1", "2"})
                             .doubts(held("Capacitor_THT", "C_Disc_D5.0mm_W2.5mm_P5.00mm", radial),
                                     {held("Capacitor_THT", "C_Disc_D7.5mm_W2.5mm_P5.00mm", radial, 99)}),
                         "another package"));
    // The same pads, a header standing or lying.
    const Footprint header = twoLeads(2.54, 1.7, 1.0);
    EXPECT_TRUE(anyHolds(Parts("J", "", "HDR1X2", {"1", "2"})
                             .doubts(held("Connector_PinHeader_2.54mm", "PinHeader_1x02_P2.54mm_Vertical", header),
                                     {held("Connector_PinHeader_2.54mm", "PinHeader_1x02_P2.54mm_Horizontal", header, 99)}),
                         "another package"));
    // A DPAK's middle lead, cut or kept: the tab is pad 2 on both.
    const Footprint kept = footprintOf({{"1", -5, -2.3, 1.2, "smd"}, {"2", -5, 0, 1.2, "smd"}, {"2", 1.3, 0, 6, "smd"}, {"3", -5, 2.3, 1.2, "smd"}});
    const Footprint cut = footprintOf({{"1", -5, -2.3, 1.2, "smd"}, {"2", 1.3, 0, 6, "smd"}, {"3", -5, 2.3, 1.2, "smd"}});
    EXPECT_EQ(Parts("U", "", "DPAK", {"1", "2", "3"})
                  .doubts(held("Package_TO_SOT_SMD", "TO-252-3_TabPin2", kept), {held("Package_TO_SOT_SMD", "TO-252-2", cut, 99)}),
              std::vector<std::string>{});
}

// A maker's part number the text holds, or KiCad's symbol of the value,
// says which of two packages it is.
TEST(Sureness, TakesThePartNumberAndTheValuesSymbolForWhatTheyNameOfTheBody) {
    const Parts connector("J", "", "ACME_AB-12_P2.5", {"1", "2"});
    Held named = held("Connector_Acme", "Acme_AB-12_1x02_P2.50mm_Vertical", twoLeads(2.5, 1.7, 1.0));
    named.ground = Ground::partNumber;
    // Both hold the part number whole: the name does not say which.
    Held series = held("Connector_Acme", "Acme_AB-12_1x02_P2.50mm_Vertical_Pegs",
                       footprintOf({{"1", 0, 0, 1.7, "thru_hole", 1.0}, {"2", 2.5, 0, 1.7, "thru_hole", 1.0}, {"", 1.25, 2, 1, "np_thru_hole", 1.0}}), 99);
    EXPECT_EQ(connector.doubts(named, {series}), std::vector<std::string>{});
    series.ground = Ground::partNumber;
    EXPECT_TRUE(anyHolds(connector.doubts(named, {series}), "another package"));

    Parts diode("D", "1N4007", "DIODE0.5", {"1", "2"});
    const Held large = held("Diode_THT", "D_DO-41_SOD81_P12.70mm_Horizontal", twoLeads(12.7, 2.2, 1.2));
    const Held small = held("Diode_THT", "D_DO-35_SOD27_P12.70mm_Horizontal", twoLeads(12.7, 1.6, 0.8), 99);
    EXPECT_TRUE(anyHolds(diode.doubts(large, {small}), "another package"));
    size_t asked = 0;
    std::vector<std::string> drawn = {"Diode_THT:D_DO-41_SOD81_P10.16mm_Horizontal"};
    diode.claim.valueFootprints = [&asked, &drawn] { return ++asked, drawn; };
    EXPECT_EQ(diode.doubts(large, {small}), std::vector<std::string>{});
    EXPECT_TRUE(anyHolds(diode.doubts(small, {large}), "another package"));
    drawn = {"Diode_THT:D_DO-41_SOD81_P10.16mm_Horizontal", "Diode_THT:D_DO-35_SOD27_P10.16mm_Horizontal"};
    EXPECT_TRUE(anyHolds(diode.doubts(large, {small}), "another package")) << "symbols of both bodies";
    EXPECT_EQ(asked, 3u) << "asked once a footprint, and only for a rival";
    EXPECT_EQ(diode.doubts(large), std::vector<std::string>{});
    EXPECT_EQ(asked, 3u);
}

// KiCad's symbol of the value, drawn on one footprint, says which of two
// that the name leaves open: a TO-220 standing or lying. A symbol of each,
// or one drawn on neither, leaves the choice.
TEST(Sureness, TakesTheValuesSymbolForWhichOfTwoPackages) {
    const Footprint leads = footprintOf({{"1", 0, 0, 1.9, "thru_hole", 1.1}, {"2", 2.54, 0, 1.9, "thru_hole", 1.1},
                                         {"3", 5.08, 0, 1.9, "thru_hole", 1.1}});
    const Held standing = held("Package_TO_SOT_THT", "TO-220-3_Vertical", leads);
    const Held lying = held("Package_TO_SOT_THT", "TO-220-3_Horizontal_TabDown", leads, 99);
    Parts regulator("U", "LM7805", "TO220", {"1", "2", "3"});
    EXPECT_TRUE(anyHolds(regulator.doubts(standing, {lying}), "another package")) << "no symbols read";
    const struct {
        std::vector<std::string> drawn;
        bool sure;
    } cases[] = {
        {{"Package_TO_SOT_THT:TO-220-3_Vertical"}, true},
        {{"Package_TO_SOT_THT:TO-220-3_Vertical", "Package_TO_SOT_THT:TO-220-3_Horizontal_TabDown"}, false},
        {{"Package_TO_SOT_THT:TO-220-3_Horizontal_TabDown"}, false},
        {{"Package_TO_SOT_SMD:TO-263-3_TabPin2"}, false},
        // Only two leads bend to another pitch: a name but for it is another footprint.
        {{"Package_TO_SOT_THT:TO-220-3_Vertical_P2.54mm"}, false},
        {{}, false},
    };
    for (const auto& each : cases) {
        regulator.claim.valueFootprints = [&each] { return each.drawn; };
        EXPECT_EQ(regulator.doubts(standing, {lying}).empty(), each.sure) << ::testing::PrintToString(each.drawn);
    }
}

// A maker's part number the text holds whole names the part: a footprint
// holding it whole has no rival in one that holds a longer number, and is
// itself the doubt of a first that holds it only in part. Counts, grids
// and sizes (SO-16, 1x02) are no part numbers.
TEST(Sureness, TakesTheFootprintThatHoldsThePartNumberWhole) {
    const Footprint three = footprintOf({{"1", 0, 0, 2.4, "thru_hole", 1.7}, {"2", 3.96, 0, 2.4, "thru_hole", 1.7}});
    const Footprint boss = footprintOf({{"1", 0, 0, 2.4, "thru_hole", 1.7}, {"2", 3.96, 0, 2.4, "thru_hole", 1.7},
                                        {"", 1.98, 3, 1.5, "np_thru_hole", 1.5}});
    const struct {
        const char* text;
        const char* first;
        const char* other;
        const char* doubt; // nullptr: sure
    } cases[] = {
        {"JST_B2P-VH(LF)(SN)", "JST_VH_B2P-VH_1x02_P3.96mm_Vertical", "JST_VH_B2P-VH-FB-B_1x02_P3.96mm_Vertical", nullptr},
        {"JST_B2P-VH-FB-B", "JST_VH_B2P-VH-FB-B_1x02_P3.96mm_Vertical", "JST_VH_B2P-VH_1x02_P3.96mm_Vertical", nullptr},
        {"JST_B2P-VH-FB-B", "JST_VH_B2P-VH_1x02_P3.96mm_Vertical", "JST_VH_B2P-VH-FB-B_1x02_P3.96mm_Vertical", "holds the part number"},
        {"B2P", "JST_VH_B2P-VH_1x02_P3.96mm_Vertical", "JST_VH_B2P-VH-FB-B_1x02_P3.96mm_Vertical", "another package"},
        {"HDR_1x02", "PinHeader_1x02_P3.96mm_Vertical", "PinSocket_1x02-1MP_P3.96mm_Vertical", "another package"},
    };
    for (const auto& each : cases) {
        const Parts parts("J", "", each.text, {"1", "2"});
        const std::vector<std::string> doubts =
            parts.doubts(held("Connector_JST", each.first, three), {held("Connector_JST", each.other, boss, 99)});
        if (each.doubt == nullptr) EXPECT_EQ(doubts, std::vector<std::string>{}) << each.text << " on " << each.first;
        else EXPECT_TRUE(anyHolds(doubts, each.doubt)) << each.text << " on " << each.first << ": " << ::testing::PrintToString(doubts);
    }
}

// A resistor lying between its two holes: the land is the part's and its
// body its power, which a value that names none leaves to the common body
// ranked first. A power named, a body the name states, other holes, a part
// standing, or another kind whose body is its value leave the choice.
TEST(Sureness, TakesALyingResistorsBodyForItsLandWhereNothingNamesItsPower) {
    const Footprint land = twoLeads(7.62, 1.6, 0.8);
    const struct {
        const char* prefix;
        const char* value;
        const char* text;
        const char* library;
        const char* first;
        const char* other;
        Footprint otherLand;
        bool sure;
    } cases[] = {
        {"R", "10k", "AXIAL-0.3", "Resistor_THT", "R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal",
         "R_Axial_DIN0204_L3.6mm_D1.6mm_P7.62mm_Horizontal", twoLeads(7.62, 1.4, 0.7), true},
        {"R", "100R 1W", "AXIAL-0.3", "Resistor_THT", "R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal",
         "R_Axial_DIN0204_L3.6mm_D1.6mm_P7.62mm_Horizontal", twoLeads(7.62, 1.4, 0.7), false},
        {"R", "4k7 1/4 W", "AXIAL-0.3", "Resistor_THT", "R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal",
         "R_Axial_DIN0204_L3.6mm_D1.6mm_P7.62mm_Horizontal", twoLeads(7.62, 1.4, 0.7), false},
        {"R", "10k", "AXIAL-0.3", "Resistor_THT", "R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal",
         "R_Axial_DIN0411_L9.9mm_D3.6mm_P7.62mm_Horizontal", twoLeads(7.62, 2.4, 1.2), false},
        {"R", "10k", "AXIAL-0.3", "Resistor_THT", "R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Vertical",
         "R_Axial_DIN0204_L3.6mm_D1.6mm_P7.62mm_Vertical", twoLeads(7.62, 1.4, 0.7), false},
        {"C", "100n", "AXIAL-0.3", "Capacitor_THT", "C_Axial_L3.8mm_D2.6mm_P7.62mm_Horizontal",
         "C_Axial_L5.1mm_D3.1mm_P7.62mm_Horizontal", twoLeads(7.62, 1.4, 0.7), false},
        {"L", "100uH", "AXIAL-0.3", "Inductor_THT", "L_Axial_L5.3mm_D2.2mm_P7.62mm_Horizontal_Vishay_IM-1",
         "L_Axial_L6.6mm_D2.7mm_P7.62mm_Horizontal_Vishay_IM-2", twoLeads(7.62, 1.4, 0.7), false},
    };
    for (const auto& each : cases) {
        const Parts parts(each.prefix, each.value, each.text, {"1", "2"});
        const bool sure = parts.doubts(held(each.library, each.first, land), {held(each.library, each.other, each.otherLand, 99)}).empty();
        EXPECT_EQ(sure, each.sure) << each.value << " on " << each.first << " or " << each.other;
    }
}

// An older library's chip land for another passive takes the part the
// prefix says, unless its value says otherwise.
TEST(Sureness, TakesAChipLandOfAnotherPassiveForThePrefixsPart) {
    const Footprint chip = footprintOf({{"1", -0.8, 0, 0.9, "smd"}, {"2", 0.8, 0, 0.9, "smd"}});
    EXPECT_EQ(Parts("L", "", "C0603", {"1", "2"}).doubts(held("Inductor_SMD", "L_0603_1608Metric", chip)), std::vector<std::string>{});
    EXPECT_EQ(Parts("L", "2.2 uH", "C0603", {"1", "2"}).doubts(held("Inductor_SMD", "L_0603_1608Metric", chip)),
              std::vector<std::string>{});
    EXPECT_TRUE(anyHolds(Parts("R", "100nF", "C0603", {"1", "2"}).doubts(held("Resistor_SMD", "R_0603_1608Metric", chip)),
                         "says a capacitor"));
    EXPECT_TRUE(anyHolds(Parts("L", "", "C0603", {"1", "2"}).doubts(held("Inductor_SMD", "L_0805_2012Metric", chip)), "says a capacitor"));
}

// Pads the parts' own numbering counts (1, 3 and 4 of a DPAK), a land
// the name reads better numbered otherwise, pins named PLUS and MINUS.
TEST(Sureness, ReadsWhatThePartsNumbersAndPinsSay) {
    const Footprint tab4 = footprintOf({{"1", -5, -2.3, 1.2, "smd"}, {"2", -5, 0, 1.2, "smd"}, {"3", -5, 2.3, 1.2, "smd"}, {"4", 1.3, 0, 6, "smd"}});
    const Held dpak = held("Package_TO_SOT_SMD", "TO-252-3_TabPin4", tab4);
    EXPECT_EQ(Parts("U", "", "DPAK", {"1", "3", "4"}).doubts(dpak), std::vector<std::string>{});
    EXPECT_TRUE(anyHolds(Parts("U", "", "DPAK", {"1", "2", "3"}).doubts(dpak), "numbered pads"));

    Parts parts("U", "", "DPAK", {"1", "3", "4"});
    Held fallback = dpak;
    fallback.byName = 80;
    parts.claim.unfitting = "Package_TO_SOT_SMD:TO-252-3_TabPin2";
    parts.claim.unfittingByName = 100;
    parts.claim.unfittingFootprint = std::make_shared<const Footprint>(
        footprintOf({{"1", -5, -2.3, 1.2, "smd"}, {"2", -5, 0, 1.2, "smd"}, {"3", -5, 2.3, 1.2, "smd"}, {"2", 1.3, 0, 6, "smd"}}));
    EXPECT_FALSE(anyHolds(parts.doubts(fallback), "reads best")) << "the same land, numbered otherwise";
    parts.claim.unfittingFootprint = std::make_shared<const Footprint>(
        footprintOf({{"1", -5, -2.3, 1.2, "smd"}, {"2", -5, 0, 1.2, "smd"}, {"3", -5, 2.3, 1.2, "smd"}, {"2", 1.3, 0, 3, "smd"}}));
    EXPECT_TRUE(anyHolds(parts.doubts(fallback), "reads best"));

    EXPECT_TRUE(footprints::signedPins({"PLUS", "MINUS"}));
    EXPECT_TRUE(footprints::signedPins({"1", "-"}));
    EXPECT_FALSE(footprints::signedPins({"1", "2", "V+"}));
}

TEST(Sureness, CallsAFootprintTakenForWantOfTheNamesBestAMakeshift) {
    Parts parts("SW", "RESET", "TACTILE", {"1", "2", "3", "4"});
    parts.claim.unfitting = "Button_Switch_THT:SW_PUSH_6mm";
    parts.claim.unfittingByName = 100;
    const Footprint four = footprintOf({{"1", 0, 0, 1, "thru_hole"}, {"2", 5, 0, 1, "thru_hole"}, {"3", 5, 5, 1, "thru_hole"},
                                        {"4", 0, 5, 1, "thru_hole"}});
    Held fallback = held("Button_Switch_THT", "SW_Push_1P1T_NO_LED_E-Switch_TL1250", four);
    fallback.byName = 80;
    EXPECT_TRUE(anyHolds(parts.doubts(fallback), "reads best"));
    fallback.byName = 95;
    EXPECT_FALSE(anyHolds(parts.doubts(fallback), "reads best"));
}

// The pads a part of many pins named by function reaches through its pin
// map: every pad but the one it leaves (the time it takes as the pins grow
// is bench/'s).
TEST(Sureness, ReachesThePadsOfManyPinsThroughTheirMap) {
    constexpr int kPins = 2000;
    std::vector<std::string> pins;
    std::vector<std::pair<std::string, std::string>> pinMap;
    Footprint footprint;
    for (int pin = 1; pin <= kPins + 1; ++pin) {
        footprint.pads.push_back(Pad{std::to_string(pin), "rect", {pin * 1.0, 0}, 0, 0.5, 0.5, "smd", 0, 0});
        if (pin > kPins) continue;
        pins.push_back("SIG" + std::to_string(pin));
        pinMap.emplace_back(pins.back(), std::to_string(pin));
    }
    const Parts parts("U", "WIDE", "WIDE", pins);
    const std::string library = "Mine", name = "WIDE";
    const footprints::NameFacts facts = footprints::footprintFacts(library, name);
    const CandidateView first{&library, &name, &facts, &footprint, &pinMap, Ground::name, 200, 200};
    const std::vector<std::string> doubts = footprints::doubtsOf(parts.claim, first, {});
    EXPECT_TRUE(anyHolds(doubts, "Mine:WIDE has 2001 numbered pads and the parts use 2000 pins: the name says nothing of the others"))
        << (doubts.empty() ? "" : doubts.front());
}

// n pads a pitch apart through holes, in rows of perRow.
Footprint inRows(size_t n, size_t perRow, double pitch, const char* type = "thru_hole") {
    std::vector<Pad> pads;
    Footprint footprint;
    for (size_t i = 0; i < n; ++i) {
        const std::string number = std::to_string(i + 1);
        const double x = static_cast<double>(i % perRow) * pitch, y = static_cast<double>(i / perRow) * pitch;
        footprint.pads.push_back(Pad{number, "circle", {x, y}, 0, 1.6, 1.6, type, 0, 0});
    }
    return footprint;
}

std::vector<std::string> numbers(size_t n) {
    std::vector<std::string> out;
    for (size_t i = 1; i <= n; ++i) out.push_back(std::to_string(i));
    return out;
}

// What a name or a value states that the reading leaves and the first does
// not account for. says: the words of the doubt, or "" for none at all.
struct UnreadCase {
    const char* label;
    const char *prefix, *value, *text;
    size_t pins, perRow;
    double pitch;
    const char *library, *name, *says;
};

const UnreadCase kUnread[] = {
    {"a_shrouded_body", "J", "", "CONN_2X05_SHROUDED", 10, 5, 2.54, "Connector_PinHeader_2.54mm", "PinHeader_2x05_P2.54mm_Vertical",
     "the name also says 'SHROUDED'"},
    {"a_latch", "J", "", "HDR-1X04-LATCH", 4, 4, 2.54, "Connector_PinHeader_2.54mm", "PinHeader_1x04_P2.54mm_Vertical", "'LATCH'"},
    {"a_pitch_in_mm_not_the_first's", "J", "", "HDR1X04_3.96MM", 4, 4, 2.54, "Connector_PinHeader_2.54mm",
     "PinHeader_1x04_P2.54mm_Vertical", "has another pitch"},
    {"a_pitch_in_mil_not_the_first's", "J", "", "HDR1X03_150MIL", 3, 3, 2.54, "Connector_PinHeader_2.54mm",
     "PinHeader_1x03_P2.54mm_Vertical", "has another pitch"},
    {"a_frequency_on_a_connector", "U", "32.768 kHz", "HDR1X02", 2, 2, 2.54, "Connector_PinHeader_2.54mm",
     "PinHeader_1x02_P2.54mm_Vertical", "is a frequency"},
    {"a_body_letter_after_a_count", "U", "", "mylib_SO16M", 16, 8, 1.27, "Package_SO", "SOIC-16_3.9x9.9mm_P1.27mm", "'M'"},
    {"a_wide_shrink_outline", "U", "", "TSSOP20W", 20, 10, 0.65, "Package_SO", "TSSOP-20_4.4x6.5mm_P0.65mm", "'W'"},
    {"geda_header_rows_or_instance", "J", "", "HEADER10_2", 10, 5, 2.54, "Connector_PinHeader_2.54mm", "PinHeader_2x05_P2.54mm_Vertical",
     "how many rows"},
    // Counter-cases: what the extra words say, the first has or says nothing against.
    {"the_pitch_in_mm_the_first's", "J", "", "HDR1X04_2.54MM", 4, 4, 2.54, "Connector_PinHeader_2.54mm",
     "PinHeader_1x04_P2.54mm_Vertical", ""},
    {"the_pitch_in_mil_the_first's", "J", "", "HDR1X03_100MIL", 3, 3, 2.54, "Connector_PinHeader_2.54mm",
     "PinHeader_1x03_P2.54mm_Vertical", ""},
    {"a_standing_and_a_pad_shape", "J", "", "HDR1X05_VERTICAL_SQUARE", 5, 5, 2.54, "Connector_PinHeader_2.54mm",
     "PinHeader_1x05_P2.54mm_Vertical", ""},
    {"a_frequency_on_a_crystal", "U", "32.768 kHz", "CRYSTAL_3225", 4, 2, 2.0, "Crystal", "Crystal_SMD_3225-4Pin_3.2x2.5mm", ""},
    {"an_impedance_at_a_frequency", "FB", "600R@100MHz", "0805", 2, 2, 2.0, "Inductor_SMD", "L_0805_2012Metric", ""},
    {"a_wide_outline_read_as_one", "U", "", "SO16W", 16, 8, 1.27, "Package_SO", "SOIC-16W_7.5x10.3mm_P1.27mm", ""},
    {"kicad4_geometry_and_a_pad_word", "U", "", "TSSOP-20_4.4x6.5mm_Pitch0.65mm_Pad", 20, 10, 0.65, "Package_SO",
     "TSSOP-20_4.4x6.5mm_P0.65mm", ""},
    {"geda_header_of_two_pins", "J", "", "HEADER2_1", 2, 2, 2.54, "Connector_PinHeader_2.54mm", "PinHeader_1x02_P2.54mm_Vertical", ""},
};

class Unread : public ::testing::TestWithParam<UnreadCase> {};

TEST_P(Unread, LeavesToTheUserWhatTheFirstDoesNotAccountFor) {
    const UnreadCase& c = GetParam();
    const Parts parts(c.prefix, c.value, c.text, numbers(c.pins));
    // Only the headers go through holes.
    const bool smd = std::string(c.library).find("PinHeader") == std::string::npos;
    const std::vector<std::string> doubts =
        parts.doubts(held(c.library, c.name, inRows(c.pins, c.perRow, c.pitch, smd ? "smd" : "thru_hole")));
    if (*c.says == '\0') EXPECT_EQ(doubts, std::vector<std::string>{});
    else EXPECT_TRUE(anyHolds(doubts, c.says)) << (doubts.empty() ? "sure" : doubts.front());
}

INSTANTIATE_TEST_SUITE_P(Cases, Unread, ::testing::ValuesIn(kUnread), ByLabel());

} // namespace
