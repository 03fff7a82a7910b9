#include "library_table.h"

#include "sexpr_reader.h"

namespace footprints {
namespace {

bool field(const Sexpr& lib, const char* name, std::string* text, Problem* problem) {
    const Sexpr* child = lib.child(name);
    if (child == nullptr) return fail(problem, lib.line, std::string("a (lib ...) without (") + name + " ...)");
    if (child->items.size() != 2 || child->items[1].isList)
        return fail(problem, child->line, std::string("(") + name + " ...) must hold exactly one text");
    *text = child->items[1].text;
    // A path or name cut at a NUL would name another library than the table does.
    if (text->find('\0') != std::string::npos)
        return fail(problem, child->line, std::string("(") + name + " ...) holds a NUL byte");
    return true;
}

} // namespace

const char* tableFileName(TableKind kind) { return kind == TableKind::symbols ? "sym-lib-table" : "fp-lib-table"; }

bool readLibraryTable(const std::string& text, std::vector<LibraryRow>* rows, Problem* problem, TableKind kind) {
    rows->clear();
    std::vector<Sexpr> top;
    // KiCad reads a table's texts without escapes: C:\new is a path, not a line end.
    if (!readSexpr(text, &top, problem, Escapes::none)) return false;
    const bool symbols = kind == TableKind::symbols;
    if (top.size() != 1 || !top[0].is(symbols ? "sym_lib_table" : "fp_lib_table"))
        return fail(problem, top.empty() ? 1 : top[0].line,
                    symbols ? "not a symbol library table: no (sym_lib_table ...)"
                            : "not a footprint library table: no (fp_lib_table ...)");
    for (const Sexpr& lib : top[0].items) {
        if (!lib.is("lib")) continue;
        LibraryRow row;
        row.line = lib.line;
        if (!field(lib, "name", &row.nickname, problem) || !field(lib, "type", &row.type, problem) ||
            !field(lib, "uri", &row.uri, problem))
            return false;
        row.disabled = lib.child("disabled") != nullptr;
        rows->push_back(std::move(row));
    }
    return true;
}

} // namespace footprints
