// Open addressing with linear probing at a load of at most one half; each
// slot keeps the text's hash, so a probe rarely has to look at the text.
#include "reference_set.h"

#include <stdlib.h>
#include <string.h>

namespace morv {
namespace sexpr {
namespace {

// FNV-1a over the text; *length is set to the text's length.
uint32_t hashText(const char* text, size_t* length) {
    uint32_t hash = 2166136261u;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    for (; bytes[i] != '\0'; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    *length = i;
    return hash;
}

// The top bits of the product, where FNV's bits are best mixed.
uint32_t firstSlot(const ReferenceSet& set, uint32_t hash) { return (hash * 0x9E3779B1u) >> set.shift; }

bool growTexts(ReferenceSet* set, size_t needed) {
    size_t capacity = set->capacity;
    while (capacity - set->used < needed) {
        if (capacity > SIZE_MAX / 2) return false;
        capacity *= 2;
    }
    if (capacity > UINT32_MAX) return false; // slots hold 32-bit offsets
    char* texts = static_cast<char*>(realloc(set->texts, capacity));
    if (texts == nullptr) return false;
    set->texts = texts;
    set->capacity = capacity;
    return true;
}

} // namespace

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
    set->texts = static_cast<char*>(malloc(set->capacity));
    return set->slots != nullptr && set->texts != nullptr;
}

bool addReference(ReferenceSet* set, const ReferenceText& reference) {
    const size_t length = referenceLength(reference);
    if (length + 1 > set->capacity - set->used && !growTexts(set, length + 1)) return false;
    char* text = set->texts + set->used;
    memcpy(text, reference.prefix, reference.prefixLength);
    memcpy(text + reference.prefixLength, reference.number, reference.numberLength + 1);
    size_t ignored;
    const uint32_t hash = hashText(text, &ignored);
    for (uint32_t i = firstSlot(*set, hash);; i = (i + 1) & set->mask) {
        ReferenceSlot& slot = set->slots[i];
        if (slot.offset == 0) {
            slot = ReferenceSlot{hash, static_cast<uint32_t>(set->used + 1)};
            set->used += length + 1;
            return true;
        }
        if (slot.hash == hash && strcmp(set->texts + slot.offset - 1, text) == 0) return true; // a duplicate
    }
}

bool findReference(const ReferenceSet& set, const char* text, size_t* length) {
    if (text == nullptr) return false;
    const uint32_t hash = hashText(text, length);
    for (uint32_t i = firstSlot(set, hash);; i = (i + 1) & set.mask) {
        const ReferenceSlot& slot = set.slots[i];
        if (slot.offset == 0) return false;
        if (slot.hash == hash && strcmp(set.texts + slot.offset - 1, text) == 0) return true;
    }
}

void freeReferenceSet(ReferenceSet* set) {
    free(set->slots);
    free(set->texts);
    *set = ReferenceSet{};
}

} // namespace sexpr
} // namespace morv
