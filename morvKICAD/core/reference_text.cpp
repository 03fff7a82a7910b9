#include "core/reference_text.h"

#include <stdint.h>
#include <string.h>

namespace morv {

// The digits are written before a run of zeros and copied with them, the
// whole of `number` at once: a copy of a fixed size, and its terminator.
ReferenceText makeReferenceText(const Component& component) {
    ReferenceText reference;
    reference.prefix = component.refPrefix != nullptr ? component.refPrefix : "";
    reference.prefixLength = strlen(reference.prefix);
    char digits[kDecimalRoom + sizeof reference.number] = {};
    char* const end = digits + kDecimalRoom;
    const char* const start = decimalBefore(end, component.refNumber);
    reference.numberLength = static_cast<size_t>(end - start);
    memcpy(reference.number, start, sizeof reference.number);
    return reference;
}

} // namespace morv
