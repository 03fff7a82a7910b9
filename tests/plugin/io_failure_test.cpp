// Every failure of the file-output layer's calls, met at every point where
// it can happen: the result is never 0 unless the whole file is on disk, and
// a failed netlist never leaves a short one behind. The calls fail through
// the test build's seam, on every platform.
#include <gtest/gtest.h>

#include <string>

#include "expected_file.h"
#include "fault_test.h"
#include "format_under_test.h"
#include "test_files.h"

namespace {

class Faults : public FaultTest {
protected:
    // Writes the board with call `call` failing, and every emptying of the
    // file refused when asked, and checks the result and what is left;
    // false when no call met the fault. Counts the files that kept bytes.
    bool writeFailingCall(ChainBoard& board, int call, bool emptyingRefused) {
        SCOPED_TRACE("failing call " + std::to_string(call) + (emptyingRefused ? ", emptying refused" : ""));
        resetFaults();
        injectFault(call, Fault::fail);
        if (emptyingRefused) refuseEmptying();
        writeBytes(path, "stale");
        if (call == 1) removeTree(path);
        const int64_t before = secondsNow();
        const int32_t result = write(&board.records());
        const int64_t after = secondsNow();
        if (!faultMet()) {
            EXPECT_EQ(result, morv::kWritten);
            EXPECT_TRUE(matchesNetlist(readBytes(path), board.expected, format::kSeveralBlocks, before, after));
            return false;
        }
        EXPECT_EQ(result, morv::kNoFile);
        if (call == 1) {
            EXPECT_FALSE(fileExists(path)) << "a failed open created the file";
        } else if (emptyingRefused) {
            const std::string left = readBytes(path);
            EXPECT_TRUE(startsNetlist(left, board.expected, format::kSeveralBlocks, before, after));
            keptBytes += !left.empty();
        } else {
            EXPECT_EQ(readBytes(path), "") << "a failed netlist left bytes behind";
        }
        return true;
    }

    int keptBytes = 0;
};

// Fails the 1st call (the open), then the 2nd (the first write), and so on
// to the close, until a run meets no fault; big enough for several blocks.
// Each failure point is met twice: as it is, when the file must be left
// empty, and on a disk that refuses to empty the file too, when the result
// must still be kNoFile and the file may hold only what had reached it.
TEST_F(Faults, EveryFailedCallGivesNoFileAndAnEmptyFile) {
    ChainBoard board(format::kSeveralBlocks);
    int failurePoints = 0;
    for (int call = 1; writeFailingCall(board, call, false); ++call) {
        ++failurePoints;
        writeFailingCall(board, call, true);
    }
    EXPECT_GE(failurePoints, 6); // open, several block writes, close
    EXPECT_GE(keptBytes, failurePoints - 2); // all but a failed open or first write
    RecordProperty("failure_points", failurePoints);
    printf("failure points injected: %d, each also with the emptying refused\n", failurePoints);
}

TEST_F(Faults, NullNetListReportsItselfWhateverTheClose) {
    injectFault(2, Fault::fail); // open, then close
    EXPECT_EQ(write(nullptr), morv::kNoNetList);
    EXPECT_EQ(readBytes(path), "");
    resetFaults();
    injectFault(1, Fault::fail);
    removeTree(path);
    EXPECT_EQ(write(nullptr), morv::kNoFile);
    EXPECT_FALSE(fileExists(path));
}

TEST_F(Faults, ShortWritesAreContinued) {
    ChainBoard board(2000);
    limitWrites(1000);
    const int64_t before = secondsNow();
    EXPECT_EQ(write(&board.records()), morv::kWritten);
    EXPECT_TRUE(matchesNetlist(readBytes(path), board.expected, 2000, before, secondsNow()));
}

} // namespace
