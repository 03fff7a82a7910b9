#include "sexpr/storage.h"

#include <stdint.h>
#include <stdlib.h>

namespace morv {
namespace sexpr {

bool growStorage(void** block, size_t* capacity, size_t count, size_t size) {
    if (count <= *capacity) return true;
    size_t grown = *capacity > SIZE_MAX / 2 ? count : *capacity * 2;
    if (grown < count) grown = count;
    if (grown > SIZE_MAX / size) return false;
    void* larger = realloc(*block, grown * size);
    if (larger == nullptr) return false;
    *block = larger;
    *capacity = grown;
    return true;
}

} // namespace sexpr
} // namespace morv
