// libFuzzer target for the symbol library reader: any bytes are indexed
// exactly when KiCad's lexer reads them (readSexpr, the model) and they are
// a (kicad_symbol_lib ...) whose symbols have names; the index then names
// the model's top-level (symbol NAME ...) lists, at their places and lines,
// and reading each gives its name back.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "kicad/sexpr_reader.h"
#include "kicad/symbol_library.h"

namespace {

// The symbols the model finds, or false where the index must refuse.
bool modelSymbols(const std::vector<footprints::Sexpr>& top, std::vector<const footprints::Sexpr*>* symbols) {
    bool library = false;
    for (const footprints::Sexpr& list : top) {
        if (!list.isList) continue;
        if (list.items.empty() || list.items[0].isList || list.items[0].text != "kicad_symbol_lib") return false;
        library = true;
        for (const footprints::Sexpr& item : list.items) {
            if (!item.is("symbol")) continue;
            if (item.items.size() < 2 || item.items[1].isList) return false;
            symbols->push_back(&item);
        }
    }
    return library;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<footprints::SymbolEntry> entries;
    footprints::Problem problem;
    const bool indexed = footprints::indexSymbolLibrary(text, &entries, &problem);
    std::vector<footprints::Sexpr> top;
    footprints::Problem lexed;
    std::vector<const footprints::Sexpr*> symbols;
    const bool read = footprints::readSexpr(text, &top, &lexed) && modelSymbols(top, &symbols);
    if (indexed != read) abort();
    if (!indexed) {
        if (problem.line < 1 || problem.message.empty()) abort();
        return 0;
    }
    if (entries.size() != symbols.size()) abort();
    for (size_t i = 0; i < entries.size(); ++i) {
        const footprints::Sexpr& symbol = *symbols[i];
        if (entries[i].name != symbol.items[1].text || entries[i].begin != symbol.begin || entries[i].end != symbol.end ||
            entries[i].line != symbol.line)
            abort();
        footprints::LibrarySymbol parsed;
        if (!footprints::readSymbol(text, entries[i], &parsed, &problem) || parsed.name != entries[i].name) abort();
    }
    return 0;
}
