// The small text and path rules that several parts of morv-footprints
// share, each written once.
//
// Contract:
//  - lowered changes ASCII letters only; every other byte stays.
//  - baseName is a path's last name, after any '/' or '\', trailing
//    separators dropped ("a/b.pretty/" gives "b.pretty").
//  - quoted writes a text in double quotes with '"', '\', LF, CR and tab
//    escaped (\" \\ \n \r \t), so that both a map (readMap) and KiCad's
//    S-expression reader read back the very text.
//  - keepFirstOfEach drops every text equal to one before it and keeps
//    the rest in their order, in a time that grows as n log n.
#ifndef MORV_FOOTPRINTS_TEXT_H
#define MORV_FOOTPRINTS_TEXT_H

#include <string>
#include <vector>

namespace footprints {

constexpr double kPi = 3.14159265358979323846;

std::string lowered(const std::string& text);
std::string baseName(const std::string& path);
std::string quoted(const std::string& text);
void keepFirstOfEach(std::vector<std::string>* texts);

} // namespace footprints

#endif
