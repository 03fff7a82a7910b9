// What check writes, made a piece at a time: the pieces of a long text,
// the JSON as a whole dump of it would be, the page's labels, each sized
// from the nearest other pad as a scan of every pad finds it, whatever the
// pads' places.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "check.h"
#include "kicad/netlist_file.h"
#include "report/report.h"
#include "report/report_html.h"
#include "text.h"

namespace {

using footprints::Footprint;
using footprints::Pad;

// Every piece but the last is a mebibyte or more, and together they are the
// text, appended whole or a range at a time.
TEST(PiecesOut, HandOnTheWholeInPiecesOfAMebibyteOrMore) {
    std::string text;
    for (int i = 0; text.size() < 5u << 20; ++i) text += std::to_string(i) + (i % 7 == 0 ? std::string(70000, 'x') : ",");
    std::vector<std::string> pieces;
    {
        const footprints::TextSink sink = [&pieces](const std::string& piece) { pieces.push_back(piece); };
        footprints::PiecesOut out(sink);
        out += text.substr(0, 1000);
        out.append(text, 1000, (3u << 20) - 1000);
        for (size_t at = 3u << 20; at < text.size(); at += 333) out += text.substr(at, 333);
    }
    std::string whole;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i + 1 < pieces.size()) {
            EXPECT_GE(pieces[i].size(), 1u << 20) << i;
        }
        whole += pieces[i];
    }
    EXPECT_EQ(whole, text);
    EXPECT_GE(pieces.size(), 4u);
}

// A check of three parts, one without a footprint and with texts that are
// not UTF-8, one with a pin map, one not found.
struct Checked {
    footprints::Netlist netlist;
    footprints::Check check;
    footprints::LibrarySet libraries;
};

Checked threeParts() {
    Checked c;
    const char* parts[][3] = {{"R1", "1k", "L:R"}, {"Q1", "2N3904 \xff", "TO92"}, {"U\x01", "", ""}};
    for (const auto& each : parts) {
        footprints::NetlistPart part;
        part.reference = each[0];
        part.value = each[1];
        part.footprint = each[2];
        c.netlist.parts.push_back(part);
    }
    c.check.verdicts.resize(3);
    c.check.verdicts[0].verdict = footprints::Verdict::found;
    c.check.verdicts[0].library = "L";
    c.check.verdicts[0].name = "R";
    c.check.verdicts[1].reason = "no library holds a footprint named 'TO92'";
    c.check.verdicts[2].reason = "no footprint";
    c.check.notes = {{"a note"}, {}, {}};
    footprints::PartGroup group;
    group.footprint = "TO92";
    group.prefix = "Q";
    group.parts = {1};
    footprints::Suggestion suggestion;
    suggestion.library = "Package_TO_SOT_THT";
    suggestion.name = "TO-92_Inline";
    suggestion.pinMap = {{"E", "1"}, {"B", "2"}, {"C", "3"}};
    group.suggestions.push_back(suggestion);
    c.check.groups.push_back(group);
    c.check.problems = 2;
    return c;
}

// Written a part at a time, the JSON is what one dump of the whole would
// be, for parts and for none.
TEST(CheckJson, IsWhatADumpOfTheWholeWouldBe) {
    for (const bool none : {false, true}) {
        Checked c = threeParts();
        if (none) c = Checked{};
        const std::string json = footprints::checkJson(footprints::Report{"board.net", c.netlist, c.libraries, c.check});
        const nlohmann::json parsed = nlohmann::json::parse(json);
        EXPECT_EQ(json, parsed.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
        EXPECT_EQ(parsed["components"].size(), c.netlist.parts.size());
    }
}

Footprint padsAt(const std::vector<std::pair<double, double>>& places) {
    Footprint footprint;
    for (size_t i = 0; i < places.size(); ++i) {
        Pad pad;
        pad.number = std::to_string(i);
        pad.shape = "rect";
        pad.at = {places[i].first, places[i].second};
        pad.width = pad.height = 0.5;
        footprint.pads.push_back(pad);
    }
    return footprint;
}

// The way to the nearest other pad, from the tree, is what a scan of
// every pad gives, for pads in a grid, in one column, many at one place,
// far apart in one direction, and at places that are no number.
TEST(NearestPads, AreThoseAScanOfEveryPadFinds) {
    std::mt19937 random(33);
    std::vector<std::vector<std::pair<double, double>>> layouts(5);
    for (int i = 0; i < 400; ++i) layouts[0].emplace_back(i % 20 * 1.27, i / 20 * 2.54);
    for (int i = 0; i < 300; ++i) layouts[1].emplace_back(0, i * 2.54 + (i % 3) * 0.1);
    for (int i = 0; i < 60; ++i) layouts[2].emplace_back(i < 30 ? 3 : random() % 100 / 10.0, i < 30 ? 4 : random() % 100 / 10.0);
    for (int i = 0; i < 300; ++i) layouts[3].emplace_back(random() % 100000 / 100.0, random() % 100 / 100.0);
    for (int i = 0; i < 60; ++i) layouts[4].emplace_back(i % 5 == 0 ? NAN : i % 5 == 1 ? INFINITY : i, i % 5 == 2 ? -INFINITY : i * 0.5);
    layouts.push_back({{1, 1}});
    for (const auto& places : layouts) {
        const Footprint footprint = padsAt(places);
        const footprints::NearestPads nearest(footprint.pads);
        for (size_t i = 0; i < places.size(); ++i) {
            const footprints::Point& at = footprint.pads[i].at;
            double scanned = INFINITY;
            for (size_t j = 0; j < places.size(); ++j) {
                const double way = hypot(footprint.pads[j].at.x - at.x, footprint.pads[j].at.y - at.y);
                if (j != i && std::isfinite(at.x) && std::isfinite(at.y) && way < scanned) scanned = way;
            }
            EXPECT_EQ(nearest.distance(i), scanned) << "pad " << i << " of " << places.size();
        }
    }
}

// The page labels each pad with its pins and their nets: on the first
// suggestion through its pin map ("1 E N1"), and on the footprint KiCad
// places for a part with notes, by the pins' own numbers, a pad of two
// nets with both ("2 N2 N3").
TEST(Page, LabelsEachPadWithItsPinsAndNets) {
    Checked c = threeParts();
    const auto three = std::make_shared<Footprint>(padsAt({{0, 0}, {1.27, 0}, {2.54, 0}}));
    for (size_t i = 0; i < 3; ++i) three->pads[i].number = std::to_string(i + 1);
    c.check.groups[0].suggestions[0].footprint = three;
    c.check.placed[0] = three;
    const char* nodes[][3] = {{"0", "1", "N1"}, {"0", "2", "N2"}, {"0", "2", "N3"}, {"1", "E", "N4"}, {"1", "B", "N5"}, {"1", "C", "N6"}};
    for (const auto& node : nodes) {
        footprints::NetlistNode each;
        each.part = static_cast<size_t>(atoi(node[0]));
        each.pin = node[1];
        each.netIndex = c.netlist.nets.size();
        c.netlist.nets.push_back(node[2]);
        c.netlist.nodes.push_back(each);
    }
    const std::string page = footprints::checkHtml(footprints::Report{"board.net", c.netlist, c.libraries, c.check}, "1.0");
    for (const char* label : {">1 E N4</text>", ">2 B N5</text>", ">3 C N6</text>", ">1 N1</text>", ">2 N2 N3</text>"})
        EXPECT_NE(page.find(label), std::string::npos) << label;
    EXPECT_NE(page.find("Pads and nets"), std::string::npos);
}

} // namespace
