// The host's records as both formats walk them, so that one place decides
// which components, nets and nodes a netlist has.
//
// Contract:
//  - componentsOf, netsOf and nodesOf give the records of an array in array
//    order; an array whose count is 0 or less is empty, and its pointer is
//    never read.
//  - orMissing gives "~" for a null text and the text itself otherwise:
//    both formats write a missing value or pin so, so that a part reads the
//    same from either file, and a legacy line keeps every one of its fields.
#ifndef MORVKICAD_RECORDS_H
#define MORVKICAD_RECORDS_H

#include <stddef.h>
#include <stdint.h>

#include "morvKICAD.h"

namespace morv {

template <typename Record>
struct Records {
    const Record* first;
    const Record* last;

    const Record* begin() const { return first; }
    const Record* end() const { return last; }
    size_t size() const { return static_cast<size_t>(last - first); }
};

template <typename Record>
Records<Record> recordsOf(const Record* array, int32_t count) {
    if (count <= 0) return Records<Record>{nullptr, nullptr};
    return Records<Record>{array, array + count};
}

inline Records<Component> componentsOf(const NetList& netList) {
    return recordsOf(netList.components, netList.componentCount);
}
inline Records<Net> netsOf(const NetList& netList) { return recordsOf(netList.nets, netList.netCount); }
inline Records<Node> nodesOf(const Net& net) { return recordsOf(net.nodes, net.nodeCount); }

inline const char* orMissing(const char* text) { return text != nullptr ? text : "~"; }

} // namespace morv

#endif
