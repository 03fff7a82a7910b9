// The body of each plug-in's typeName export.
//
// Contract: copyTypeName copies name into buffer, cut or zero-filled to
// exactly capacity - 1 units, and sets buffer[capacity - 1] to zero, so
// exactly capacity units are written. A null buffer or a capacity below 1
// writes nothing. It returns 0.
#ifndef MORVKICAD_TYPE_NAME_H
#define MORVKICAD_TYPE_NAME_H

#include <stdint.h>

namespace morv {

int32_t copyTypeName(const char16_t* name, char16_t* buffer, int32_t capacity);

} // namespace morv

#endif
