// A library table, KiCad's list of libraries: of footprints (fp-lib-table)
// or of symbols (sym-lib-table), both written alike:
//   (fp_lib_table (version 7)
//     (lib (name "Resistor_SMD") (type "KiCad")
//          (uri "${KICAD10_FOOTPRINT_DIR}/Resistor_SMD.pretty")
//          (options "") (descr "...") (disabled)))
//   (sym_lib_table (version 7)
//     (lib (name "Transistor_BJT") (type "KiCad")
//          (uri "${KICAD10_SYMBOL_DIR}/Transistor_BJT.kicad_sym") ...))
//
// Contract:
//  - readLibraryTable gives one row per (lib ...), in the table's order,
//    or false with the line and what is wrong: a text KiCad's lexer
//    refuses, no (fp_lib_table ...) (or (sym_lib_table ...) for a table of
//    symbols) at the top, a (lib ...) without its name, type or uri, or
//    one of those holding other than one text, or a text holding a NUL
//    byte.
//  - Texts are read as KiCad reads a table's: a backslash is a byte like
//    any other (a Windows path stays whole), and a text ends at its next '"'.
//  - A row is disabled when its (lib ...) holds (disabled).
#ifndef MORV_FOOTPRINTS_LIBRARY_TABLE_H
#define MORV_FOOTPRINTS_LIBRARY_TABLE_H

#include <string>
#include <vector>

#include "problem.h"

namespace footprints {

enum class TableKind { footprints, symbols };

// "fp-lib-table" or "sym-lib-table", the table's file name.
const char* tableFileName(TableKind kind);

struct LibraryRow {
    std::string nickname;
    std::string type;
    std::string uri;
    bool disabled = false;
    int line = 0;
};

bool readLibraryTable(const std::string& text, std::vector<LibraryRow>* rows, Problem* problem,
                      TableKind kind = TableKind::footprints);

} // namespace footprints

#endif
