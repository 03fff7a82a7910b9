// fnWriteNetList: the KiCad legacy netlist format, and the only place that
// knows it. A file is the header, "(", one block per component (its line,
// its pin lines in pin order, " )"), then ")" and "*"; every line ends in
// CR LF. Everything the call needs lives on its stack.
#include "morvKICAD.h"
#include "local_clock.h"
#include "output_buffer.h"
#include "output_file.h"
#include "pin_list.h"

namespace morv {
namespace {

// KiCad reads a field per blank-separated token; "~" is its mark for an
// empty text and keeps a line whose text is missing importable.
const char* orMissing(const char* text) { return text != nullptr ? text : "~"; }

const char* footprintText(const char* footprint) {
    return footprint != nullptr && footprint[0] != '\0' ? footprint : "$noname";
}

void appendReference(OutputBuffer* out, const ReferenceText& reference) {
    appendBytes(out, reference.prefix, reference.prefixLength);
    appendBytes(out, reference.number, reference.numberLength);
}

void writeHeader(OutputBuffer* out, const ClockReading& clock) {
    appendLiteral(out, "# EESchema Netlist Version 1.1 created ");
    appendDecimal(out, clock.year, 4, ' ');
    appendLiteral(out, "/");
    appendDecimal(out, clock.month, 2, '0');
    appendLiteral(out, "/");
    appendDecimal(out, clock.day, 2, '0');
    appendLiteral(out, " ");
    appendDecimal(out, clock.hour, 2, '0');
    appendLiteral(out, ":");
    appendDecimal(out, clock.minute, 2, '0');
    appendLiteral(out, ":");
    appendDecimal(out, clock.second, 2, '0');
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

// The stamp base lies componentCount + 100 seconds before the clock,
// wrapping in 32 bits. Later components count up from it, so every stamp in
// a file differs and KiCad can tell the parts apart on a board update.
uint32_t stampBase(const ClockReading& clock, int32_t componentCount) {
    return static_cast<uint32_t>(clock.secondsSinceEpoch) - static_cast<uint32_t>(componentCount) - 100u;
}

// Writes the whole netlist; stops early when a write fails. Returns
// kTooManyPins after the error line, otherwise kWritten.
int32_t writeNetList(OutputBuffer* out, const NetList& netList) {
    const ClockReading clock = readClock();
    const uint32_t base = stampBase(clock, netList.componentCount);
    writeHeader(out, clock);
    PinEntry pinList[kMaxPinsPerComponent];
    for (int32_t index = 0; index < netList.componentCount && !out->failed; ++index) {
        const Component& component = netList.components[index];
        const ReferenceText reference = makeReferenceText(component);
        writeComponentLine(out, base + static_cast<uint32_t>(index), component, reference);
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

} // namespace
} // namespace morv

extern "C" int32_t MORV_CALL fnWriteNetList(const char16_t* path, const NetList* netList) {
    using namespace morv;
    if (path == nullptr) return kNoFile;
    OutputFile file;
    if (!openOutputFile(path, &file)) return kNoFile;
    if (netList == nullptr) {
        closeOutputFile(&file); // an empty file either way
        return kNoNetList;
    }
    OutputBuffer out;
    initOutputBuffer(&out, &file);
    const int32_t result = writeNetList(&out, *netList);
    if (!flushOutput(&out) || !closeOutputFile(&file)) {
        discardOutputFile(&file);
        return kNoFile;
    }
    return result;
}
