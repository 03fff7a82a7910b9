// On POSIX the host's texts are taken to be UTF-8: a byte that is not part
// of well-formed UTF-8 cannot be read.
#include "platform/code_page_calls.h"

#include "core/utf8.h"

namespace morv {
namespace codepage {

size_t decodeHostBytes(const char* bytes, size_t length, char16_t* units) {
    return decodeUtf8Replacing(bytes, length, units);
}

} // namespace codepage
} // namespace morv
