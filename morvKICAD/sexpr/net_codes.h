// The nets' codes. KiCad names a net whose name is empty (or not UTF-8)
// "N-00000" followed by its code, so a code is never one that would give
// the name of another net: every net stays apart from every other.
//
// Contract:
//  - nextNetCode gives 1, 2, 3, ... in turn, skipping each number k for
//    which "N-00000" followed by k in decimal is the name of a net in the
//    netlist. Codes are distinct and at least 1.
//  - initNetCodes returns false when it cannot get the memory it needs;
//    freeNetCodes releases it either way.
#ifndef MORVKICAD_SEXPR_NET_CODES_H
#define MORVKICAD_SEXPR_NET_CODES_H

#include <stddef.h>
#include <stdint.h>

#include "morvKICAD.h"

namespace morv {
namespace sexpr {

struct NetCodes {
    uint64_t* taken; // the numbers to skip, ascending
    size_t takenCount;
    size_t nextTaken;
    uint64_t next;
};

bool initNetCodes(NetCodes* codes, const NetList& netList);
uint64_t nextNetCode(NetCodes* codes);
void freeNetCodes(NetCodes* codes);

} // namespace sexpr
} // namespace morv

#endif
