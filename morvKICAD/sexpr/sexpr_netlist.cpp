// The "KiCAD S-expr" plug-in: KiCad's S-expression netlist, and the only
// place that knows it. The file is one (export ...) form: the version, a
// design section, the components in record order, then the nets in record
// order with every node that names a component, in node order. Every text
// of the host's is quoted and stands on a line of its own, so no line is
// longer than its one text needs; lines end in LF. Every text is UTF-8, as KiCad reads it
// in every version and locale (quoted_text.h). Nothing but the date
// depends on the clock: each part's stamp is its identity, derived from its
// reference and its occurrence among the parts that share that reference
// (part_identity.h). Working storage grows with the netlist and comes from
// the heap; without it the call gives kNoFile.
#include <algorithm>
#include <new>

#include "core/clock.h"
#include "core/output_buffer.h"
#include "core/records.h"
#include "core/reference_text.h"
#include "core/type_name.h"
#include "core/write_netlist.h"
#include "morvKICAD.h"
#include "sexpr/cursor.h"
#include "sexpr/look_ahead.h"
#include "sexpr/net_codes.h"
#include "sexpr/node_stream.h"
#include "sexpr/part_identity.h"
#include "sexpr/quoted_text.h"
#include "sexpr/reference_set.h"

namespace morv {
namespace sexpr {
namespace {

void prefetchTexts(const Component& component) {
    prefetch(component.refPrefix);
    prefetch(component.value);
    prefetch(component.footprint);
}

void writeDesign(OutputBuffer* out, const ClockReading& clock) {
    appendLiteral(out, "(export (version \"E\")\n  (design\n    (date \"");
    appendLocalTime(out, clock);
    appendLiteral(out, "\")\n    (tool \"morvKICAD " MORV_VERSION "\"))");
}

// A reference text that a key holds whole, from the key's head: one copy
// of a fixed size, for most references.
void putHead(Cursor& cursor, uint64_t head, size_t length) {
    char bytes[kHeadBytes];
    headBytes(head, bytes);
    putPadded<kHeadBytes>(cursor, bytes, length);
}

void putComponentReference(Cursor& cursor, TextOutput* text, const ReferenceText& reference,
                           const ReferenceKey& key) {
    if (!key.plain) {
        closeCursor(cursor);
        appendQuotedReference(text, reference);
        cursor = openCursor(text->out);
    } else if (key.length <= kHeadBytes) {
        putHead(cursor, key.head, key.length);
    } else {
        putBytes(cursor, reference.prefix, reference.prefixLength);
        putPadded<sizeof reference.number>(cursor, reference.number, reference.numberLength);
    }
}

// Quotes are written with the literals around each text, so that a line
// costs as few appends as it can.
void writeComponent(Cursor& cursor, TextOutput* text, const Component& component, const ReferenceText& reference,
                    const ReferenceKey& key, const char (&identity)[kPartIdentityLength]) {
    put(cursor, "\n    (comp (ref \"");
    putComponentReference(cursor, text, reference, key);
    put(cursor, "\")\n      (value \"");
    putQuoted(cursor, text, orMissing(component.value));
    // KiCad reads an empty footprint as none; leaving it out says the same.
    if (component.footprint != nullptr && component.footprint[0] != '\0') {
        put(cursor, "\")\n      (footprint \"");
        putQuoted(cursor, text, component.footprint);
    }
    // The root sheet, and the part's identity: its path on the board is
    // /identity, the same on every export (part_identity.h).
    put(cursor, "\")\n      (sheetpath (names \"/\") (tstamps \"/\"))\n      (tstamps \"");
    putBytes(cursor, identity, kPartIdentityLength);
    put(cursor, "\"))");
}

static_assert(kPartHeadBytes == kHeadBytes && kPartBatch >= kLookAhead, "a key's head is a part's head");

// Adds a batch's reference texts to the set and gives the parts'
// identities: side by side when the heads hold every text whole, as they
// most often do (bench/: 41 ns a part, against 67 one at a time).
bool identify(const ReferenceText* references, const ReferenceKey* keys, size_t count, ReferenceSet* set,
              char (*identities)[kPartIdentityLength]) {
    uint32_t occurrences[kLookAhead] = {};
    uint64_t heads[kLookAhead] = {};
    size_t lengths[kLookAhead] = {};
    bool allInHeads = true;
    for (size_t i = 0; i < count; ++i) {
        if (!addReference(set, references[i], keys[i], &occurrences[i])) return false;
        heads[i] = keys[i].head;
        lengths[i] = keys[i].length;
        allInHeads &= keys[i].length <= kPartHeadBytes;
    }
    if (allInHeads) {
        partIdentitiesOfHeads(heads, lengths, occurrences, count, identities);
        return true;
    }
    for (size_t i = 0; i < count; ++i) {
        if (keys[i].length <= kPartHeadBytes) {
            partIdentityOfHead(heads[i], lengths[i], occurrences[i], identities[i]);
        } else {
            partIdentity(references[i], occurrences[i], identities[i]);
        }
    }
    return true;
}

// Writes `count` components from `first` on, at most kLookAhead, and adds
// their reference texts to the set, which counts each text's occurrences
// for the parts' identities; false when the set cannot grow. The slots of
// the batch are fetched before the first is filled (bench/: some 10 % at
// 100,000 parts), and the texts of the components kLookAhead further on.
bool writeBatch(Cursor& cursor, TextOutput* text, const Records<Component>& components, const Component* first,
                size_t count, ReferenceSet* set) {
    ReferenceText references[kLookAhead];
    ReferenceKey keys[kLookAhead];
    for (size_t i = 0; i < count; ++i) {
        if (const Component* ahead = recordAhead(components, first[i])) prefetchTexts(*ahead);
        // Made in place: a copy of the whole text, read back at once from
        // the narrow stores that made it, would wait for them to land.
        new (&references[i]) ReferenceText(makeReferenceText(first[i]));
        if (!referenceKey(references[i], &keys[i])) return false;
        prefetch(firstSlotOf(*set, keys[i]));
    }
    char identities[kLookAhead][kPartIdentityLength];
    if (!identify(references, keys, count, set, identities)) return false;
    for (size_t i = 0; i < count; ++i) writeComponent(cursor, text, first[i], references[i], keys[i], identities[i]);
    return true;
}

bool writeComponents(TextOutput* text, const NetList& netList, ReferenceSet* set) {
    OutputBuffer* out = text->out;
    Cursor cursor = openCursor(out);
    put(cursor, "\n  (components");
    const Records<Component> components = componentsOf(netList);
    bool written = true;
    for (const Component* first = components.begin(); first != components.end() && !out->failed && written;) {
        const size_t count = std::min(static_cast<size_t>(kLookAhead), static_cast<size_t>(components.end() - first));
        written = writeBatch(cursor, text, components, first, count, set);
        first += count;
    }
    put(cursor, ")");
    closeCursor(cursor);
    return written;
}

// A node naming no component is left out: KiCad would refuse the file.
void writeNode(Cursor& cursor, TextOutput* text, const NodeLookup& lookup) {
    if (!lookup.found) return;
    put(cursor, "\n      (node (ref \"");
    if (lookup.plain && lookup.length <= kHeadBytes) {
        putHead(cursor, lookup.head, lookup.length);
    } else if (lookup.plain) {
        putBytes(cursor, lookup.node->reference, lookup.length);
    } else {
        putQuoted(cursor, text, lookup.node->reference);
    }
    put(cursor, "\")\n        (pin \"");
    putQuoted(cursor, text, orMissing(lookup.node->pin));
    put(cursor, "\"))");
}

void writeNet(Cursor& cursor, TextOutput* text, const Net& net, uint64_t code, NodeStream* nodes) {
    put(cursor, "\n    (net (code \"");
    putDecimal(cursor, static_cast<int64_t>(code));
    put(cursor, "\")\n      (name \"");
    putQuoted(cursor, text, net.name != nullptr ? net.name : "");
    put(cursor, "\")");
    // The stream gives this net's nodes next, as many as nodesOf(net) has.
    for (size_t i = nodesOf(net).size(); i > 0; --i) writeNode(cursor, text, nextNode(nodes));
    put(cursor, ")");
}

bool writeNets(TextOutput* text, const NetList& netList, const ReferenceSet& set) {
    OutputBuffer* out = text->out;
    NetCodes codes;
    const bool ready = initNetCodes(&codes, netList);
    if (ready) {
        NodeStream nodes;
        initNodeStream(&nodes, netList, set);
        Cursor cursor = openCursor(out);
        put(cursor, "\n  (nets");
        const Records<Net> nets = netsOf(netList);
        for (const Net& net : nets) {
            if (out->failed) break;
            if (const Net* ahead = recordAhead(nets, net)) prefetch(ahead->name);
            writeNet(cursor, text, net, nextNetCode(&codes), &nodes);
        }
        put(cursor, "))\n");
        closeCursor(cursor);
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
        written = writeComponents(&text, netList, &set) && writeNets(&text, netList, set);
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
