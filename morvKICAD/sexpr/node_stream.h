// The nodes of every net, in net order and then node order, each looked
// up in the reference set a batch ahead of the writer: the reads of a
// node's text and of its slot, which on a large board miss the cache at
// random, are started for the whole batch before any is waited for.
//
// Contract: nextNode gives, for each node of each net with a positive
// count in turn, whether its reference names a component, with the
// reference's length and whether it is written as it is (plain).
#ifndef MORVKICAD_SEXPR_NODE_STREAM_H
#define MORVKICAD_SEXPR_NODE_STREAM_H

#include <stddef.h>
#include <stdint.h>

#include "morvKICAD.h"
#include "sexpr/reference_set.h"

namespace morv {
namespace sexpr {

struct NodeLookup {
    bool found;
    bool plain;
    uint32_t length;
};

constexpr size_t kNodeBatch = 32;

struct NodeStream {
    const NetList* netList;
    const ReferenceSet* set;
    int32_t net;  // where the next batch starts
    int32_t node;
    NodeLookup batch[kNodeBatch];
    size_t size;
    size_t next;
};

void initNodeStream(NodeStream* stream, const NetList& netList, const ReferenceSet& set);
NodeLookup nextNode(NodeStream* stream);

} // namespace sexpr
} // namespace morv

#endif
