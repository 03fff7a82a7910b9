// What KiCad 10.0.7's board editor does with a part's footprint text, by
// the rules measured in it (docs/footprints.md, "How KiCad finds a
// footprint"): found, and in which library, or not, and why.
//
// Contract:
//  - S-expression: a text that is not UTF-8 is no footprint. The text up
//    to its first ':' is the nickname, the rest the name, in which ':',
//    '\', '<', '>', '"', tab, CR and LF become '_' and every other
//    character stays, other control characters (U+0001, U+001F, U+007F)
//    among them, as in KiCad 10.0.7; no ':' or an empty nickname makes a
//    bare name; an empty name is no footprint. Nothing is trimmed, and
//    case counts.
//  - Legacy: the whole text is a bare name; one holding ':' is never
//    found. A part whose line was split is reported as such when its
//    footprint is not found.
//  - Library:Name looks in the library of that nickname only: it must be
//    in the tables, enabled, its folder there, hold the name, and the file
//    must read as a footprint. A bare name takes the first library, in
//    KiCad's order of nicknames (nicknameBefore), of those enabled whose
//    file of that name reads as a footprint.
//  - A footprint found that lacks a pad for one of the part's pins is
//    placed by KiCad with that pin unconnected: missingPads, naming them.
//  - A library of a type other than KiCad cannot be read here, so what
//    KiCad does cannot be told: Library:Name in one, or a bare name that
//    no library read here holds while an enabled one of another type may,
//    is notChecked, which is no problem (isProblem) but no promise either.
//  - Each failure names the closest cause in this order: no footprint; a
//    split legacy line; a legacy Library:Name; a folder name (.pretty) as
//    nickname; a nickname that differs only in case; the nickname of a
//    Table row; no such nickname; a disabled row; a missing library
//    folder; a library of another type (notChecked); a library that cannot
//    be read (with the system's reason when its folder cannot be listed);
//    a name that differs only in case (another name than the one looked
//    up); no such footprint; a file that is no footprint.
//  - A Resolver reads footprint files through the FootprintFiles it is
//    given (each once, footprint_files.h), and looks up each footprint
//    text once, however many parts name it.
#ifndef MORV_FOOTPRINTS_RESOLUTION_H
#define MORV_FOOTPRINTS_RESOLUTION_H

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "kicad/footprint_file.h"
#include "kicad/footprint_files.h"
#include "kicad/library_set.h"
#include "kicad/netlist_file.h"

namespace footprints {

enum class Verdict {
    found,
    missingPads,
    noFootprint,
    legacySplit,
    legacyLibraryName,
    folderAsNickname,
    nicknameCase,
    noSuchNickname,
    tableNickname,
    disabledRow,
    missingFolder,
    unreadableLibrary,
    nameCase,
    noSuchFootprint,
    unreadableFootprint,
    notChecked,
};

struct Resolution {
    Verdict verdict = Verdict::noFootprint;
    std::string library; // where KiCad takes it from, when found (also with missingPads)
    std::string name;    // the name KiCad looks up
    bool bare = false;   // a name without a library: KiCad warns on every update
    std::string reason;  // why not, in words; for a bare name found, its warning
};

class Resolver {
public:
    Resolver(const LibrarySet& libraries, FootprintFiles* files);
    Resolution resolve(const NetlistPart& part, NetlistForm form);

private:
    // The footprint in library of that name; null when its file is no
    // footprint, with why in *problem.
    const Footprint* footprint(const Library& library, const std::string& name, std::string* problem);
    Resolution lookUp(const std::string& nickname, const std::string& name);
    Resolution inLibrary(const std::string& nickname, const std::string& name);
    Resolution bareName(const std::string& name);
    Resolution withPins(Resolution resolution, const NetlistPart& part);

    const LibrarySet& libraries_;
    FootprintFiles* files_;
    std::vector<const Library*> searchOrder_;
    std::unordered_map<std::string, const Library*> byNickname_;
    // Verdicts by nickname and name, before the pins: parts share them.
    std::map<std::pair<std::string, std::string>, Resolution> looked_;
};

// One part, with a Resolver and FootprintFiles of its own.
Resolution resolveFootprint(const NetlistPart& part, NetlistForm form, const LibrarySet& libraries);

// Whether KiCad can find a footprint by this file name: it is UTF-8 and
// holds nothing KiCad's rules for a name rewrite (':', '\', '<', '>', '"',
// tab, CR, LF become '_', so that "x<y" is looked up as "x_y", and a file
// x<y.kicad_mod is never found). No other name is ever suggested.
bool isFindableName(const std::string& name);

// "Library:Name" of a footprint found.
std::string resolvedId(const Resolution& resolution);

// Whether a verdict leaves the part off the board, or on it with a pin
// unconnected; notChecked is neither known nor a problem.
bool isProblem(Verdict verdict);

// KiCad's order of nicknames for a bare name: letters compared in upper
// case, runs of digits as numbers (as KiCad reads them: the value plus 48
// in 32 signed bits), a text before any it begins.
bool nicknameBefore(const std::string& first, const std::string& second);

} // namespace footprints

#endif
