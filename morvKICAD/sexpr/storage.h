// Working storage that grows as a call needs more of it.
//
// Contract: growStorage makes *block hold at least `count` items of `size`
// bytes, keeping what it held. Each growth at least doubles the capacity,
// so many small needs cost few allocations. When the memory cannot be had,
// or the bytes would not fit in a size_t, it returns false and leaves the
// block and the capacity as they were, still valid for free().
#ifndef MORVKICAD_SEXPR_STORAGE_H
#define MORVKICAD_SEXPR_STORAGE_H

#include <stddef.h>

namespace morv {
namespace sexpr {

bool growStorage(void** block, size_t* capacity, size_t count, size_t size);

} // namespace sexpr
} // namespace morv

#endif
