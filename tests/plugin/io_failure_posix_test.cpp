// Every way the file system can fail a write, met at every point where it
// can happen: the result is never 0 unless the whole file is on disk, and
// a failed netlist never leaves a short one behind. POSIX only: interrupted
// calls, file-size limits, /dev/full and users without rights.
#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "expected_file.h"
#include "fault_test.h"
#include "test_files.h"

namespace {

class PosixOnlyFaults : public FaultTest {};

// Interrupted opens and writes are retried; short writes are continued.
// An interrupted close is a failure: on Linux the descriptor is gone and
// whether the data reached the file is unknown.
TEST_F(PosixOnlyFaults, InterruptedAndShortWritesStillWriteTheWholeFile) {
    ChainBoard board(2000);
    int interruptions = 0;
    for (int call = 1;; ++call) {
        SCOPED_TRACE("interrupting call " + std::to_string(call));
        resetFaults();
        injectFault(call, Fault::interrupt);
        limitWrites(call % 2 == 0 ? 1000 : 0);
        const int64_t before = secondsNow();
        const int32_t result = write(&board.records());
        const int64_t after = secondsNow();
        // Retried calls add to the count; the close is last and not retried.
        const bool interruptedClose = faultMet() && callsMade() == call;
        if (interruptedClose) {
            EXPECT_EQ(result, morv::kNoFile);
            EXPECT_EQ(readBytes(path), "");
            break;
        }
        ++interruptions;
        EXPECT_EQ(result, morv::kWritten);
        EXPECT_TRUE(matchesNetlist(readBytes(path), board.expected, 2000, before, after));
    }
    EXPECT_GE(interruptions, 2);
}

// In a child: the write under a file-size limit of `limit` bytes, with
// SIGXFSZ ignored so that the limit shows as a failed write. Returns the
// result of fnWriteNetList.
int32_t writeUnderSizeLimit(const std::string& path, const NetList& netList, rlim_t limit) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        setrlimit(RLIMIT_FSIZE, &size);
        _exit(fnWriteNetList(toUtf16(path).c_str(), &netList) + 10);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) - 10 : 100;
}

void checkSizeLimits(ChainBoard& board, const std::string& path, size_t step, int* tried) {
    const int32_t count = board.records().componentCount;
    ASSERT_EQ(fnWriteNetList(toUtf16(path).c_str(), &board.records()), morv::kWritten);
    const size_t size = readBytes(path).size();
    for (size_t limit = 0; limit <= size + step; limit += step) {
        SCOPED_TRACE("limit " + std::to_string(limit) + " of " + std::to_string(size));
        const int64_t before = secondsNow();
        const int32_t result = writeUnderSizeLimit(path, board.records(), static_cast<rlim_t>(limit));
        const int64_t after = secondsNow();
        ++*tried;
        if (limit < size) {
            EXPECT_EQ(result, morv::kNoFile);
            EXPECT_EQ(readBytes(path), "");
        } else {
            EXPECT_EQ(result, morv::kWritten);
            EXPECT_TRUE(matchesNetlist(readBytes(path), board.expected, count, before, after));
        }
    }
}

TEST_F(PosixOnlyFaults, FileSizeLimitAtEveryByteOfASmallFile) {
    ChainBoard board(3);
    int tried = 0;
    checkSizeLimits(board, path, 1, &tried);
    printf("size limits tried on a small file: %d\n", tried);
}

TEST_F(PosixOnlyFaults, FileSizeLimitInStepsThroughALargeFile) {
    ChainBoard board(2000);
    int tried = 0;
    checkSizeLimits(board, path, 4093, &tried); // a prime step, so limits fall at every offset within a block
    printf("size limits tried on a large file: %d\n", tried);
}

TEST_F(PosixOnlyFaults, AFullDeviceIsReportedAndLeftInPlace) {
    ChainBoard board(10);
    EXPECT_EQ(fnWriteNetList(u"/dev/full", &board.records()), morv::kNoFile);
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// As a user without rights, in a child: root's rights would open anything.
TEST_F(PosixOnlyFaults, FoldersAndFilesWithoutWriteRightsGiveNoFile) {
    chmod(folder.path().c_str(), 0755);
    const std::string locked = folder.file("locked"), readOnly = folder.file("read-only.net");
    mkdir(locked.c_str(), 0555);
    writeBytes(readOnly, "keep");
    chmod(readOnly.c_str(), 0444);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(99);
        }
        const NetList empty{0, nullptr, 0, nullptr};
        const int32_t inLocked = fnWriteNetList(toUtf16(locked + "/out.net").c_str(), &empty);
        const int32_t onReadOnly = fnWriteNetList(toUtf16(readOnly).c_str(), &empty);
        _exit(inLocked == morv::kNoFile && onReadOnly == morv::kNoFile ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readBytes(readOnly), "keep");
    EXPECT_TRUE(listFolder(locked).empty());
}

} // namespace
