// morv-host's reading of the JSON netlist, on every platform: numbers no
// double holds stopped at their line with a message of one short line,
// which problem comes first, and the records, nets' nodes in place.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "json_problem.h"
#include "netlist_json.h"

namespace {

std::string problemOf(const std::string& json) {
    host::OwnedNetList netList;
    std::string error;
    EXPECT_FALSE(host::readNetList(json, &netList, &error));
    return error;
}

const char kComponentAt[] = "{\"components\": [\n  {\"refPrefix\": \"R\", \"refNumber\": ";

TEST(HostJson, StopsAtANumberNoDoubleHoldsWithItsLine) {
    struct Case {
        const char* label;
        std::string json;
        std::string error;
    };
    const std::string digits(100000, '7');
    const Case cases[] = {
        {"past a double", std::string(kComponentAt) + "1e400, \"value\": \"\", \"footprint\": null}], \"nets\": []}",
         "line 2, column 35: number 1e400 is too large to read"},
        {"below a double", std::string(kComponentAt) + "-1e400, \"value\": \"\", \"footprint\": null}], \"nets\": []}",
         "line 2, column 35: number -1e400 is too large to read"},
        {"100,000 digits", "{\"components\": [],\n\"nets\": [],\n\"x\": " + digits + "}",
         "line 3, column 6: number 777777777777777777777777... (100000 characters) is too large to read"},
        // A number no field takes is still read.
        {"in an unknown field", "{\"components\": [], \"nets\": [],\n \"x\": [1, 2e999]}",
         "line 2, column 11: number 2e999 is too large to read"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(problemOf(row.json), row.error);
    }
}

// Text that is not JSON, then a key given twice, come before a problem of
// the records' shape that stands before them.
TEST(HostJson, SaysWhatIsNotJsonBeforeWhatIsNotANetlist) {
    EXPECT_EQ(problemOf("{\"components\": 5, \"nets\": [}").rfind("line 1, column 28: malformed JSON: syntax error", 0), 0u);
    EXPECT_EQ(problemOf(R"({"components": 5, "nets": [], "nets": []})"), "top level: field \"nets\" given twice");
    EXPECT_EQ(problemOf(R"({"components": 5, "nets": [], "extra": 1})"), "/components: expected an array, got a number");
    EXPECT_EQ(problemOf(R"({"components": [{"refPrefix": "R", "refNumber": 1, "value": {"a": [1]}, "footprint": null}],
                           "nets": []})"),
              "/components/0/value: expected a text or null, got object");
    EXPECT_EQ(problemOf(R"({"components": [], "nets": [{"name": null, "nodes": [{"pin": "1"}]}]})"),
              "/nets/0/nodes/0: missing field \"reference\"");
    // Each level read is held: the depth is bounded, not the memory it takes.
    EXPECT_EQ(problemOf("{\"components\": [], \"nets\": [], \"x\": " + std::string(1000000, '[')),
              "top level: objects and arrays nested more than 512 deep");
    EXPECT_EQ(problemOf("{\"components\": [], \"nets\": [], \"x\": " + std::string(510, '[') + std::string(510, ']') + "}"),
              "top level: unknown field \"x\"");
}

TEST(HostJson, PutsEveryNetsNodesInPlace) {
    host::OwnedNetList netList;
    std::string error;
    ASSERT_TRUE(host::readNetList(R"({"nets": [
        {"nodes": [{"reference": "R1", "pin": "1"}, {"pin": "2", "reference": "R2"}], "name": "A"},
        {"name": null, "nodes": []},
        {"name": "C", "nodes": [{"reference": null, "pin": null}]}],
      "components": [{"refPrefix": "R", "refNumber": -2147483648, "value": null, "footprint": "Lib:R"}]})",
                                  &netList, &error))
        << error;
    const NetList& records = netList.records;
    ASSERT_EQ(records.componentCount, 1);
    EXPECT_STREQ(records.components[0].refPrefix, "R");
    EXPECT_EQ(records.components[0].refNumber, INT32_MIN);
    EXPECT_EQ(records.components[0].value, nullptr);
    EXPECT_STREQ(records.components[0].footprint, "Lib:R");
    ASSERT_EQ(records.netCount, 3);
    EXPECT_STREQ(records.nets[0].name, "A");
    ASSERT_EQ(records.nets[0].nodeCount, 2);
    EXPECT_STREQ(records.nets[0].nodes[1].reference, "R2");
    EXPECT_STREQ(records.nets[0].nodes[1].pin, "2");
    EXPECT_EQ(records.nets[1].name, nullptr);
    EXPECT_EQ(records.nets[1].nodeCount, 0);
    ASSERT_EQ(records.nets[2].nodeCount, 1);
    EXPECT_EQ(records.nets[2].nodes[0].reference, nullptr);
    EXPECT_EQ(records.nets[2].nodes, records.nets[0].nodes + 2);
}

// What a terminal could act on is written as JSON writes it, and nothing
// else: a line feed stays in terminalText (a message of several lines)
// and not in oneLine; UTF-8 next to the ranges stays as it is.
TEST(TerminalText, EscapesControlsAndBidiOverridesAlone) {
    struct Case {
        const char* label;
        std::string text;
        std::string terminal;
        std::string line;
    };
    const Case cases[] = {
        {"C0", std::string("a\x1b[2J\x07\t\r\0b", 10), "a\\u001b[2J\\u0007\\t\\r\\u0000b", "a\\u001b[2J\\u0007\\t\\r\\u0000b"},
        {"line feed", "a\nb", "a\nb", "a\\nb"},
        {"DEL", "a\x7f", "a\\u007f", "a\\u007f"},
        {"C1, first and last", "\xC2\x80\xC2\x9B\xC2\x9F", "\\u0080\\u009b\\u009f", "\\u0080\\u009b\\u009f"},
        {"next to C1", "\xC2\xA0\xC3\x85", "\xC2\xA0\xC3\x85", "\xC2\xA0\xC3\x85"},
        {"bidi embeddings and overrides", "\xE2\x80\xAA\xE2\x80\xAE", "\\u202a\\u202e", "\\u202a\\u202e"},
        {"bidi isolates", "\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069", "\\u2066x\\u2069"},
        {"next to bidi", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xE2\x82\xAC",
         "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xE2\x82\xAC", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xE2\x82\xAC"},
        {"cut short", "a\xC2", "a\xC2", "a\xC2"},
        {"not UTF-8", "\x9B\xE2\x80", "\x9B\xE2\x80", "\x9B\xE2\x80"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(host::terminalText(row.text), row.terminal);
        EXPECT_EQ(host::oneLine(row.text), row.line);
    }
    const std::string json = "{\"a\": \"\xC2\x9B\xE2\x80\xAE\x7f\"}";
    EXPECT_EQ(nlohmann::json::parse(host::terminalText(json)), nlohmann::json::parse(json));
}

} // namespace
