// Open addressing with linear probing at a load of at most one half.
#include "sexpr/reference_set.h"

#include <stdlib.h>
#include <string.h>

#include "sexpr/quoted_text.h"
#include "sexpr/storage.h"

namespace morv {
namespace sexpr {
namespace {

// Room for `needed` more bytes in the tails, whose offsets the slots hold
// in 32 bits.
bool growTails(ReferenceSet* set, size_t needed) {
    if (needed > UINT32_MAX - set->used) return false;
    void* tails = set->tails;
    const bool grown = growStorage(&tails, &set->capacity, set->used + needed, 1);
    set->tails = static_cast<char*>(tails);
    return grown;
}

// Most boards repeat no reference, so the counts wait for the first repeat.
bool countRepeat(ReferenceSet* set, uint32_t slot, uint32_t* occurrence) {
    if (set->repeats == nullptr) {
        set->repeats = static_cast<uint32_t*>(calloc(size_t{set->mask} + 1, sizeof(uint32_t)));
        if (set->repeats == nullptr) return false;
    }
    *occurrence = ++set->repeats[slot];
    return true;
}

// A reference that its head holds whole, as most do, without a test of
// the length for each byte; the number's digits are plain.
bool shortReferenceKey(const ReferenceText& reference, ReferenceKey* key) {
    uint64_t head = 0;
    bool plain = true;
    const size_t prefixLength = reference.prefixLength;
    for (size_t i = 0; i < prefixLength; ++i) {
        const auto byte = static_cast<unsigned char>(reference.prefix[i]);
        head |= uint64_t{byte} << (8 * i);
        plain &= kPlainBytes.of[byte];
    }
    for (size_t i = 0; i < reference.numberLength; ++i)
        head |= uint64_t{static_cast<unsigned char>(reference.number[i])} << (8 * (prefixLength + i));
    const auto length = static_cast<uint32_t>(prefixLength + reference.numberLength);
    *key = ReferenceKey{head, length, finishHash(head, length, kFnvBasis), plain};
    return true;
}

} // namespace

bool referenceKey(const ReferenceText& reference, ReferenceKey* key) {
    if (reference.numberLength <= kHeadBytes && reference.prefixLength <= kHeadBytes - reference.numberLength)
        return shortReferenceKey(reference, key);
    KeyBuilder builder;
    for (size_t i = 0; i < reference.prefixLength; ++i) builder.add(static_cast<unsigned char>(reference.prefix[i]));
    for (size_t i = 0; i < reference.numberLength; ++i) builder.add(static_cast<unsigned char>(reference.number[i]));
    return builder.finish(key);
}

bool initReferenceSet(ReferenceSet* set, int32_t count) {
    *set = ReferenceSet{};
    unsigned bits = 4;
    while (bits < 31 && (uint32_t{1} << (bits - 1)) < static_cast<uint32_t>(count > 0 ? count : 0)) ++bits;
    const uint32_t slots = uint32_t{1} << bits;
    if (count > 0 && static_cast<uint32_t>(count) > slots / 2) return false;
    set->mask = slots - 1;
    set->shift = 32 - bits;
    set->slots = static_cast<ReferenceSlot*>(calloc(slots, sizeof(ReferenceSlot)));
    set->capacity = 256;
    set->tails = static_cast<char*>(malloc(set->capacity));
    return set->slots != nullptr && set->tails != nullptr;
}

bool addReference(ReferenceSet* set, const ReferenceText& reference, const ReferenceKey& key, uint32_t* occurrence) {
    // A longer text is assembled at the end of the tails, where its tail
    // then stays; a short one lives in its slot alone.
    const size_t tail = key.length > kHeadBytes ? key.length - kHeadBytes : 0;
    char* text = nullptr;
    if (tail > 0) {
        if (key.length > set->capacity - set->used && !growTails(set, key.length)) return false;
        text = set->tails + set->used;
        memcpy(text, reference.prefix, reference.prefixLength);
        memcpy(text + reference.prefixLength, reference.number, reference.numberLength);
    }
    for (uint32_t i = slotIndex(*set, key.hash);; i = (i + 1) & set->mask) {
        ReferenceSlot& slot = set->slots[i];
        if (slot.length == 0) {
            if (tail > 0) memmove(text, text + kHeadBytes, tail);
            slot = ReferenceSlot{key.head, key.length, static_cast<uint32_t>(set->used)};
            set->used += tail;
            *occurrence = 0;
            return true;
        }
        if (sameText(*set, slot, key, text)) return countRepeat(set, i, occurrence);
    }
}

bool sameTail(const ReferenceSet& set, const ReferenceSlot& slot, const char* text) {
    return memcmp(set.tails + slot.tail, text + kHeadBytes, slot.length - kHeadBytes) == 0;
}

void freeReferenceSet(ReferenceSet* set) {
    free(set->slots);
    free(set->tails);
    free(set->repeats);
    *set = ReferenceSet{};
}

} // namespace sexpr
} // namespace morv
