// The nodes of every net, in net order and then node order, each looked
// up in the reference set ahead of the writer. A node's texts, and then
// its slot, lie anywhere and on a large board miss the cache at random, so
// the stream runs three steps on three nodes at once: it takes in a node
// and starts fetching its texts kTextsAhead nodes before the writer gets
// it, keys its reference and starts fetching its slot kSlotsAhead nodes
// before, and looks it up when the writer asks for it. Each wait is for a
// read started well before, never for the first of a batch.
//
// Contract: nextNode gives, for each node of nodesOf(net) of each net of
// netsOf(netList) in turn (core/records.h), that node, whether its
// reference names a component, the reference's length, whether it is
// written as it is (plain), and its key's head (reference_set.h).
// It is called no more times than there are nodes.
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
    uint64_t head;
};

constexpr size_t kTextsAhead = 32;
constexpr size_t kSlotsAhead = 16;
// A ring that holds every node between the first and the last step.
constexpr size_t kPendingNodes = 64;

struct PendingNode {
    const Node* node;
    ReferenceKey key;
    bool keyed;
};

struct NodeStream {
    const ReferenceSet* set;
    Records<Net> nets;
    const Net* net; // where the next node to take in is, and its net's end
    const Node* node;
    const Node* nodesEnd;
    PendingNode pending[kPendingNodes];
    size_t taken; // nodes taken in, keyed and given out so far
    size_t keyed;
    size_t given;
};

void initNodeStream(NodeStream* stream, const NetList& netList, const ReferenceSet& set);
inline NodeLookup nextNode(NodeStream* stream);

// Inline, with the steps it runs, so that the writer's loop over the nodes
// keeps the stream's counters at hand; only entering a net is a call.

// Moves the cursor to the first node of the next net that has any; false
// after the last.
bool enterNextNet(NodeStream* stream);

inline void takeNode(NodeStream* stream) {
    if (stream->node == stream->nodesEnd && !enterNextNet(stream)) return;
    const Node* node = stream->node++;
    prefetch(node->reference);
    prefetch(node->pin); // for the writer
    stream->pending[stream->taken++ % kPendingNodes].node = node;
}

inline void keyNode(NodeStream* stream) {
    PendingNode& pending = stream->pending[stream->keyed++ % kPendingNodes];
    pending.keyed = pending.node->reference != nullptr && readKey(pending.node->reference, &pending.key);
    if (pending.keyed) prefetch(firstSlotOf(*stream->set, pending.key));
}

inline NodeLookup nextNode(NodeStream* stream) {
    takeNode(stream);
    if (stream->keyed < stream->taken) keyNode(stream);
    const PendingNode& pending = stream->pending[stream->given++ % kPendingNodes];
    NodeLookup lookup{pending.node, false, false, 0, 0};
    if (pending.keyed && containsKey(*stream->set, pending.key, pending.node->reference)) {
        lookup.found = true;
        lookup.plain = pending.key.plain;
        lookup.length = pending.key.length;
        lookup.head = pending.key.head;
    }
    return lookup;
}

} // namespace sexpr
} // namespace morv

#endif
