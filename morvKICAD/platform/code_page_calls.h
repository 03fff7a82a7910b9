// The host's own 8-bit character set, behind a link-time seam like the
// clock's: the "KiCAD S-expr" library links posix/code_page_calls.cpp or
// win32/code_page_calls.cpp; tests link a stand-in for a character set of
// their choosing. The release libraries hold only the real calls.
//
// On Windows the host's 8-bit texts are in the process's ANSI code page, as
// every non-Unicode Windows program's are; on POSIX they are taken to be
// UTF-8.
#ifndef MORVKICAD_CODE_PAGE_CALLS_H
#define MORVKICAD_CODE_PAGE_CALLS_H

#include <stddef.h>

namespace morv {
namespace codepage {

// Reads `length` bytes of a text in the host's character set into UTF-16
// units, room for `length` of them (no character of any ANSI code page is
// fewer bytes than units), and returns how many it wrote. Each byte the
// character set cannot read gives U+FFFD, so a loss shows.
size_t decodeHostBytes(const char* bytes, size_t length, char16_t* units);

} // namespace codepage
} // namespace morv

#endif
