// POSIX only: a library folder the system will not list is reported with
// the system's reason (a link loop, no read permission, a file), and is
// called missing only when nothing is at its path; a whole path is made
// however deep the current folder is.
#include <gtest/gtest.h>

#include <errno.h>
#include <pwd.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "case_name.h"
#include "files.h"
#include "library_fixture.h"
#include "library_set.h"
#include "resolution.h"
#include "test_files.h"

namespace {

using footprints::Verdict;

struct UnlistableFolder {
    const char* label;
    void (*make)(const std::string& path); // puts something at the library's path
    int error;                             // what the system says of listing it
    bool missing;
    Verdict verdict;
};

const UnlistableFolder kUnlistableFolders[] = {
    {"link loop", [](const std::string& path) { ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0); }, ELOOP, false,
     Verdict::unreadableLibrary},
    {"no read permission",
     [](const std::string& path) {
         writeFootprint(path, "R", {"1"});
         ASSERT_EQ(chmod(path.c_str(), 0311), 0);
     },
     EACCES, false, Verdict::unreadableLibrary},
    {"a file", [](const std::string& path) { writeBytes(path, ""); }, ENOTDIR, false, Verdict::unreadableLibrary},
    {"link to nothing", [](const std::string& path) { ASSERT_EQ(symlink((path + ".gone").c_str(), path.c_str()), 0); },
     ENOENT, true, Verdict::missingFolder},
};

void PrintTo(const UnlistableFolder& row, std::ostream* out) { *out << row.label; }

// work's text, from a child that runs it as the user nobody when this
// process is root, whose rights would list any folder.
std::string withoutRootsRights(const std::function<std::string()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
        if (geteuid() == 0 && (nobody == nullptr || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) _exit(99);
        const std::string text = work();
        const bool whole = write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(whole ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child failed";
}

class UnlistableFolders : public ::testing::TestWithParam<UnlistableFolder> {
protected:
    TempFolder folder;
};

TEST_P(UnlistableFolders, AreReportedWithTheSystemsReason) {
    const UnlistableFolder& row = GetParam();
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    const std::string library = folder.file("Lib.pretty"), config = folder.file("config");
    row.make(library);
    makeFolders(config + "/10.0");
    writeBytes(config + "/10.0/fp-lib-table", libraryTable({{"Lib", library}}));

    const std::string seen = withoutRootsRights([&config] {
        footprints::LibrarySet set;
        footprints::Problem problem;
        if (!footprints::loadLibraries({config, "", {}}, &set, &problem)) return "not loaded: " + problem.message;
        const footprints::Library& read = set.libraries.at(0);
        footprints::NetlistPart part;
        part.footprint = "Lib:R";
        const footprints::Resolution resolution =
            footprints::resolveFootprint(part, footprints::NetlistForm::sexpr, set);
        return std::string(read.readable ? "readable" : "unreadable") + (read.folderMissing ? " missing" : "") + "\n" +
               read.folderProblem + "\n" + std::to_string(static_cast<int>(resolution.verdict)) + "\n" +
               resolution.reason;
    });

    const std::string reason = strerror(row.error);
    const std::string said = row.missing ? "the folder of the library 'Lib' does not exist: " + library
                                         : "the library 'Lib' (type 'KiCad', " + library + ") cannot be read here: " + reason;
    EXPECT_EQ(seen, std::string(row.missing ? "unreadable missing" : "unreadable") + "\n" + reason + "\n" +
                        std::to_string(static_cast<int>(row.verdict)) + "\n" + said);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnlistableFolders, ::testing::ValuesIn(kUnlistableFolders), ByLabel());

// getcwd into a fixed buffer gives up past PATH_MAX; KIPRJMOD must not.
TEST(WholePaths, AreMadeInACurrentFolderDeeperThanPathMax) {
    TempFolder folder;
    char start[4096];
    ASSERT_NE(getcwd(start, sizeof start), nullptr);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    const std::string name(200, 'd');
    std::string deep = folder.path();
    int depth = 0;
    for (; deep.size() <= 5000; ++depth, deep += "/" + name)
        ASSERT_TRUE(mkdir(name.c_str(), 0755) == 0 && chdir(name.c_str()) == 0);
    const std::string whole = footprints::absolutePath("project");
    // Taken apart one level at a time: the whole path is too long for the system.
    for (; depth > 0; --depth) ASSERT_TRUE(chdir("..") == 0 && rmdir(name.c_str()) == 0);
    ASSERT_EQ(chdir(start), 0);
    EXPECT_EQ(whole, deep + "/project");
}

} // namespace
