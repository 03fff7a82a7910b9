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
//    or false, with the line and why, for a table KiCad 10.0.7 does not
//    read, which gives it no library at all (docs/footprints.md):
//    anything before its first '(' (a blank, a byte-order mark, a '#'
//    line); a '#' comment or anything but blanks after its last ')'; a
//    blank between a '(' and its list's name, but for "( lib"; no blank
//    between a field's name and its value, or after "(lib"; anything, a
//    blank too, between a field's value and its ')' ("(name \"X\" )",
//    "(disabled )"); a list other than (lib ...) in the table, or other
//    than (name ...), (type ...), (uri ...), (options ...), (descr ...),
//    (disabled), (hidden) in a row, or a word there; an empty row; a field
//    of other than one value; a (version ...) but first, once; no
//    (fp_lib_table ...) (or (sym_lib_table ...) for a table of symbols).
//    Blanks are space, tab, CR, LF, form feed and vertical tab.
//  - It is false too for a row without its name, type or uri, from which
//    KiCad reads no library, and for a name, type or uri holding a NUL.
//  - A value is quoted, up to the next '"' whatever lies between (a
//    backslash is a byte like any other, so a Windows path stays whole,
//    and a line end may be in it), or a word up to a blank or parenthesis.
//    Of a field given twice, the last counts.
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
