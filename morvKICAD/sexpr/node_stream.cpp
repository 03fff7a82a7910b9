#include "sexpr/node_stream.h"

namespace morv {
namespace sexpr {
namespace {

// How many nets ahead a net's array of nodes is fetched: each array lies
// wherever the host put it.
constexpr int32_t kNetsAhead = 16;

// The next kNodeBatch nodes at most, from the stream's cursor on.
size_t gatherNodes(NodeStream* stream, const Node** nodes) {
    size_t count = 0;
    const NetList& netList = *stream->netList;
    while (count < kNodeBatch && stream->net < netList.netCount) {
        const Net& net = netList.nets[stream->net];
        if (stream->node < net.nodeCount) {
            nodes[count++] = &net.nodes[stream->node++];
        } else {
            ++stream->net;
            stream->node = 0;
            const int32_t ahead = stream->net + kNetsAhead;
            if (ahead < netList.netCount && netList.nets[ahead].nodeCount > 0) __builtin_prefetch(netList.nets[ahead].nodes);
        }
    }
    return count;
}

void refill(NodeStream* stream) {
    const Node* nodes[kNodeBatch];
    ReferenceKey keys[kNodeBatch];
    bool keyed[kNodeBatch];
    const size_t count = gatherNodes(stream, nodes);
    for (size_t i = 0; i < count; ++i) {
        if (nodes[i]->reference != nullptr) __builtin_prefetch(nodes[i]->reference);
        if (nodes[i]->pin != nullptr) __builtin_prefetch(nodes[i]->pin); // for the writer
    }
    for (size_t i = 0; i < count; ++i) {
        keyed[i] = nodes[i]->reference != nullptr && readKey(nodes[i]->reference, &keys[i]);
        if (keyed[i]) __builtin_prefetch(firstSlotOf(*stream->set, keys[i]));
    }
    for (size_t i = 0; i < count; ++i) {
        const bool found = keyed[i] && containsKey(*stream->set, keys[i], nodes[i]->reference);
        stream->batch[i] = NodeLookup{found, found && keys[i].plain, found ? keys[i].length : 0};
    }
    stream->size = count;
    stream->next = 0;
}

} // namespace

void initNodeStream(NodeStream* stream, const NetList& netList, const ReferenceSet& set) {
    *stream = NodeStream{};
    stream->netList = &netList;
    stream->set = &set;
}

NodeLookup nextNode(NodeStream* stream) {
    if (stream->next == stream->size) refill(stream);
    return stream->batch[stream->next++];
}

} // namespace sexpr
} // namespace morv
