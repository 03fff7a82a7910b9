// Checks of a written netlist against what it should hold, with the header
// time and the stamps checked against the clock rather than ignored, and
// ways to build the netlists that tests feed in.
#ifndef MORV_EXPECTED_FILE_H
#define MORV_EXPECTED_FILE_H

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host_platform.h"
#include "morvKICAD.h"
#include "netlist_json.h"

// Seconds since 1970 UTC, as the library reads them.
int64_t secondsNow();

// expected with "{time}" replaced by time and "{stamp+N}" by stamps[N].
std::string fillClock(const std::string& expected, const std::string& time, const std::vector<std::string>& stamps);

// actual must equal expected, in which "{time}" stands for the file's date
// and time and "{stamp+N}" for the stamp base plus N as eight hex digits. The
// time must be the local time of a second in [before, after], and the base
// that second less componentCount and 100, wrapping in 32 bits. Where the
// time and the clock's stamps stand is the format's (format_under_test.h).
::testing::AssertionResult matchesNetlist(const std::string& actual, const std::string& expected,
                                          int32_t componentCount, int64_t before, int64_t after);

// actual must be empty or a beginning of that same file, the whole file
// included: what a write that failed part of the way through leaves.
::testing::AssertionResult startsNetlist(const std::string& actual, const std::string& expected,
                                         int32_t componentCount, int64_t before, int64_t after);

// Writes netList to path with write and checks the file against expected as above.
::testing::AssertionResult writesNetlist(const NetList& netList, const std::string& path,
                                         const std::string& expected,
                                         host::WriteNetListFunction write = fnWriteNetList);

// Where each occurrence of marker in file ends, in file order.
std::vector<size_t> offsetsAfter(const std::string& file, const std::string& marker);

// Lines joined with CR LF after each.
std::string crlfLines(const std::vector<std::string>& lines);

// A netlist from a JSON text, as the stand-in host reads it; fails the test on bad JSON.
std::unique_ptr<host::OwnedNetList> netListFromJson(const std::string& json);

// Builds a netlist in code, for cases too large or too odd for a fixture.
class NetListBuilder {
public:
    NetListBuilder& component(const char* prefix, int32_t number, const char* value, const char* footprint);
    NetListBuilder& net(const char* name, const std::vector<std::pair<const char*, const char*>>& nodes);
    // A net with count nodes, all of reference, pins numbered from 1.
    NetListBuilder& manyPins(const char* name, const char* reference, int count);
    const NetList& records();

private:
    const char* keep(const char* text);
    std::deque<std::string> texts_;
    std::vector<Component> components_;
    std::deque<std::vector<Node>> nodes_;
    std::vector<Net> nets_;
    NetList records_{};
};

// A board of `count` two-pin resistors in a chain, R0 to R(count-1), each
// on the nets before and after it, and the file it must give in the format
// under test.
struct ChainBoard {
    NetListBuilder builder;
    std::string expected;

    explicit ChainBoard(int count);
    const NetList& records() { return builder.records(); }
};

#endif
