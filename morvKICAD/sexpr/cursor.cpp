#include "sexpr/cursor.h"

namespace morv {
namespace sexpr {

char* flushAt(OutputBuffer* out, char* at) {
    out->used = static_cast<size_t>(at - out->block);
    flushOutput(out);
    return out->block + out->used;
}

char* putLongAt(OutputBuffer* out, char* at, const char* bytes, size_t length) {
    out->used = static_cast<size_t>(at - out->block);
    appendBytes(out, bytes, length);
    return out->block + out->used;
}

} // namespace sexpr
} // namespace morv
