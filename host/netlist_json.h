// A netlist described in JSON, read into the records the plug-in takes.
//
// The document mirrors the records one to one:
//   { "components": [ { "refPrefix": "R", "refNumber": 1, "value": "10k",
//                       "footprint": null } ],
//     "nets": [ { "name": "VCC",
//                 "nodes": [ { "reference": "R1", "pin": "2" } ] } ] }
// Every field must be present; every text may be null; numbers are whole
// and fit in 32 bits; no object anywhere in the document gives a key twice.
//
// Contract: readNetList either fills `netList` completely and returns true,
// or returns false with a message of one line that names the problem and
// where it is: line and column for malformed JSON and for a number too
// large to read, otherwise a JSON pointer (such as /components/3/refNumber),
// of the object for a key given twice; the document itself is called "top
// level". Text that is not JSON, then a key given twice, come before any
// other problem, wherever each stands; objects and arrays nested more than
// 512 deep stop the reading where they do. Texts are kept as UTF-8, or, given
// a conversion, as the bytes it makes of them; the JSON pointer of each
// text the conversion could not hold whole goes to *lossy. The document is
// read in one pass, in time linear in its length, and no tree of it is
// kept: what is held beside the text is the records and their texts.
#ifndef MORV_HOST_NETLIST_JSON_H
#define MORV_HOST_NETLIST_JSON_H

#include <stddef.h>

#include <memory>
#include <string>
#include <vector>

#include "morvKICAD.h"

namespace host {

// Owns everything the records point to; move it, never copy it.
struct OwnedNetList {
    // The texts, each ended by a NUL, in blocks that never move.
    std::vector<std::unique_ptr<char[]>> textBlocks;
    char* freeText = nullptr;
    size_t freeBytes = 0;
    std::vector<Component> components;
    std::vector<Node> nodes; // every net's, one net after another
    std::vector<Net> nets;
    NetList records{};

    OwnedNetList() = default;
    OwnedNetList(const OwnedNetList&) = delete;
    OwnedNetList& operator=(const OwnedNetList&) = delete;
};

// The bytes a host holds for a UTF-8 text; false when some character could
// not be held and was replaced.
using TextConversion = bool (*)(const std::string& utf8, std::string* bytes);

bool readNetList(const std::string& json, OwnedNetList* netList, std::string* error,
                 TextConversion convert = nullptr, std::vector<std::string>* lossy = nullptr);

} // namespace host

#endif
