#include "core/reference_text.h"

#include <stdint.h>
#include <string.h>

namespace morv {

ReferenceText makeReferenceText(const Component& component) {
    ReferenceText reference{};
    reference.prefix = component.refPrefix != nullptr ? component.refPrefix : "";
    reference.prefixLength = strlen(reference.prefix);
    // Digits from the end; the magnitude is taken in 64 bits so that
    // INT32_MIN needs no special case.
    char digits[11];
    size_t count = 0;
    int64_t magnitude = component.refNumber;
    if (magnitude < 0) magnitude = -magnitude;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    size_t length = 0;
    if (component.refNumber < 0) reference.number[length++] = '-';
    while (count > 0) reference.number[length++] = digits[--count];
    reference.number[length] = '\0';
    reference.numberLength = length;
    return reference;
}

} // namespace morv
