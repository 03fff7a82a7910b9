// What a .kicad_mod gives: its pads and outline read token by token, the
// lexer's tokens with their places and its errors with their lines, pads
// looked up by number, and each file read once by a FootprintFiles, which
// refuses a file past its limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "host_platform.h"
#include "kicad/footprint_file.h"
#include "kicad/footprint_files.h"
#include "kicad/sexpr_reader.h"
#include "test_files.h"

namespace {

using footprints::Footprint;
using footprints::Pad;
using footprints::Point;

Footprint read(const std::string& text) {
    Footprint footprint;
    footprints::Problem problem;
    EXPECT_TRUE(footprints::readFootprint(text, &footprint, &problem)) << problem.text();
    return footprint;
}

void expectPad(const Pad& pad, const char* number, const char* shape, Point at, double angle, double width, double height) {
    EXPECT_EQ(pad.number, number);
    EXPECT_EQ(pad.shape, shape) << number;
    EXPECT_DOUBLE_EQ(pad.at.x, at.x) << number;
    EXPECT_DOUBLE_EQ(pad.at.y, at.y) << number;
    EXPECT_DOUBLE_EQ(pad.angle, angle) << number;
    EXPECT_DOUBLE_EQ(pad.width, width) << number;
    EXPECT_DOUBLE_EQ(pad.height, height) << number;
}

// KiCad 10's layout, one item a line, with what the reader must pass over:
// properties whose (at) and (layer) are not a pad's or a drawing's,
// nested lists, a second (at) in a pad.
TEST(FootprintFile, ReadsEveryPadAndTheFabOutlineAsKicadWritesThem) {
    const Footprint footprint = read(R"((footprint "SOT-23"
	(layer "F.Cu")
	(property "Reference" "REF**" (at 0 -2.4 0) (layer "F.SilkS") (effects (font (size 1 1))))
	(fp_line (start -0.7 -1.5) (end 0.7 -1.5) (stroke (width 0.12) (type solid)) (layer "F.SilkS"))
	(fp_rect (start -0.65 -1.45) (end 0.65 1.45) (layer "F.Fab"))
	(fp_poly (pts (xy -0.3 -1.45) (xy 0.3 -1.45) (xy 0 -1)) (layer "F.Fab"))
	(pad "1" smd roundrect
		(at -0.9375 -0.95 90)
		(size 1.325 0.6)
		(layers "F.Cu" "F.Mask" "F.Paste")
		(roundrect_rratio 0.25)
		(at 5 5 5)
	)
	(pad 2 smd rect (size 1 2) (at 1 2))
	(pad "" thru_hole circle (at 3 4))
	(pad "" np_thru_hole oval)
)
)");
    ASSERT_EQ(footprint.pads.size(), 4u);
    expectPad(footprint.pads[0], "1", "roundrect", Point{-0.9375, -0.95}, 90, 1.325, 0.6);
    expectPad(footprint.pads[1], "2", "rect", Point{1, 2}, 0, 1, 2);
    expectPad(footprint.pads[2], "", "circle", Point{3, 4}, 0, 0, 0);
    expectPad(footprint.pads[3], "", "oval", Point{0, 0}, 0, 0, 0);
    EXPECT_EQ(footprint.pads[0].type, "smd");
    EXPECT_EQ(footprint.pads[2].type, "thru_hole");
    EXPECT_EQ(footprint.pads[3].type, "np_thru_hole");
    ASSERT_EQ(footprint.outline.size(), 2u) << "the F.Fab drawings, not the silk";
    ASSERT_EQ(footprint.outline[0].size(), 5u);
    EXPECT_DOUBLE_EQ(footprint.outline[0][1].x, 0.65);
    EXPECT_DOUBLE_EQ(footprint.outline[0][1].y, -1.45);
    ASSERT_EQ(footprint.outline[1].size(), 4u) << "a polygon closes on its first point";
    EXPECT_DOUBLE_EQ(footprint.outline[1][3].x, -0.3);
}

// A hole round or oval, its offset passed over, a second (drill) not
// taken, and no hole in an SMD pad.
TEST(FootprintFile, ReadsEachPadsHole) {
    const Footprint footprint = read(R"((footprint "Holes"
	(pad "1" thru_hole circle (at 0 0) (size 1.6 1.6) (drill 0.8) (drill 2))
	(pad "2" thru_hole oval (at 2.54 0) (size 1.6 2.4) (drill oval 0.8 1.6 (offset 0 0.2)))
	(pad "3" thru_hole rect (at 5.08 0) (size 1.6 1.6) (drill 1 (offset 0.1 0)))
	(pad "4" smd rect (at 7.62 0) (size 1 1))
))");
    ASSERT_EQ(footprint.pads.size(), 4u);
    const double holes[][2] = {{0.8, 0.8}, {0.8, 1.6}, {1, 1}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(footprint.pads[i].drillWidth, holes[i][0]) << footprint.pads[i].number;
        EXPECT_DOUBLE_EQ(footprint.pads[i].drillHeight, holes[i][1]) << footprint.pads[i].number;
    }
}

// An arc of a file older than 2021-09-26 is written with its angle, and
// drawn as its chord.
TEST(FootprintFile, TakesTheSilkWhenThereIsNoFabAndDrawsArcsAndCircles) {
    const Footprint footprint = read("(module Old (version 20211014) (layer F.Cu)\n"
                                     "  (fp_circle (center 0 0) (end 1 0) (layer F.SilkS))\n"
                                     "  (fp_arc (start 1 0) (mid 0 -1) (end -1 0) (layer F.SilkS))\n"
                                     "  (fp_line (start 0 0) (end 1 1) (layer B.Fab)))\n");
    const Footprint old = read("(module Old (layer F.Cu)\n"
                               "  (fp_arc (start 1 0) (end -1 0) (angle 90) (layer F.SilkS)))\n");
    ASSERT_EQ(footprint.outline.size(), 2u);
    ASSERT_EQ(footprint.outline[0].size(), 25u);
    EXPECT_NEAR(footprint.outline[0][6].y, 1, 1e-12);
    ASSERT_EQ(footprint.outline[1].size(), 25u);
    EXPECT_NEAR(footprint.outline[1][12].x, 0, 1e-12);
    EXPECT_NEAR(footprint.outline[1][12].y, -1, 1e-12) << "through mid";
    ASSERT_EQ(old.outline.size(), 1u);
    EXPECT_EQ(old.outline[0].size(), 2u) << "an arc without mid is its chord";
}

struct BadFootprint {
    const char* label;
    const char* text;
    int line;
    const char* message; // its beginning
};

const BadFootprint kBadFootprints[] = {
    {"empty", "", 1, "not a footprint"},
    {"comment only", "# (footprint x)\n", 1, "not a footprint"},
    {"another list first", "\n\n(symbol x)\n(footprint y)\n", 3, "not a footprint"},
    {"an atom first", "\nfootprint\n(footprint y)", 2, "not a footprint"},
    {"a list as head", "((footprint y))", 1, "not a footprint"},
    {"quote open at the line's end", "(footprint x\n  (pad \"1\n\" smd))", 2, "a quoted text is not closed on its line"},
    {"quote open at the file's end", "(footprint \"x", 1, "a quoted text is not closed on its line"},
    {"a list never closed", "(footprint x\n  (pad 1 smd rect\n  (at 0 0)\n", 2, "the list opened here is never closed"},
    {"another list first, then a close too many", "(symbol x)\n)", 1, "not a footprint"},
};

class BadFootprints : public ::testing::TestWithParam<BadFootprint> {};

TEST_P(BadFootprints, AreRefusedWithTheirLine) {
    Footprint footprint;
    footprints::Problem problem;
    EXPECT_FALSE(footprints::readFootprint(GetParam().text, &footprint, &problem));
    EXPECT_EQ(problem.line, GetParam().line) << problem.message;
    EXPECT_EQ(problem.message.rfind(GetParam().message, 0), 0u) << problem.message;
    EXPECT_TRUE(footprint.pads.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BadFootprints, ::testing::ValuesIn(kBadFootprints), ByLabel());

TEST(FootprintFile, RefusesListsNestedDeeperThanAThousand) {
    Footprint footprint;
    footprints::Problem problem;
    // Inside a zone, whose lists are not looked into.
    EXPECT_TRUE(footprints::readFootprint("(footprint x (zone" + std::string(998, '(') + std::string(1000, ')'), &footprint,
                                          &problem))
        << problem.text();
    EXPECT_FALSE(footprints::readFootprint("(footprint x (zone" + std::string(999, '(') + std::string(1001, ')'), &footprint,
                                           &problem));
    EXPECT_EQ(problem.message, "lists nested deeper than 1000");
}

// Many pads, numbers repeated and empty, looked up exactly; a footprint
// made by hand, without byNumber, is looked through pad by pad.
TEST(FootprintFile, FindsPadsByNumberAmongMany) {
    std::string text = "(footprint big\n";
    for (int i = 0; i < 3000; ++i) text += "(pad \"" + std::to_string(i % 1500) + "\" smd rect)\n";
    text += "(pad \"\" smd rect) (pad \"A1\" smd rect))";
    const Footprint footprint = read(text);
    ASSERT_EQ(footprint.pads.size(), 3002u);
    for (const char* number : {"0", "1499", "", "A1", "750"}) EXPECT_TRUE(footprint.hasPad(number)) << number;
    for (const char* number : {"1500", "a1", "01", "A", "7500"}) EXPECT_FALSE(footprint.hasPad(number)) << number;
    Footprint byHand;
    byHand.pads.push_back(Pad{"3", "rect", {}, 0, 1, 1, "smd"});
    EXPECT_TRUE(byHand.hasPad("3"));
    EXPECT_FALSE(byHand.hasPad("4"));
}

// The tokens as readSexpr and readFootprint take them: places as written,
// quotes included; comments only where a line starts with '#'; escapes.
TEST(Lexer, GivesEachTokenWithItsPlace) {
    const std::string text = "# comment (\n(a \"b\\\"\\x41\\101\\q\" c#d\n  # a comment too (\n)";
    footprints::Lexer lexer(text);
    footprints::Token token;
    footprints::Problem problem;
    struct Expected {
        footprints::Token::Kind kind;
        const char* text;
        bool quoted;
        int line;
    };
    using Kind = footprints::Token::Kind;
    const Expected kTokens[] = {{Kind::open, "", false, 2},        {Kind::atom, "a", false, 2},
                                {Kind::atom, "b\"AA\\q", true, 2}, {Kind::atom, "c#d", false, 2},
                                {Kind::close, "", false, 4},       {Kind::end, "", false, 4}};
    std::vector<size_t> begins, ends;
    for (const Expected& expected : kTokens) {
        ASSERT_TRUE(lexer.next(&token, &problem)) << problem.text();
        EXPECT_EQ(token.kind, expected.kind);
        if (expected.kind == Kind::atom) {
            EXPECT_EQ(token.text, expected.text);
        }
        EXPECT_EQ(token.quoted, expected.quoted) << expected.text;
        EXPECT_EQ(token.line, expected.line) << expected.text;
        begins.push_back(token.begin);
        ends.push_back(token.end);
    }
    EXPECT_EQ(text.substr(begins[2], ends[2] - begins[2]), "\"b\\\"\\x41\\101\\q\"");
    EXPECT_EQ(text.substr(begins[4], ends[4] - begins[4]), ")") << "a close's place ends after it";
    EXPECT_EQ(lexer.depth(), 0u);
}

TEST(Lexer, ReadsTablesWithoutEscapes) {
    std::vector<footprints::Sexpr> top;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::readSexpr("(uri \"C:\\libs\\\")", &top, &problem, footprints::Escapes::none)) << problem.text();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].items[1].text, "C:\\libs\\");
}

class FootprintFileCache : public ::testing::Test {
protected:
    footprints::Library library() const {
        footprints::Library library;
        library.nickname = "Lib";
        library.folder = folder.path();
        return library;
    }

    TempFolder folder;
};

// Read once: a file changed after its first read gives what it gave.
TEST_F(FootprintFileCache, ReadEachFileOnce) {
    writeBytes(folder.file("A.kicad_mod"), "(footprint A (pad 1 smd rect))");
    writeBytes(folder.file("Bad.kicad_mod"), "(symbol x)");
    footprints::FootprintFiles files;
    std::string problem;
    const Footprint* first = files.read(library(), "A", &problem);
    ASSERT_NE(first, nullptr) << problem;
    writeBytes(folder.file("A.kicad_mod"), "hello");
    EXPECT_EQ(files.read(library(), "A", &problem), first);
    EXPECT_EQ(files.read(library(), "Bad", &problem), nullptr);
    EXPECT_EQ(problem, folder.file("Bad.kicad_mod") + ":1: not a footprint: no (footprint ...)");
    EXPECT_EQ(files.read(library(), "None", &problem), nullptr);
    EXPECT_EQ(problem.rfind("cannot read " + folder.file("None.kicad_mod"), 0), 0u) << problem;
    EXPECT_EQ(files.refused(), "") << "a file that cannot be read is not refused";
}

TEST_F(FootprintFileCache, RefuseAFileLargerThanTheLimit) {
    const std::string pads = "(footprint A (pad 1 smd rect))";
    writeBytes(folder.file("Fits.kicad_mod"), pads);
    writeBytes(folder.file("Large.kicad_mod"), pads + " ");
    footprints::FootprintFiles files(pads.size());
    std::string problem;
    EXPECT_NE(files.read(library(), "Fits", &problem), nullptr) << problem;
    EXPECT_EQ(files.read(library(), "Large", &problem), nullptr);
    const std::string refusal =
        folder.file("Large.kicad_mod") + " is larger than the " + std::to_string(pads.size()) + " bytes a footprint file may be";
    EXPECT_EQ(problem, refusal);
    EXPECT_EQ(files.refused(), refusal);
}

// A 32-bit build holds half (docs/footprints.md, "Limits").
TEST(FileLimit, IsNamedInMebibytes) {
    const std::string mebibytes = sizeof(void*) >= 8 ? "256" : "128";
    EXPECT_EQ(host::largerThanLimit("f", footprints::kFootprintLimit),
              "f is larger than the " + mebibytes + " MiB a footprint file may be");
    EXPECT_EQ(host::largerThanLimit("f", host::FileLimit{1000, "a map"}), "f is larger than the 1000 bytes a map may be");
}

} // namespace
