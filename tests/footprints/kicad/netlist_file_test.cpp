// The netlist reader, read one list of the file at a time: the lists KiCad
// takes whatever their order, where it stops, which problem comes first,
// each part's pins once, and the same parts whether or not the nodes are
// kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "kicad/netlist_file.h"

namespace {

using footprints::Netlist;

Netlist read(const std::string& text, bool keepNodes = true) {
    Netlist netlist;
    footprints::Problem problem;
    EXPECT_TRUE(footprints::readNetlist(text, &netlist, &problem, keepNodes)) << problem.line << ": " << problem.message;
    return netlist;
}

// Each part as "REF VALUE FOOTPRINT [pins]", each node as "REF.PIN@NET".
std::vector<std::string> summary(const Netlist& netlist) {
    std::vector<std::string> out;
    for (const footprints::NetlistPart& part : netlist.parts) {
        std::string pins;
        for (const std::string& pin : part.pins) pins += (pins.empty() ? "" : ",") + pin;
        out.push_back(part.reference + " " + part.value + " " + part.footprint + " [" + pins + "]");
    }
    for (const footprints::NetlistNode& node : netlist.nodes)
        out.push_back((node.part == footprints::kNoPart ? "-" : netlist.parts[node.part].reference) + "." + node.pin + "@" +
                      netlist.nets.at(node.netIndex));
    return out;
}

const char kComponents[] = "  (components\n"
                           "    (comp (ref \"R1\") (value \"1k\") (footprint \"L:R\"))\n"
                           "    (comp (ref \"U1\") (value \"X\")))\n";
const char kNets[] = "  (nets\n"
                     "    (net (code \"1\") (name \"GND\") (node (ref \"R1\") (pin \"2\")) (node (ref \"U1\") (pin \"7\")))\n"
                     "    (net (code \"2\") (name \"A\") (node (ref \"R1\") (pin \"1\")) (node (ref \"Q9\") (pin \"1\"))))\n";

// KiCad takes the first (export ...), its first (components ...) and its
// first (nets ...): nets before the parts name the same parts.
TEST(SexprNetlist, TakesTheFirstListsWhateverTheirOrder) {
    const std::string inOrder = std::string("(export (version \"E\")\n") + kComponents + kNets + ")\n";
    const std::vector<std::string> expected = {"R1 1k L:R [2,1]", "U1 X  [7]", "R1.2@GND", "U1.7@GND", "R1.1@A", "-.1@A"};
    EXPECT_EQ(summary(read(inOrder)), expected);
    const std::string reversed = std::string("(export (version \"E\")\n  (design (components (comp (ref \"Z1\"))))\n") + kNets +
                                 kComponents + "  (components (comp (ref \"Z2\")))\n  (nets (net (code \"3\") (node (ref \"R1\") (pin \"9\"))))\n)\n" +
                                 "(export (components (comp (ref \"Z3\"))))\n";
    EXPECT_EQ(summary(read(reversed)), expected);
}

// Parts stop at the first child of (components ...) that is no comp, nets
// at the first that is no net; a net's last name names its nodes, and a
// net without one is N-00000 and its code; a node naming no pin takes the
// one before it in its net, and a net whose code is not 1 or more gives
// its nodes no part.
TEST(SexprNetlist, StopsWhereKicadStopsAndNamesNetsAsKicadDoes) {
    const Netlist netlist = read("(export\n  (components (comp (ref \"R1\")) stop (comp (ref \"R2\")))\n"
                                 "  (nets\n"
                                 "    (net (node (ref \"R1\") (pin \"1\")) (code \"4\") (name \"First\") (node (ref \"R1\")) (name \"Last\"))\n"
                                 "    (net (code \"5\") (node (ref \"R1\") (pin \"3\")))\n"
                                 "    (net (code \"0\") (node (ref \"R1\") (pin \"4\")))\n"
                                 "    ()\n"
                                 "    (net (code \"6\") (node (ref \"R1\") (pin \"5\")))))\n");
    const std::vector<std::string> expected = {"R1   [1,3]", "-.1@Last", "R1.1@Last", "R1.3@N-000005", "-.4@N-000000"};
    EXPECT_EQ(summary(netlist), expected);
}

// A lexer's problem anywhere comes first, then the first part's, then the
// first net's, wherever each stands in the file.
struct Refused {
    const char* label;
    const char* text;
    int line;
    const char* message;
};

const Refused kRefused[] = {
    {"a text not closed after a bad part", "(export (components\n(comp (ref a b))\n(comp (ref \"x))))",
     3, "a quoted text is not closed on its line"},
    {"a bad part after bad nets", "(export (nets\n(net (code 1) (node (ref R1 R2))))\n(components\n(comp (value a b))))",
     4, "(value ...) must hold exactly one text: KiCad refuses the file"},
    {"a bad net", "(export (components (comp (ref R1)))\n(nets (net (code 1)\n(node (ref R1) (pin 1 2)))))",
     3, "(pin ...) must hold exactly one text: KiCad refuses the file"},
    {"no export", "(components (comp (ref R1)))\n(x \"(export\")", 1, "no (export ...) list"},
};

class SexprProblems : public ::testing::TestWithParam<Refused> {};

TEST_P(SexprProblems, ComeInTheOrderOfAReadingOfTheWhole) {
    Netlist netlist;
    footprints::Problem problem;
    EXPECT_FALSE(footprints::readNetlist(GetParam().text, &netlist, &problem));
    EXPECT_EQ(problem.line, GetParam().line);
    EXPECT_EQ(problem.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Texts, SexprProblems, ::testing::ValuesIn(kRefused), ByLabel());

// Both forms: a part's pins once each, in the order its nodes first name
// them; without nodes, the same parts, pins and places, and only the nodes
// that name a function, with their nets; the legacy form's nets by name.
TEST(Netlist, KeepsEachPinOnceAndTheSamePartsWithoutNodes) {
    const std::string sexpr = "(export (components (comp (ref \"U1\") (value \"X\") (footprint \"L:F\")))\n(nets\n"
                              "(net (code 1) (name A) (node (ref U1) (pin 2)) (node (ref U1) (pin 1)))\n"
                              "(net (code 2) (name B) (node (ref U1) (pin 2)) (node (ref U1) (pin 3)) (node (ref U1) (pin 1)))))\n";
    const std::string legacy = "# EESchema Netlist Version 1.1\n(\n ( /1 F U1 X\n  ( 2 A )\n  ( 1 A )\n  ( 2 B )\n  ( 3 B )\n  ( 1 A )\n )\n)\n";
    for (const std::string& text : {sexpr, legacy}) {
        const Netlist whole = read(text), parts = read(text, false);
        ASSERT_EQ(whole.parts.size(), 1u);
        EXPECT_EQ(whole.parts[0].pins, (std::vector<std::string>{"2", "1", "3"})) << text;
        EXPECT_TRUE(parts.nodes.empty() && parts.nets.empty());
        ASSERT_EQ(parts.parts.size(), 1u);
        EXPECT_EQ(parts.parts[0].pins, whole.parts[0].pins);
        EXPECT_EQ(parts.parts[0].footprintBegin, whole.parts[0].footprintBegin);
        EXPECT_EQ(parts.parts[0].footprintEnd, whole.parts[0].footprintEnd);
    }
    const Netlist nets = read(legacy);
    EXPECT_EQ(nets.nets, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(nets.nodes[4].netIndex, nets.nodes[0].netIndex);
    // A node that names its pin's function is kept all the same, with its net.
    std::string withFunction = sexpr;
    withFunction.replace(withFunction.find("(pin 3)"), 7, "(pin 3) (pinfunction \"K\")");
    const Netlist functions = read(withFunction, false);
    ASSERT_EQ(functions.nodes.size(), 1u);
    EXPECT_EQ(functions.nodes[0].pin, "3");
    EXPECT_EQ(functions.functionOf(functions.nodes[0]), "K");
    EXPECT_EQ(functions.nets.at(functions.nodes[0].netIndex), "B");
}

// A child added to a node goes after the blanks before its last child, or
// after one blank.
TEST(SexprNetlist, GivesEachNodeTheBlanksOfItsLastChild) {
    const std::string text = "(export (components (comp (ref R1)))\n(nets (net (code 1)\n"
                             "  (node (ref R1)\n\t\t(pin 1))\n  (node (ref R1) (pin 2))\n  (node (ref R1))\n  (node (ref R1)(pin 3)))))\n";
    const Netlist netlist = read(text);
    ASSERT_EQ(netlist.nodes.size(), 4u);
    const char* expected[] = {"\n\t\t", " ", " ", " "};
    for (size_t i = 0; i < netlist.nodes.size(); ++i) EXPECT_EQ(footprints::indentOf(text, netlist.nodes[i]), expected[i]) << i;
}

// A board's nodes are most of what apply and the page hold of it beside
// its text: 80 bytes each keep a netlist of 577,000 parts (2.1 million
// nodes) within three times its size (136 bytes each took the page past it).
TEST(NetlistNodes, AreSmallEnoughForThreeTimesTheNetlist) { EXPECT_LE(sizeof(footprints::NetlistNode), 80u); }

} // namespace
