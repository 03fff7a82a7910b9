// The lead order a footprint text states in its name (Eagle's TO92-EBC,
// SOT23-BEC, TO-220_GDS; KiCad 4's TO92DGS), read as KiCad numbers such an
// order: its symbols Q_NPN_EBC, Q_NMOS_GDS and the rest number the pins 1,
// 2, 3 in the order of their letters.
//
// Contract:
//  - statedLeadOrder is the one order a text states: a word (between
//    separators, after any library prefix) that is three letters, each
//    once, of E, B and C or of G, D and S, in any case, or that ends in
//    them after a digit (TO92DGS); in upper case. Empty where no word or
//    more than one states one.
//  - leadOrderPairs sends each of the pins to its letter's place in the
//    order (E=1 B=2 C=3 for EBC), in the pins' order; empty unless the
//    pins are the order's letters, each once, and nothing else.
//  - leadOrderSymbol names the KiCad symbol that numbers the order so
//    ("Transistor_BJT:Q_NPN_EBC"); every order statedLeadOrder gives has
//    one.
//  - padsInRow: whether the pads numbered 1 to leads each stand, their
//    first of each number, on one straight line (TO-92_Inline, TO-220; not
//    SOT-23, nor TO-92's triangle), where each of them is.
//  - reversedPairs: whether one map puts each pin on the pad that the
//    other, read from the last pad, does (a part turned round on a row).
#ifndef MORV_FOOTPRINTS_LEAD_ORDER_H
#define MORV_FOOTPRINTS_LEAD_ORDER_H

#include <string>
#include <utility>
#include <vector>

#include "kicad/footprint_file.h"

namespace footprints {

std::string statedLeadOrder(const std::string& text);

std::vector<std::pair<std::string, std::string>> leadOrderPairs(const std::string& order, const std::vector<std::string>& pins);

std::string leadOrderSymbol(const std::string& order);

bool padsInRow(const Footprint& footprint, size_t leads);

bool reversedPairs(const std::vector<std::pair<std::string, std::string>>& a,
                   const std::vector<std::pair<std::string, std::string>>& b, size_t leads);

} // namespace footprints

#endif
