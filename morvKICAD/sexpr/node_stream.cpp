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

} // namespace

// Fetches the nodes of the net kLookAhead further on as it enters each
// net: each array lies wherever the host put it.
bool enterNextNet(NodeStream* stream) {
    if (stream->net == stream->nets.end()) return false;
    while (++stream->net != stream->nets.end()) {
        if (const Net* ahead = recordAhead(stream->nets, *stream->net)) prefetchNodes(*ahead);
        const Records<Node> nodes = nodesOf(*stream->net);
        if (nodes.size() == 0) continue;
        stream->node = nodes.begin();
        stream->nodesEnd = nodes.end();
        return true;
    }
    return false;
}

void initNodeStream(NodeStream* stream, const NetList& netList, const ReferenceSet& set) {
    *stream = NodeStream{};
    stream->set = &set;
    stream->nets = netsOf(netList);
    stream->net = stream->nets.begin();
    if (stream->net == stream->nets.end()) return;
    stream->node = nodesOf(*stream->net).begin();
    stream->nodesEnd = nodesOf(*stream->net).end();
    for (const Net* net = stream->net; net != stream->nets.end() && net - stream->net < kLookAhead; ++net)
        prefetchNodes(*net);
    // The steps' distances, from which each call moves each step one node on.
    for (size_t i = 0; i < kTextsAhead; ++i) takeNode(stream);
    while (stream->keyed < stream->taken && stream->keyed < kSlotsAhead) keyNode(stream);
}

} // namespace sexpr
} // namespace morv
