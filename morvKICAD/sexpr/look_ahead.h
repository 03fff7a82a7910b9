// How far ahead of the writer memory is fetched, and how many lookups in
// the reference set are started at once. The host's texts and arrays lie
// wherever it put them, and the set's slots anywhere in the set; on a large
// board each is a cache miss, and the writer would wait for them one at a
// time. Reads started this many records before they are needed arrive
// together (bench/: at 100,000 parts the writer takes over a third longer
// without).
#ifndef MORVKICAD_SEXPR_LOOK_AHEAD_H
#define MORVKICAD_SEXPR_LOOK_AHEAD_H

#include <stdint.h>

#include "core/records.h"

namespace morv {
namespace sexpr {

constexpr int32_t kLookAhead = 32;

// The record kLookAhead places after `record` among `records`, or null
// when there is none.
template <typename Record>
const Record* recordAhead(const Records<Record>& records, const Record& record) {
    return records.end() - &record > kLookAhead ? &record + kLookAhead : nullptr;
}

// Starts reading the memory at address; a null address is left alone.
inline void prefetch(const void* address) {
    if (address != nullptr) __builtin_prefetch(address);
}

} // namespace sexpr
} // namespace morv

#endif
