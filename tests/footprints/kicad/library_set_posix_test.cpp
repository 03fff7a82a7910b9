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
#include "kicad/library_set.h"
#include "kicad/resolution.h"
#include "library_fixture.h"
#include "platform/files.h"
#include "suggest/suggestions.h"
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

namespace {

footprints::Resolution resolved(const std::string& text, footprints::NetlistForm form, const footprints::LibrarySet& set) {
    footprints::NetlistPart part;
    part.reference = "R1";
    part.footprint = text;
    return footprints::resolveFootprint(part, form, set);
}

// KiCad 10.0.7 reads a name with ':', '\', '<', '>', '"', a tab, CR or LF
// in an S-expression netlist with '_' in its place, and takes a file of
// such a name under the name as it is: found in a legacy netlist, never in
// an S-expression one. Such a file keeps the rest of its library found,
// and is never suggested.
TEST(UnfindableNames, AreNeverSuggested) {
    TempFolder folder;
    const std::string library = folder.file("Lib.pretty");
    for (const char* name : {"R_0805_2012Metric<", "R_0805_2012Metric>", "R_0805_2012Metric:", "R_0805_2012Metric\\",
                             "R_0805_2012Metric\"", "R_0805_2012Metric\t", "R_0805_2012Metric\xff"})
        writeFootprint(library, name, {"1", "2"});
    writeFootprint(library, "R_0805_2012Metric", {"1", "2"});
    const std::string config = folder.file("config");
    makeFolders(config + "/10.0");
    writeBytes(config + "/10.0/fp-lib-table", libraryTable({{"Lib", library}}));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({config, "", {}}, &set, &problem)) << problem.text();
    ASSERT_EQ(set.libraries[0].names.size(), 8u);
    EXPECT_EQ(resolved("Lib:R_0805_2012Metric<", footprints::NetlistForm::sexpr, set).verdict, Verdict::noSuchFootprint);
    EXPECT_EQ(resolved("Lib:R_0805_2012Metric", footprints::NetlistForm::sexpr, set).verdict, Verdict::found);
    EXPECT_EQ(resolved("R_0805_2012Metric<", footprints::NetlistForm::legacy, set).verdict, Verdict::found);
    footprints::FootprintFiles files;
    const footprints::SuggestionIndex index(set, &files);
    const std::vector<footprints::Suggestion> suggestions = index.suggest({"0805", "R", {"1k"}, {"1", "2"}, nullptr}, 10);
    ASSERT_FALSE(suggestions.empty());
    for (const footprints::Suggestion& suggestion : suggestions)
        EXPECT_TRUE(footprints::isFindableName(suggestion.name)) << suggestion.name;
    for (const char* name : {"R_0805<2012Metric", "a:b", "a\\b", "a\"b", "a\rb", "a\nb", "a\xff"})
        EXPECT_FALSE(footprints::isFindableName(name)) << name;
    for (const char* name : {"R_0805_2012Metric", "a|b", "a b", "a\x01" "b", "\xc2\xb5"})
        EXPECT_TRUE(footprints::isFindableName(name)) << name;
}

// A table KiCad has read once for the global tables, or for the
// project's, it does not read again: a second Table row naming it (by
// another spelling, or through a link) gives nothing, so that a row between
// the two keeps its place; a hard link is another table, read again; the
// project's tables read again one the global ones read. Measured in KiCad
// 10.0.7's board editor.
TEST(TableRows, ReadEachTableOnceForTheGlobalTablesAndOnceForTheProject) {
    TempFolder folder;
    const std::string config = folder.file("config"), project = folder.file("project");
    writeFootprint(folder.file("two"), "known", {"1", "2"});
    writeFootprint(folder.file("three"), "known", {"1", "2", "3"});
    const std::string two = folder.file("two"), three = folder.file("three");
    for (const char* name : {"a", "b", "c", "d"})
        writeBytes(folder.file(name + std::string(".table")), libraryTable({{std::string("R") + name, two}}));
    ASSERT_EQ(symlink(folder.file("b.table").c_str(), folder.file("b-link.table").c_str()), 0);
    ASSERT_EQ(link(folder.file("c.table").c_str(), folder.file("c-hard.table").c_str()), 0);
    makeFolders(config + "/10.0");
    writeBytes(config + "/10.0/fp-lib-table",
               libraryTable({{"TA", folder.file("a.table"), false, "Table"},
                             {"Ra", three},
                             {"TA2", folder.path() + "/./a.table", false, "Table"},
                             {"TB", folder.file("b.table"), false, "Table"},
                             {"Rb", three},
                             {"TB2", folder.file("b-link.table"), false, "Table"},
                             {"TC", folder.file("c.table"), false, "Table"},
                             {"Rc", three},
                             {"TC2", folder.file("c-hard.table"), false, "Table"},
                             {"TD", folder.file("d.table"), false, "Table"}}));
    makeFolders(project);
    writeBytes(project + "/fp-lib-table", libraryTable({{"Rd", three}, {"PD", folder.file("d.table"), false, "Table"}}));
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({config, project, {}}, &set, &problem)) << problem.text();
    const auto byNickname = [&set](const std::string& nickname) {
        for (const footprints::Library& library : set.libraries)
            if (library.nickname == nickname) return &library;
        return static_cast<const footprints::Library*>(nullptr);
    };
    EXPECT_EQ(byNickname("Ra")->folder, three) << "the second row of a.table gives nothing";
    EXPECT_EQ(byNickname("Rb")->folder, three) << "nor through a link";
    EXPECT_EQ(byNickname("Rc")->folder, two) << "a hard link is another table";
    EXPECT_EQ(byNickname("Rd")->folder, two) << "the project reads again what the global tables read";
    EXPECT_EQ(set.tables.size(), 8u) << "the global table, a, b, c and its hard link, d; the project's, d again";
    size_t again = 0;
    for (const footprints::NestedTable& nested : set.nested) again += nested.again;
    EXPECT_EQ(again, 2u);
}

// The table KiCad 10's first start writes names the template folder by
// its variable; set nowhere, on Linux it is KiCad's own template folder,
// beside its footprints.
TEST(TableRows, TakeKicadsTemplateFolderForKicad10TemplateDirSetNowhere) {
    TempFolder folder;
    makeFolders(folder.file("config/10.0"));
    writeBytes(folder.file("config/10.0/fp-lib-table"),
               libraryTable({{"KiCad", "${KICAD10_TEMPLATE_DIR}/fp-lib-table", false, "Table"}}));
    clearEnvironment("KICAD10_TEMPLATE_DIR");
    footprints::LibrarySet set;
    footprints::Problem problem;
    ASSERT_TRUE(footprints::loadLibraries({folder.file("config"), "", {}}, &set, &problem)) << problem.text();
    ASSERT_EQ(set.nested.size(), 1u);
    const std::string& path = set.nested[0].path;
    const std::string footprints = footprints::defaultFootprintFolder("10.0");
    EXPECT_EQ(path, footprints.substr(0, footprints.rfind('/')) + "/template/fp-lib-table");
    EXPECT_TRUE(path == "/usr/share/kicad/template/fp-lib-table" || path == "/usr/local/share/kicad/template/fp-lib-table" ||
                path == "/Applications/KiCad/KiCad.app/Contents/SharedSupport/template/fp-lib-table")
        << path;
}

} // namespace
