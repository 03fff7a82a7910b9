// What check shows: a line per part and the suggestions per group, as
// text for a person, as JSON for scripts, as a map for apply, and as a
// page (report_html.h).
//
// Contract:
//  - checkText lists every part: its reference, footprint text and verdict,
//    then each group not found with its parts and suggestions, then a
//    count.
//  - checkJson is {"components": [...]}, one object per part in file order:
//    "ref", "footprint" (the text as KiCad reads it), "found" (whether
//    KiCad finds a footprint; null when that cannot be told, for a library
//    of a type read nowhere here), "resolved" ("Library:Name", or null),
//    "reason" (why not, the pins the footprint has no pad for, or the
//    warning a bare name gets; null when there is none) and "candidates"
//    (the group's suggestions as "Library:Name", best first; empty when
//    there is no problem), "pin_map" and "notes".
//  - mapText has, per group, a comment naming its parts and why, the first
//    suggestion as a line apply reads when it is sure (suggestions.h), and
//    the others as comment lines that read as map lines once their '#'
//    goes, each with its pin map's pairs after the footprint (none when it
//    is empty); a group whose first is not sure has every line commented,
//    after a comment "to choose:" with its doubts; a group without
//    suggestions gets a comment only. mapGroupsText is its groups alone,
//    without the heading.
//  - checkText says after each group's suggestions whether the first is
//    sure or what there is to choose; checkJson gives each part with
//    candidates "sure" (whether the first is) and "to_choose" (its
//    doubts, empty when it is sure).
#ifndef MORV_FOOTPRINTS_REPORT_H
#define MORV_FOOTPRINTS_REPORT_H

#include <string>

#include "check.h"
#include "text.h"

namespace footprints {

struct Report {
    std::string netlistFile;
    const Netlist& netlist;
    const LibrarySet& libraries;
    const Check& check;
    const LibrarySet* symbols = nullptr; // the symbol libraries pin maps were looked for in
};

std::string checkText(const Report& report);
std::string checkJson(const Report& report);
std::string mapText(const Report& report, const std::string& version);
std::string mapGroupsText(const Report& report);
// The same, handed on in pieces as they are made (text.h).
void writeCheckText(const Report& report, const TextSink& sink);
void writeCheckJson(const Report& report, const TextSink& sink);
void writeMapText(const Report& report, const std::string& version, const TextSink& sink);

// Why a group has no suggestion: no name matched, or none with the pads.
std::string noSuggestion(const PartGroup& group);

// What there is to choose of a first suggestion that is not sure: "to
// choose: " and its doubts.
std::string toChoose(const Suggestion& first);

} // namespace footprints

#endif
