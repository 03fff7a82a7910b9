// morv-host, run as a user runs it: every result of the plug-in in words
// and exit status, and every kind of bad input refused with one message
// that says where the problem is, leaving the output file alone.
// POSIX only: it starts the host in a child process.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <signal.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "expected_file.h"
#include "host_platform.h"
#include "program_main.h"
#include "run_program.h"
#include "case_name.h"
#include "test_files.h"

namespace {

using HostRun = ProgramRun;

constexpr bool kSanitized = MORV_SANITIZED;

HostRun runHost(const TempFolder& folder, const std::vector<std::string>& arguments) {
    return runProgram(MORV_HOST, arguments, folder);
}

const char kWorkedExample[] = MORV_EXAMPLES "/worked-example.json";

HostRun runHostAfter(const TempFolder& folder, const std::vector<std::string>& arguments,
                     const std::function<bool()>& setUp) {
    return runProgram(MORV_HOST, arguments, folder, setUp);
}

// Root may write in any folder of a writable file system: in a folder
// made read-only it may not. Anyone else is kept out by the folder's mode.
bool lockOut(const std::string& folder) {
    return geteuid() != 0 || (privateMounts() && mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=8k") == 0);
}

// A file system of its own at folder, of 8 KiB, filled up.
bool mountFullDisk(const std::string& folder) {
    if (!privateMounts() || mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8k") != 0) return false;
    const int filler = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'x');
    while (filler >= 0 && write(filler, block.data(), block.size()) > 0) {
    }
    if (filler >= 0) close(filler);
    return filler >= 0;
}

TEST(PosixOnlyHost, LoadsTheSexprPluginByDefault) {
    TempFolder folder;
    const std::string output = folder.file("example.net");
    const HostRun run = runHost(folder, {kWorkedExample, output});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Netlist type: KiCAD S-expr\nWrote " + output + " (2 components, 3 nets)\n");
    EXPECT_EQ(readBytes(output).rfind("(export (version \"E\")\n", 0), 0u);
}

TEST(PosixOnlyHost, WritesTheWorkedExampleThroughTheLegacyPluginByPath) {
    TempFolder folder;
    const std::string output = folder.file("example.net");
    const int64_t before = secondsNow();
    const HostRun run = runHost(folder, {"--plugin", MORV_LEGACY_PLUGIN, kWorkedExample, output});
    const int64_t after = secondsNow();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Netlist type: KiCAD\nWrote " + output + " (2 components, 3 nets)\n");
    EXPECT_TRUE(matchesNetlist(readBytes(output), readBytes(MORV_FIXTURES "/legacy/worked-example.net"), 2, before, after));
}

// One JSON feeds both formats: the S-expr file takes Library:Name, the
// legacy one, given --bare-footprints, the bare names KiCad finds in it.
TEST(PosixOnlyHost, HandsOverFootprintsWithoutTheirLibraryWhenAsked) {
    TempFolder folder;
    const std::string input = folder.file("in.json"), legacy = folder.file("legacy.net");
    writeBytes(input, R"({"components": [
        {"refPrefix": "R", "refNumber": 1, "value": "10k", "footprint": "Resistor_SMD:R_0603_1608Metric"},
        {"refPrefix": "U", "refNumber": 3, "value": "74HC04", "footprint": "DIP14"},
        {"refPrefix": "C", "refNumber": 1, "value": "100n", "footprint": null},
        {"refPrefix": "J", "refNumber": 1, "value": "Conn", "footprint": "Lib:Odd:Name"}],
      "nets": [{"name": "N1", "nodes": [{"reference": "R1", "pin": "1"}, {"reference": "U3", "pin": "1"},
                                        {"reference": "C1", "pin": "1"}, {"reference": "J1", "pin": "1"}]}]})");
    const int64_t before = secondsNow();
    const HostRun bare = runHost(folder, {"--bare-footprints", "--plugin", MORV_LEGACY_PLUGIN, input, legacy});
    const int64_t after = secondsNow();
    EXPECT_EQ(bare.status, 0) << bare.err;
    const std::string expected = crlfLines({
        "# EESchema Netlist Version 1.1 created {time}", "(",                    //
        " ( /{stamp+0} R_0603_1608Metric R1 10k", "   (  1 N1  )", " )",         //
        " ( /{stamp+1} DIP14 U3 74HC04", "   (  1 N1  )", " )",                  //
        " ( /{stamp+2} $noname C1 100n", "   (  1 N1  )", " )",                  //
        " ( /{stamp+3} Odd:Name J1 Conn", "   (  1 N1  )", " )", ")", "*"});
    EXPECT_TRUE(matchesNetlist(readBytes(legacy), expected, 4, before, after));

    const std::string sexpr = folder.file("sexpr.net"), bareSexpr = folder.file("bare-sexpr.net");
    EXPECT_EQ(runHost(folder, {input, sexpr}).status, 0);
    EXPECT_NE(readBytes(sexpr).find("(footprint \"Resistor_SMD:R_0603_1608Metric\")"), std::string::npos);
    EXPECT_EQ(runHost(folder, {"--bare-footprints", input, bareSexpr}).status, 0);
    EXPECT_NE(readBytes(bareSexpr).find("(footprint \"R_0603_1608Metric\")"), std::string::npos);
}

TEST(PosixOnlyHost, ReportsEachResultOfThePlugin) {
    TempFolder folder;
    std::string crowded = R"({"components": [{"refPrefix": "U", "refNumber": 1, "value": "x", "footprint": null}],
                              "nets": [{"name": "N", "nodes": [)";
    for (int pin = 0; pin <= morv::kMaxPinsPerComponent; ++pin) crowded += std::string(pin ? "," : "") + R"({"reference": "U1", "pin": "1"})";
    crowded += "]}]}";
    writeBytes(folder.file("crowded.json"), crowded);

    // Only the legacy format has a limit on pins.
    const HostRun tooMany =
        runHost(folder, {"--plugin", MORV_LEGACY_PLUGIN, folder.file("crowded.json"), folder.file("crowded.net")});
    EXPECT_EQ(tooMany.status, 1);
    EXPECT_NE(tooMany.err.find("more than 2048 pins"), std::string::npos) << tooMany.err;


    const HostRun noNetList = runHost(folder, {"--null-netlist", kWorkedExample, folder.file("empty.net")});
    EXPECT_EQ(noNetList.status, 4);
    EXPECT_EQ(readBytes(folder.file("empty.net")), "");
}

// The host makes the plug-in's file beside the output, and the plug-in
// returns only -1: either way the host looks at the path and says why,
// with the system's reason where the host met it itself, and exit status
// 3 in every case.
TEST(PosixOnlyHost, SaysWhyThePluginCouldNotWrite) {
    TempFolder folder;
    chmod(folder.path().c_str(), 0755);
    const std::string locked = folder.file("locked"), full = folder.file("full");
    mkdir(locked.c_str(), 0555);
    mkdir(full.c_str(), 0777);
    const auto nothing = [] { return true; };
    struct Case {
        const char* label;
        std::string output;
        std::function<bool()> setUp;
        std::string reason;
        bool byThePlugin; // else the host could not make the plug-in's file
    };
    // Root is kept out by a file system mounted read-only (lockOut).
    const std::string refusal = geteuid() == 0 ? "Read-only file system" : "Permission denied";
    const Case cases[] = {
        {"missing folder", folder.file("missing/out.net"), nothing,
         "the folder " + folder.file("missing") + " does not exist (No such file or directory)", false},
        {"a folder", locked, nothing, "it is a folder", false},
        {"no permission", locked + "/out.net", [&locked] { return lockOut(locked); },
         "no permission to write in " + locked + " (" + refusal + ")", false},
        {"full disk", full + "/out.net", [&full] { return mountFullDisk(full); }, "the disk is full", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const HostRun run = runHostAfter(folder, {kWorkedExample, row.output}, row.setUp);
        if (run.status == kCannotSetUp) {
            ADD_FAILURE() << "could not set up the case: " << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 3);
        const std::string said = row.byThePlugin ? "the plug-in could not create or write " : "cannot write ";
        EXPECT_EQ(run.err, "morv-host: " + said + row.output + ": " + row.reason + "\n");
    }
}

// Through a link, the place that keeps the file from being written is
// the folder of the file the link leads to: here a full file system of
// its own, which holds out.net, beside the link's folder with room to spare.
TEST(PosixOnlyHost, SaysWhyTheFileALinkLeadsToCannotBeWritten) {
    TempFolder folder;
    const std::string full = folder.file("full"), output = folder.file("link.net");
    mkdir(full.c_str(), 0755);
    ASSERT_EQ(symlink("full/out.net", output.c_str()), 0);
    const HostRun run = runHostAfter(folder, {kWorkedExample, output}, [&full] {
        return mountFullDisk(full) && close(open((full + "/out.net").c_str(), O_WRONLY | O_CREAT, 0644)) == 0;
    });
    ASSERT_NE(run.status, kCannotSetUp) << run.err;
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "morv-host: the plug-in could not create or write " + output + ": the disk is full\n");
}

// A board of `parts` resistors, each on a net of its own.
std::string resistors(int parts) {
    std::string json = R"({"components": [)", nets;
    for (int i = 1; i <= parts; ++i) {
        const std::string n = std::to_string(i), comma = i > 1 ? "," : "";
        json += comma + R"({"refPrefix": "R", "refNumber": )" + n + R"(, "value": "10k", "footprint": "R_0603"})";
        nets += comma + R"({"name": "N)" + n + R"(", "nodes": [{"reference": "R)" + n + R"(", "pin": "1"}]})";
    }
    return json + R"(], "nets": [)" + nets + "]}";
}

// The plug-in writes a new file, which takes the output's place once it is
// whole: a write that fails, here past a file size limit that would end
// a process that does not ignore SIGXFSZ, leaves the old output and
// nothing else, and says why.
TEST(PosixOnlyHost, KeepsTheOldOutputWhenTheNewFileCannotBeWritten) {
    TempFolder folder;
    const std::string input = folder.file("in.json"), output = folder.file("out.net");
    writeBytes(input, resistors(200));
    for (const char* plugin : {MORV_SEXPR_PLUGIN, MORV_LEGACY_PLUGIN}) {
        SCOPED_TRACE(plugin);
        writeBytes(output, "keep me");
        const HostRun run = runHostAfter(folder, {"--plugin", plugin, input, output}, [] {
            const struct rlimit limit{4096, 4096};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        });
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err, "morv-host: the plug-in could not create or write " + output +
                               ": the file size limit (ulimit -f) of 4096 bytes is smaller than the netlist\n");
        EXPECT_EQ(readBytes(output), "keep me");
        std::vector<std::string> names = listFolder(folder.path());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"in.json", "out.net", "stderr.txt", "stdout.txt"}));
    }
}

// The new file replaces the file the output names alone: a link there is
// written through and stays a link, another name of a hard link keeps the
// old bytes, and the file keeps its mode. A name of 250 bytes takes a file
// beside it whose name still fits.
TEST(PosixOnlyHost, ReplacesTheFileTheOutputNamesAndNothingElse) {
    TempFolder folder;
    const std::string target = folder.file("target.net"), symbolic = folder.file("symbolic.net");
    const std::string hard = folder.file("hard.net"), other = folder.file("other.net");
    writeBytes(target, "target");
    writeBytes(hard, "hard");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(chmod(hard.c_str(), 0604), 0);
    ASSERT_EQ(symlink("target.net", symbolic.c_str()), 0);
    ASSERT_EQ(link(hard.c_str(), other.c_str()), 0);
    const std::string longName = folder.file(std::string(246, 'n') + ".net");
    const mode_t mask = umask(0);
    umask(mask);
    struct Case {
        std::string output;
        std::string written; // the regular file that gets the netlist
        mode_t mode;
    };
    for (const Case& row : {Case{symbolic, target, 0640}, Case{hard, hard, 0604}, Case{longName, longName, 0666 & ~mask}}) {
        SCOPED_TRACE(row.output);
        const HostRun run = runHost(folder, {kWorkedExample, row.output});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readBytes(row.written).rfind("(export (version \"E\")\n", 0), 0u);
        struct stat info {};
        EXPECT_EQ(lstat(row.written.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, row.mode);
    }
    struct stat info {};
    EXPECT_EQ(lstat(symbolic.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(readBytes(other), "hard");
    EXPECT_EQ(listFolder(folder.path()).size(), 7u); // the four files, the long one and the program's two
}

// A FIFO or a device is never opened, as the output or as the plug-in:
// refused at once, whether a writer ever comes or not.
TEST(PosixOnlyHost, RefusesAnOutputOrPluginThatIsNoRegularFile) {
    TempFolder folder;
    const std::string fifo = folder.file("fifo"), output = folder.file("out.net");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string linkToNull = folder.file("null.net");
    ASSERT_EQ(symlink("/dev/null", linkToNull.c_str()), 0);
    const auto stopAHang = [] {
        alarm(20);
        return true;
    };
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // A file marked read-only is refused whoever runs the program, root too.
    const std::string dangling = folder.file("dangling.net"), readOnly = folder.file("read-only.net");
    const std::string linkToReadOnly = folder.file("to-read-only.net");
    ASSERT_EQ(symlink("nowhere.net", dangling.c_str()), 0);
    writeBytes(readOnly, "keep me");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    ASSERT_EQ(symlink(readOnly.c_str(), linkToReadOnly.c_str()), 0);
    // A folder marked read-only: root, whom the system lets write in it, is
    // refused by the mark; anyone else by the system (SaysWhyThePluginCouldNotWrite).
    const std::string lockedFolder = folder.file("locked");
    std::vector<Case> cases = {
        {{kWorkedExample, fifo}, fifo + " is not a regular file"},
        {{kWorkedExample, "/dev/null"}, "/dev/null is not a regular file"},
        {{kWorkedExample, linkToNull}, linkToNull + " is not a regular file"},
        {{"--plugin", fifo, kWorkedExample, output}, "cannot load the plug-in " + fifo + ": " + fifo + " is not a regular file"},
        {{kWorkedExample, dangling}, dangling + " is a link to no file: No such file or directory"},
        {{kWorkedExample, readOnly}, "cannot write " + readOnly + ": it is read-only"},
        {{kWorkedExample, linkToReadOnly}, "cannot write " + linkToReadOnly + ": it is read-only"},
    };
    if (geteuid() == 0 && mkdir(lockedFolder.c_str(), 0555) == 0)
        cases.push_back({{kWorkedExample, lockedFolder + "/out.net"},
                         "cannot write " + lockedFolder + "/out.net: the folder " + lockedFolder + " is read-only"});
    for (const Case& row : cases) {
        SCOPED_TRACE(row.message);
        const HostRun run = runHostAfter(folder, row.arguments, stopAHang);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "morv-host: " + row.message + "\n");
    }
    struct stat info {};
    EXPECT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_FALSE(fileExists(output));
    EXPECT_EQ(readBytes(readOnly), "keep me");
    EXPECT_EQ(lstat(dangling.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_FALSE(fileExists(folder.file("nowhere.net")));
}

// What a program does between making an output's new file and putting it
// in place, with a signal in the middle of its bytes.
std::string signalledOutput;
int signalled = 0;
int writeThroughASignal(int, char**) {
    std::string temporary, error;
    if (!host::createTemporaryBeside(signalledOutput, &temporary, &error)) return 10;
    const bool written = host::writeTemporary(
        temporary,
        [](const host::PieceWriter& write) {
            write("new, half");
            raise(signalled);
            write(" and the rest");
        },
        &error);
    return written && host::putInPlace(temporary, signalledOutput, &error) ? 0 : 11;
}

// An interrupt, a termination or a hang-up while an output's new file is
// written deletes that file, leaves the old output as it was and ends the
// program as the signal does; a signal the program was started ignoring
// (as nohup starts it) changes nothing.
TEST(PosixOnlyHost, LeavesNoNewFileBehindWhenASignalEndsIt) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        for (const bool ignored : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(number)) + (ignored ? ", ignored" : ""));
            TempFolder folder;
            const std::string output = folder.file("out.net");
            writeBytes(output, "old");
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                signal(number, ignored ? SIG_IGN : SIG_DFL);
                signalledOutput = output;
                signalled = number;
                char name[] = "test";
                char* arguments[] = {name, nullptr};
                _exit(host::programMain({"test", "", writeThroughASignal}, 1, arguments));
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            if (ignored) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                EXPECT_EQ(readBytes(output), "new, half and the rest");
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;
                EXPECT_EQ(readBytes(output), "old");
            }
            EXPECT_EQ(listFolder(folder.path()), std::vector<std::string>{"out.net"});
        }
    }
}

TEST(PosixOnlyHost, FailsWhenItsStandardOutputCannotBeWritten) {
    TempFolder folder;
    const HostRun run = runHostAfter(folder, {kWorkedExample, folder.file("out.net")}, [] {
        const int full = open("/dev/full", O_WRONLY);
        return full >= 0 && dup2(full, 1) == 1;
    });
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "morv-host: cannot write to the standard output: No space left on device\n");
}

// Out of memory is one line and exit status 2, never an abort. Not under
// the sanitizers, whose shadow memory takes more address space than the
// limit gives.
TEST(PosixOnlyHost, SaysWhenItRunsOutOfMemory) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
    TempFolder folder;
    const std::string input = folder.file("in.json"), output = folder.file("out.net");
    writeBytes(input, resistors(100000));
    writeBytes(output, "keep me");
    const HostRun run = runHostAfter(folder, {input, output}, [] {
        const struct rlimit limit{24 << 20, 24 << 20};
        return setrlimit(RLIMIT_AS, &limit) == 0;
    });
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "morv-host: out of memory: the netlist needs more than this process can have (docs/json-input.md)\n");
    EXPECT_TRUE(readBytes(output) == "keep me");
}

// An output that is the netlist or the plug-in, by any name, would be
// emptied before it is read: refused, and nothing is written.
TEST(PosixOnlyHost, RefusesAnOutputThatIsOneOfItsInputs) {
    TempFolder folder;
    const std::string input = folder.file("board.json"), plugin = folder.file("plugin.so");
    writeBytes(input, readBytes(kWorkedExample));
    writeBytes(plugin, readBytes(MORV_SEXPR_PLUGIN));
    const std::string symbolic = folder.file("symbolic.net"), hard = folder.file("hard.net");
    ASSERT_EQ(symlink(input.c_str(), symbolic.c_str()), 0);
    ASSERT_EQ(link(input.c_str(), hard.c_str()), 0);
    const std::string spelled = folder.path() + "/./board.json";
    for (const std::string& output : {input, symbolic, hard, spelled}) {
        SCOPED_TRACE(output);
        const HostRun run = runHost(folder, {input, output});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "morv-host: the output " + output + " is the input " + input +
                               "; writing it would destroy it\n");
        EXPECT_EQ(readBytes(input), readBytes(kWorkedExample));
    }
    const HostRun onPlugin = runHost(folder, {"--plugin", plugin, input, plugin});
    EXPECT_EQ(onPlugin.status, 2);
    EXPECT_NE(onPlugin.err.find("is the input " + plugin), std::string::npos) << onPlugin.err;
    EXPECT_EQ(readBytes(plugin), readBytes(MORV_SEXPR_PLUGIN));
}

// The legacy plug-in with Library:Name footprints: written as asked, with
// one warning that names the way out; not with --bare-footprints, nor for
// the S-expr plug-in, which KiCad reads Library:Name from.
TEST(PosixOnlyHost, WarnsOnceOfLibrariesInALegacyFile) {
    TempFolder folder;
    const std::string input = folder.file("in.json"), output = folder.file("out.net");
    writeBytes(input, R"({"components": [
        {"refPrefix": "C", "refNumber": 1, "value": "100n", "footprint": null},
        {"refPrefix": "R", "refNumber": 1, "value": "10k", "footprint": "Resistor_SMD:R_0603_1608Metric"},
        {"refPrefix": "R", "refNumber": 2, "value": "10k", "footprint": "Resistor_SMD:R_0603_1608Metric"}],
      "nets": []})");
    const HostRun legacy = runHost(folder, {"--plugin", MORV_LEGACY_PLUGIN, input, output});
    EXPECT_EQ(legacy.status, 0);
    EXPECT_EQ(legacy.err, "morv-host: warning: 2 footprints name a library (R1: Resistor_SMD:R_0603_1608Metric), "
                          "which KiCad never finds in a \"KiCAD\" file; give --bare-footprints\n");
    EXPECT_NE(readBytes(output).find(" Resistor_SMD:R_0603_1608Metric R2 10k\r\n"), std::string::npos);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--plugin", MORV_LEGACY_PLUGIN, "--bare-footprints", input, output},
          std::vector<std::string>{input, output}}) {
        const HostRun quiet = runHost(folder, arguments);
        EXPECT_EQ(quiet.status, 0);
        EXPECT_EQ(quiet.err, "");
    }
}

// The warning's texts come from the JSON: its control characters (C0,
// C1) and bidi overrides are written as JSON writes them, and the warning
// stays one line; so for a refusal that names a field of the JSON.
TEST(PosixOnlyHost, WritesTheJsonsControlCharactersInItsWarningEscaped) {
    TempFolder folder;
    const std::string input = folder.file("in.json"), output = folder.file("out.net");
    writeBytes(input, R"({"components": [
        {"refPrefix": "R\u001b[2J\u009b", "refNumber": 1, "value": "10k", "footprint": "Lib:R\n0603\u0007\u202e\u2066"}],
        "nets": []})");
    const HostRun run = runHost(folder, {"--plugin", MORV_LEGACY_PLUGIN, input, output});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "morv-host: warning: 1 footprint names a library (R\\u001b[2J\\u009b1: Lib:R\\n0603\\u0007\\u202e\\u2066), "
                       "which KiCad never finds in a \"KiCAD\" file; give --bare-footprints\n");
    writeBytes(input, "{\"components\": [], \"nets\": [], \"x\\u001b]0;\xC2\x9B\xE2\x80\xAE\": 1}");
    const HostRun refused = runHost(folder, {input, output});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "morv-host: " + input + ": top level: unknown field \"x\\u001b]0;\\u009b\\u202e\"\n");
}

TEST(PosixOnlyHost, ExplainsItsUsageAndTellsItsVersion) {
    TempFolder folder;
    const HostRun help = runHost(folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: morv-host", 0), 0u);
    // Whatever the program takes or returns, the help must tell.
    for (const char* item : {"--plugin LIBRARY", "--bare-footprints", "--ansi", "--null-netlist", "--version", "--help",
                             "libmorvKICADsexpr.so", "libmorvKICAD.so", "docs/json-input.md"})
        EXPECT_NE(help.out.find(item), std::string::npos) << item;
    for (int status = 0; status <= 5; ++status)
        EXPECT_NE(help.out.find("\n  " + std::to_string(status) + "  "), std::string::npos) << "exit status " << status;
    const HostRun version = runHost(folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "morv-host (morvKICAD) " MORV_VERSION "\n");
}

struct BadInput {
    const char* label;
    const char* json;    // written to in.json, or null to leave it missing
    const char* message; // what stderr must say
};

const BadInput kBadInputs[] = {
    {"missing file", nullptr, "cannot read "},
    {"malformed", "{\"components\": [],\n  \"nets\": [}", "in.json: line 2, column 12: malformed JSON: syntax error"},
    {"not an object", "[]", "top level: expected an object, got array"},
    {"missing field", R"({"components": [{"refPrefix": "R", "refNumber": 1, "footprint": null}], "nets": []})",
     "/components/0: missing field \"value\""},
    {"unknown field", R"({"components": [], "nets": [], "net": []})", "top level: unknown field \"net\""},
    {"wrong type", R"({"components": [], "nets": [{"name": "N", "nodes": [{"reference": "R1", "pin": 1}]}]})",
     "/nets/0/nodes/0/pin: expected a text or null, got a number"},
    {"too large", R"({"components": [{"refPrefix": "R", "refNumber": 2147483648, "value": "", "footprint": null}], "nets": []})",
     "/components/0/refNumber: number 2147483648 is outside the 32-bit range"},
    {"too small", R"({"components": [{"refPrefix": "R", "refNumber": -2147483649, "value": "", "footprint": null}], "nets": []})",
     "/components/0/refNumber: number -2147483649 is outside the 32-bit range"},
    {"number past a double", "{\"components\": [],\n \"nets\": [], \"x\": -1e400}",
     "in.json: line 2, column 19: number -1e400 is too large to read"},
    {"fraction", R"({"components": [{"refPrefix": "R", "refNumber": 1.5, "value": "", "footprint": null}], "nets": []})",
     "/components/0/refNumber: expected a whole number, got a fractional number"},
    {"nul in text", R"({"components": [{"refPrefix": "R\u0000", "refNumber": 1, "value": "", "footprint": null}], "nets": []})",
     "/components/0/refPrefix: text holds a NUL character"},
    {"nodes not array", R"({"components": [], "nets": [{"name": "N", "nodes": {}}]})",
     "/nets/0/nodes: expected an array, got object"},
    // A key given twice is refused wherever it is: the last value would win
    // without a word. The pointer must count past earlier arrays and objects.
    {"repeated key in a component",
     R"({"components": [{"refPrefix": "R", "refNumber": 1, "value": "1k", "footprint": null},
                        {"refPrefix": "R", "refNumber": 2, "value": "1k", "value": "2k", "footprint": null}],
         "nets": []})",
     "in.json: /components/1: field \"value\" given twice"},
    {"repeated key in a node",
     R"({"components": [], "nets": [
           {"name": "A", "nodes": [{"reference": "R1", "pin": "1"}, {"reference": "R2", "pin": "1"}]},
           {"name": "B", "nodes": [{"reference": "R1", "pin": "2"}, {"reference": "R2", "pin": "2", "pin": "2"}]}]})",
     "in.json: /nets/1/nodes/1: field \"pin\" given twice"},
    {"repeated key at top level", R"({"components": [], "nets": [], "n\u0065ts": []})",
     "in.json: top level: field \"nets\" given twice"},
    {"repeated key in an unknown field", R"({"components": [], "nets": [], "extra": {"a/b~": [0, {"k": 1, "k": 1}]}})",
     "in.json: /extra/a~1b~0/1: field \"k\" given twice"},
};

void PrintTo(const BadInput& row, std::ostream* out) { *out << row.label; }

class PosixOnlyHostBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(PosixOnlyHostBadInput, IsRefusedWithOneMessageAndTouchesNoFile) {
    TempFolder folder;
    const std::string input = folder.file("in.json"), output = folder.file("out.net");
    if (GetParam().json != nullptr) writeBytes(input, GetParam().json);
    writeBytes(output, "keep me");
    const HostRun run = runHost(folder, {input, output});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "more than one line:\n" << run.err;
    EXPECT_EQ(readBytes(output), "keep me");
}

INSTANTIATE_TEST_SUITE_P(Inputs, PosixOnlyHostBadInput, ::testing::ValuesIn(kBadInputs), ByLabel());

// A mistake in the call gets what is wrong, the synopsis and a pointer to
// --help; a bad name or plug-in gets one line. Either way nothing is written.
TEST(PosixOnlyHost, RefusesBadUsageAndMissingPlugins) {
    TempFolder folder, elsewhere;
    const std::string output = folder.file("out.net");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
        bool usage; // a mistake in the call, rather than in a name
    };
    const Case cases[] = {
        {{}, "no NETLIST.json and OUTPUT.net given", true},
        {{kWorkedExample}, std::string("no OUTPUT.net given after ") + kWorkedExample, true},
        {{kWorkedExample, output, folder.file("third.net")},
         "too many file names: " + folder.file("third.net") + " follows NETLIST.json and OUTPUT.net", true},
        {{"--frobnicate", kWorkedExample, output}, "unknown option --frobnicate", true},
        {{kWorkedExample, output, "--plugin"}, "--plugin needs the path of a library", true},
        {{"--plugin", "", kWorkedExample, output}, "--plugin needs the path of a library", true},
        {{kWorkedExample, ""}, "the output file name is empty", false},
        {{"", output}, "the input file name is empty", false},
        {{folder.path(), output}, "cannot read " + folder.path() + ": Is a directory", false},
        {{elsewhere.file("fifo.json"), output}, elsewhere.file("fifo.json") + " is not a regular file", false},
        {{"/dev/urandom", output}, "/dev/urandom is not a regular file", false},
        {{"--plugin", folder.file("nothing.so"), kWorkedExample, output}, "cannot load the plug-in", false},
        {{kWorkedExample, folder.file("bad-\xFF.net")},
         "the output name " + folder.file("bad-\xFF.net") + " is not valid UTF-8", false},
    };
    writeBytes(output, "keep me");
    ASSERT_EQ(mkfifo(elsewhere.file("fifo.json").c_str(), 0600), 0); // opened without waiting for a writer
    for (const Case& row : cases) {
        const HostRun run = runHost(folder, row.arguments);
        EXPECT_EQ(run.status, 2) << row.message;
        EXPECT_EQ(run.err.rfind("morv-host: " + row.message, 0), 0u) << run.err;
        const std::string after = run.err.substr(run.err.find('\n') + 1);
        if (row.usage) {
            EXPECT_EQ(after.rfind("usage: morv-host ", 0), 0u) << run.err;
            EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 2) << run.err;
            EXPECT_NE(after.find("\nTry 'morv-host --help' for more.\n"), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(after, "") << run.err;
        }
    }
    EXPECT_EQ(readBytes(output), "keep me");
    std::vector<std::string> names = listFolder(folder.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"out.net", "stderr.txt", "stdout.txt"}));
}

} // namespace
