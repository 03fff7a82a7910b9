// The per-component pin list: every node of every net that names one
// component, paired with its net's name and put in pin order.
//
// Contract:
//  - A node matches when its reference equals the reference text byte for
//    byte, same length, case and blanks; a null reference matches nothing.
//  - No byte past the terminator of a node's reference is read.
//  - collectPins lists every matching node once per occurrence, in pin
//    order, and returns the count, 0 to kMaxPinsPerComponent; one match more
//    returns kPinListOverflow.
//  - comparePins orders by the leading decimal number of each pin text
//    (optional white space and sign, then digits; anything else reads as 0),
//    compared by exact value whatever its length, then byte for byte as
//    unsigned bytes. A null pin counts as the empty text.
#ifndef MORVKICAD_PIN_LIST_H
#define MORVKICAD_PIN_LIST_H

#include <stddef.h>
#include <stdint.h>

#include "core/reference_text.h"
#include "morvKICAD.h"

namespace morv {

struct PinEntry {
    const char* pin;     // the node's pin, possibly null
    const char* netName; // the name of the net that holds the node
};

constexpr int32_t kPinListOverflow = -1;

int32_t collectPins(const ReferenceText& reference, const NetList& netList, PinEntry* pinList);

// Negative when left goes first, positive when right goes first, else 0.
int comparePins(const PinEntry& left, const PinEntry& right);

} // namespace morv

#endif
