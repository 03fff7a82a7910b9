// The "KiCAD S-expr" plug-in: KiCad's S-expression netlist, and the only
// place that knows it. The file is one (export ...) form: the version, a
// design section, the components in record order, then the nets in record
// order with every node that names a component, in node order. Every text
// is quoted and stands on a line of its own, so no line is longer than its
// one text needs; lines end in LF. Every text is UTF-8, as KiCad reads it
// in every version and locale (quoted_text.h). Nothing but the date
// depends on the clock: each part's stamp is its identity, derived from its
// reference (part_identity.h). Working storage grows with the netlist and
// comes from the heap; without it the call gives kNoFile.
#include "morvKICAD.h"
#include "core/clock.h"
#include "sexpr/net_codes.h"
#include "core/write_netlist.h"
#include "sexpr/node_stream.h"
#include "core/output_buffer.h"
#include "sexpr/part_identity.h"
#include "sexpr/quoted_text.h"
#include "sexpr/reference_set.h"
#include "core/reference_text.h"
#include "core/type_name.h"

namespace morv {
namespace sexpr {
namespace {

// The host's texts lie wherever it put them; on a large board each is a
// cache miss, so those of records this far ahead are fetched early.
constexpr int32_t kLookAhead = 16;
constexpr int32_t kBatch = 32;

void prefetchTexts(const Component& component) {
    if (component.refPrefix != nullptr) __builtin_prefetch(component.refPrefix);
    if (component.value != nullptr) __builtin_prefetch(component.value);
    if (component.footprint != nullptr) __builtin_prefetch(component.footprint);
}

// What the "KiCAD" plug-in writes for a missing value or pin, so a part
// reads the same in both formats.
const char* orMissing(const char* text) { return text != nullptr ? text : "~"; }

void writeDesign(OutputBuffer* out, const ClockReading& clock) {
    appendLiteral(out, "(export (version \"E\")\n  (design\n    (date \"");
    appendLocalTime(out, clock);
    appendLiteral(out, "\")\n    (tool \"morvKICAD " MORV_VERSION "\"))");
}

// Quotes are written with the literals around each text, so that a line
// costs as few appends as it can.
void writeComponent(TextOutput* text, const Component& component, const ReferenceText& reference,
                    const char (&identity)[kPartIdentityLength]) {
    OutputBuffer* out = text->out;
    appendLiteral(out, "\n    (comp (ref \"");
    appendQuotedReference(text, reference);
    appendLiteral(out, "\")\n      (value \"");
    appendQuoted(text, orMissing(component.value));
    // KiCad reads an empty footprint as none; leaving it out says the same.
    if (component.footprint != nullptr && component.footprint[0] != '\0') {
        appendLiteral(out, "\")\n      (footprint \"");
        appendQuoted(text, component.footprint);
    }
    // The root sheet, and the part's identity: its path on the board is
    // /identity, the same on every export (part_identity.h).
    appendLiteral(out, "\")\n      (sheetpath (names \"/\") (tstamps \"/\"))\n      (tstamps \"");
    appendBytes(out, identity, kPartIdentityLength);
    appendLiteral(out, "\"))");
}

// Writes every component and adds its reference text to the set, which
// counts each text's occurrences for the parts' identities; false when the
// set cannot grow. Components go in batches: the slots of a batch are
// fetched before any is filled, the texts of the next batch while this one
// is written.
bool writeComponents(TextOutput* text, const NetList& netList, Sha256Compress compress, ReferenceSet* set) {
    OutputBuffer* out = text->out;
    appendLiteral(out, "\n  (components");
    ReferenceText references[kBatch];
    ReferenceKey keys[kBatch];
    for (int32_t first = 0; first < netList.componentCount && !out->failed; first += kBatch) {
        const int32_t size = netList.componentCount - first < kBatch ? netList.componentCount - first : kBatch;
        for (int32_t i = first + kBatch; i < first + kBatch + size && i < netList.componentCount; ++i)
            prefetchTexts(netList.components[i]);
        for (int32_t i = 0; i < size; ++i) {
            references[i] = makeReferenceText(netList.components[first + i]);
            if (!referenceKey(references[i], &keys[i])) return false;
            __builtin_prefetch(firstSlotOf(*set, keys[i]));
        }
        for (int32_t i = 0; i < size; ++i) {
            uint32_t occurrence;
            if (!addReference(set, references[i], keys[i], &occurrence)) return false;
            char identity[kPartIdentityLength];
            partIdentity(compress, references[i], occurrence, identity);
            writeComponent(text, netList.components[first + i], references[i], identity);
        }
    }
    appendLiteral(out, ")");
    return true;
}

// A node naming no component is left out: KiCad would refuse the file.
void writeNode(TextOutput* text, const Node& node, const NodeLookup& lookup) {
    OutputBuffer* out = text->out;
    appendLiteral(out, "\n      (node (ref \"");
    if (lookup.plain) {
        appendBytes(out, node.reference, lookup.length);
    } else {
        appendQuoted(text, node.reference);
    }
    appendLiteral(out, "\")\n        (pin \"");
    appendQuoted(text, orMissing(node.pin));
    appendLiteral(out, "\"))");
}

void writeNet(TextOutput* text, const Net& net, uint64_t code, NodeStream* nodes) {
    OutputBuffer* out = text->out;
    appendLiteral(out, "\n    (net (code \"");
    appendDecimal(out, static_cast<int64_t>(code), 0, ' ');
    appendLiteral(out, "\")\n      (name \"");
    appendQuoted(text, net.name != nullptr ? net.name : "");
    appendLiteral(out, "\")");
    for (int32_t i = 0; i < net.nodeCount; ++i) {
        const NodeLookup lookup = nextNode(nodes);
        if (lookup.found) writeNode(text, net.nodes[i], lookup);
    }
    appendLiteral(out, ")");
}

bool writeNets(TextOutput* text, const NetList& netList, const ReferenceSet& set) {
    OutputBuffer* out = text->out;
    NetCodes codes;
    const bool ready = initNetCodes(&codes, netList);
    if (ready) {
        NodeStream nodes;
        initNodeStream(&nodes, netList, set);
        appendLiteral(out, "\n  (nets");
        for (int32_t n = 0; n < netList.netCount && !out->failed; ++n) {
            if (n + kLookAhead < netList.netCount && netList.nets[n + kLookAhead].name != nullptr)
                __builtin_prefetch(netList.nets[n + kLookAhead].name);
            writeNet(text, netList.nets[n], nextNetCode(&codes), &nodes);
        }
        appendLiteral(out, "))\n");
    }
    freeNetCodes(&codes);
    return ready;
}

int32_t writeSexprNetList(OutputBuffer* out, const NetList& netList, const ClockReading& clock) {
    ReferenceSet set;
    TextOutput text{out, HostTextBuffer{}};
    bool written = initReferenceSet(&set, netList.componentCount);
    if (written) {
        writeDesign(out, clock);
        // The processor is asked once a call which SHA-256 it runs fastest.
        written = writeComponents(&text, netList, fastestSha256Compress(), &set) && writeNets(&text, netList, set);
    }
    freeHostTextBuffer(&text.host);
    freeReferenceSet(&set);
    return written ? kWritten : kNoFile;
}

// A large block: on some file systems each write costs more than the
// bytes it carries, and a large board is tens of megabytes.
constexpr NetListFormat kSexprFormat{writeSexprNetList, 1024 * 1024};

} // namespace
} // namespace sexpr
} // namespace morv

extern "C" int32_t MORV_CALL typeName(char16_t* buffer, int32_t capacity) {
    return morv::copyTypeName(u"KiCAD S-expr", buffer, capacity);
}

extern "C" int32_t MORV_CALL fnWriteNetList(const char16_t* path, const NetList* netList) {
    return morv::writeNetList(path, netList, morv::sexpr::kSexprFormat);
}
