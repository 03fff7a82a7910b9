// UTF-16 file names in the UTF-8 form that POSIX file functions take.
//
// Contract: utf16ToUtf8 converts the NUL-terminated text, surrogate pairs
// included, and terminates the result. It returns false, leaving the buffer
// unspecified, when the text holds a lone surrogate or the result and its
// terminator do not fit in capacity bytes.
#ifndef MORVKICAD_UTF8_NAME_H
#define MORVKICAD_UTF8_NAME_H

#include <stddef.h>

namespace morv {

bool utf16ToUtf8(const char16_t* text, char* buffer, size_t capacity);

} // namespace morv

#endif
