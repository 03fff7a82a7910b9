// The components' reference texts, kept so that each node is matched with
// one lookup instead of a scan over every component: the writer's time
// grows with the size of the netlist, not with components × nodes.
//
// Contract:
//  - A text is found when it equals an added reference text byte for byte,
//    same length, case and blanks; a null text is never found.
//  - addReference counts the texts added: the first time a text is added
//    it gives occurrence 0, the next time 1, and so on. The counts take
//    storage only once some text is added a second time.
//  - No byte past the terminator of a looked-up text is read.
//  - readKey gives a text's length and whether it is plain ASCII that a
//    quoted text holds as it is, in the same pass that prepares its lookup.
//  - Memory grows with the number and length of the added texts. Every
//    function that needs more returns false when it cannot be had; the set
//    is then still valid for freeReferenceSet, which releases everything.
#ifndef MORVKICAD_SEXPR_REFERENCE_SET_H
#define MORVKICAD_SEXPR_REFERENCE_SET_H

#include <stddef.h>
#include <stdint.h>

#include "core/reference_text.h"
#include "sexpr/quoted_text.h"

namespace morv {
namespace sexpr {

constexpr size_t kHeadBytes = 8;

// A text as the set compares it: its first bytes, zero-padded, its length
// and a hash of all of it. The head holds byte i of the text in bits 8i to
// 8i + 7 (headBytes gives them back), built in a register as the text is
// read: eight byte stores read back as one word would wait for all eight.
struct ReferenceKey {
    uint64_t head;
    uint32_t length;
    uint32_t hash;
    bool plain; // ASCII, and no byte that isEscaped (quoted_text.h)
};

// Most references fit in the head, so a probe seldom leaves the slots.
struct ReferenceSlot {
    uint64_t head;
    uint32_t length; // 0 for an empty slot: a reference text has a digit
    uint32_t tail;   // where the bytes past the head start in `tails`
};

struct ReferenceSet {
    ReferenceSlot* slots;
    uint32_t mask;  // slot count - 1; the count is a power of two
    unsigned shift; // 32 - log2 of the slot count
    char* tails;    // the bytes past the head of the longer texts
    size_t used;
    size_t capacity;
    uint32_t* repeats; // by slot, how often its text was added again; null until one is
};

// Room for `count` texts without growing the slots.
bool initReferenceSet(ReferenceSet* set, int32_t count);
// The key of a NUL-terminated text, or of a reference text; false for a
// text longer than 4 GiB, which is not keyed.
inline bool readKey(const char* text, ReferenceKey* key);
bool referenceKey(const ReferenceText& reference, ReferenceKey* key);
// Adds a reference text under its key and gives how often it had been
// added before.
bool addReference(ReferenceSet* set, const ReferenceText& reference, const ReferenceKey& key, uint32_t* occurrence);
// The slot a key's lookup starts at, for fetching it early.
inline const ReferenceSlot* firstSlotOf(const ReferenceSet& set, const ReferenceKey& key);
inline bool containsKey(const ReferenceSet& set, const ReferenceKey& key, const char* text);
void freeReferenceSet(ReferenceSet* set);

// The bytes of a head, in the text's order.
inline void headBytes(uint64_t head, char (&bytes)[kHeadBytes]) {
    for (size_t i = 0; i < kHeadBytes; ++i) bytes[i] = static_cast<char>(head >> (8 * i));
}

// readKey, firstSlotOf and containsKey are inline: the node stream calls
// them for every node, and a call apiece cost more than a short text's key.

constexpr uint32_t kFnvBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

inline uint32_t finishHash(uint64_t head, uint32_t length, uint32_t tailHash) {
    uint64_t mixed = (head ^ (static_cast<uint64_t>(length) << 56) ^ tailHash) * 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(mixed >> 32);
}

inline uint32_t slotIndex(const ReferenceSet& set, uint32_t hash) { return hash >> set.shift; }

// Takes a text's bytes one at a time, as readKey and referenceKey give them.
struct KeyBuilder {
    uint64_t head = 0;
    size_t length = 0;
    uint32_t tailHash = kFnvBasis; // FNV-1a over the bytes past the head
    bool plain = true;

    void add(unsigned char byte) {
        if (length < kHeadBytes) {
            head |= uint64_t{byte} << (8 * length);
        } else {
            tailHash = (tailHash ^ byte) * kFnvPrime;
        }
        plain &= kPlainBytes.of[byte];
        ++length;
    }

    bool finish(ReferenceKey* key) const {
        if (length > UINT32_MAX) return false;
        key->head = head;
        key->length = static_cast<uint32_t>(length);
        key->hash = finishHash(key->head, key->length, tailHash);
        key->plain = plain;
        return true;
    }
};

// The head and the tail in loops of their own: no test of the length for
// each byte of a short text, as most are.
inline bool readKey(const char* text, ReferenceKey* key) {
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    KeyBuilder builder;
    for (; builder.length < kHeadBytes && at[builder.length] != '\0'; ++builder.length) {
        builder.head |= uint64_t{at[builder.length]} << (8 * builder.length);
        builder.plain &= kPlainBytes.of[at[builder.length]];
    }
    for (; at[builder.length] != '\0'; ++builder.length) {
        builder.tailHash = (builder.tailHash ^ at[builder.length]) * kFnvPrime;
        builder.plain &= kPlainBytes.of[at[builder.length]];
    }
    return builder.finish(key);
}

inline const ReferenceSlot* firstSlotOf(const ReferenceSet& set, const ReferenceKey& key) {
    return set.slots + slotIndex(set, key.hash);
}

// The bytes past the head of a text as long as the slot's.
bool sameTail(const ReferenceSet& set, const ReferenceSlot& slot, const char* text);

inline bool sameText(const ReferenceSet& set, const ReferenceSlot& slot, const ReferenceKey& key, const char* text) {
    if (slot.head != key.head || slot.length != key.length) return false;
    return key.length <= kHeadBytes || sameTail(set, slot, text);
}

inline bool containsKey(const ReferenceSet& set, const ReferenceKey& key, const char* text) {
    for (uint32_t i = slotIndex(set, key.hash);; i = (i + 1) & set.mask) {
        const ReferenceSlot& slot = set.slots[i];
        if (slot.length == 0) return false;
        if (sameText(set, slot, key, text)) return true;
    }
}

} // namespace sexpr
} // namespace morv

#endif
