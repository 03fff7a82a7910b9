// The nodes of every net, in net order and then node order, each looked
// up in the reference set kLookAhead nodes ahead of the writer: the reads
// of a node's texts and of its slot, which on a large board miss the cache
// at random, are started for the whole batch before any is waited for.
//
// Contract: nextNode gives, for each node of nodesOf(net) of each net of
// netsOf(netList) in turn (core/records.h), that node, whether its
// reference names a component, the reference's length and whether it is
// written as it is (plain).
#ifndef MORVKICAD_SEXPR_NODE_STREAM_H
#define MORVKICAD_SEXPR_NODE_STREAM_H

#include <stddef.h>
#include <stdint.h>

#include "core/records.h"
#include "morvKICAD.h"
#include "sexpr/look_ahead.h"
#include "sexpr/reference_set.h"

namespace morv {
namespace sexpr {

struct NodeLookup {
    const Node* node;
    bool found;
    bool plain;
    uint32_t length;
};

struct NodeStream {
    const ReferenceSet* set;
    Records<Net> nets;
    const Net* net; // where the next batch starts
    const Node* node;
    NodeLookup batch[kLookAhead];
    size_t size;
    size_t next;
};

void initNodeStream(NodeStream* stream, const NetList& netList, const ReferenceSet& set);
NodeLookup nextNode(NodeStream* stream);

} // namespace sexpr
} // namespace morv

#endif
