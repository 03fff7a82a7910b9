#include "core/type_name.h"

namespace morv {

int32_t copyTypeName(const char16_t* name, char16_t* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity < 1) return 0;
    int32_t i = 0;
    for (; i < capacity - 1 && name[i] != 0; ++i) buffer[i] = name[i];
    for (; i < capacity; ++i) buffer[i] = 0;
    return 0;
}

} // namespace morv
