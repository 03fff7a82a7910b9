// The footprint libraries KiCad 10.0.7 searches for one board, found as it
// finds them: the project's table and the newest version folder's global
// table, each row's uri with its variables set, each library's footprints;
// and the symbol libraries, found through sym-lib-table by the same rules.
//
// Contract:
//  - The global table is fp-lib-table in the newest version folder ("10.0"
//    before "9.0") that holds one, in the configuration folder
//    (--kicad-config, else the user's; a version folder itself is taken as
//    it is). --project's folder is made a whole path, as KIPRJMOD is. The
//    project table is DIR/fp-lib-table for --project DIR.
//  - One library per nickname: the global rows in order, then the
//    project's; a later row of a nickname takes the place of the earlier,
//    keeping its position, so a project row shadows the global one wholly,
//    and a disabled one hides it.
//  - A row of type "Table" (exactly) stands for the rows of the table its
//    uri names, read in its place by the same rules; its nickname is no
//    library (nested). A disabled one hides its rows; one whose table does
//    not exist gives none and is marked missing. A table that is being
//    read already (by identity, so links and other spellings count), or a
//    seventeenth nested table, is a problem naming the row. A table read
//    already for the global tables (by its canonical path: another
//    spelling or a symbolic link is the same table, a hard link another),
//    or already for the project's, gives nothing and is marked again.
//  - Merging rows by nickname, and listing the folders (each once, the
//    names shared by the rows that name it), take a time that grows with
//    the rows and names, not their product.
//  - ${NAME}, $(NAME) and $NAME in a uri are, in this order: a --var
//    NAME=VALUE, KIPRJMOD as the project folder, kicad_common.json's
//    environment.vars beside the global table, the environment; then, for
//    KICAD<digits>_FOOTPRINT_DIR, _SYMBOL_DIR and _3DMODEL_DIR of any other
//    version, what KICAD<major>'s name of that folder is; for
//    KICAD<major>_FOOTPRINT_DIR, _SYMBOL_DIR, _3DMODEL_DIR and
//    _TEMPLATE_DIR, KiCad's own folder of that kind. Variables in a value
//    are set too, to a uri of 64 KiB at most. A path left relative is
//    taken from the project folder. In a Table row of the global tables,
//    which KiCad reads before a project is open, KIPRJMOD is empty and a
//    relative path is a problem. A variable set nowhere, or a relative
//    path without --project, in a row that is not disabled, is a problem
//    naming the table and the row's line; so is a table or
//    kicad_common.json that cannot be read, a table KiCad does not read
//    (library_table.h) saying what KiCad does with it there, and a uri
//    longer than 64 KiB.
//  - A library is readable when its type is "KiCad" (in any case) and its
//    folder can be listed; else the system's reason is kept, and the
//    folder is missing when nothing is at its path. Its names are its
//    *.kicad_mod files (the suffix in lower case) without the suffix,
//    sorted byte by byte.
//  - loadSymbolLibraries reads sym-lib-table instead, from the same
//    version folder as the global fp-lib-table and from the project folder,
//    with the same rows, nesting, variables and problems. No such table
//    anywhere is no problem: the set is empty. A symbol library is its
//    uri's .kicad_sym file, readable when its type is "KiCad" and the file
//    is there (missing when nothing is at its path); its names are left
//    for whoever reads the file (symbol_library.h).
#ifndef MORV_FOOTPRINTS_LIBRARY_SET_H
#define MORV_FOOTPRINTS_LIBRARY_SET_H

#include <stddef.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kicad/library_table.h"
#include "problem.h"

namespace footprints {

// A library's footprint names, sorted, shared by the rows that name one
// folder: a table may name one library thousands of times.
class NameList {
public:
    NameList() = default;
    explicit NameList(std::vector<std::string> names)
        : names_(std::make_shared<const std::vector<std::string>>(std::move(names))) {}

    const std::vector<std::string>& all() const { return names_ != nullptr ? *names_ : none(); }
    size_t size() const { return all().size(); }
    bool empty() const { return all().empty(); }
    const std::string& operator[](size_t i) const { return all()[i]; }
    std::vector<std::string>::const_iterator begin() const { return all().begin(); }
    std::vector<std::string>::const_iterator end() const { return all().end(); }
    bool operator==(const std::vector<std::string>& other) const { return all() == other; }

private:
    static const std::vector<std::string>& none();
    std::shared_ptr<const std::vector<std::string>> names_;
};

struct Library {
    TableKind kind = TableKind::footprints;
    std::string nickname;
    std::string type;
    std::string folder; // the uri, variables set: a folder of footprints, or a file of symbols
    bool disabled = false;
    bool project = false; // a row of the project's table, or of one it nests
    std::string table; // the table it is a row of
    int line = 0;
    bool folderMissing = false;
    std::string folderProblem; // why its folder cannot be listed, in the system's words
    bool readable = false;
    NameList names;

    bool holds(const std::string& name) const;
};

// Whether morv-footprints reads libraries of this one's type ("KiCad", in any case).
bool isKicadLibrary(const Library& library);
// Whether KiCad may read footprints where morv-footprints cannot: a type
// other than KiCad's, and other than "table" in a case KiCad does not
// nest, which gives nothing.
bool isUncheckedLibrary(const Library& library);

// A row of type Table: its nickname names no library; the table it names
// gives rows of their own.
struct NestedTable {
    std::string nickname;
    std::string table; // the fp-lib-table it is a row of
    int line = 0;
    std::string path; // the table it names, variables set; empty when disabled
    bool disabled = false;
    bool missing = false; // no file at path: KiCad reads no rows from it
    bool again = false;   // a table read already for the global tables, or for the project's: KiCad reads it once
};

struct LibrarySet {
    std::vector<Library> libraries; // in KiCad's order of rows, one per nickname
    std::vector<NestedTable> nested; // the Table rows, in the order read
    std::string version;            // of the version folder, e.g. "10.0"; empty when none
    std::vector<std::string> tables; // the tables read, in the order read
};

struct SetupOptions {
    std::string kicadConfig; // empty: the user's
    std::string project;     // empty: none
    std::vector<std::pair<std::string, std::string>> variables;
};

bool loadLibraries(const SetupOptions& options, LibrarySet* set, Problem* problem);
bool loadSymbolLibraries(const SetupOptions& options, LibrarySet* set, Problem* problem);

} // namespace footprints

#endif
