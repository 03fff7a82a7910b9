// KiCad's symbol libraries (.kicad_sym), read for what a pin map needs:
// each symbol's name, the symbol it extends, its Footprint property and
// its pins' names and numbers.
//   (kicad_symbol_lib (version 20251024)
//     (symbol "Q_NPN_EBC" (property "Footprint" "" ...)
//       (symbol "Q_NPN_EBC_1_1"
//         (pin passive line (at 2.54 -5.08 90) (length 2.54) (name "E" ...) (number "1" ...))))
//     (symbol "2N3904" (extends "Q_NPN_EBC")
//       (property "Footprint" "Package_TO_SOT_THT:TO-92_Inline" ...)))
//
// Contract:
//  - indexSymbolLibrary finds every symbol of the file, the lists
//    (symbol NAME ...) right inside (kicad_symbol_lib ...), with its name
//    (quoted or not), where it starts and ends and its line, in one pass
//    over the bytes that keeps the lexer's rules for texts, comments and
//    lists (sexpr_reader.h) and makes no token of the rest. False, with the
//    line and what is wrong, for a file that is no symbol library or that
//    the lexer refuses (a text not closed on its line, a list never
//    closed, a ')' too many, lists nested deeper than 1000).
//  - readSymbol reads one indexed symbol with the lexer: the text of its
//    (extends ...), its (property "Footprint" ...) and (property
//    "ki_fp_filters" ...), and of every (pin ...) in it and in its units
//    its (name ...), (number ...), electrical type, (at X Y ...) and unit
//    (N of the unit "NAME_N_S"; 0 for a pin common to all units or right
//    in the symbol), each name and number once, in file order.
//  - symbolBase is a symbol's nameBase (symbol_names.h) in upper case:
//    LM7805_TO220 and MC78L05_SOT89 stand for LM7805 and MC78L05 in one
//    package each; 2N3904 and AMS1117-3.3 are themselves.
//  - SymbolLibraries reads the files of a set of symbol libraries when a
//    symbol is first asked for, each once, and only those of the
//    libraries it is asked to look in: the enabled, readable ones whose
//    nickname starts with one of the given starts (every one when none is
//    given), and every one of the project's tables. withBase gives every
//    symbol of those whose base is the given one; spelledBy every one whose
//    name a value spells (symbol_names.h), with how; each in the
//    libraries' order. spelledBy holds a value only against the names
//    filed under its digitsKey, and, among those filed under its lookupKey
//    and those with no key, against the names whose heads (their letters
//    and digits up to where a spelling may add or leave out more, '_' and
//    '-' left out) and the value ('/', '-' and '_' left out) start one
//    another: a value's look costs the names it may spell, not every name
//    of its key or of the library. Asked to look in every library, they index only the
//    files they have indexed already, the project's, and those whose
//    (symbol "NAME" texts, read once each into one buffer and kept as the
//    lookupKeys and digitsKeys of their names, hold the key of what is
//    looked for; each symbol found comes with the pins and the
//    footprint it has through (extends ...): a derived symbol takes its
//    parent's pins, and the footprint nearest it along the chain that is
//    not empty, its own first; a chain of more than 16, or one that comes back on itself, or a
//    parent the file lacks, gives the symbol no pins. A file that cannot
//    be read or indexed is passed over, named in problems(); one that is no
//    regular file or is larger than 256 MiB (128 MiB in a 32-bit build) is
//    named in refused(), for the run to stop on, as a footprint file would
//    be.
#ifndef MORV_FOOTPRINTS_SYMBOL_LIBRARY_H
#define MORV_FOOTPRINTS_SYMBOL_LIBRARY_H

#include <stddef.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kicad/library_set.h"
#include "pins/symbol_names.h"
#include "problem.h"

namespace footprints {

struct SymbolEntry {
    std::string name;
    size_t begin = 0, end = 0; // its '(' and the byte after its ')'
    int line = 0;
};

struct SymbolPin {
    std::string name, number;
    std::string type; // power_in, passive, ...
    std::string x, y; // its (at ...), as written
    int unit = 0;
};

struct LibrarySymbol {
    std::string name;
    std::string extends;   // the parent's name; empty for none
    std::string footprint; // "Library:Name"; empty for none
    std::string filters;   // ki_fp_filters: footprint name patterns, blank-separated
    std::vector<SymbolPin> pins;
};

bool indexSymbolLibrary(const std::string& text, std::vector<SymbolEntry>* entries, Problem* problem);
bool readSymbol(const std::string& text, const SymbolEntry& entry, LibrarySymbol* symbol, Problem* problem);
std::string symbolBase(const std::string& name);

// A symbol as a library gives it, its parents' pins and footprint taken in.
struct FoundSymbol {
    std::string library; // its nickname
    std::string name;
    std::string footprint;
    std::string filters;
    std::vector<SymbolPin> pins;
};

class SymbolLibraries {
public:
    explicit SymbolLibraries(const LibrarySet& set);
    ~SymbolLibraries();
    SymbolLibraries(const SymbolLibraries&) = delete;
    SymbolLibraries& operator=(const SymbolLibraries&) = delete;

    std::vector<FoundSymbol> withBase(const std::string& base, const std::vector<std::string>& starts);
    std::vector<std::pair<Spelling, FoundSymbol>> spelledBy(const std::string& value, const std::vector<std::string>& starts);

    const std::vector<std::string>& problems() const { return problems_; }
    const std::string& refused() const { return refused_; }
    size_t filesRead() const { return filesRead_; }
    size_t libraries() const;

private:
    struct File;
    const File* fileOf(size_t library);
    bool wanted(const Library& library, const std::vector<std::string>& starts) const;
    // The library's file, indexed, for a look for these keys ("k:" a
    // lookupKey, "d:" a digitsKey); null when it cannot hold them or be read.
    const File* fileFor(size_t library, const std::vector<std::string>& starts, const std::vector<std::string>& keys);
    FoundSymbol resolved(const File& file, size_t entry, const std::string& nickname);
    using Heads = std::vector<std::pair<std::string, size_t>>; // names' heads and entries
    static void headCandidates(const Heads& heads, const std::string& value, std::vector<size_t>* candidates);

    const LibrarySet& set_;
    std::map<size_t, std::unique_ptr<File>> files_; // by the library's index; null when it cannot be read
    std::map<size_t, std::set<std::string>> screened_; // the keys of a library's names, read without indexing it
    std::string buffer_;
    std::vector<std::string> problems_;
    std::string refused_;
    size_t filesRead_ = 0;
};

} // namespace footprints

#endif
