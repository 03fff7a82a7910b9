// apply changes footprints and nothing else: each fixture, rewritten
// through a map, must read back through the model of KiCad's reader as the
// same board with the new footprints, and every byte outside the footprint
// tokens must be the original's.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "footprint_map.h"
#include "kicad_sexpr_reader.h"
#include "netlist_file.h"
#include "rewrite.h"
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

// Where each comp's footprint stands, found by a scan of its own and not
// by the reader under test, so that wrong offsets there cannot hide a
// changed byte: the token after "(footprint", and the whole child with the
// blanks before it. npos for a comp without one.
struct FootprintAt {
    size_t tokenBegin = std::string::npos, tokenEnd = std::string::npos;
    size_t childBegin = std::string::npos, childEnd = std::string::npos;
};

size_t skipQuoted(const std::string& text, size_t at) {
    for (++at; at < text.size() && text[at] != '"'; ++at)
        if (text[at] == '\\') ++at;
    return at + 1;
}

std::vector<FootprintAt> scanFootprints(const std::string& text) {
    const auto separates = [&](size_t at) { return strchr(" \t\r\n()\"", text[at]) != nullptr; };
    const auto blankAt = [&](size_t at) { return strchr(" \t\r\n", text[at]) != nullptr; };
    std::vector<FootprintAt> comps;
    std::vector<std::string> open; // the heads of the lists not yet closed
    for (size_t at = 0; at < text.size();) {
        if (text[at] == '"') {
            at = skipQuoted(text, at);
        } else if (text[at] == '(') {
            const size_t list = at++;
            while (at < text.size() && blankAt(at)) ++at;
            const size_t head = at;
            while (at < text.size() && !separates(at)) ++at;
            open.push_back(text.substr(head, at - head));
            const bool inComps = open.size() >= 3 && open[0] == "export" && open[1] == "components" && open[2] == "comp";
            if (inComps && open.size() == 3) comps.emplace_back();
            if (inComps && open.size() == 4 && open[3] == "footprint") {
                FootprintAt& found = comps.back();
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
                if (open.size() == 4 && open[3] == "footprint") comps.back().childEnd = at + 1;
                open.pop_back();
            }
            ++at;
        }
    }
    return comps;
}

// text without the footprint tokens of the comps that had one in the
// original, and without the whole child of those that had none.
std::string outsideFootprints(const std::string& text, const std::vector<FootprintAt>& original) {
    const std::vector<FootprintAt> here = scanFootprints(text);
    EXPECT_EQ(here.size(), original.size());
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

class SexprRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(SexprRoundTrip, ChangesTheFootprintsAndNothingElse) {
    const std::string original = fixture(std::string("sexpr/") + GetParam());
    const Netlist before = read(original);
    std::vector<std::string> targets;
    for (size_t i = 0; i < before.parts.size(); ++i) targets.push_back(newFootprint(i));
    std::string rewritten, problem;
    ASSERT_TRUE(footprints::rewriteFootprints(original, before, targets, &rewritten, &problem)) << problem;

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

    const std::vector<FootprintAt> places = scanFootprints(original);
    ASSERT_EQ(places.size(), before.parts.size());
    EXPECT_EQ(outsideFootprints(rewritten, places), outsideFootprints(original, places));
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
        ASSERT_TRUE(footprints::rewriteFootprints(original, read(original), {"Lib:R", "Lib:C"}, &rewritten, &problem))
            << problem;
        EXPECT_EQ(rewritten, withLineEnds(kAfter, eol));
    }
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
    ASSERT_TRUE(footprints::rewriteFootprints(original, netlist,
                                              {"Resistor_SMD:R_0603_1608Metric", "Package_DIP:DIP-14_W7.62mm"},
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
        EXPECT_FALSE(footprints::rewriteFootprints(original, netlist, {name, ""}, &rewritten, &problem)) << name;
        EXPECT_NE(problem.find("R1 (line 3)"), std::string::npos) << problem;
    }
}

// A footprint line beats a value line; value lines are KiCad's .equ form.
TEST(Maps, FootprintLinesWinOverValueLinesAndConflictsAreRefused) {
    footprints::FootprintMap map;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::readMap("# a map\n'74HC04' 'Package_DIP:DIP-14_W7.62mm'\n\n"
                                    "\"DIP14\" \"U\" \"Package_DIP:DIP-14_W7.62mm_Socket\"  # reviewed\n"
                                    "\"a\\\"b\\\\c\" \"R\" \"X:Y\"\n",
                                    "one.map", &map, &problem))
        << problem.message;
    EXPECT_EQ(footprints::targetOf(map, "DIP14", "U", "74HC04")->target, "Package_DIP:DIP-14_W7.62mm_Socket");
    EXPECT_EQ(footprints::targetOf(map, "SO14", "U", "74HC04")->target, "Package_DIP:DIP-14_W7.62mm");
    EXPECT_EQ(footprints::targetOf(map, "a\"b\\c", "R", "")->target, "X:Y");
    EXPECT_EQ(footprints::targetOf(map, "DIP14", "IC", "7400"), nullptr);

    EXPECT_FALSE(footprints::readMap("'74HC04' 'Package_SO:SOIC-14_3.9x8.7mm_P1.27mm'\n", "two.equ", &map, &problem));
    EXPECT_EQ(problem.file, "two.equ");
    EXPECT_EQ(problem.line, 1);
    EXPECT_NE(problem.message.find("one.map line 2"), std::string::npos) << problem.message;

    const struct {
        const char* text;
        const char* message;
    } kBad[] = {
        {"\"0805\" \"R\"\n", "expected \"FOOTPRINT\" \"PREFIX\" \"Library:Name\""},
        {"0805 R Lib:Name\n", "expected a text in quotes"},
        {"\"0805\" \"R\" \"\"\n", "the new footprint is empty"},
        {"\"0805\" 'R' \"x\"\n", "mixes"},
        {"\"0805\" \"R\" \"Lib:Na\n", "not closed"},
    };
    for (const auto& bad : kBad) {
        footprints::FootprintMap empty;
        EXPECT_FALSE(footprints::readMap(std::string("\n") + bad.text, "bad.map", &empty, &problem)) << bad.text;
        EXPECT_EQ(problem.line, 2) << bad.text;
        EXPECT_NE(problem.message.find(bad.message), std::string::npos) << problem.message;
    }
}

// One key, two footprints: refused at the later line, naming the earlier,
// whether the two are in one map or in two. The same footprint again, or
// another key that shares a text, is no conflict.
TEST(Maps, RefuseAKeyGivenTwoFootprints) {
    const struct {
        const char* label;
        const char* one;        // one.map
        const char* two;        // two.map, read after it
        const char* refusedAt;  // "file:line" of the refusal, or null for none
        const char* earlier;    // the line the message must name
    } kCases[] = {
        {"footprint key in one map", "\"0805\" \"R\" \"Lib:A\"\n# x\n\"0805\" \"R\" \"Lib:B\"\n", "", "one.map:3",
         "one.map line 1"},
        {"value key in one map", "'10k' 'Lib:A'\n'10k' 'Lib:B'\n", "", "one.map:2", "one.map line 1"},
        {"footprint key in two maps", "\n\"0805\" \"R\" \"Lib:A\"\n", "\"0805\" \"R\" \"Lib:B\"\n", "two.map:1",
         "one.map line 2"},
        {"value key in two maps", "'10k' 'Lib:A'\n", "\n\n'10k' 'Lib:B'\n", "two.map:3", "one.map line 1"},
        {"same footprint twice", "\"0805\" \"R\" \"Lib:A\"\n", "\"0805\" \"R\" \"Lib:A\"\n", nullptr, nullptr},
        {"another prefix", "\"0805\" \"R\" \"Lib:A\"\n", "\"0805\" \"C\" \"Lib:B\"\n", nullptr, nullptr},
        {"a value line of the same text", "'0805' 'Lib:A'\n", "\"0805\" \"R\" \"Lib:B\"\n", nullptr, nullptr},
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
        EXPECT_NE(problem.message.find("'Lib:A'"), std::string::npos) << problem.message;
        EXPECT_NE(problem.message.find("'Lib:B'"), std::string::npos) << problem.message;
    }
}

} // namespace
