// The pinouts of common three-lead parts as their makers' datasheets give
// them, for what KiCad's symbol libraries lack or where none are
// installed: one row per family and package, each citing the datasheet
// that gives its pads (maker, document, revision, page) or the KiCad
// symbols it stands beside. Only the leads' numbers count here:
// every package is one of KiCad's footprints, whose pads carry the
// makers' lead numbers (JEDEC's, for TO-92 and SOT-23).
//
// A row's value pattern, matched against the whole value:
//   2N3904         these characters (letters in any case), - , . / _ + too
//   #              one digit
//   (A|B C)        one of these
//   [A|B]          one of these, or nothing
//   ...            at the end: anything
// Each character is a token of the pattern language of token_pattern.h,
// which matches in time linear in the value, on a stack that does not grow
// with it.
//
// Contract:
//  - pinoutTable gives the rows, in the table's order. A row's status:
//    agreed (the maker's datasheet its source cites gives these pads),
//    disputed (its source cites two pinouts for the same name and
//    package), noProposal (the value names another package than the
//    footprint's), unverified (no datasheet text read here gives its
//    pads: used only where a KiCad symbol of the value agrees, which is
//    then the source named).
//  - normalizedValue is a value as the rows read it: blanks taken out,
//    ASCII letters in upper case, U+00B5 and U+03BC (micro) as U.
//  - matchesRow is true when the normalized value is one the row's pattern
//    spells; a value longer than 64 bytes is none.
//  - pinoutRows gives every row of that package whose pattern the value
//    matches, in the table's order.
//  - packageKey is the package of a KiCad footprint's name (with or
//    without its "Library:"), one of the rows' packages: the TO-92,
//    SOT-23, TO-220-3, TO-126-3, SOT-89-3, SOT-223, TO-252 and DIP-4
//    footprints KiCad 10.0.7 holds, by their very names; empty for any other, however
//    close (TO-92L, SOT-23W, TO-220F-3, TO-252-2_TabPin1 are not).
//    leadPackage is the same leads whatever number the tab has: "SOT-223"
//    for both SOT-223 keys, "TO-252" for both TO-252 keys.
//  - rowPads are a row's pads and what each lead is, "1=E 2=B 3=C" as
//    {1, E}, {2, B}, {3, C}; a "(tab=C)" note is no pad; "-" gives none.
#ifndef MORV_FOOTPRINTS_PINOUT_TABLE_H
#define MORV_FOOTPRINTS_PINOUT_TABLE_H

#include <string>
#include <utility>
#include <vector>

namespace footprints {

enum class PinoutStatus { agreed, disputed, noProposal, unverified };

struct PinoutRow {
    const char* family;
    const char* pattern;
    const char* package;
    const char* pads;    // "1=E 2=B 3=C"; "-" for none
    PinoutStatus status;
    const char* symbols; // "Library:Name" of KiCad's symbols checked, blank-separated; "" for none
    const char* source;  // the maker's sheet, as found
};

const std::vector<PinoutRow>& pinoutTable();

std::string normalizedValue(const std::string& value);
bool matchesRow(const PinoutRow& row, const std::string& normalized);
std::vector<const PinoutRow*> pinoutRows(const std::string& normalized, const std::string& package);

std::string packageKey(const std::string& footprint);
std::string leadPackage(const std::string& key);

std::vector<std::pair<std::string, std::string>> rowPads(const PinoutRow& row);

} // namespace footprints

#endif
