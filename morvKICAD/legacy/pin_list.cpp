// Collection scans every node of every net once per component, so the cost
// of one node visit decides the writer's speed on a large board. The visit
// compares the first two bytes of the node's reference in one load, with no
// branch on their values, and goes further only for the few nodes that
// share them.
#include "legacy/pin_list.h"

#include <algorithm>
#include <string.h>

#include "core/records.h"

namespace morv {
namespace {

// Byte i of the reference text; byte `length` is its terminator.
unsigned char referenceByte(const ReferenceText& reference, size_t i) {
    if (i < reference.prefixLength) return static_cast<unsigned char>(reference.prefix[i]);
    return static_cast<unsigned char>(reference.number[i - reference.prefixLength]);
}

// True when text, read from byte `from` of a node's reference, equals the
// reference text from the same byte on, terminator included.
bool equalsFrom(const unsigned char* text, const ReferenceText& reference, size_t from) {
    size_t i = from;
    for (; i < reference.prefixLength; ++i, ++text) {
        if (*text != static_cast<unsigned char>(reference.prefix[i])) return false;
    }
    const char* digits = reference.number + (i - reference.prefixLength);
    for (;; ++text, ++digits) {
        if (*text != static_cast<unsigned char>(*digits)) return false;
        if (*digits == '\0') return true;
    }
}

uint16_t loadPair(const unsigned char* bytes) {
    uint16_t pair;
    memcpy(&pair, bytes, sizeof pair);
    return pair;
}

// The reference text with its first two bytes at hand, compared with a
// node's first two in one load and one test, with no branch on their
// values: on a real board a node's first byte equals the reference's often
// and at random, so a branch on it would be mispredicted.
struct Matcher {
    const ReferenceText& reference;
    uint16_t pair;
    bool oneByte; // the reference text is a single byte

    explicit Matcher(const ReferenceText& text) : reference(text) {
        const unsigned char bytes[2] = {referenceByte(text, 0), referenceByte(text, 1)};
        pair = loadPair(bytes);
        oneByte = bytes[1] == '\0';
    }

    bool matches(const char* nodeReference) const {
        if (nodeReference == nullptr) return false;
        const auto* text = reinterpret_cast<const unsigned char*>(nodeReference);
        // Byte 1 exists only when byte 0 is not the terminator. An empty
        // text never matches (a reference text has a digit), and it is rare,
        // so this branch is predicted.
        if (text[0] == '\0' || loadPair(text) != pair) return false;
        return oneByte || equalsFrom(text + 2, reference, 2);
    }
};

struct PinNumber {
    bool negative;
    const char* digits; // significant digits, no leading zeros
    size_t length;      // 0 for the value zero
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal integer of text, kept as digits so that its exact
// value is compared whatever its length.
PinNumber readPinNumber(const char* text) {
    while (isBlank(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    while (*text == '0') ++text;
    const char* digits = text;
    while (isDigit(*text)) ++text;
    const size_t length = static_cast<size_t>(text - digits);
    return PinNumber{negative && length > 0, digits, length};
}

int compareMagnitudes(const PinNumber& left, const PinNumber& right) {
    if (left.length != right.length) return left.length < right.length ? -1 : 1;
    return memcmp(left.digits, right.digits, left.length);
}

int compareNumbers(const PinNumber& left, const PinNumber& right) {
    if (left.negative != right.negative) return left.negative ? -1 : 1;
    const int magnitude = compareMagnitudes(left, right);
    return left.negative ? -magnitude : magnitude;
}

} // namespace

int32_t collectPins(const ReferenceText& reference, const NetList& netList, PinEntry* pinList) {
    const Matcher matcher(reference);
    int32_t count = 0;
    for (const Net& net : netsOf(netList)) {
        for (const Node& node : nodesOf(net)) {
            if (!matcher.matches(node.reference)) continue;
            if (count == kMaxPinsPerComponent) return kPinListOverflow;
            pinList[count++] = PinEntry{node.pin, net.name};
        }
    }
    std::sort(pinList, pinList + count,
              [](const PinEntry& left, const PinEntry& right) { return comparePins(left, right) < 0; });
    return count;
}

int comparePins(const PinEntry& left, const PinEntry& right) {
    const char* leftText = left.pin != nullptr ? left.pin : "";
    const char* rightText = right.pin != nullptr ? right.pin : "";
    const int byNumber = compareNumbers(readPinNumber(leftText), readPinNumber(rightText));
    if (byNumber != 0) return byNumber;
    return strcmp(leftText, rightText); // compares as unsigned bytes
}

} // namespace morv
