// UTF-8 and UTF-16, both ways, for the host's file names.
//
// Contract: invalid input (a malformed UTF-8 sequence, a lone surrogate)
// gives U+FFFD in its place, so isValidUtf8 is how callers refuse it.
#ifndef MORV_HOST_UTF_H
#define MORV_HOST_UTF_H

#include <string>

namespace host {

bool isValidUtf8(const std::string& text);
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

} // namespace host

#endif
