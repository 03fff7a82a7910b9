// The "KiCAD S-expr" plug-in: KiCad's S-expression netlist, and the only
// place that knows it. The file is one (export ...) form: the version, a
// design section, the components in record order, then the nets in record
// order with every node that names a component, in node order. Every text
// is quoted and stands on a line of its own, so no line is longer than its
// one text needs; lines end in LF. Working storage grows with the netlist
// and comes from the heap; without it the call gives kNoFile.
#include "morvKICAD.h"
#include "clock.h"
#include "net_codes.h"
#include "netlist_file.h"
#include "output_buffer.h"
#include "quoted_text.h"
#include "reference_set.h"
#include "reference_text.h"
#include "type_name.h"

namespace morv {
namespace sexpr {
namespace {

// What the "KiCAD" plug-in writes for a missing value or pin, so a part
// reads the same in both formats.
const char* orMissing(const char* text) { return text != nullptr ? text : "~"; }

void writeDesign(OutputBuffer* out, const ClockReading& clock) {
    appendLiteral(out, "(export (version \"E\")\n  (design\n    (date \"");
    appendLocalTime(out, clock);
    appendLiteral(out, "\")\n    (tool \"morvKICAD " MORV_VERSION "\"))");
}

void writeComponent(OutputBuffer* out, const Component& component, const ReferenceText& reference,
                    uint32_t stamp) {
    appendLiteral(out, "\n    (comp (ref \"");
    appendEscaped(out, reference.prefix);
    appendBytes(out, reference.number, reference.numberLength);
    appendLiteral(out, "\")\n      (value ");
    appendQuoted(out, orMissing(component.value));
    // KiCad reads an empty footprint as none; leaving it out says the same.
    if (component.footprint != nullptr && component.footprint[0] != '\0') {
        appendLiteral(out, ")\n      (footprint ");
        appendQuoted(out, component.footprint);
    }
    // The root sheet, and the stamp KiCad reads as a legacy time stamp: the
    // part's path is /stamp, as in the "KiCAD" plug-in's file.
    appendLiteral(out, ")\n      (sheetpath (names \"/\") (tstamps \"/\"))\n      (tstamps \"");
    appendHex8(out, stamp);
    appendLiteral(out, "\"))");
}

// Writes every component and adds its reference text to the set; false
// when the set cannot grow.
bool writeComponents(OutputBuffer* out, const NetList& netList, const ClockReading& clock, ReferenceSet* set) {
    appendLiteral(out, "\n  (components");
    for (int32_t index = 0; index < netList.componentCount && !out->failed; ++index) {
        const Component& component = netList.components[index];
        const ReferenceText reference = makeReferenceText(component);
        if (!addReference(set, reference)) return false;
        writeComponent(out, component, reference, stampOf(clock, netList.componentCount, index));
    }
    appendLiteral(out, ")");
    return true;
}

// A node naming no component is left out: KiCad would refuse the file.
void writeNet(OutputBuffer* out, const Net& net, uint64_t code, const ReferenceSet& set) {
    appendLiteral(out, "\n    (net (code \"");
    appendDecimal(out, static_cast<int64_t>(code), 0, ' ');
    appendLiteral(out, "\")\n      (name ");
    appendQuoted(out, net.name != nullptr ? net.name : "");
    appendLiteral(out, ")");
    for (int32_t i = 0; i < net.nodeCount; ++i) {
        const Node& node = net.nodes[i];
        size_t length;
        if (!findReference(set, node.reference, &length)) continue;
        appendLiteral(out, "\n      (node (ref ");
        appendQuoted(out, node.reference);
        appendLiteral(out, ")\n        (pin ");
        appendQuoted(out, orMissing(node.pin));
        appendLiteral(out, "))");
    }
    appendLiteral(out, ")");
}

bool writeNets(OutputBuffer* out, const NetList& netList, const ReferenceSet& set) {
    NetCodes codes;
    const bool ready = initNetCodes(&codes, netList);
    if (ready) {
        appendLiteral(out, "\n  (nets");
        for (int32_t n = 0; n < netList.netCount && !out->failed; ++n)
            writeNet(out, netList.nets[n], nextNetCode(&codes), set);
        appendLiteral(out, "))\n");
    }
    freeNetCodes(&codes);
    return ready;
}

int32_t writeSexprNetList(OutputBuffer* out, const NetList& netList, const ClockReading& clock) {
    ReferenceSet set;
    bool written = initReferenceSet(&set, netList.componentCount);
    if (written) {
        writeDesign(out, clock);
        written = writeComponents(out, netList, clock, &set) && writeNets(out, netList, set);
    }
    freeReferenceSet(&set);
    return written ? kWritten : kNoFile;
}

} // namespace
} // namespace sexpr
} // namespace morv

extern "C" int32_t MORV_CALL typeName(char16_t* buffer, int32_t capacity) {
    return morv::copyTypeName(u"KiCAD S-expr", buffer, capacity);
}

extern "C" int32_t MORV_CALL fnWriteNetList(const char16_t* path, const NetList* netList) {
    return morv::writeNetListFile(path, netList, morv::sexpr::writeSexprNetList);
}
