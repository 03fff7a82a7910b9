#include "sexpr/node_stream.h"

#include "core/records.h"

namespace morv {
namespace sexpr {
namespace {

static_assert(kTextsAhead < kPendingNodes && kSlotsAhead < kTextsAhead, "each step behind the one before");

// The node array of a net, which may straddle two cache lines.
void prefetchNodes(const Net& net) {
    const Records<Node> nodes = nodesOf(net);
    if (nodes.size() == 0) return;
    prefetch(nodes.begin());
    prefetch(nodes.end() - 1);
}

// Moves the cursor to the next node there is, past nets without any,
// fetching the nodes of the net kLookAhead further on as it enters a net:
// each array lies wherever the host put it. False after the last node.
bool advance(NodeStream* stream) {
    while (stream->net != stream->nets.end()) {
        if (stream->node != nodesOf(*stream->net).end()) return true;
        ++stream->net;
        if (stream->net == stream->nets.end()) break;
        stream->node = nodesOf(*stream->net).begin();
        if (const Net* ahead = recordAhead(stream->nets, *stream->net)) prefetchNodes(*ahead);
    }
    return false;
}

bool takeNode(NodeStream* stream) {
    if (!advance(stream)) return false;
    const Node* node = stream->node++;
    prefetch(node->reference);
    prefetch(node->pin); // for the writer
    stream->pending[stream->taken++ % kPendingNodes].node = node;
    return true;
}

void keyNode(NodeStream* stream) {
    PendingNode& pending = stream->pending[stream->keyed++ % kPendingNodes];
    pending.keyed = pending.node->reference != nullptr && readKey(pending.node->reference, &pending.key);
    if (pending.keyed) prefetch(firstSlotOf(*stream->set, pending.key));
}

} // namespace

void initNodeStream(NodeStream* stream, const NetList& netList, const ReferenceSet& set) {
    *stream = NodeStream{};
    stream->set = &set;
    stream->nets = netsOf(netList);
    stream->net = stream->nets.begin();
    if (stream->net == stream->nets.end()) return;
    stream->node = nodesOf(*stream->net).begin();
    for (const Net* net = stream->net; net != stream->nets.end() && net - stream->net < kLookAhead; ++net)
        prefetchNodes(*net);
}

NodeLookup nextNode(NodeStream* stream) {
    while (stream->taken <= stream->given + kTextsAhead && takeNode(stream)) {
    }
    while (stream->keyed < stream->taken && stream->keyed <= stream->given + kSlotsAhead) keyNode(stream);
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
