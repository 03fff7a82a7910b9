// The "KiCAD S-expr" plug-in's fnWriteNetList: whole files against expected
// ones, and every file read back through a model of KiCad's reader, which
// must give the board the host holds: every part with its reference,
// value, footprint and path, every net with its name and the nodes that
// name a part, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "expected_file.h"
#include "format_under_test.h"
#include "kicad_sexpr_reader.h"
#include "test_files.h"

namespace {

std::string referenceOf(const Component& component) {
    return std::string(component.refPrefix != nullptr ? component.refPrefix : "") + std::to_string(component.refNumber);
}

bool isUnnamed(const Net& net) { return net.name == nullptr || net.name[0] == '\0'; }

std::string placeholderName(int32_t index) { return "(unnamed net " + std::to_string(index) + ")"; }

// The board as the host holds it, in KiCad's terms. Unnamed nets get a
// placeholder name here; what KiCad calls them is checked apart.
kicad::Board theHostsBoard(const NetList& netList, uint32_t stampBase) {
    kicad::Board board;
    std::map<std::string, size_t> firstPart;
    for (int32_t c = 0; c < netList.componentCount; ++c) {
        const Component& component = netList.components[c];
        char path[16];
        snprintf(path, sizeof path, "/%08X", stampBase + static_cast<uint32_t>(c));
        board.parts.push_back(kicad::Part{referenceOf(component), component.value ? component.value : "~",
                                          component.footprint ? component.footprint : "", path, {}});
        firstPart.emplace(referenceOf(component), board.parts.size() - 1);
    }
    for (int32_t n = 0; n < netList.netCount; ++n) {
        const Net& net = netList.nets[n];
        const std::string name = isUnnamed(net) ? placeholderName(n) : net.name;
        std::vector<std::pair<std::string, std::string>> nodes;
        for (int32_t i = 0; i < net.nodeCount; ++i) {
            const Node& node = net.nodes[i];
            if (node.reference == nullptr || firstPart.count(node.reference) == 0) continue;
            nodes.emplace_back(node.reference, node.pin ? node.pin : "~");
            board.parts[firstPart[node.reference]].pins.emplace_back(nodes.back().second, name);
        }
        if (!nodes.empty()) board.nets.emplace_back(name, nodes);
    }
    return board;
}

std::string show(const kicad::Board& board) {
    std::string text;
    for (const kicad::Part& part : board.parts) {
        text += "part [" + part.reference + "] [" + part.value + "] [" + part.footprint + "] " + part.path + "\n";
        for (const auto& pin : part.pins) text += "  pin [" + pin.first + "] on [" + pin.second + "]\n";
    }
    for (const auto& net : board.nets) {
        text += "net [" + net.first + "]\n";
        for (const auto& node : net.second) text += "  node [" + node.first + "] [" + node.second + "]\n";
    }
    return text;
}

// KiCad names an unnamed net "N-00000" + its code: each must get a name of
// its own, shared with no other net. Those names then replace the
// placeholders in the expected board.
::testing::AssertionResult unnamedNetsStayApart(const kicad::Board& read, kicad::Board* expected) {
    std::set<std::string> names;
    for (const auto& net : read.nets)
        if (!names.insert(net.first).second) return ::testing::AssertionFailure() << "two nets named " << net.first;
    if (read.nets.size() != expected->nets.size()) return ::testing::AssertionSuccess(); // shown by the comparison
    for (size_t n = 0; n < read.nets.size(); ++n) {
        const std::string placeholder = expected->nets[n].first;
        if (placeholder.compare(0, 13, "(unnamed net ") != 0) continue;
        const std::string& name = read.nets[n].first;
        if (name.compare(0, 7, "N-00000") != 0) return ::testing::AssertionFailure() << "unnamed net read as " << name;
        expected->nets[n].first = name;
        for (kicad::Part& part : expected->parts)
            for (auto& pin : part.pins)
                if (pin.second == placeholder) pin.second = name;
    }
    return ::testing::AssertionSuccess();
}

// Writes netList, reads the file as KiCad would and compares the boards.
::testing::AssertionResult kicadReadsTheHostsBoard(const NetList& netList) {
    TempFolder folder;
    const std::string path = folder.file("board.net");
    const int32_t result = fnWriteNetList(toUtf16(path).c_str(), &netList);
    if (result != kWritten) return ::testing::AssertionFailure() << "fnWriteNetList returned " << result;
    const std::string file = readBytes(path);
    kicad::Board read;
    std::string error;
    if (!kicad::readBoard(file, &read, &error)) return ::testing::AssertionFailure() << "KiCad refuses it: " << error;
    const std::vector<size_t> stamps = format::stampsAt(file);
    const uint32_t base = stamps.empty() ? 0 : static_cast<uint32_t>(std::stoul(file.substr(stamps[0], 8), nullptr, 16));
    kicad::Board expected = theHostsBoard(netList, base);
    const ::testing::AssertionResult apart = unnamedNetsStayApart(read, &expected);
    if (!apart) return apart;
    if (show(read) != show(expected))
        return ::testing::AssertionFailure() << "KiCad reads:\n" << show(read) << "\nthe host holds:\n" << show(expected);
    return ::testing::AssertionSuccess();
}

TEST(KiCadReads, TheBoardOfEachExample) {
    for (const char* input : {MORV_EXAMPLES "/worked-example.json", MORV_EXAMPLES "/motor-controller.json",
                              MORV_FIXTURES "/odd-texts.json", MORV_FIXTURES "/hostile-texts.json"}) {
        SCOPED_TRACE(input);
        const auto netList = netListFromJson(readBytes(input));
        EXPECT_TRUE(kicadReadsTheHostsBoard(netList->records));
    }
}

// Every byte but NUL, through the lexer alone: KiCad's fields then refuse
// what is not UTF-8, which the next test leaves out.
TEST(KiCadLexer, GivesBackEveryByteOfEveryText) {
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    NetListBuilder builder;
    builder.component(everyByte.c_str(), 1, everyByte.c_str(), everyByte.c_str())
        .net(everyByte.c_str(), {{(everyByte + "1").c_str(), everyByte.c_str()}});
    TempFolder folder;
    const std::string path = folder.file("board.net");
    ASSERT_EQ(fnWriteNetList(toUtf16(path).c_str(), &builder.records()), kWritten);
    std::vector<std::string> texts;
    std::string error;
    ASSERT_TRUE(kicad::lexTexts(readBytes(path), &texts, &error)) << error;
    EXPECT_EQ(std::count(texts.begin(), texts.end(), everyByte), 4); // value, footprint, net name, pin
    EXPECT_EQ(std::count(texts.begin(), texts.end(), everyByte + "1"), 2); // the part's reference and the node's
}

// Every ASCII byte but NUL and non-ASCII UTF-8, in every field, and a text
// of 100,000 bytes that is all escapes. KiCad splits a footprint at its
// first colon, so the colon-free texts go into the footprint's library.
TEST(KiCadReads, EveryTextExactly) {
    std::string ascii;
    for (int byte = 1; byte < 128; ++byte) ascii += static_cast<char>(byte);
    const std::string text = ascii + "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"; // é € 𝄞
    std::string library = text;
    library.erase(library.find(':'), 1);
    const std::string huge = std::string(50000, '"') + std::string(50000, '\\');
    NetListBuilder builder;
    builder.component(text.c_str(), 1, text.c_str(), (library + ":name").c_str())
        .component(huge.c_str(), 2, huge.c_str(), (huge + ":x").c_str())
        .component("#", 3, "#", "#")
        .net(text.c_str(), {{(text + "1").c_str(), text.c_str()}, {"#3", "~"}})
        .net(huge.c_str(), {{(huge + "2").c_str(), huge.c_str()}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

// Nodes that name no part are left out (KiCad would refuse the whole
// file); the rest of their net is kept.
TEST(KiCadReads, OnlyTheNodesThatNameAPart) {
    NetListBuilder builder;
    builder.component("R", 1, "1k", nullptr)
        .net("A", {{"R9", "1"}, {"R1", "1"}, {"r1", "2"}, {"R1 ", "3"}, {nullptr, "4"}, {"", "5"}})
        .net("B", {{"U1", "1"}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

// Two parts with one reference both reach the board; KiCad connects the
// pins to the first, as it does with its own netlists.
TEST(KiCadReads, BothPartsOfADuplicateReference) {
    NetListBuilder builder;
    builder.component("C", 2, "100n", "C_0603").component("C", 2, "1u", "C_0805").net("N", {{"C2", "1"}, {"C2", "2"}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

// Null and empty names, and names that KiCad would give an unnamed net.
TEST(KiCadReads, UnnamedNetsApartFromEveryOther) {
    NetListBuilder builder;
    builder.component("R", 1, "1k", nullptr).component("R", 2, "1k", nullptr);
    builder.net(nullptr, {{"R1", "1"}})
        .net("N-000003", {{"R1", "2"}})
        .net("", {{"R2", "1"}})
        .net("N-000004", {{"R2", "2"}})
        .net("N-0000010", {{"R2", "3"}})
        .net(nullptr, {{"R2", "4"}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

TEST(KiCadReads, AllPinsOfAPartWithThousands) {
    NetListBuilder builder;
    builder.component("U", 1, "FPGA", "BGA").manyPins("BUS", "U1", 3000).net("GND", {{"U1", "A1"}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(builder.records()));
}

// Each text stands on a line of its own, so a text fails the import only
// when its own line passes KiCad's limit of 1,000,000 bytes: the longest
// line of a field is 21 bytes more than its escaped text.
TEST(KiCadReads, TextsUpToTheLineLimitAndRefusesLonger) {
    const std::string longest(1000000 - 21, 'x');
    const std::string prefix = longest.substr(1); // the reference text is the prefix and "1"
    NetListBuilder fits;
    fits.component(prefix.c_str(), 1, longest.c_str(), longest.c_str())
        .net(longest.c_str(), {{(prefix + "1").c_str(), longest.c_str()}});
    EXPECT_TRUE(kicadReadsTheHostsBoard(fits.records()));

    TempFolder folder;
    const std::string tooLong = longest + "x";
    NetListBuilder over;
    over.component("R", 1, "1k", tooLong.c_str());
    const std::string path = folder.file("over.net");
    ASSERT_EQ(fnWriteNetList(toUtf16(path).c_str(), &over.records()), kWritten);
    kicad::Board read;
    std::string error;
    EXPECT_FALSE(kicad::readBoard(readBytes(path), &read, &error));
    EXPECT_EQ(error, "Maximum line length exceeded");
}

// What KiCad itself changes: the characters it replaces in a footprint's
// name (not its library), and fields that are not UTF-8.
TEST(KiCadReads, FootprintNamesAndInvalidUtf8AsKiCadChangesThem) {
    NetListBuilder builder;
    builder.component("R", 1, "\xFF", "lib/a\\b:na/me<\"x\">:y\tz").net("\xC3", {{"R1", "1"}});
    TempFolder folder;
    const std::string path = folder.file("board.net");
    ASSERT_EQ(fnWriteNetList(toUtf16(path).c_str(), &builder.records()), kWritten);
    kicad::Board read;
    std::string error;
    ASSERT_TRUE(kicad::readBoard(readBytes(path), &read, &error)) << error;
    ASSERT_EQ(read.parts.size(), 1u);
    EXPECT_EQ(read.parts[0].footprint, "lib/a\\b:na_me__x___y_z");
    EXPECT_EQ(read.parts[0].value, "");
    ASSERT_EQ(read.nets.size(), 1u);
    EXPECT_EQ(read.nets[0].first, "N-000001");
}

} // namespace
