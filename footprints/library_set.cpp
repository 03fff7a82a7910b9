#include "library_set.h"

#include <ctype.h>
#include <stdlib.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "files.h"
#include "host_platform.h"
#include "library_table.h"
#include "text.h"

namespace footprints {
namespace {

const char kTableName[] = "fp-lib-table";
const char kSuffix[] = ".kicad_mod";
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
    if (versionOf(baseName(trimmed), &major, &minor) && fileExists(joinPath(trimmed, kTableName))) {
        *version = baseName(trimmed);
        return trimmed;
    }
    std::vector<FolderEntry> entries;
    if (!listFolder(config, &entries)) return "";
    std::string best;
    int bestMajor = -1, bestMinor = -1;
    for (const FolderEntry& entry : entries) {
        // A version that never wrote a table is not the one in use.
        if (!entry.isFolder || !versionOf(entry.name, &major, &minor) ||
            !fileExists(joinPath(joinPath(config, entry.name), kTableName)))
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

    // KiCad takes its settings' variables before the environment's, and
    // knows its own footprint folder under this version's name and the last.
    bool find(const std::string& name, std::string* value) const {
        for (auto at = options.variables.rbegin(); at != options.variables.rend(); ++at)
            if (at->first == name) return *value = at->second, true;
        if (name == "KIPRJMOD" && !options.project.empty()) return *value = options.project, true;
        for (const auto& variable : common)
            if (variable.first == name) return *value = variable.second, true;
        if (environmentVariable(name, value)) return true;
        const int major = atoi(version.c_str());
        for (int stock : {major, major - 1})
            if (major > 0 && name == "KICAD" + std::to_string(stock) + "_FOOTPRINT_DIR")
                return *value = defaultFootprintFolder(version), true;
        return false;
    }
};

bool isNameCharacter(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// uri with every ${NAME}, $(NAME) and $NAME set, and the variables in
// their values too; false with the first name set nowhere.
bool expand(const std::string& uri, const Variables& variables, std::string* out, std::string* missing, int depth = 0) {
    out->clear();
    for (size_t at = 0; at < uri.size();) {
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
        std::string value, expanded;
        if (!variables.find(name, &value)) return *missing = name, false;
        if (depth < 8 && !expand(value, variables, &expanded, missing, depth + 1)) return false;
        out->append(depth < 8 ? expanded : value);
        at = open == '{' || open == '(' ? end + 1 : end;
    }
    return true;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
}

bool readCommon(const std::string& path, std::vector<std::pair<std::string, std::string>>* common,
                Problem* problem) {
    std::string text, error;
    if (!fileExists(path)) return true;
    if (!host::readFile(path, kCommonLimit, &text, &error)) return fail(problem, 0, error, path);
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) line += text[i] == '\n';
        return fail(problem, static_cast<int>(line), "malformed JSON", path);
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

void listNames(Library* library) {
    if (!isKicadType(library->type)) return;
    std::vector<FolderEntry> entries;
    if (!listFolder(library->folder, &entries)) {
        library->folderMissing = !isFolder(library->folder);
        return;
    }
    library->readable = true;
    const size_t suffix = sizeof kSuffix - 1;
    for (const FolderEntry& entry : entries)
        if (!entry.isFolder && entry.name.size() > suffix && entry.name.compare(entry.name.size() - suffix, suffix, kSuffix) == 0)
            library->names.push_back(entry.name.substr(0, entry.name.size() - suffix));
    std::sort(library->names.begin(), library->names.end());
}

// Adds the table's rows: one entry per nickname, where a later row takes
// the place of an earlier one of the same nickname, in the earlier one's
// position, as KiCad keeps them.
bool readTable(const std::string& path, const Variables& variables, LibrarySet* set,
               Problem* problem) {
    std::string text, error;
    if (!host::readFile(path, kTableLimit, &text, &error)) return fail(problem, 0, error, path);
    std::vector<LibraryRow> rows;
    if (!readLibraryTable(text, &rows, problem)) {
        problem->file = path;
        return false;
    }
    set->tables.push_back(path);
    for (const LibraryRow& row : rows) {
        Library library;
        library.nickname = row.nickname;
        library.type = row.type;
        library.disabled = row.disabled;
        library.table = path;
        library.line = row.line;
        std::string missing;
        if (!row.disabled && !expand(row.uri, variables, &library.folder, &missing))
            return fail(problem, row.line,
                        "${" + missing + "} in the uri of \"" + row.nickname +
                            "\" is set nowhere: not by --var, kicad_common.json or the environment", path);
        if (!row.disabled && !isAbsolute(library.folder)) {
            // KiCad takes a relative path from the project's folder.
            if (variables.options.project.empty())
                return fail(problem, row.line,
                            "the uri of \"" + row.nickname + "\" is relative, which KiCad takes from the project's "
                            "folder: give --project", path);
            library.folder = joinPath(variables.options.project, library.folder);
        }
        if (!row.disabled) listNames(&library);
        Library* known = nullptr;
        for (Library& other : set->libraries)
            if (other.nickname == row.nickname) known = &other;
        if (known != nullptr) {
            *known = std::move(library);
        } else {
            set->libraries.push_back(std::move(library));
        }
    }
    return true;
}

} // namespace

bool Library::holds(const std::string& name) const { return std::binary_search(names.begin(), names.end(), name); }

bool loadLibraries(const SetupOptions& given, LibrarySet* set, Problem* problem) {
    *set = LibrarySet{};
    // KiCad's KIPRJMOD is a whole path, whatever folder a tool runs in.
    SetupOptions options = given;
    if (!options.project.empty()) options.project = absolutePath(options.project);
    const std::string config = options.kicadConfig.empty() ? userConfigFolder() : options.kicadConfig;
    const std::string folder = versionFolder(config, &set->version);
    Variables variables{options, {}, set->version};
    const std::string global = folder.empty() ? "" : joinPath(folder, kTableName);
    if (!folder.empty() && !readCommon(joinPath(folder, "kicad_common.json"), &variables.common, problem)) return false;
    const std::string project = options.project.empty() ? "" : joinPath(options.project, kTableName);
    if (!global.empty() && fileExists(global) && !readTable(global, variables, set, problem)) return false;
    if (!project.empty() && fileExists(project) && !readTable(project, variables, set, problem)) return false;
    if (set->tables.empty() && !isFolder(config))
        return fail(problem, 0, "no such KiCad configuration folder: give --kicad-config DIR", config);
    if (set->tables.empty())
        return fail(problem, 0,
                    "no footprint library table: none in a version folder of this KiCad configuration folder" +
                        std::string(options.project.empty() ? "" : ", none in the project folder"), config);
    return true;
}

} // namespace footprints
