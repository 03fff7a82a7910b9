#include "core/reference_text.h"

#include <stdint.h>
#include <string.h>

namespace morv {

ReferenceText makeReferenceText(const Component& component) {
    ReferenceText reference{};
    reference.prefix = component.refPrefix != nullptr ? component.refPrefix : "";
    reference.prefixLength = strlen(reference.prefix);
    char digits[kDecimalRoom];
    const char* const start = decimalBefore(digits + sizeof digits, component.refNumber);
    reference.numberLength = static_cast<size_t>(digits + sizeof digits - start);
    memcpy(reference.number, start, reference.numberLength);
    reference.number[reference.numberLength] = '\0';
    return reference;
}

} // namespace morv
