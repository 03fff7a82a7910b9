// Footprints from the user's libraries for a footprint text KiCad will not
// find, best first.
//
// Contract:
//  - Every suggestion is a footprint of an enabled, readable library that
//    fits the parts' pins (fitsPins), read from its .kicad_mod file; at
//    most `count` of them, each footprint once.
//  - fitsPins is the one place that decides whether a footprint can take
//    a part: it has a pad for each pin the parts name (pads and pins
//    compared byte for byte), or it takes every pin through a pin map
//    (pin_maps.h) that each value of the parts gets alike. A suggestion
//    whose pins are its pads has no pin map; one that needs a map carries
//    it and its source.
//  - *unmapped, when asked for, is the best-ranked footprint read that
//    did not fit only for want of a pin map: pins not all numbers, and at
//    least as many numbered pads as pins; its name is empty when there is
//    none.
//  - The ranking weighs, in this order: the name as given (the same name in
//    another library first, then in another case, then as KiCad 5 renamed
//    it, then a footprint whose name holds the maker's part number the old
//    name holds (MJTP1243; a trailing xx in the footprint's stands for any
//    two characters), or whose descr or tags do (an order code of ten
//    digits or more by all but its last three), then one whose name
//    holds it as a series before its options' letters (PTS645 in
//    PTS645Sx43SMTR92), or a dashed number that differs from it only
//    where one of the two writes x for any character, dashes aside, four
//    characters alike at least (SJ1-351XN and SJ1-3515N, B3F-10XX and
//    B3F-100x, NR3015 and NR-30xx), then the packages
//    package_names.h reads in it, with what the parts' pins add to that
//    (readPins); where it reads none and the name names a part (a value it
//    holds, or a part number of its own: DIODE-1N4148), the footprints
//    KiCad's symbols of that part are drawn on, then those their
//    ki_fp_filters take, from the libraries of the part's kind, then the
//    descr and tags, then every library; for a name of another part than
//    the value, the value's symbols', as words weigh; and else the name's
//    words: a word met whole, or two in a row that a footprint writes as
//    one (MICRO_SD's microSD), before a word met by its start alone (a
//    footprint's word of five letters or more starting a word of the
//    name, a name's word of three or more starting a footprint's), and
//    numbers and units alone meeting nothing), the kind of part its
//    reference prefix and value make it, the value's words in the name, a
//    library of that kind, and a library's plain variant over its
//    hand-solder one (unless the name asks for hand soldering); then fewer
//    pads beyond the pins, then the shorter name, then the name.
//  - The name is read with the first part's value, but where the parts'
//    values do not all make a capacitor on leads a can (onlyACanHolds),
//    with one that does not.
//  - Above all of that but the name as given, what the old name states
//    (package_names.h's readName): a footprint whose name contradicts a
//    stated pitch, body, size, pin count or exposed pad comes after every
//    one that does not, one of the other polarity after every one of the
//    same or none; among the rest, one whose name agrees with more of what
//    is stated and likely, and more closely, comes first. A name that
//    counts no pins and gives no body makes the parts' pin count likely.
//  - Only the first suggestion may be sure: when doubtsOf (sureness.h)
//    finds nothing against it, held against the second; its doubts are
//    what it does not. Pins named + and - (signedPins) on a capacitor
//    state its polarity. The makeshift doubtsOf weighs is the footprint
//    the name reads best that lacks a pad for a pin and contradicts
//    nothing the parts state; the footprints KiCad's symbols of the values
//    are drawn on are asked for only when doubtsOf weighs a rival by them.
//  - Rows of several nicknames that name one folder offer each of its
//    footprints once, under the first of those rows, in the tables' order,
//    that ranks it best; the folder's names are read and indexed once, and
//    ranked once for each kind of nickname (what the ranking reads of it:
//    its mounting, kind and the kinds' library starts it has; a row a
//    symbol names is a kind of its own), so a table naming one folder
//    100,000 times costs about as much as one naming it once.
//  - An index is built once per set of libraries; suggesting reads only
//    the files of the best-ranked names, never a whole library, through
//    the FootprintFiles it is given, so a file the resolver read is not
//    read again; but for a name holding a maker's part number that no rule
//    reads and no footprint's name holds: then, once per index, the first
//    kilobytes of every footprint's file, for the descr and tags that may
//    name it (footprint_words.h).
#ifndef MORV_FOOTPRINTS_SUGGESTIONS_H
#define MORV_FOOTPRINTS_SUGGESTIONS_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kicad/footprint_file.h"
#include "kicad/footprint_files.h"
#include "kicad/library_set.h"
#include "pins/pin_maps.h"

namespace footprints {

struct Suggestion {
    std::string library;
    std::string name;
    std::string file; // the .kicad_mod it was read from
    std::shared_ptr<const Footprint> footprint;
    std::string pinMapSource; // where pinMap comes from, in words; empty with it
    bool pinMapOfValue = false; // from the values' pinouts: for parts of those values alone
    std::vector<std::pair<std::string, std::string>> sources; // each value's source of pinMap
    double score = 0;
    // Pin to pad, for parts whose pins are not named as the footprint's
    // pads; empty when the pins are pads already.
    std::vector<std::pair<std::string, std::string>> pinMap;
    // The first alone may be sure (sureness.h); else what keeps it from
    // being sure, for the user to decide.
    bool sure = false;
    std::vector<std::string> doubts;
};

struct SuggestionRequest {
    std::string footprint; // the text as KiCad reads it
    std::string prefix;    // of the parts' references
    std::vector<std::string> values;
    std::vector<std::string> pins; // every pin any of the parts names
    PinMaps* pinMaps = nullptr;    // where pin maps come from; none when null
};

bool fitsPins(const Footprint& footprint, const std::vector<std::string>& pins);

class SuggestionIndex {
public:
    SuggestionIndex(const LibrarySet& libraries, FootprintFiles* files);
    ~SuggestionIndex();
    SuggestionIndex(const SuggestionIndex&) = delete;
    SuggestionIndex& operator=(const SuggestionIndex&) = delete;

    // *ranked, when given, is how many names were ranked by the old one,
    // before their pads were looked at; *unreadable, each of those whose
    // file was read and is no footprint KiCad reads, as Library:Name and
    // why, in the order read.
    std::vector<Suggestion> suggest(const SuggestionRequest& request, size_t count, size_t* ranked = nullptr,
                                    Suggestion* unmapped = nullptr, std::vector<std::string>* unreadable = nullptr) const;

private:
    struct Names;
    void describe() const;
    // Indexes the names of this row's folder, its first row.
    void addFolder(size_t row);
    std::unique_ptr<Names> names_;
    const LibrarySet& libraries_;
    FootprintFiles* files_;
};

} // namespace footprints

#endif
