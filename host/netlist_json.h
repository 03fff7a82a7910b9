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
// where it is: line and column for malformed JSON, otherwise a JSON pointer
// (such as /components/3/refNumber), of the object for a key given twice;
// the document itself is called "top level". Texts are kept as UTF-8, or,
// given a conversion, as the bytes it makes of them; the JSON pointer of
// each text the conversion could not hold whole goes to *lossy.
#ifndef MORV_HOST_NETLIST_JSON_H
#define MORV_HOST_NETLIST_JSON_H

#include <deque>
#include <string>
#include <vector>

#include "morvKICAD.h"

namespace host {

// Owns everything the records point to; move it, never copy it.
struct OwnedNetList {
    std::deque<std::string> texts; // a deque, so that adding a text moves none
    std::vector<Component> components;
    std::deque<std::vector<Node>> nodes;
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
