#include "morvKICAD.h"

extern "C" int32_t MORV_CALL typeName(char16_t* buffer, int32_t capacity) {
    static constexpr char16_t kName[] = u"KiCAD";
    if (buffer == nullptr || capacity < 1) return 0;
    // A bounded copy: cut at capacity - 1 units or zero-filled up to there.
    int32_t i = 0;
    for (; i < capacity - 1 && kName[i] != 0; ++i) buffer[i] = kName[i];
    for (; i < capacity; ++i) buffer[i] = 0;
    return 0;
}
