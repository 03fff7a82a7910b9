#include "kicad/library_set.h"

#include <ctype.h>
#include <stdlib.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "host_platform.h"
#include "json_problem.h"
#include "kicad/library_table.h"
#include "platform/files.h"
#include "text.h"

namespace footprints {
namespace {

const char kSuffix[] = ".kicad_mod";
// Tables within tables, deeper than any setup writes them.
constexpr size_t kMaxNesting = 16;
// A table of thousands of rows is a few hundred KB.
constexpr host::FileLimit kTableLimit{size_t(16) << 20, "a library table"};
constexpr host::FileLimit kCommonLimit{size_t(16) << 20, "kicad_common.json"};

// "10.0" as {10, 0}; false for a name that is no version.
bool versionOf(const std::string& name, int* major, int* minor) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size() || dot > 4 || name.size() - dot > 5) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (i != dot && !isdigit(static_cast<unsigned char>(name[i]))) return false;
    *major = atoi(name.c_str());
    *minor = atoi(name.c_str() + dot + 1);
    return true;
}

// The version folder to read: the folder itself when it is one, else the
// newest below it that holds a table; empty when there is none.
std::string versionFolder(const std::string& config, std::string* version) {
    int major = 0, minor = 0;
    std::string trimmed = config;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
    // The footprint table is the one KiCad cannot start without.
    const std::string table = tableFileName(TableKind::footprints);
    if (versionOf(baseName(trimmed), &major, &minor) && fileExists(joinPath(trimmed, table))) {
        *version = baseName(trimmed);
        return trimmed;
    }
    std::vector<FolderEntry> entries;
    if (!listFolder(config, &entries, nullptr)) return "";
    std::string best;
    int bestMajor = -1, bestMinor = -1;
    for (const FolderEntry& entry : entries) {
        // A version that never wrote a table is not the one in use.
        if (!entry.isFolder || !versionOf(entry.name, &major, &minor) ||
            !fileExists(joinPath(joinPath(config, entry.name), table)))
            continue;
        if (major > bestMajor || (major == bestMajor && minor > bestMinor)) {
            best = entry.name;
            bestMajor = major;
            bestMinor = minor;
        }
    }
    *version = best;
    return best.empty() ? "" : joinPath(config, best);
}

struct Variables {
    const SetupOptions& options;
    std::vector<std::pair<std::string, std::string>> common; // kicad_common.json's
    std::string version;
    bool atStart = false; // KIPRJMOD is empty as KiCad starts

    // KiCad takes its settings' variables before the environment's. Set
    // nowhere, KICAD<any number>_FOOTPRINT_DIR is what this version's
    // KICAD<major>_FOOTPRINT_DIR is, set or not, and so for the symbol and
    // 3D model folders; the template folder is known under this version's
    // name alone.
    bool find(const std::string& name, std::string* value) const {
        for (auto at = options.variables.rbegin(); at != options.variables.rend(); ++at)
            if (at->first == name) return *value = at->second, true;
        if (name == "KIPRJMOD" && atStart) return value->clear(), true;
        if (name == "KIPRJMOD" && !options.project.empty()) return *value = options.project, true;
        for (const auto& variable : common)
            if (variable.first == name) return *value = variable.second, true;
        if (environmentVariable(name, value)) return true;
        const int major = atoi(version.c_str());
        if (major <= 0) return false;
        const std::string current = "KICAD" + std::to_string(major) + "_";
        if (name == current + "TEMPLATE_DIR") return *value = defaultTemplateFolder(version), true;
        const char* folder = versionedFolder(name);
        if (folder == nullptr) return false;
        if (name != current + folder) return find(current + folder, value);
        const std::string kind = folder;
        *value = kind == "FOOTPRINT_DIR" ? defaultFootprintFolder(version)
               : kind == "SYMBOL_DIR"    ? defaultSymbolFolder(version)
                                         : defaultModelFolder(version);
        return true;
    }

    // "FOOTPRINT_DIR" for KICAD<digits>_FOOTPRINT_DIR, and so for the
    // symbol and 3D model folders; null for any other name.
    static const char* versionedFolder(const std::string& name) {
        if (name.compare(0, 5, "KICAD") != 0) return nullptr;
        size_t at = 5;
        while (at < name.size() && isdigit(static_cast<unsigned char>(name[at]))) ++at;
        if (at == 5 || at == name.size() || name[at] != '_') return nullptr;
        for (const char* folder : {"FOOTPRINT_DIR", "SYMBOL_DIR", "3DMODEL_DIR"})
            if (name.compare(at + 1, std::string::npos, folder) == 0) return folder;
        return nullptr;
    }
};

bool isNameCharacter(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// No system names a file by a path this long; variables within variables
// would otherwise make one of gigabytes.
constexpr size_t kMaxExpanded = size_t(64) << 10;

// uri with every ${NAME}, $(NAME) and $NAME set, and the variables in
// their values too, appended to *out; false with the first name set
// nowhere, or with *tooLong once *out passes kMaxExpanded.
bool expand(const std::string& uri, const Variables& variables, std::string* out, std::string* missing, bool* tooLong,
            int depth = 0) {
    for (size_t at = 0; at < uri.size();) {
        if (out->size() > kMaxExpanded) return *tooLong = true, false;
        const size_t dollar = uri.find('$', at);
        if (dollar == std::string::npos || dollar + 1 == uri.size()) {
            out->append(uri, at, std::string::npos);
            break;
        }
        out->append(uri, at, dollar - at);
        const char open = uri[dollar + 1];
        size_t start = dollar + 1, end;
        if (open == '{' || open == '(') {
            start = dollar + 2;
            end = uri.find(open == '{' ? '}' : ')', start);
        } else {
            for (end = start; end < uri.size() && isNameCharacter(uri[end]); ++end) {
            }
        }
        if (end == std::string::npos || end == start) {
            *out += '$';
            at = dollar + 1;
            continue;
        }
        const std::string name = uri.substr(start, end - start);
        std::string value;
        if (!variables.find(name, &value)) return *missing = name, false;
        if (depth < 8 && !expand(value, variables, out, missing, tooLong, depth + 1)) return false;
        if (depth >= 8) out->append(value);
        at = open == '{' || open == '(' ? end + 1 : end;
    }
    return out->size() <= kMaxExpanded || (*tooLong = true, false);
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
}

bool readCommon(const std::string& path, std::vector<std::pair<std::string, std::string>>* common,
                Problem* problem) {
    std::string text, error;
    if (!fileExists(path)) return true;
    if (!host::readFile(path, kCommonLimit, &text, &error)) return fail(problem, 0, error);
    nlohmann::json document;
    host::JsonProblem where;
    // Parsed twice only when it fails: nlohmann/json's exception for a
    // number too large to read says not where it is.
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        if (!host::locateJsonProblem(text, &where)) return fail(problem, static_cast<int>(where.line), where.what, path);
        return fail(problem, 0, "cannot be read", path);
    }
    const auto environment = document.find("environment");
    if (environment == document.end() || !environment->is_object()) return true;
    const auto vars = environment->find("vars");
    if (vars == environment->end() || !vars->is_object()) return true;
    for (const auto& item : vars->items())
        if (item.value().is_string()) common->emplace_back(item.key(), item.value().get<std::string>());
    return true;
}

bool isKicadType(const std::string& type) { return lowered(type) == "kicad"; }
// KiCad 10.0.7 nests a table for the type written "Table" alone; a row of
// "table" or "TABLE" gives nothing at all.
bool isTableType(const std::string& type) { return type == "Table"; }

// A folder's listing, kept for the rows that name it again.
struct Listing {
    bool listed = false;
    FolderProblem problem;
    NameList names;
};

Listing listingOf(const std::string& folder) {
    Listing listing;
    std::vector<FolderEntry> entries;
    listing.listed = listFolder(folder, &entries, &listing.problem);
    std::vector<std::string> names;
    const size_t suffix = sizeof kSuffix - 1;
    for (const FolderEntry& entry : entries)
        if (!entry.isFolder && entry.name.size() > suffix && entry.name.compare(entry.name.size() - suffix, suffix, kSuffix) == 0)
            names.push_back(entry.name.substr(0, entry.name.size() - suffix));
    std::sort(names.begin(), names.end());
    listing.names = NameList(std::move(names));
    return listing;
}

void listNames(Library* library, std::unordered_map<std::string, Listing>* listings) {
    if (!isKicadType(library->type)) return;
    // A symbol library is one file, whose symbols are read when asked for.
    if (library->kind == TableKind::symbols) {
        library->folderMissing = !fileExists(library->folder);
        library->readable = !library->folderMissing && !isFolder(library->folder);
        if (!library->readable) library->folderProblem = library->folderMissing ? "no such file" : "a folder, not a file";
        return;
    }
    auto known = listings->find(library->folder);
    if (known == listings->end()) known = listings->emplace(library->folder, listingOf(library->folder)).first;
    const Listing& listing = known->second;
    if (!listing.listed) {
        library->folderMissing = listing.problem.missing;
        library->folderProblem = listing.problem.reason;
        return;
    }
    library->readable = true;
    library->names = listing.names;
}

// A row's uri as a path: its variables set and, when still relative, taken
// from the project's folder, as KiCad takes it. A Table row of the global
// tables KiCad reads as it starts, before any project is open: KIPRJMOD is
// empty there, and a relative path is taken from the folder KiCad was
// started in, which only KiCad knows.
bool rowPath(const LibraryRow& row, const std::string& table, Variables variables, bool atStart, std::string* path,
             Problem* problem) {
    std::string missing;
    bool tooLong = false;
    variables.atStart = atStart;
    path->clear();
    if (!expand(row.uri, variables, path, &missing, &tooLong) && tooLong)
        return fail(problem, row.line,
                    "the uri of \"" + row.nickname + "\" expands, through variables within variables, past " +
                        std::to_string(kMaxExpanded >> 10) + " KiB, which names no file",
                    table);
    if (!missing.empty())
        return fail(problem, row.line,
                    "${" + missing + "} in the uri of \"" + row.nickname +
                        "\" is set nowhere: not by --var, kicad_common.json or the environment",
                    table);
    if (isAbsolute(*path)) return true;
    if (atStart)
        return fail(problem, row.line,
                    "the uri of the Table row \"" + row.nickname + "\" is relative, which KiCad 10.0.7 takes from "
                    "the folder it was started in, whichever that is: give the table's whole path",
                    table);
    if (variables.options.project.empty())
        return fail(problem, row.line,
                    "the uri of \"" + row.nickname + "\" is relative, which KiCad takes from the project's folder: "
                    "give --project",
                    table);
    *path = joinPath(variables.options.project, *path);
    return true;
}

// What KiCad 10.0.7 does with a table it cannot read, by where it stands
// (the global symbol table's setup was not seen).
std::string refusal(TableKind kind, bool global, bool nested) {
    if (global && !nested && kind == TableKind::footprints)
        return "KiCad 10.0.7 reads no library from this global table: it takes it for missing and starts its "
               "first-start setup";
    return "KiCad 10.0.7 reads no row of this table" + std::string(global && !nested ? "" : ", without a word");
}

struct TableReader {
    TableKind kind;
    const Variables& variables;
    LibrarySet* set;
    Problem* problem;
    bool global = true; // reading the global table or those it nests
    std::vector<std::string> chain; // the tables being read, outermost first
    std::unordered_map<std::string, size_t> byNickname; // into set->libraries
    std::unordered_map<std::string, Listing> listings; // by folder
    std::unordered_set<std::string> done; // the tables read for the global tables, or for the project's

    bool read(const std::string& path);
    bool nest(const LibraryRow& row, const std::string& table);
    void add(Library library);
};

// One entry per nickname: a later row takes the place of an earlier one of
// the same nickname, in the earlier one's position, as KiCad keeps them.
void TableReader::add(Library library) {
    const auto known = byNickname.emplace(library.nickname, set->libraries.size());
    if (!known.second) {
        set->libraries[known.first->second] = std::move(library);
        return;
    }
    set->libraries.push_back(std::move(library));
}

// KiCad 10 reads a row of type Table as the rows of the table it names, in
// its place; the row's own nickname names no library. A table it has read
// once, for the global tables or for the project's, it does not read again.
bool TableReader::nest(const LibraryRow& row, const std::string& table) {
    NestedTable nested{row.nickname, table, row.line, "", row.disabled, false, false};
    // A disabled Table row hides its rows; its uri is not even read.
    if (!row.disabled && !rowPath(row, table, variables, global, &nested.path, problem)) return false;
    if (!row.disabled) nested.missing = !fileExists(nested.path);
    const bool readable = !row.disabled && !nested.missing;
    std::string cycle;
    for (const std::string& reading : chain) {
        cycle += (cycle.empty() ? "" : " -> ") + reading;
        if (readable && (host::sameFile(reading, nested.path) || reading == nested.path))
            return fail(problem, row.line,
                        "the Table row \"" + row.nickname + "\" names " + nested.path +
                            ", which is already being read (" + cycle + " -> " + nested.path +
                            "): a table that takes itself in never ends, and KiCad 10.0.7 crashes at start on it",
                        table);
    }
    nested.again = readable && done.count(canonicalPath(nested.path)) > 0;
    set->nested.push_back(nested);
    if (!readable || nested.again) return true;
    if (chain.size() >= kMaxNesting)
        return fail(problem, row.line,
                    "the Table row \"" + row.nickname + "\" nests tables deeper than " + std::to_string(kMaxNesting),
                    table);
    return read(nested.path);
}

bool TableReader::read(const std::string& path) {
    std::string text, error;
    if (!host::readFile(path, kTableLimit, &text, &error)) return fail(problem, 0, error);
    std::vector<LibraryRow> rows;
    if (!readLibraryTable(text, &rows, problem, kind)) {
        problem->file = path;
        problem->message += ": " + refusal(kind, global, !chain.empty());
        return false;
    }
    set->tables.push_back(path);
    chain.push_back(path);
    for (const LibraryRow& row : rows) {
        if (isTableType(row.type)) {
            if (!nest(row, path)) return false;
            continue;
        }
        Library library;
        library.kind = kind;
        library.project = !global;
        library.nickname = row.nickname;
        library.type = row.type;
        library.disabled = row.disabled;
        library.table = path;
        library.line = row.line;
        if (!row.disabled && !rowPath(row, path, variables, false, &library.folder, problem)) return false;
        if (!row.disabled) listNames(&library, &listings);
        add(std::move(library));
    }
    chain.pop_back();
    done.insert(canonicalPath(path));
    return true;
}

} // namespace

const std::vector<std::string>& NameList::none() {
    static const std::vector<std::string> kNone;
    return kNone;
}

bool Library::holds(const std::string& name) const { return std::binary_search(names.begin(), names.end(), name); }

bool isKicadLibrary(const Library& library) { return isKicadType(library.type); }

bool isUncheckedLibrary(const Library& library) {
    return !isKicadType(library.type) && lowered(library.type) != "table";
}

namespace {

// The global table of that kind beside the newest version folder's
// fp-lib-table, then the project's; false, with the problem, when one that
// exists cannot be read. *config is the configuration folder looked in.
bool loadTables(TableKind kind, const SetupOptions& given, LibrarySet* set, Problem* problem, std::string* config) {
    *set = LibrarySet{};
    // KiCad's KIPRJMOD is a whole path, whatever folder a tool runs in.
    SetupOptions options = given;
    if (!options.project.empty()) options.project = absolutePath(options.project);
    *config = options.kicadConfig.empty() ? userConfigFolder() : options.kicadConfig;
    const std::string folder = versionFolder(*config, &set->version);
    Variables variables{options, {}, set->version};
    const std::string global = folder.empty() ? "" : joinPath(folder, tableFileName(kind));
    if (!folder.empty() && !readCommon(joinPath(folder, "kicad_common.json"), &variables.common, problem)) return false;
    const std::string project = options.project.empty() ? "" : joinPath(options.project, tableFileName(kind));
    TableReader tables{kind, variables, set, problem, true, {}, {}, {}, {}};
    if (!global.empty() && fileExists(global) && !tables.read(global)) return false;
    // The project's tables are read apart: one the global tables read is read again for them.
    tables.global = false;
    tables.done.clear();
    return project.empty() || !fileExists(project) || tables.read(project);
}

} // namespace

bool loadLibraries(const SetupOptions& options, LibrarySet* set, Problem* problem) {
    std::string config;
    if (!loadTables(TableKind::footprints, options, set, problem, &config)) return false;
    if (set->tables.empty() && !isFolder(config))
        return fail(problem, 0, "no such KiCad configuration folder: give --kicad-config DIR", config);
    if (set->tables.empty())
        return fail(problem, 0,
                    "no footprint library table: none in a version folder of this KiCad configuration folder" +
                        std::string(options.project.empty() ? "" : ", none in the project folder"), config);
    return true;
}

bool loadSymbolLibraries(const SetupOptions& options, LibrarySet* set, Problem* problem) {
    std::string config;
    return loadTables(TableKind::symbols, options, set, problem, &config);
}

} // namespace footprints
