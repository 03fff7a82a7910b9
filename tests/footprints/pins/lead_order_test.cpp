// The lead order a footprint text states, read as KiCad numbers it; and
// what keeps a text's letters from being read as one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pins/lead_order.h"
#include "pins/pin_maps.h"

namespace {

TEST(LeadOrder, IsReadFromOneWordOfTheOrdersLettersEachOnce) {
    const struct {
        const char* text;
        const char* order; // "" for none
    } kCases[] = {
        {"TO92-EBC", "EBC"},
        {"TO92_ecb", "ECB"},
        {"SOT23-BEC", "BEC"},
        {"TO-220_GDS", "GDS"},
        {"SOT-23_GSD", "GSD"},
        {"transistor:TO-92-CBE", "CBE"},
        {"TO92-S-CBE", "CBE"},
        {"TO92-EBC-OVAL", "EBC"},
        {"TO92DGS", "DGS"}, // after the package's digits
        {"SOT23EBC", "EBC"},
        {"TO92-EBE", ""},     // a letter twice
        {"TO92-EBCE", ""},    // four letters
        {"TO92XEBC", ""},     // letters run on from a word
        {"TO92-EBC-CBE", ""}, // two orders: neither
        {"TO92-EGS", ""},     // letters of two kinds
        {"TO-92", ""},
        {"EBC:TO-92", ""}, // a library's nickname says nothing of the leads
    };
    for (const auto& c : kCases) EXPECT_EQ(footprints::statedLeadOrder(c.text), c.order) << c.text;
}

TEST(LeadOrder, SendsEachPinToItsLettersPlaceOnlyWhereThePinsAreTheLetters) {
    const struct {
        const char* order;
        std::vector<std::string> pins;
        const char* pairs; // "" for none
    } kCases[] = {
        {"EBC", {"C", "B", "E"}, "C=3 B=2 E=1"},
        {"GSD", {"g", "d", "s"}, "g=1 d=3 s=2"},
        {"EBC", {"G", "D", "S"}, ""},      // not the part's pins
        {"EBC", {"E", "E", "B"}, ""},      // a pin twice
        {"EBC", {"E", "B", "C", "TAB"}, ""}, // more pins than letters
        {"EBC", {"E", "B"}, ""},
        {"EBC", {"EMITTER", "B", "C"}, ""},
        {"", {"E", "B", "C"}, ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(footprints::pairsText(footprints::leadOrderPairs(c.order, c.pins)), c.pairs) << c.order << " " << c.pins.size();
}

TEST(LeadOrder, NamesTheKiCadSymbolThatNumbersEachOrder) {
    for (const char* order : {"EBC", "ECB", "BEC", "BCE", "CEB", "CBE", "GDS", "GSD", "DGS", "DSG", "SGD", "SDG"}) {
        const std::string symbol = footprints::leadOrderSymbol(order);
        EXPECT_EQ(symbol.substr(symbol.size() - 3), order) << symbol;
        EXPECT_NE(symbol.find(':'), std::string::npos) << symbol;
    }
    EXPECT_EQ(footprints::leadOrderSymbol("EBE"), "");
}

footprints::Footprint padsAt(const std::vector<std::pair<double, double>>& places) {
    footprints::Footprint footprint;
    for (size_t i = 0; i < places.size(); ++i) {
        footprints::Pad pad;
        pad.number = std::to_string(i + 1);
        pad.at = {places[i].first, places[i].second};
        footprint.pads.push_back(pad);
    }
    return footprint;
}

TEST(LeadOrder, TellsARowOfPadsFromATriangleAndAReversalFromAnotherOrder) {
    EXPECT_TRUE(footprints::padsInRow(padsAt({{0, 0}, {1.27, 0}, {2.54, 0}}), 3));
    EXPECT_TRUE(footprints::padsInRow(padsAt({{0, 0}, {0, 2.54}, {0, 5.08}}), 3));
    EXPECT_FALSE(footprints::padsInRow(padsAt({{0, 0}, {1.27, -1.27}, {2.54, 0}}), 3)); // TO-92's triangle
    EXPECT_FALSE(footprints::padsInRow(padsAt({{-1.1, -0.95}, {-1.1, 0.95}, {1.1, 0}}), 3)); // SOT-23
    EXPECT_FALSE(footprints::padsInRow(padsAt({{0, 0}, {1.27, 0}}), 3));                    // no pad 3
    EXPECT_FALSE(footprints::padsInRow(padsAt({{0, 0}, {0, 0}, {0, 0}}), 3));

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    const Pairs ebc = {{"E", "1"}, {"B", "2"}, {"C", "3"}}, cbe = {{"C", "1"}, {"B", "2"}, {"E", "3"}},
                bce = {{"B", "1"}, {"C", "2"}, {"E", "3"}}, odd = {{"C", "1"}, {"B", "2"}, {"E", "X"}};
    EXPECT_TRUE(footprints::reversedPairs(cbe, ebc, 3));
    EXPECT_FALSE(footprints::reversedPairs(bce, ebc, 3));
    EXPECT_FALSE(footprints::reversedPairs(ebc, ebc, 3));
    EXPECT_FALSE(footprints::reversedPairs(odd, ebc, 3));
}

} // namespace
