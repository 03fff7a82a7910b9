// Which .kicad_mod files KiCad 10.0.7 reads, as measured in its board
// editor and by its own reader: a file it refuses is a footprint it never
// places, and one it reads is found whatever follows its first list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "kicad/footprint_file.h"
#include "kicad/footprint_grammar.h"

namespace {

using namespace std::string_literals;

const char kHead[] = "(footprint \"F\"\n\t(version 20241229)\n\t(generator \"pcbnew\")\n\t(layer \"F.Cu\")\n\t(attr smd)\n";
const char kPad[] = "\t(pad \"1\" smd rect (at 1.27 0) (size 0.8 0.95) (layers \"F.Cu\" \"F.Paste\" \"F.Mask\"))\n";

std::string with(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A footprint of two pads with extra in it, or with its pads' (at ...) replaced.
std::string footprint(const std::string& extra, const std::string& at = "") {
    std::string pad = kPad;
    if (!at.empty()) pad.replace(pad.find("(at 1.27 0)"), 11, at);
    return kHead + extra + pad + "\t(pad \"2\"" + pad.substr(9) + ")\n";
}

struct Read {
    const char* label;
    std::string text;
    size_t pads;
};

// Read by KiCad: placed with this many pads.
const Read kRead[] = {
    {"as KiCad writes it", footprint(""), 2},
    {"a stray '))' after it", footprint("") + "))\n", 2},
    {"a stray ')' and more after it", footprint("") + ")) junk (foo)\n", 2},
    {"a second footprint after it", footprint("") + "(footprint \"x\" (layer \"F.Cu\"))\n", 2},
    {"a text after it", footprint("") + "junk\n", 2},
    {"its list closed before its last pad", with(footprint(""), "\t(pad \"2\"", ")\n\t(pad \"2\""), 1},
    {"comment lines", "# a comment\n" + footprint("# another\n\t\t# indented\n"), 2},
    {"blank lines first", "\n\n   " + footprint(""), 2},
    {"CR LF line ends", [] {
         std::string text = footprint("");
         for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
         return text;
     }(), 2},
    {"a NUL between its lists", footprint("\t"s + '\0' + "\n"), 2},
    {"a text that is not UTF-8", footprint("\t(descr \"\xff\xfe\")\n"), 2},
    {"KiCad 5's (module ...) without quotes",
     "(module R (layer F.Cu) (tedit 5F0C6C1E)\n (fp_text reference REF** (at 0 0) (layer F.SilkS) hide (effects (font (size 1 "
     "1) (thickness 0.15))))\n (fp_arc (start 0 0) (end 1 0) (angle 90) (layer F.SilkS) (width 0.1))\n (pad 1 smd rect (at 0 "
     "0) (size 1 1) (layers F.Cu F.Paste F.Mask))\n (model ${KISYS3DMOD}/R.wrl (at (xyz 0 0 0)) (scale (xyz 1 1 1)) (rotate "
     "(xyz 0 0 0))))\n",
     1},
    {"KiCad 5's (module ...) holding a property, as a later KiCad writes one",
     "(module M (property \"Value\" \"x\" (at 0 0) (layer \"F.Fab\") (effects (font (size 1 1))))\n (pad 1 smd rect "
     "(at 0 0) (size 1 1) (layers F.Cu)))\n",
     1},
    {"a (module ...) of KiCad 6's lists",
     with(with(footprint("\t(fp_text user \"${REFERENCE}\" (at 0 0) (layer \"F.Fab\") (effects (font (size 1 1))))\n"),
               "(footprint", "(module"),
          "(attr smd)", "(attr smd) (property \"Sheetfile\" \"a.kicad_sch\")"),
     2},
    {"numbers without a digit before or after the point", footprint("", "(at .5 5.)"), 2},
    {"-0 and an exponent", footprint("", "(at -0 1E5)"), 2},
    {"1e308 and 00001", footprint("", "(at 1e308 00001)"), 2},
    {"an angle", footprint("", "(at 0 0 90)"), 2},
    {"a size below zero", with(footprint(""), "(size 0.8 0.95)", "(size -1 -1)"), 2},
    {"a layer no board has", with(footprint(""), "\"F.Paste\"", "\"Bogus.Cu\""), 2},
    {"a later version, without a generator_version", with(footprint(""), "20241229", "20270101"), 2},
    {"the version KiCad 10.0.7 writes, with a generator_version",
     with(footprint("\t(generator_version \"10.0\")\n"), "20241229", "20260206"), 2},
    {"a group by its members, with an (id ...)",
     footprint("\t(group \"g\" locked (id \"6a1f4c2e-0000-4000-8000-000000000001\") (members \"a\" \"b\"))\n"), 2},
    {"a second (at ...) and (size ...) in a pad", footprint("", "(at 0 0) (at 1 1) (size 2 2)"), 2},
    {"an older file's margins, and a pad's tstamp",
     footprint("\t(solder_mask_margin 0.1)\n\t(clearance 0.1)\n\t(zone_connect 2)\n\t(autoplace_cost90 0)\n",
               "(at 0 0) (tstamp 6a1f4c2e)"),
     2},
    {"a minimal one", "(footprint \"F\")\n", 0},
    {"a list last in its last pad's layers, which ends the pad and the footprint",
     std::string(kHead) + "\t(pad \"1\" smd rect (at 0 0) (size 1 1) (layers \"F.Cu\" (foo 1)))\n)\n", 1},
    {"a word among a polygon's points",
     footprint("\t(fp_poly (pts junk (xy 0 0) more (xy 1 1) (xy 0 1)) (layer \"F.SilkS\") (fill))\n"), 2},
};

class KicadReads : public ::testing::TestWithParam<Read> {};

TEST_P(KicadReads, TheFootprintAndItsPads) {
    footprints::Footprint read;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::readFootprint(GetParam().text, &read, &problem)) << problem.text();
    EXPECT_EQ(read.pads.size(), GetParam().pads);
}

INSTANTIATE_TEST_SUITE_P(Footprints, KicadReads, ::testing::ValuesIn(kRead), ByLabel());

struct Refused {
    const char* label;
    std::string text;
    int line;
    const char* says; // a part of the reason
};

// Refused by KiCad: no footprint of the file is placed.
const Refused kRefused[] = {
    {"an empty file", "", 1, "not a footprint"},
    {"blanks alone", "\n  \n", 1, "not a footprint"},
    {"a byte-order mark", "\xEF\xBB\xBF" + footprint(""), 1, "not a footprint"},
    {"other text", "hello world\n", 1, "not a footprint"},
    {"its last ')' missing", footprint("").substr(0, footprint("").size() - 2), 1, "never closed"},
    {"(at nan inf)", footprint("", "(at nan inf)"), 6, "'nan' in a (at ...), where KiCad 10.0.7 reads a number"},
    {"(at 0 inf)", footprint("", "(at 0 inf)"), 6, "'inf' in a (at ...)"},
    {"a number too large for a double", footprint("", "(at 1e400 0)"), 6, "'1e400'"},
    {"a number too small for a double", footprint("", "(at 1e-400 0)"), 6, "'1e-400'"},
    {"a '+' before a number", footprint("", "(at +1 0)"), 6, "'+1'"},
    {"a hexadecimal number", footprint("", "(at 0x10 0)"), 6, "'0x10'"},
    {"a number in quotes", footprint("", "(at \"1\" \"0\")"), 6, "\"1\" in a (at ...)"},
    {"two dots", footprint("", "(at 1.2.3 0)"), 6, "'1.2.3'"},
    {"a decimal comma", footprint("", "(at 1,5 0)"), 6, "'1,5'"},
    {"an exponent without digits", footprint("", "(at 1e 0)"), 6, "'1e'"},
    {"(at)", footprint("", "(at)"), 6, "(at ...) without all of its values"},
    {"(at 1)", footprint("", "(at 1)"), 6, "(at ...) without all of its values"},
    {"(at 1 2 3 4)", footprint("", "(at 1 2 3 4)"), 6, "'4' in a (at ...)"},
    {"a nan width", footprint("\t(fp_line (start 0 0) (end 1 1) (stroke (width nan) (type solid)) (layer \"F.SilkS\"))\n"), 6,
     "'nan' in a (width ...)"},
    {"a pad inside a group",
     footprint("\t(group \"\" (uuid \"6a1f4c2e-0000-4000-8000-000000000001\")\n\t\t(pad \"9\" smd rect (at 5 0) (size 1 1) (layers "
               "\"F.Cu\"))\n\t)\n"),
     7, "(pad ...) in a (group ...), which is no list KiCad 10.0.7 reads there"},
    {"a pad inside a drawing",
     footprint("\t(fp_line (start 0 0) (end 1 1) (layer \"F.SilkS\") (pad \"9\" smd rect (at 5 0) (size 1 1)))\n"), 6,
     "(pad ...) in a (fp_line ...)"},
    {"(foo 1) in a footprint", footprint("\t(foo 1)\n"), 6, "(foo ...) in a (footprint ...)"},
    {"(foo) in a footprint", footprint("\t(foo)\n"), 6, "(foo ...) in a (footprint ...)"},
    {"(foo 1) in a pad", footprint("", "(at 0 0) (foo 1)"), 6, "(foo ...) in a (pad ...)"},
    {"(foo 1) in a text's font",
     footprint("\t(property \"Reference\" \"REF**\" (at 0 0 0) (layer \"F.SilkS\") (effects (font (size 1 1) (foo 1))))\n"), 6,
     "(foo ...) in a (font ...)"},
    {"(foo 1) in a 3D model", footprint("\t(model \"x.wrl\" (offset (xyz 0 0 0)) (foo 1))\n"), 6, "(foo ...) in a (model ...)"},
    {"a word in a footprint", footprint("\tjunk\n"), 6, "'junk' in a (footprint ...)"},
    {"a pad of no type", with(footprint(""), "smd rect", "foo rect"), 6, "'foo' in a (pad ...)"},
    {"a pad of no shape", with(footprint(""), "smd rect", "smd chamfered_rect"), 6, "'chamfered_rect' in a (pad ...)"},
    {"an upper-case list", with(footprint(""), "(pad", "(PAD"), 6, "(PAD ...) in a (footprint ...)"},
    {"(foo 1) in a module", with(footprint("\t(foo 1)\n"), "(footprint", "(module"), 6, "(foo ...) in a (module ...)"},
    {"a module's property without its value", "(module M\n (property \"Value\"))\n", 2,
     "(property ...) without all of its values"},
    {"an (attr ...) KiCad has not", with(footprint(""), "(attr smd)", "(attr foo)"), 5, "'foo' in a (attr ...)"},
    {"a footprint without its name", "(footprint\n\t(layer \"F.Cu\")\n" + std::string(kPad) + ")\n", 2,
     "(footprint ...) without all of its values"},
    {"two names", "(footprint \"F\" \"G\"\n" + std::string(kPad) + ")\n", 1, "\"G\" in a (footprint ...)"},
    {"a description of two texts", footprint("\t(descr \"a\" \"b\")\n"), 6, "\"b\" in a (descr ...)"},
    {"a generator that is a number", with(footprint(""), "(generator \"pcbnew\")", "(generator 1)"), 3, "'1' in a (generator"},
    {"a drawing without its end", footprint("\t(fp_line (start 0 0) (layer \"F.SilkS\"))\n"), 6,
     "(fp_line ...) without its (end ...)"},
    {"a drawing's start twice", footprint("\t(fp_line (start 0 0) (end 1 1) (start 2 2))\n"), 6, "a second (start ...)"},
    {"a group holding no list", footprint("\t(group \"\")\n"), 6, "(group ...) without a list"},
    {"a later KiCad's file", with(footprint("\t(generator_version \"10.0\")\n"), "20241229", "20260207"), 9,
     "a file of version 20260207, newer than KiCad 10.0.7's"},
    {"an arc by its middle in a file of 2021-09-25",
     with(footprint("\t(fp_arc (start 0 0) (mid 0.7 0.7) (end 1 0) (layer \"F.SilkS\"))\n"), "20241229", "20210925"), 6,
     "(fp_arc ...) not written with (angle ...), as a file of version 20210925"},
    {"an arc by its angle in a file of 2021-09-26",
     with(footprint("\t(fp_arc (start 0 0) (end 1 0) (angle 90) (layer \"F.SilkS\"))\n"), "20241229", "20210926"), 6,
     "(fp_arc ...) not written with (mid ...)"},
    {"a word last among a polygon's points", footprint("\t(fp_poly (pts (xy 0 0) (xy 1 1) junk))\n"), 6,
     "a value last in a (pts ...)"},
    {"a list in a pad's layers, which ends them", footprint("", "(at 0 0) (layers (foo 1) \"F.Cu\")"), 6,
     "\"F.Cu\" in a (pad ...)"},
    {"a curve of three points", footprint("\t(fp_curve (pts (xy 0 0) (xy 1 0) (xy 1 1)))\n"), 6,
     "(pts ...) of 3 (xy ...), where KiCad 10.0.7 reads 4"},
};

class KicadRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(KicadRefuses, TheFileSayingWhereAndWhy) {
    footprints::Footprint read;
    footprints::Problem problem;
    ASSERT_FALSE(footprints::readFootprint(GetParam().text, &read, &problem));
    EXPECT_EQ(problem.line, GetParam().line) << problem.message;
    EXPECT_NE(problem.message.find(GetParam().says), std::string::npos) << problem.message;
    EXPECT_TRUE(read.pads.empty());
}

INSTANTIATE_TEST_SUITE_P(Footprints, KicadRefuses, ::testing::ValuesIn(kRefused), ByLabel());

TEST(FootprintGrammar, HasARuleForEveryListItNamesAndReachesEveryRule) {
    EXPECT_EQ(footprints::grammarGaps(), std::vector<std::string>{});
}

// After a problem the grammar takes nothing more.
TEST(FootprintGrammar, StaysRefusedAfterAProblem) {
    footprints::FootprintGrammar grammar;
    footprints::Problem problem;
    footprints::Token token;
    token.kind = footprints::Token::Kind::atom;
    token.text = "junk";
    token.line = 3;
    EXPECT_FALSE(grammar.take(token, &problem));
    token.kind = footprints::Token::Kind::open;
    EXPECT_FALSE(grammar.take(token, &problem));
    EXPECT_FALSE(grammar.complete());
}

} // namespace
