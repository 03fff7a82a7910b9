// The components' reference texts, kept so that each node is matched with
// one lookup instead of a scan over every component: the writer's time
// grows with the size of the netlist, not with components × nodes.
//
// Contract:
//  - A text is found when it equals an added reference text byte for byte,
//    same length, case and blanks; a null text is never found.
//  - No byte past the terminator of a looked-up text is read.
//  - Memory grows with the number and length of the added texts. Every
//    function that needs more returns false when it cannot be had; the set
//    is then still valid for freeReferenceSet, which releases everything.
#ifndef MORVKICAD_SEXPR_REFERENCE_SET_H
#define MORVKICAD_SEXPR_REFERENCE_SET_H

#include <stddef.h>
#include <stdint.h>

#include "reference_text.h"

namespace morv {
namespace sexpr {

struct ReferenceSlot {
    uint32_t hash;
    uint32_t offset; // of the text in `texts`, plus 1; 0 for an empty slot
};

struct ReferenceSet {
    ReferenceSlot* slots;
    uint32_t mask;  // slot count - 1; the count is a power of two
    unsigned shift; // 32 - log2 of the slot count
    char* texts;    // the added texts, each with its terminator
    size_t used;
    size_t capacity;
};

// Room for `count` texts without growing the slots.
bool initReferenceSet(ReferenceSet* set, int32_t count);
bool addReference(ReferenceSet* set, const ReferenceText& reference);
// True when text is in the set; *length is then its length in bytes.
bool findReference(const ReferenceSet& set, const char* text, size_t* length);
void freeReferenceSet(ReferenceSet* set);

} // namespace sexpr
} // namespace morv

#endif
