#include "sexpr/node_stream.h"

#include "core/records.h"

namespace morv {
namespace sexpr {
namespace {

// Moves the cursor to the first node of the next net, and starts fetching
// the nodes of the net kLookAhead further on: each array lies wherever the
// host put it.
void nextNet(NodeStream* stream) {
    ++stream->net;
    if (stream->net == stream->nets.end()) return;
    stream->node = nodesOf(*stream->net).begin();
    if (const Net* ahead = recordAhead(stream->nets, *stream->net)) prefetch(nodesOf(*ahead).begin());
}

// The next kLookAhead nodes at most, from the stream's cursor on.
size_t gatherNodes(NodeStream* stream, const Node** nodes) {
    size_t count = 0;
    while (count < kLookAhead && stream->net != stream->nets.end()) {
        if (stream->node != nodesOf(*stream->net).end()) {
            nodes[count++] = stream->node++;
        } else {
            nextNet(stream);
        }
    }
    return count;
}

void refill(NodeStream* stream) {
    const Node* nodes[kLookAhead];
    ReferenceKey keys[kLookAhead];
    bool keyed[kLookAhead];
    const size_t count = gatherNodes(stream, nodes);
    for (size_t i = 0; i < count; ++i) {
        prefetch(nodes[i]->reference);
        prefetch(nodes[i]->pin); // for the writer
    }
    for (size_t i = 0; i < count; ++i) {
        keyed[i] = nodes[i]->reference != nullptr && readKey(nodes[i]->reference, &keys[i]);
        if (keyed[i]) prefetch(firstSlotOf(*stream->set, keys[i]));
    }
    for (size_t i = 0; i < count; ++i) {
        const bool found = keyed[i] && containsKey(*stream->set, keys[i], nodes[i]->reference);
        stream->batch[i] = NodeLookup{nodes[i], found, found && keys[i].plain, found ? keys[i].length : 0};
    }
    stream->size = count;
    stream->next = 0;
}

} // namespace

void initNodeStream(NodeStream* stream, const NetList& netList, const ReferenceSet& set) {
    *stream = NodeStream{};
    stream->set = &set;
    stream->nets = netsOf(netList);
    stream->net = stream->nets.begin();
    if (stream->net != stream->nets.end()) stream->node = nodesOf(*stream->net).begin();
}

NodeLookup nextNode(NodeStream* stream) {
    if (stream->next == stream->size) refill(stream);
    return stream->batch[stream->next++];
}

} // namespace sexpr
} // namespace morv
