// A part's value against the names of KiCad's symbols, as KiCad names
// them: a lowercase x stands for any one character (MCP1700x-330xxTT for
// MCP1700T-3302E/TT), and the value may carry what makers add to a part's
// name to order it: packing (T, R, X, TR, REEL), lead-free and green
// marks (PBF, G, G1, /NOPB, -F), a grade or temperature letter before a
// package code (LM1117IMPX for LM1117MP), counts after a comma or dash
// (,215, -7). A value that starts with digits may lack the maker's
// letters (78L05 for L78L05_TO92).
//
// Contract:
//  - nameBase is a symbol's name without a last "_PACKAGE" that names a
//    package (TO, SOT, SO, DIP, DPAK, D2PAK, SC, SIP): LM7805_TO220 is
//    LM7805. Case is kept.
//  - isWildcard(name, at) is true for a lowercase x that no lowercase
//    letter but another x touches.
//  - lookupKey is what a name or a value is filed and looked up under:
//    in upper case, its leading letters and the first two digits after
//    them (LM11 for LM1117MP-3.3, 2 for 2N3904); empty when a wildcard
//    or the end comes first (such names are looked through every time).
//    digitsKey is, for a name of one to three letters and then a digit,
//    the digits of lookupKey alone (78 for L78L05); else empty.
//  - spells(value, name) tells how the value (normalizedValue) spells the
//    symbol's nameBase: exactly (every character, each wildcard one
//    character of the value), ordered (exactly but for the makers'
//    additions above, and an Eagle device name after a '-': a package, as
//    2N3904-TO92, or a lead form, as BC547-STRAIGHT), packaged (ordered
//    but for a package code the name ends in and the value leaves out:
//    TL431 for TL431LP, MIC5205-3.3 for MIC5205-3.3YM5), prefixed
//    (ordered, once the symbol's leading letters are taken off, for a
//    value that starts with two digits), family (exactly the name up to
//    a '-' or a wildcard after its digits, which the value leaves out with
//    all that follows: MCP1700 for MCP1700x-330xxTT), or not. A value or
//    name longer than 64 characters spells nothing.
#ifndef MORV_FOOTPRINTS_SYMBOL_NAMES_H
#define MORV_FOOTPRINTS_SYMBOL_NAMES_H

#include <stddef.h>

#include <string>

namespace footprints {

enum class Spelling { none, exactly, ordered, packaged, prefixed, family };

std::string nameBase(const std::string& name);
bool isWildcard(const std::string& name, size_t at);
std::string lookupKey(const std::string& name);
std::string digitsKey(const std::string& name);
Spelling spells(const std::string& value, const std::string& name);

} // namespace footprints

#endif
