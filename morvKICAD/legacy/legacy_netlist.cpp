// The "KiCAD" plug-in: KiCad's legacy netlist, and the only place that
// knows it. A file is the header, "(", one block per component (its line,
// its pin lines in pin order, " )"), then ")" and "*"; every line ends in
// CR LF. Everything the call needs lives on its stack: no allocation.
#include "core/clock.h"
#include "core/output_buffer.h"
#include "core/records.h"
#include "core/reference_text.h"
#include "core/type_name.h"
#include "core/write_netlist.h"
#include "legacy/pin_list.h"
#include "morvKICAD.h"

namespace morv {
namespace {

const char* footprintText(const char* footprint) {
    return footprint != nullptr && footprint[0] != '\0' ? footprint : "$noname";
}

void writeHeader(OutputBuffer* out, const ClockReading& clock) {
    appendLiteral(out, "# EESchema Netlist Version 1.1 created ");
    appendLocalTime(out, clock);
    appendLiteral(out, "\r\n(\r\n");
}

void writeComponentLine(OutputBuffer* out, uint32_t stamp, const Component& component,
                        const ReferenceText& reference) {
    appendLiteral(out, " ( /");
    appendHex8(out, stamp);
    appendLiteral(out, " ");
    appendText(out, footprintText(component.footprint));
    appendLiteral(out, " ");
    appendReference(out, reference);
    appendLiteral(out, " ");
    appendText(out, orMissing(component.value));
    appendLiteral(out, "\r\n");
}

void writePinLine(OutputBuffer* out, const PinEntry& entry) {
    appendLiteral(out, "   (  ");
    appendText(out, orMissing(entry.pin));
    appendLiteral(out, " ");
    appendText(out, orMissing(entry.netName));
    appendLiteral(out, "  )\r\n");
}

void writeErrorLine(OutputBuffer* out, const ReferenceText& reference) {
    appendLiteral(out, "***** ERROR: ");
    appendReference(out, reference);
    appendLiteral(out, " has too many pins. (over ");
    appendDecimal(out, kMaxPinsPerComponent, 0, ' ');
    appendLiteral(out, " pins) *****\r\n");
}

// Writes the whole netlist; stops early when a write fails. Returns
// kTooManyPins after the error line, otherwise kWritten.
int32_t writeLegacyNetList(OutputBuffer* out, const NetList& netList, const ClockReading& clock) {
    writeHeader(out, clock);
    PinEntry pinList[kMaxPinsPerComponent];
    const Records<Component> components = componentsOf(netList);
    for (const Component& component : components) {
        if (out->failed) break;
        const ReferenceText reference = makeReferenceText(component);
        const auto index = static_cast<int32_t>(&component - components.begin());
        writeComponentLine(out, stampOf(clock, netList.componentCount, index), component, reference);
        const int32_t pinCount = collectPins(reference, netList, pinList);
        if (pinCount == kPinListOverflow) {
            writeErrorLine(out, reference);
            return kTooManyPins;
        }
        for (int32_t pin = 0; pin < pinCount; ++pin) writePinLine(out, pinList[pin]);
        appendLiteral(out, " )\r\n");
    }
    appendLiteral(out, ")\r\n*\r\n");
    return kWritten;
}

// Lines gather in the call's stack block: no dynamic storage at all.
constexpr NetListFormat kLegacyFormat{writeLegacyNetList, 0};

} // namespace
} // namespace morv

extern "C" int32_t MORV_CALL typeName(char16_t* buffer, int32_t capacity) {
    return morv::copyTypeName(u"KiCAD", buffer, capacity);
}

extern "C" int32_t MORV_CALL fnWriteNetList(const char16_t* path, const NetList* netList) {
    return morv::writeNetList(path, netList, morv::kLegacyFormat);
}
