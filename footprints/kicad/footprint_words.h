// The words of a footprint that KiCad's chooser searches besides its name:
// the (descr "...") and (tags "...") of its .kicad_mod, which KiCad writes
// before the properties, pads and drawings, so that a file's first
// kilobytes hold them.
//
// Contract:
//  - describedWords gives the texts of a footprint file's first (descr ...)
//    and (tags ...), each unquoted (\" and \\ read as " and \), joined by a
//    blank, in lower case; "" for a file that has neither before its first
//    (pad, (fp_ or (property, or in its first kFootprintHead bytes.
//  - describedWordsOf does the same for the text of a file's start.
#ifndef MORV_FOOTPRINTS_FOOTPRINT_WORDS_H
#define MORV_FOOTPRINTS_FOOTPRINT_WORDS_H

#include <stddef.h>

#include <string>

namespace footprints {

constexpr size_t kFootprintHead = 4096;

std::string describedWordsOf(const std::string& start);
std::string describedWords(const std::string& path);

} // namespace footprints

#endif
