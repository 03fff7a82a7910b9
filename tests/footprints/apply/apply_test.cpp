// apply changes footprints and pins and nothing else: each fixture,
// rewritten through a map, must read back through the model of KiCad's
// reader as the same board with the new footprints and each pin on its
// pad, with its net, and every byte outside the tokens it changes must be
// the original's. The maps' lines, their precedence and their conflicts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "apply/footprint_map.h"
#include "apply/rewrite.h"
#include "kicad/netlist_file.h"
#include "kicad_sexpr_reader.h"
#include "report/report.h"
#include "test_files.h"

namespace {

using footprints::Netlist;

std::string fixture(const std::string& name) { return readBytes(std::string(MORV_FIXTURES) + "/" + name); }

Netlist read(const std::string& text) {
    Netlist netlist;
    footprints::Problem problem;
    EXPECT_TRUE(footprints::readNetlist(text, &netlist, &problem)) << problem.line << ": " << problem.message;
    return netlist;
}

// The new footprint of each part: one a KiCad S-expression reader keeps
// byte for byte, with every character that needs quoting in its library.
std::string newFootprint(size_t part) {
    return "Lib \"" + std::to_string(part) + "\" \\t \\\\ (x)\t\r\n\xC2\xB5:R_0603_1608Metric";
}

// Where a list's child stands, found by a scan of its own and not by the
// reader under test, so that wrong offsets there cannot hide a changed
// byte: the token after the child's head, and the whole child with the
// blanks before it. npos for a list without that child.
struct ChildAt {
    size_t tokenBegin = std::string::npos, tokenEnd = std::string::npos;
    size_t childBegin = std::string::npos, childEnd = std::string::npos;
};

using Heads = std::vector<std::string>;
const Heads kComp = {"export", "components", "comp"};
const Heads kNode = {"export", "nets", "net", "node"};

size_t skipQuoted(const std::string& text, size_t at) {
    for (++at; at < text.size() && text[at] != '"'; ++at)
        if (text[at] == '\\') ++at;
    return at + 1;
}

// For each list whose heads from the top are `parent`, in file order, its
// first child headed `head`.
std::vector<ChildAt> scanChildren(const std::string& text, const Heads& parent, const std::string& head) {
    const auto separates = [&](size_t at) { return strchr(" \t\r\n()\"", text[at]) != nullptr; };
    const auto blankAt = [&](size_t at) { return strchr(" \t\r\n", text[at]) != nullptr; };
    Heads child = parent;
    child.push_back(head);
    std::vector<ChildAt> lists;
    Heads open; // the heads of the lists not yet closed
    for (size_t at = 0; at < text.size();) {
        if (text[at] == '"') {
            at = skipQuoted(text, at);
        } else if (text[at] == '(') {
            const size_t list = at++;
            while (at < text.size() && blankAt(at)) ++at;
            const size_t headAt = at;
            while (at < text.size() && !separates(at)) ++at;
            open.push_back(text.substr(headAt, at - headAt));
            if (open == parent) lists.emplace_back();
            if (open == child && lists.back().tokenBegin == std::string::npos) {
                ChildAt& found = lists.back();
                found.childBegin = list;
                while (found.childBegin > 0 && blankAt(found.childBegin - 1)) --found.childBegin;
                found.tokenBegin = at;
                while (found.tokenBegin < text.size() && blankAt(found.tokenBegin)) ++found.tokenBegin;
                found.tokenEnd = found.tokenBegin;
                if (text[found.tokenBegin] == '"') found.tokenEnd = skipQuoted(text, found.tokenBegin);
                while (found.tokenEnd < text.size() && !separates(found.tokenEnd)) ++found.tokenEnd;
            }
        } else {
            if (text[at] == ')' && !open.empty()) {
                if (open == child && lists.back().childEnd == std::string::npos) lists.back().childEnd = at + 1;
                open.pop_back();
            }
            ++at;
        }
    }
    return lists;
}

// text without the `head` tokens of the `parent` lists that had one in the
// original, and without the whole child of those that had none.
std::string without(const std::string& text, const std::vector<ChildAt>& original, const Heads& parent,
                    const std::string& head) {
    const std::vector<ChildAt> here = scanChildren(text, parent, head);
    EXPECT_EQ(here.size(), original.size()) << head;
    std::string out;
    size_t at = 0;
    for (size_t i = 0; i < here.size() && i < original.size(); ++i) {
        const bool had = original[i].tokenBegin != std::string::npos;
        const size_t begin = had ? here[i].tokenBegin : here[i].childBegin;
        if (begin == std::string::npos) continue;
        out.append(text, at, begin - at);
        at = had ? here[i].tokenEnd : here[i].childEnd;
    }
    return out + text.substr(at);
}

std::string outsideFootprints(const std::string& text, const std::string& original) {
    return without(text, scanChildren(original, kComp, "footprint"), kComp, "footprint");
}

// text without all that apply may change: the footprints, the pins, and
// every (pinfunction ...) (their texts are the reader model's to check).
std::string outsideChanges(const std::string& text, const std::string& original) {
    const std::string noFunctions =
        without(text, std::vector<ChildAt>(scanChildren(text, kNode, "pinfunction").size()), kNode, "pinfunction");
    return outsideFootprints(without(noFunctions, scanChildren(original, kNode, "pin"), kNode, "pin"), original);
}

std::vector<footprints::PartChange> footprintsOnly(const std::vector<std::string>& targets) {
    std::vector<footprints::PartChange> changes;
    for (const std::string& target : targets) changes.push_back(footprints::PartChange{target, {}});
    return changes;
}

class SexprRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(SexprRoundTrip, ChangesTheFootprintsAndNothingElse) {
    const std::string original = fixture(std::string("sexpr/") + GetParam());
    const Netlist before = read(original);
    std::vector<std::string> targets;
    for (size_t i = 0; i < before.parts.size(); ++i) targets.push_back(newFootprint(i));
    std::string rewritten, problem;
    ASSERT_TRUE(footprints::rewriteNetlist(original, before, footprintsOnly(targets), &rewritten, &problem)) << problem;

    kicad::Board was, is;
    std::string error;
    ASSERT_TRUE(kicad::readBoard(original, &was, &error)) << error;
    ASSERT_TRUE(kicad::readBoard(rewritten, &is, &error)) << error << "\n" << rewritten;
    ASSERT_EQ(is.parts.size(), was.parts.size());
    for (size_t i = 0; i < was.parts.size(); ++i) {
        SCOPED_TRACE(was.parts[i].reference);
        EXPECT_EQ(is.parts[i].footprint, targets[i]);
        EXPECT_EQ(is.parts[i].reference, was.parts[i].reference);
        EXPECT_EQ(is.parts[i].value, was.parts[i].value);
        EXPECT_EQ(is.parts[i].path, was.parts[i].path);
        EXPECT_EQ(is.parts[i].pins, was.parts[i].pins);
    }
    EXPECT_EQ(is.nets, was.nets);

    ASSERT_EQ(scanChildren(original, kComp, "footprint").size(), before.parts.size());
    EXPECT_EQ(outsideFootprints(rewritten, original), outsideFootprints(original, original));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SexprRoundTrip,
                         ::testing::Values("worked-example.net", "odd-texts.net", "hostile-texts.net",
                                           "long-references.net"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

// The text with each "{eol}" made eol.
std::string withLineEnds(std::string text, const std::string& eol) {
    for (size_t at = text.find("{eol}"); at != std::string::npos; at = text.find("{eol}", at + eol.size()))
        text.replace(at, 5, eol);
    return text;
}

// A footprint added to a part that has none goes on a line of its own when
// the part's children are on theirs, ended as the file's other lines are.
TEST(SexprRewrite, AddsAMissingFootprintWithTheFileLineEnds) {
    const char kBefore[] = "(export (version \"E\"){eol}"
                           "  (components{eol}"
                           "    (comp (ref \"R1\"){eol}"
                           "      (value \"10k\"){eol}"
                           "      (tstamps \"00000001\")){eol}"
                           "    (comp (ref \"R2\") (value \"1k\") (tstamps \"00000002\"))))";
    const char kAfter[] = "(export (version \"E\"){eol}"
                          "  (components{eol}"
                          "    (comp (ref \"R1\"){eol}"
                          "      (value \"10k\"){eol}"
                          "      (tstamps \"00000001\"){eol}"
                          "      (footprint \"Lib:R\")){eol}"
                          "    (comp (ref \"R2\") (value \"1k\") (tstamps \"00000002\") (footprint \"Lib:C\"))))";
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CRLF" : "LF");
        const std::string original = withLineEnds(kBefore, eol);
        std::string rewritten, problem;
        ASSERT_TRUE(footprints::rewriteNetlist(original, read(original), footprintsOnly({"Lib:R", "Lib:C"}), &rewritten, &problem))
            << problem;
        EXPECT_EQ(rewritten, withLineEnds(kAfter, eol));
    }
}

// A '\\' is escaped whether or not the text holds a '"' too: KiCad reads
// an unescaped one as the start of an escape (Lib:R\\n0805 coming back
// with a line feed in it).
TEST(SexprRewrite, KeepsEachBackslashEscaped) {
    const char kBoard[] = "(export (version \"E\")\n  (components\n"
                          "    (comp (ref \"R1\") (value \"10k\") (footprint \"0805\") (tstamps \"00000001\"))\n"
                          "    (comp (ref \"R2\") (value \"10k\") (footprint \"0805\") (tstamps \"00000002\"))\n"
                          "    (comp (ref \"R3\") (value \"10k\") (footprint \"0805\") (tstamps \"00000003\"))))\n";
    const std::vector<std::string> targets = {"Lib:R\\n0805", "C:\\new\\lib:R", "Lib:R\\"};
    std::string rewritten, problem;
    ASSERT_TRUE(footprints::rewriteNetlist(kBoard, read(kBoard), footprintsOnly(targets), &rewritten, &problem)) << problem;
    // KiCad's lexer gives the very text after each (footprint.
    std::vector<std::string> texts, footprintTexts;
    std::string error;
    ASSERT_TRUE(kicad::lexTexts(rewritten, &texts, &error)) << error << "\n" << rewritten;
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i] == "footprint") footprintTexts.push_back(texts[i + 1]);
    EXPECT_EQ(footprintTexts, targets) << rewritten;
}

// Parts are a (components ...)'s (comp ...) children, up to the first
// child that is none, where KiCad stops: no (comp ...) below another list,
// nor one after such a child, nor in (libparts ...), is a part.
TEST(SexprNetlist, ReadsPartsFromTheComponentsCompChildrenAlone) {
    const Netlist netlist = read("(export (version \"E\")\n"
                                 "  (components\n"
                                 "    (comp (ref \"R1\") (value \"1k\") (footprint \"A\") (tstamps \"1\")\n"
                                 "      (property (comp (ref \"X1\") (value \"inner\"))))\n"
                                 "    (group (comp (ref \"X2\") (value \"grouped\")))\n"
                                 "    (comp (ref \"X3\") (value \"after\") (footprint \"B\") (tstamps \"3\")))\n"
                                 "  (libparts (libpart (comp (ref \"X4\") (value \"libpart\"))))\n"
                                 "  (nets))\n");
    ASSERT_EQ(netlist.parts.size(), 1u);
    EXPECT_EQ(netlist.parts[0].reference, "R1");
    EXPECT_EQ(netlist.parts[0].value, "1k");
    EXPECT_EQ(netlist.parts[0].footprint, "A");
}

std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Every line as it was but the footprint fields: the date, the stamps, the
// values cut at blanks, the pins.
TEST(LegacyRewrite, ChangesOnlyTheFootprintFieldToTheBareName) {
    const std::string original = fixture("legacy/worked-example.net");
    const Netlist netlist = read(original);
    ASSERT_EQ(netlist.parts.size(), 2u);
    std::string rewritten, problem;
    ASSERT_TRUE(footprints::rewriteNetlist(original, netlist,
                                           footprintsOnly({"Resistor_SMD:R_0603_1608Metric", "Package_DIP:DIP-14_W7.62mm"}),
                                           &rewritten, &problem))
        << problem;
    const std::vector<std::string> was = crlfLines(original), is = crlfLines(rewritten);
    ASSERT_EQ(is.size(), was.size());
    for (size_t i = 0; i < was.size(); ++i) {
        std::string expected = was[i];
        for (const auto& change : {std::make_pair("$noname", "R_0603_1608Metric"), std::make_pair("DIP14", "DIP-14_W7.62mm")})
            if (expected.rfind(" ( /", 0) == 0 && expected.find(std::string(" ") + change.first + " ") != std::string::npos)
                expected.replace(expected.find(std::string(" ") + change.first + " ") + 1, strlen(change.first), change.second);
        EXPECT_EQ(is[i], expected);
    }
    EXPECT_EQ(read(rewritten).parts[0].footprint, "R_0603_1608Metric");
}

TEST(LegacyRewrite, RefusesANameTheLineCannotCarry) {
    const std::string original = fixture("legacy/worked-example.net");
    const Netlist netlist = read(original);
    for (const char* name : {"Lib:R 0603", "Lib:R(0603)", "Lib:R\t0603", "Lib:", "Lib:R(0603", "Lib:R0603)",
                             "Lib:R\r0603", "Lib:R\n0603", "Lib:R0603\r", "Lib:R0603\n"}) {
        std::string rewritten = "untouched", problem;
        EXPECT_FALSE(footprints::rewriteNetlist(original, netlist, footprintsOnly({name, ""}), &rewritten, &problem)) << name;
        EXPECT_EQ(rewritten, "untouched");
        EXPECT_NE(problem.find("R1 (line 3)"), std::string::npos) << problem;
    }
}

// Transistors, an LED and a resistor as an older library names their
// pins. Q3's node in OUT and Q2's take Q1's pin E, the node after Q2's B
// takes its reference, R1's node in GND takes D1's pin 2, and its node in
// SPARE takes nothing from the net before; the net of code 0 is one KiCad
// drops. D1's pin 1 carries a pin function already.
const char kOlderPins[] = "(export (version \"E\"){eol}"
                          "  (components{eol}"
                          "    (comp (ref \"Q1\"){eol}"
                          "      (value \"2N3904\"){eol}"
                          "      (footprint \"TO92\"){eol}"
                          "      (tstamps \"00000001\")){eol}"
                          "    (comp (ref \"Q2\") (value \"BC547\") (footprint \"TO92\") (tstamps \"00000002\")){eol}"
                          "    (comp (ref \"Q3\") (value \"2N3904\") (footprint \"TO92\") (tstamps \"00000003\")){eol}"
                          "    (comp (ref \"D1\") (value \"red\") (footprint \"LED5MM\") (tstamps \"00000004\")){eol}"
                          "    (comp (ref \"R1\") (value \"1k\") (footprint \"Lib:R\") (tstamps \"00000005\"))){eol}"
                          "  (nets{eol}"
                          "    (net (code \"1\"){eol}"
                          "      (name \"VCC\"){eol}"
                          "      (node (ref \"Q1\"){eol}"
                          "        (pin \"C\")){eol}"
                          "      (node (ref \"Q3\") (pin C)){eol}"
                          "      (node (ref \"R1\") (pin \"1\"))){eol}"
                          "    (net (code \"2\") (name \"OUT\"){eol}"
                          "      (node (ref \"Q1\") (pin \"E\")){eol}"
                          "      (node (ref \"Q3\")){eol}"
                          "      (node (ref \"Q2\")){eol}"
                          "      (node (ref \"D1\") (pin \"1\") (pinfunction \"A\"))){eol}"
                          "    (net (code \"3\") (name \"IN\"){eol}"
                          "      (node (ref \"Q1\") (pin \"B\")) (node (ref \"Q2\") (pin \"B\")) (node (pin \"C\")){eol}"
                          "      (node (ref \"Q3\") (pin \"B\") (pintype \"input\"))){eol}"
                          "    (net (code \"4\") (name \"GND\") (node (ref \"D1\") (pin \"2\")) (node (ref \"R1\"))){eol}"
                          "    (net (code \"5\") (name \"SPARE\") (node (ref \"R1\"))){eol}"
                          "    (net (code \"0\") (name \"dropped\") (node (ref \"Q1\") (pin \"E\")))))";

const footprints::PinMap kEbc = {{"E", "1"}, {"B", "2"}, {"C", "3"}};
const footprints::PinMap kCbe = {{"C", "1"}, {"B", "2"}, {"E", "3"}};
const footprints::PinMap kLed = {{"1", "2"}, {"2", "1"}}; // the older anode 1 is KiCad's pad 2

std::vector<footprints::PartChange> olderPinChanges() {
    return {{"", kEbc}, {"", kCbe}, {"", kEbc}, {"LED_THT:LED_D5.0mm", kLed}, {"", {}}};
}

// Every node of each part on its pad, with its net, and the old pin name
// as its pin function where it had none; every other byte as it was.
TEST(SexprPins, EachNodeGoesToItsPadWithItsNetAndOldName) {
    const std::vector<footprints::PartChange> changes = olderPinChanges();
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CRLF" : "LF");
        const std::string original = withLineEnds(kOlderPins, eol);
        const Netlist netlist = read(original);
        ASSERT_EQ(netlist.parts.size(), changes.size());
        std::string rewritten, problem;
        ASSERT_TRUE(footprints::rewriteNetlist(original, netlist, changes, &rewritten, &problem)) << problem;

        kicad::Board was, is;
        std::string error;
        ASSERT_TRUE(kicad::readBoard(original, &was, &error)) << error;
        ASSERT_TRUE(kicad::readBoard(rewritten, &is, &error)) << error << "\n" << rewritten;
        ASSERT_EQ(is.parts.size(), was.parts.size());
        ASSERT_EQ(was.parts[1].pins.size(), 3u) << "the pins taken from the node before count";
        for (size_t i = 0; i < was.parts.size(); ++i) {
            SCOPED_TRACE(was.parts[i].reference);
            std::vector<std::pair<std::string, std::string>> pins;
            std::vector<std::string> functions;
            for (size_t p = 0; p < was.parts[i].pins.size(); ++p) {
                const std::string& pin = was.parts[i].pins[p].first;
                const std::string& pad = footprints::padOf(changes[i].pins, pin);
                pins.emplace_back(pad, was.parts[i].pins[p].second);
                const std::string& function = was.parts[i].pinFunctions[p];
                functions.push_back(!function.empty() || pad == pin ? function : pin);
            }
            EXPECT_EQ(is.parts[i].pins, pins);
            EXPECT_EQ(is.parts[i].pinFunctions, functions);
            EXPECT_EQ(is.parts[i].footprint, changes[i].footprint.empty() ? was.parts[i].footprint : changes[i].footprint);
        }
        EXPECT_EQ(is.parts[3].pinFunctions, std::vector<std::string>({"A", "2"})) << "a pin function kept, not doubled";
        EXPECT_EQ(outsideChanges(rewritten, original), outsideChanges(original, original));

        // Where the added children go: on lines of their own after a
        // child on its own line, after a blank otherwise.
        for (const char* added : {"(node (ref \"Q1\"){eol}        (pin \"3\"){eol}        (pinfunction \"C\"))",
                                  "(node (ref \"Q3\") (pin \"3\") (pinfunction \"C\"))",
                                  "(node (ref \"Q3\") (pinfunction \"E\"))",
                                  "(node (ref \"Q2\") (pin \"3\") (pinfunction \"E\"))",
                                  "(node (pin \"1\") (pinfunction \"C\"))",
                                  "(node (ref \"R1\") (pin \"2\"))",
                                  "(node (ref \"D1\") (pin \"2\") (pinfunction \"A\"))",
                                  "(node (ref \"Q3\") (pin \"2\") (pintype \"input\") (pinfunction \"B\"))",
                                  "(net (code \"5\") (name \"SPARE\") (node (ref \"R1\"))){eol}",
                                  "(net (code \"0\") (name \"dropped\") (node (ref \"Q1\") (pin \"E\")))"})
            EXPECT_NE(rewritten.find(withLineEnds(added, eol)), std::string::npos) << added << "\n" << rewritten;

        // The rewritten netlist reads back with the pads as the parts' pins.
        EXPECT_EQ(read(rewritten).parts[0].pins, std::vector<std::string>({"3", "1", "2"}));
    }
}

// Read keeping only the nodes of the parts whose pins are renamed, and
// those beside them that the edits need (the node before one that names
// no pin, whose pin it takes), the netlist rewrites to the very bytes it
// does with every node, for every set of parts renamed.
TEST(SexprPins, TheNodesOfThePartsRenamedAloneRewriteAsEveryNode) {
    const std::vector<footprints::PartChange> all = olderPinChanges();
    for (const char* eol : {"\n", "\r\n"}) {
        const std::string original = withLineEnds(kOlderPins, eol);
        const Netlist whole = read(original);
        for (unsigned set = 0; set < (1u << all.size()); ++set) {
            std::vector<footprints::PartChange> changes = all;
            std::map<std::string, bool> renamed;
            for (size_t i = 0; i < changes.size(); ++i) {
                if ((set >> i & 1u) == 0) changes[i].pins.clear();
                renamed[whole.parts[i].reference] = !changes[i].pins.empty();
            }
            Netlist some;
            footprints::Problem problem;
            ASSERT_TRUE(footprints::readNetlist(original, &some, &problem, true,
                                                [&renamed](const footprints::NetlistPart& part) { return renamed[part.reference]; }));
            EXPECT_LT(some.nodes.size(), whole.nodes.size()) << set;
            std::string fromWhole, fromSome, wholeProblem, someProblem;
            const bool wholeRead = footprints::rewriteNetlist(original, whole, changes, &fromWhole, &wholeProblem);
            EXPECT_EQ(footprints::rewriteNetlist(original, some, changes, &fromSome, &someProblem), wholeRead) << set;
            EXPECT_EQ(fromSome, fromWhole) << set;
            EXPECT_EQ(someProblem, wholeProblem) << set;
        }
    }
}

// The legacy form: the pin field of each pin line, and nothing else but
// the footprint field.
TEST(LegacyPins, ThePinFieldBecomesThePad) {
    const char kBefore[] = "# EESchema Netlist Version 1.1 created 2026/12/25 10:00:00\r\n(\r\n"
                           " ( /00000001 TO92 Q1 2N3904\r\n   (  B IN  )\r\n   (  C VCC  )\r\n   (  E OUT  )\r\n )\r\n"
                           " ( /00000004 LED5MM D1 red\r\n   (  1 OUT  )\r\n   (  2 GND  )\r\n )\r\n"
                           " ( /00000005 Lib:R R1 1k\r\n   (  1 VCC  )\r\n   (  2 GND  )\r\n )\r\n)\r\n*\r\n";
    const char kAfter[] = "# EESchema Netlist Version 1.1 created 2026/12/25 10:00:00\r\n(\r\n"
                          " ( /00000001 TO92 Q1 2N3904\r\n   (  2 IN  )\r\n   (  3 VCC  )\r\n   (  1 OUT  )\r\n )\r\n"
                          " ( /00000004 LED_D5.0mm D1 red\r\n   (  2 OUT  )\r\n   (  1 GND  )\r\n )\r\n"
                          " ( /00000005 Lib:R R1 1k\r\n   (  1 VCC  )\r\n   (  2 GND  )\r\n )\r\n)\r\n*\r\n";
    std::string rewritten, problem;
    ASSERT_TRUE(footprints::rewriteNetlist(kBefore, read(kBefore), {{"", kEbc}, {"LED_THT:LED_D5.0mm", kLed}, {"", {}}},
                                           &rewritten, &problem))
        << problem;
    EXPECT_EQ(rewritten, kAfter);
}

// Two pins of a part on two nets sent to one pad are refused, naming the
// part, both pins and both nets, in either form, whether both pins move or
// one stays and the other comes to its name; two pins on one net may
// share a pad.
TEST(Pins, TwoNetsOnOnePadAreRefused) {
    const char kLegacy[] = "# EESchema Netlist Version 1.1\n(\n ( /00000001 TO92 Q1 2N3904\n"
                           "   (  B IN  )\n   (  C VCC  )\n   (  E OUT  )\n )\n)\n";
    const struct {
        const char* label;
        footprints::PinMap q1;
        const char* refused[5]; // what the message names, or none
    } kCases[] = {
        {"two pins to one pad", {{"E", "1"}, {"B", "1"}}, {"Q1", "'E' on the net 'OUT'", "'B' on the net 'IN'", "'1'"}},
        {"a pin to another's name", {{"E", "C"}}, {"Q1", "'C' on the net 'VCC'", "'E' on the net 'OUT'", "'C'"}},
        {"pins that swap", {{"E", "C"}, {"C", "E"}}, {}},
    };
    for (const char* form : {"sexpr", "legacy"}) {
        const std::string original = form[0] == 's' ? withLineEnds(kOlderPins, "\n") : std::string(kLegacy);
        const Netlist netlist = read(original);
        for (const auto& row : kCases) {
            SCOPED_TRACE(std::string(form) + ": " + row.label);
            std::vector<footprints::PartChange> changes(netlist.parts.size());
            changes[0].pins = row.q1;
            std::string rewritten = "untouched", problem;
            const bool done = footprints::rewriteNetlist(original, netlist, changes, &rewritten, &problem);
            if (row.refused[0] == nullptr) {
                EXPECT_TRUE(done) << problem;
                continue;
            }
            EXPECT_FALSE(done);
            EXPECT_EQ(rewritten, "untouched");
            for (const char* named : row.refused) {
                if (named == nullptr) continue;
                EXPECT_NE(problem.find(named), std::string::npos) << named << ": " << problem;
            }
        }
    }
    // Q2's B and C are both on IN.
    const std::string original = withLineEnds(kOlderPins, "\n");
    std::vector<footprints::PartChange> changes(5);
    changes[1].pins = {{"B", "2"}, {"C", "2"}, {"E", "3"}};
    std::string rewritten, problem;
    ASSERT_TRUE(footprints::rewriteNetlist(original, read(original), changes, &rewritten, &problem)) << problem;
    kicad::Board board;
    ASSERT_TRUE(kicad::readBoard(rewritten, &board, &problem)) << problem;
    EXPECT_EQ(board.parts[1].pins, (std::vector<std::pair<std::string, std::string>>{{"3", "OUT"}, {"2", "IN"}, {"2", "IN"}}));
}

TEST(LegacyPins, RefuseAPadTheLineCannotCarry) {
    const char kLegacy[] = "# EESchema Netlist Version 1.1\n(\n ( /00000001 TO92 Q1 2N3904\n"
                           "   (  B IN  )\n   (  E OUT  )\n )\n)\n";
    const Netlist netlist = read(kLegacy);
    for (const char* pad : {"1 2", "1\t2", "(1)", "1(", "1)", "1\r", "1\n"}) {
        std::string rewritten = "untouched", problem;
        EXPECT_FALSE(footprints::rewriteNetlist(kLegacy, netlist, {{"", {{"E", pad}}}}, &rewritten, &problem)) << pad;
        EXPECT_EQ(rewritten, "untouched");
        EXPECT_NE(problem.find("Q1 (line 5)"), std::string::npos) << problem;
        EXPECT_NE(problem.find("which a legacy line cannot carry"), std::string::npos) << problem;
    }
}

// Each form of line, told apart by its number of texts, with its pairs.
TEST(Maps, ReadEachFormOfLineWithItsPairs) {
    using footprints::MapKey;
    const struct {
        const char* label;
        const char* text;
        MapKey key;
        const char* reference;
        const char* footprint;
        const char* prefix;
        const char* value;
        const char* target;
        footprints::PinMap pins;
    } kLines[] = {
        {"reference", "\"Q7\" \"Lib:TO-92\" \"E\"=\"1\" \"B\"=\"2\"", MapKey::reference, "Q7", "", "", "", "Lib:TO-92",
         {{"E", "1"}, {"B", "2"}}},
        {"reference alone", "\"Q7\" \"Lib:TO-92\"", MapKey::reference, "Q7", "", "", "", "Lib:TO-92", {}},
        {"footprint and prefix", "\"TO92\" \"Q\" \"Lib:TO-92\" \"C\"=\"3\"  # reviewed", MapKey::footprint, "", "TO92", "Q",
         "", "Lib:TO-92", {{"C", "3"}}},
        {"footprint, prefix and value", "\"TO92\" \"Q\" \"BC547\" \"Lib:TO-92\" \"C\"=\"1\" \"E\"=\"3\"",
         MapKey::footprintAndValue, "", "TO92", "Q", "BC547", "Lib:TO-92", {{"C", "1"}, {"E", "3"}}},
        {".equ value", "'74HC04' 'Package_DIP:DIP-14_W7.62mm'", MapKey::value, "", "", "", "74HC04",
         "Package_DIP:DIP-14_W7.62mm", {}},
        {"escapes in a pair", "\"Q7\" \"Lib:X\" \"a\\\"b\"=\"1\\t2\" \"\\\\\"=\"=\"", MapKey::reference, "Q7", "", "", "",
         "Lib:X", {{"a\"b", "1\t2"}, {"\\", "="}}},
        {"tabs and a CR", "\t\"Q7\"\t\"Lib:X\"\t\"E\"=\"1\"\t\"B\"=\"1\"\r", MapKey::reference, "Q7", "", "", "", "Lib:X",
         {{"E", "1"}, {"B", "1"}}},
    };
    for (const auto& row : kLines) {
        SCOPED_TRACE(row.label);
        footprints::FootprintMap map;
        footprints::Problem problem;
        ASSERT_TRUE(footprints::readMap(std::string("# a map\n") + row.text + "\n", "one.map", &map, &problem))
            << problem.text();
        ASSERT_EQ(map.lines.size(), 1u);
        const footprints::MapLine& line = map.lines[0];
        EXPECT_EQ(line.key, row.key);
        EXPECT_EQ(line.reference, row.reference);
        EXPECT_EQ(line.footprint, row.footprint);
        EXPECT_EQ(line.prefix, row.prefix);
        EXPECT_EQ(line.value, row.value);
        EXPECT_EQ(line.target, row.target);
        EXPECT_EQ(line.pins, row.pins);
        EXPECT_EQ(line.line, 2);
    }
}

// A NUL in a text that names parts matches the netlist's text that holds
// it; in the new footprint or a pad, which go into the netlist, it is refused.
TEST(Maps, TakeANulInTheTextsThatNameParts) {
    const std::string nul(1, '\0');
    footprints::FootprintMap map;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::readMap("\"08" + nul + "05\" \"R" + nul + "\" \"Lib:X\" \"A" + nul + "\"=\"1\"\n", "nul.map", &map, &problem))
        << problem.text();
    const footprints::MapLine* line = footprints::targetOf(map, {"R1", "08" + nul + "05", "R" + nul, "1k"});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->target, "Lib:X");
    EXPECT_EQ(line->pins, footprints::PinMap({{"A" + nul, "1"}}));
    for (const std::string& bad : {"\"Q7\" \"Lib:" + nul + "X\"\n", "\"Q7\" \"Lib:X\" \"E\"=\"" + nul + "\"\n"}) {
        footprints::FootprintMap refused;
        EXPECT_FALSE(footprints::readMap(bad, "nul.map", &refused, &problem));
        EXPECT_EQ(problem.text(), "nul.map:1: the new footprint or a pad holds a NUL, which no netlist carries");
    }
}

TEST(Maps, RefuseLinesTheyCannotRead) {
    const struct {
        const char* text;
        const char* message;
    } kBad[] = {
        {"\"Q7\"\n", "expected \"REFERENCE\" \"Library:Name\""},
        {"\"a\" \"b\" \"c\" \"d\" \"Lib:X\"\n", "expected \"REFERENCE\" \"Library:Name\""},
        {"\"E\"=\"1\"\n", "expected \"REFERENCE\" \"Library:Name\""},
        {"'74HC04'\n", "expected \"REFERENCE\" \"Library:Name\""},
        {"0805 R Lib:Name\n", "expected a text in quotes"},
        {"\"0805\" \"R\" \"\"\n", "the new footprint is empty"},
        {"\"0805\" 'R' \"x\"\n", "mixes"},
        {"\"0805\" \"R\" \"Lib:Na\n", "not closed"},
        {"\"Q7\" \"Lib:X\" \"E\" = \"1\"\n", "no blank around the '='"},
        {"\"Q7\" \"Lib:X\" \"E\"= \"1\"\n", "no blank around the '='"},
        {"\"Q7\" \"Lib:X\" \"E\" =\"1\"\n", "no blank around the '='"},
        {"\"Q7\" \"Lib:X\" \"E\"=1\n", "no blank around the '='"},
        {"\"Q7\" \"Lib:X\" \"E\"=\"1\n", "not closed"},
        {"'74HC04' 'Lib:X' 'E'='1'\n", "a '...' line takes no pin-to-pad pairs"},
        {"'74HC04' 'Lib:X' \"E\"=\"1\"\n", "mixes"},
        {"\"Q7\" \"Lib:X\" \"E\"=\"1\" \"Lib:Y\"\n", "a text after the pin-to-pad pairs"},
        {"\"Q7\" \"Lib:X\" \"E\"=\"1\" \"B\"=\"2\" \"E\"=\"3\"\n", "the pin \"E\" is given twice"},
        {"\"Q7\" \"Lib:X\" \"\"=\"1\"\n", "a pair's pin is empty"},
        {"\"Q7\" \"Lib:X\" \"E\"=\"\"\n", "a pair's pad is empty"},
        {"\"Q7\" \"Lib:X\" \"E\"=\"\\q\"\n", "unknown escape \\q"},
    };
    for (const auto& bad : kBad) {
        footprints::FootprintMap empty;
        footprints::Problem problem;
        EXPECT_FALSE(footprints::readMap(std::string("\n") + bad.text, "bad.map", &empty, &problem)) << bad.text;
        EXPECT_EQ(problem.where(), "bad.map:2") << bad.text;
        EXPECT_NE(problem.message.find(bad.message), std::string::npos) << bad.text << ": " << problem.message;
    }
}

// The more specific line wins, wherever it stands: reference, then
// footprint, prefix and value, then footprint and prefix, then value.
TEST(Maps, TheMoreSpecificLineWins) {
    const char kMap[] = "'2N3904' 'Lib:ByValue'\n"
                        "\"TO92\" \"Q\" \"Lib:ByFootprint\"\n"
                        "\"TO92\" \"Q\" \"2N3904\" \"Lib:ByFootprintAndValue\" \"E\"=\"1\"\n"
                        "\"Q7\" \"Lib:ByReference\" \"E\"=\"3\"\n"
                        "\"a\\\"b\\\\c\" \"R\" \"X:Y\"\n";
    const struct {
        footprints::MapPart part;
        const char* target; // null for none
        std::vector<int> used; // the map's lines marked used
    } kParts[] = {
        {{"Q7", "TO92", "Q", "2N3904"}, "Lib:ByReference", {1, 2, 3, 4}},
        {{"Q7", "SOT23", "U", "BC547"}, "Lib:ByReference", {4}},
        {{"Q8", "TO92", "Q", "2N3904"}, "Lib:ByFootprintAndValue", {1, 2, 3}},
        {{"Q8", "TO92", "Q", "BC547"}, "Lib:ByFootprint", {2}},
        {{"Q8", "TO92", "T", "2N3904"}, "Lib:ByValue", {1}},
        {{"Q8", "SOT23", "Q", "2N3904"}, "Lib:ByValue", {1}},
        {{"R1", "a\"b\\c", "R", ""}, "X:Y", {5}},
        {{"Q8", "SOT23", "Q", "BC547"}, nullptr, {}},
    };
    for (const auto& row : kParts) {
        SCOPED_TRACE(row.part.reference + " " + row.part.footprint + " " + row.part.prefix + " " + row.part.value);
        footprints::FootprintMap map;
        footprints::Problem problem;
        ASSERT_TRUE(footprints::readMap(kMap, "one.map", &map, &problem)) << problem.text();
        const footprints::MapLine* line = footprints::targetOf(map, row.part);
        ASSERT_EQ(line == nullptr, row.target == nullptr);
        if (line != nullptr) {
            EXPECT_EQ(line->target, row.target);
        }
        std::vector<int> used;
        for (const footprints::MapLine& each : map.lines)
            if (each.used) used.push_back(each.line);
        EXPECT_EQ(used, row.used);
    }
    footprints::FootprintMap map;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::readMap(kMap, "one.map", &map, &problem));
    EXPECT_EQ(footprints::targetOf(map, {"Q7", "TO92", "Q", "2N3904"})->pins, footprints::PinMap({{"E", "3"}}));
}

// A footprint-and-prefix line beats a value line that matches the same
// part, whichever comes first and in whichever map.
TEST(Maps, AFootprintLineBeatsAValueLine) {
    const std::string byFootprint = "\"0805\" \"R\" \"Lib:ByFootprint\"\n", byValue = "'10k' 'Lib:ByValue'\n";
    for (const std::vector<std::string>& maps : {std::vector<std::string>{byFootprint + byValue},
                                                 std::vector<std::string>{byValue + byFootprint},
                                                 std::vector<std::string>{byValue, byFootprint}}) {
        footprints::FootprintMap map;
        footprints::Problem problem;
        for (size_t i = 0; i < maps.size(); ++i)
            ASSERT_TRUE(footprints::readMap(maps[i], "map" + std::to_string(i), &map, &problem)) << problem.text();
        const footprints::MapLine* line = footprints::targetOf(map, {"R1", "0805", "R", "10k"});
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->target, "Lib:ByFootprint") << maps.front();
        EXPECT_EQ(footprints::targetOf(map, {"R1", "0603", "R", "10k"})->target, "Lib:ByValue");
    }
}

// One key, two contents (footprint or pairs): refused at the later line,
// naming the earlier, whether the two are in one map or in two. The same
// content again, the same pairs in another order, or another key that
// shares a text, is no conflict.
TEST(Maps, RefuseAKeyGivenTwoContents) {
    const struct {
        const char* label;
        const char* one;        // one.map
        const char* two;        // two.map, read after it
        const char* refusedAt;  // "file:line" of the refusal, or null for none
        const char* earlier;    // the line the message must name
        const char* contents[2]; // both contents, as the message must give them
    } kCases[] = {
        {"footprint key in one map", "\"0805\" \"R\" \"Lib:A\"\n# x\n\"0805\" \"R\" \"Lib:B\"\n", "", "one.map:3",
         "one.map line 1", {"'Lib:A'", "'Lib:B'"}},
        {"value key in one map", "'10k' 'Lib:A'\n'10k' 'Lib:B'\n", "", "one.map:2", "one.map line 1", {"'Lib:A'", "'Lib:B'"}},
        {"footprint key in two maps", "\n\"0805\" \"R\" \"Lib:A\"\n", "\"0805\" \"R\" \"Lib:B\"\n", "two.map:1",
         "one.map line 2", {"'Lib:A'", "'Lib:B'"}},
        {"value key in two maps", "'10k' 'Lib:A'\n", "\n\n'10k' 'Lib:B'\n", "two.map:3", "one.map line 1",
         {"'Lib:A'", "'Lib:B'"}},
        {"reference key", "\"Q1\" \"Lib:A\"\n", "\"Q1\" \"Lib:B\"\n", "two.map:1", "one.map line 1", {"'Lib:A'", "'Lib:B'"}},
        {"footprint and value key", "\"TO92\" \"Q\" \"BC547\" \"Lib:A\"\n", "\"TO92\" \"Q\" \"BC547\" \"Lib:B\"\n",
         "two.map:1", "one.map line 1", {"'Lib:A'", "'Lib:B'"}},
        {"other pairs", "\"Q1\" \"Lib:A\" \"E\"=\"1\" \"B\"=\"2\"\n", "\"Q1\" \"Lib:A\" \"E\"=\"2\" \"B\"=\"1\"\n",
         "two.map:1", "one.map line 1", {"'Lib:A' \"E\"=\"1\" \"B\"=\"2\"", "'Lib:A' \"E\"=\"2\" \"B\"=\"1\""}},
        {"pairs and none", "\"TO92\" \"Q\" \"Lib:A\" \"E\"=\"1\"\n", "\"TO92\" \"Q\" \"Lib:A\"\n", "two.map:1",
         "one.map line 1", {"'Lib:A' \"E\"=\"1\"", "'Lib:A' here"}},
        {"same footprint twice", "\"0805\" \"R\" \"Lib:A\"\n", "\"0805\" \"R\" \"Lib:A\"\n", nullptr, nullptr, {}},
        {"same pairs in another order", "\"Q1\" \"Lib:A\" \"E\"=\"1\" \"B\"=\"2\"\n",
         "\"Q1\" \"Lib:A\" \"B\"=\"2\" \"E\"=\"1\"\n", nullptr, nullptr, {}},
        {"another prefix", "\"0805\" \"R\" \"Lib:A\"\n", "\"0805\" \"C\" \"Lib:B\"\n", nullptr, nullptr, {}},
        {"a value line of the same text", "'0805' 'Lib:A'\n", "\"0805\" \"R\" \"Lib:B\"\n", nullptr, nullptr, {}},
        {"a value beside the footprint line", "\"TO92\" \"Q\" \"Lib:A\"\n", "\"TO92\" \"Q\" \"BC547\" \"Lib:B\"\n", nullptr,
         nullptr, {}},
        {"a reference like a value", "'Q1' 'Lib:A'\n", "\"Q1\" \"Lib:B\"\n", nullptr, nullptr, {}},
        {"a key given alike twice, then otherwise", "\"0805\" \"R\" \"Lib:A\"\n\"0805\" \"R\" \"Lib:A\"\n",
         "\"0805\" \"C\" \"Lib:B\"\n\"0805\" \"R\" \"Lib:B\"\n", "two.map:2", "one.map line 1", {"'Lib:A'", "'Lib:B'"}},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.label);
        footprints::FootprintMap map;
        footprints::Problem problem;
        const bool read = footprints::readMap(row.one, "one.map", &map, &problem) &&
                          footprints::readMap(row.two, "two.map", &map, &problem);
        if (row.refusedAt == nullptr) {
            EXPECT_TRUE(read) << problem.text();
            continue;
        }
        ASSERT_FALSE(read);
        EXPECT_EQ(problem.where(), row.refusedAt);
        EXPECT_NE(problem.message.find(row.earlier), std::string::npos) << problem.message;
        for (const char* content : row.contents) EXPECT_NE(problem.message.find(content), std::string::npos) << problem.message;
    }
}

// Lines of one key say one thing: a part uses each of them, and the first
// stands for them, before the lines it beats.
TEST(Maps, APartUsesEveryLineOfItsKey) {
    footprints::FootprintMap map;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::readMap("\"0805\" \"R\" \"Lib:A\" \"1\"=\"2\"\n'1k' 'Lib:V'\n\"R9\" \"Lib:R\"\n"
                                    "\"0805\" \"R\" \"Lib:A\" \"1\"=\"2\"\n",
                                    "one.map", &map, &problem))
        << problem.text();
    const footprints::MapLine* line = footprints::targetOf(map, {"R1", "0805", "R", "1k"});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->line, 1);
    std::vector<int> used;
    for (const footprints::MapLine& each : map.lines)
        if (each.used) used.push_back(each.line);
    EXPECT_EQ(used, (std::vector<int>{1, 2, 4}));
}

// A part takes the pairs that name its own pins, in its pins' order, and
// they rename it as the whole line would; of two pairs of one pin the
// first counts.
TEST(Pins, APartTakesThePairsThatNameItsPins) {
    footprints::NetlistPart part;
    part.pins = {"B", "X", "E"};
    const footprints::PinMap line = {{"E", "1"}, {"C", "3"}, {"B", "2"}};
    const footprints::PinMap own = footprints::pairsOfPart(part, footprints::PadLookup(line));
    EXPECT_EQ(own, footprints::PinMap({{"B", "2"}, {"E", "1"}}));
    EXPECT_EQ(footprints::renamedPins(part, own), footprints::renamedPins(part, line));
    EXPECT_EQ(footprints::renamedPins(part, own), "'B' -> '2', 'E' -> '1'");
    const footprints::PinMap twice = {{"A", "1"}, {"K", "2"}, {"A", "3"}};
    EXPECT_EQ(footprints::padOf(twice, "A"), "1");
    EXPECT_EQ(footprints::padOf(twice, "Z"), "Z");
}

// map writes each suggestion's pairs after its footprint, in the escapes
// readMap reads back; a suggestion without a pin map gets none.
TEST(Maps, MapWritesThePairsApplyReads) {
    footprints::Netlist netlist;
    netlist.parts.push_back(footprints::NetlistPart{});
    netlist.parts[0].reference = "Q1";
    netlist.parts[0].value = "2N3904";
    netlist.parts[0].footprint = "TO92";
    footprints::Check check;
    check.verdicts.resize(1);
    check.verdicts[0].reason = "no library holds a footprint named 'TO92'";
    footprints::PartGroup group;
    group.footprint = "TO92";
    group.prefix = "Q";
    group.parts = {0};
    const footprints::PinMap pins = {{"E", "1"}, {"B", "2"}, {"C\"\\\t", "3"}};
    for (const char* name : {"TO-92_Inline", "TO-92"}) {
        footprints::Suggestion suggestion;
        suggestion.library = "Package_TO_SOT_THT";
        suggestion.name = name;
        if (group.suggestions.empty()) suggestion.pinMap = pins;
        suggestion.sure = group.suggestions.empty();
        group.suggestions.push_back(suggestion);
    }
    check.groups.push_back(group);
    const footprints::LibrarySet libraries;
    const std::string text = footprints::mapText(footprints::Report{"board.net", netlist, libraries, check}, "1.0");
    EXPECT_NE(text.find("\n\"TO92\" \"Q\" \"Package_TO_SOT_THT:TO-92_Inline\" \"E\"=\"1\" \"B\"=\"2\" \"C\\\"\\\\\\t\"=\"3\"\n"
                        "# \"TO92\" \"Q\" \"Package_TO_SOT_THT:TO-92\"\n"),
              std::string::npos)
        << text;
    footprints::FootprintMap map;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::readMap(text, "board.map", &map, &problem)) << problem.text();
    ASSERT_EQ(map.lines.size(), 1u);
    EXPECT_EQ(map.lines[0].pins, pins);
}

// A group whose first suggestion is not sure: the map writes what there is
// to choose and every line commented, which apply takes as no line at all;
// check's text and JSON say the same, and say it of a sure one too.
TEST(Maps, LeaveAGroupThatIsNotSureToTheUser) {
    footprints::Netlist netlist;
    for (const char* reference : {"Q1", "R1"}) {
        netlist.parts.push_back(footprints::NetlistPart{});
        netlist.parts.back().reference = reference;
        netlist.parts.back().value = "x";
        netlist.parts.back().footprint = reference[0] == 'Q' ? "TO92" : "0805";
    }
    footprints::Check check;
    check.verdicts.resize(2);
    for (size_t i = 0; i < 2; ++i) {
        footprints::PartGroup group;
        group.footprint = netlist.parts[i].footprint;
        group.prefix = netlist.parts[i].reference.substr(0, 1);
        group.parts = {i};
        for (const char* name : {i == 0 ? "TO-92_Inline_Wide" : "R_0805_2012Metric", "Other"}) {
            footprints::Suggestion suggestion;
            suggestion.library = "Lib";
            suggestion.name = name;
            group.suggestions.push_back(suggestion);
        }
        group.suggestions[0].sure = i == 1;
        if (i == 0) group.suggestions[0].doubts = {"Lib:Other, another package, ranks nearly as high", "a second reason"};
        check.groups.push_back(group);
    }
    const footprints::LibrarySet libraries;
    const footprints::Report report{"board.net", netlist, libraries, check};
    const std::string text = footprints::mapText(report, "1.0");
    EXPECT_NE(text.find("\n# to choose: Lib:Other, another package, ranks nearly as high; a second reason\n"
                        "# \"TO92\" \"Q\" \"Lib:TO-92_Inline_Wide\"\n# \"TO92\" \"Q\" \"Lib:Other\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n\"0805\" \"R\" \"Lib:R_0805_2012Metric\"\n# \"0805\" \"R\" \"Lib:Other\"\n"), std::string::npos) << text;
    footprints::FootprintMap map;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::readMap(text, "board.map", &map, &problem)) << problem.text();
    ASSERT_EQ(map.lines.size(), 1u);
    EXPECT_EQ(map.lines[0].target, "Lib:R_0805_2012Metric");
    const std::string checked = footprints::checkText(report);
    EXPECT_NE(checked.find("  2. Lib:Other\n  to choose: Lib:Other, another package"), std::string::npos) << checked;
    EXPECT_NE(checked.find("  2. Lib:Other\n  sure: "), std::string::npos) << checked;
    const nlohmann::json json = nlohmann::json::parse(footprints::checkJson(report));
    EXPECT_EQ(json["components"][0]["sure"], false);
    EXPECT_EQ(json["components"][0]["to_choose"].size(), 2u);
    EXPECT_EQ(json["components"][1]["sure"], true);
    EXPECT_EQ(json["components"][1]["to_choose"], nlohmann::json::array());
}

// Every line map writes applies once the user fills it in: its first
// suggestion as it stands, each other suggestion with its '#' taken off,
// a group without suggestions with a footprint for its "?", a pinout
// nobody knows with a pad for each "?" as well.
TEST(Maps, EveryLineMapWritesAppliesOnceFilledIn) {
    footprints::Netlist netlist;
    footprints::Check check;
    const auto addGroup = [&](const char* reference, const char* value, const char* footprint, const char* prefix) {
        footprints::NetlistPart part;
        part.reference = reference;
        part.value = value;
        part.footprint = footprint;
        netlist.parts.push_back(part);
        check.verdicts.emplace_back();
        check.verdicts.back().reason = std::string("no library holds a footprint named '") + footprint + "'";
        footprints::PartGroup group;
        group.footprint = footprint;
        group.prefix = prefix;
        group.parts = {netlist.parts.size() - 1};
        check.groups.push_back(group);
        return &check.groups.back();
    };
    const auto suggestion = [](const char* name, footprints::PinMap pins, const char* source) {
        footprints::Suggestion made;
        made.library = "Lib";
        made.name = name;
        made.pinMap = std::move(pins);
        made.pinMapSource = source;
        return made;
    };
    addGroup("U1", "XYZZY", "XYZZY_FOO", "U")->ranked = 0;
    footprints::PartGroup* crowded = addGroup("U2", "LM358", "SO8", "U");
    crowded->ranked = 12;
    crowded->pins = {"1", "9"};
    footprints::PartGroup* unknown = addGroup("Q6", "2N2222", "TO92", "Q");
    unknown->byValue = true;
    unknown->value = "2N2222";
    unknown->pins = {"E", "B", "C"};
    unknown->ranked = 3;
    unknown->unmapped = suggestion("TO-92_Inline", {}, "");
    footprints::PartGroup* mapped = addGroup("Q1", "2N3904", "TO92", "Q");
    mapped->suggestions = {suggestion("TO-92_Inline", {{"E", "1"}, {"B", "2"}, {"C", "3"}}, "Transistor_BJT:2N3904, KiCad's symbol"),
                           suggestion("TO-92_Wide", {{"E", "1"}, {"B", "2"}, {"C", "3"}}, "the makers' table"),
                           suggestion("TO-92", {}, "")};
    const footprints::LibrarySet libraries;
    const std::string text = footprints::mapText(footprints::Report{"board.net", netlist, libraries, check}, "1.0");

    size_t lines = 0;
    // After the header, whose words are no line to fill in.
    for (size_t start = text.find("\n\n"); start < text.size();) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.rfind("# \"", 0) == 0) line.erase(0, 2);
        if (line.empty() || line[0] != '"') continue;
        for (size_t at = line.find("=\"?\""); at != std::string::npos; at = line.find("=\"?\""))
            line.replace(at, 4, "=\"7\"");
        const size_t hole = line.find("\"?\"");
        if (hole != std::string::npos) line.replace(hole, 3, "\"Lib:Mine\"");
        SCOPED_TRACE(line);
        footprints::FootprintMap map;
        footprints::Problem problem;
        ASSERT_TRUE(footprints::readMap(line + "\n", "board.map", &map, &problem)) << problem.text();
        ASSERT_EQ(map.lines.size(), 1u);
        EXPECT_EQ(map.lines[0].target.rfind("Lib:", 0), 0u);
        for (const auto& pair : map.lines[0].pins) EXPECT_NE(pair.second, "?");
        ++lines;
    }
    EXPECT_EQ(lines, 6u) << text; // two without suggestions, one of a pinout nobody knows, three suggestions
}

} // namespace
