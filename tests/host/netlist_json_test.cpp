// morv-host's reading of the JSON netlist, on every platform: numbers no
// double holds stopped at their line with a message of one short line,
// which problem comes first, and the records, nets' nodes in place.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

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

} // namespace
