// libFuzzer target for the "KiCAD" plug-in: an input becomes a netlist and
// an instant (fuzz_board.h), the plug-in writes it into memory, and the
// file is checked against a model of the legacy format written here from
// scratch: its own reference texts, matching and pin order (digits padded
// to one width and compared as text, not parsed), and a reader that walks
// the output by that model, taking pins with equal texts in any order.
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_board.h"

namespace {

struct Entry {
    std::string pin; // "" for null
    int sign;        // of the pin's leading integer: -1, 0 or 1
    std::string digits; // its digits without leading zeros, then padded to the widest
    std::string line;
};

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void readLeadingInteger(Entry* entry) {
    const std::string& text = entry->pin;
    size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    int sign = 1;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++] == '-' ? -1 : 1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') entry->digits += text[i++];
    entry->digits.erase(0, std::min(entry->digits.find_first_not_of('0'), entry->digits.size()));
    entry->sign = entry->digits.empty() ? 0 : sign;
}

bool pinBefore(const Entry& left, const Entry& right) {
    if (left.sign != right.sign) return left.sign < right.sign;
    if (left.digits != right.digits) return left.sign > 0 ? left.digits < right.digits : left.digits > right.digits;
    return std::lexicographical_compare(left.pin.begin(), left.pin.end(), right.pin.begin(), right.pin.end(),
                                        [](char a, char b) { return static_cast<uint8_t>(a) < static_cast<uint8_t>(b); });
}

// The component's pin lines in the model's order.
std::vector<Entry> entriesOf(const NetList& netList, const std::string& reference) {
    std::vector<Entry> entries;
    size_t width = 0;
    for (int32_t n = 0; n < netList.netCount; ++n) {
        const Net& net = netList.nets[n];
        for (int32_t i = 0; i < net.nodeCount; ++i) {
            const Node& node = net.nodes[i];
            if (node.reference == nullptr || reference != node.reference) continue;
            Entry entry{node.pin != nullptr ? node.pin : "", 0, "", ""};
            entry.line = std::string("   (  ") + (node.pin ? node.pin : "~") + " " + (net.name ? net.name : "~") + "  )\r\n";
            readLeadingInteger(&entry);
            width = std::max(width, entry.digits.size());
            entries.push_back(std::move(entry));
        }
    }
    for (Entry& entry : entries) entry.digits.insert(0, width - entry.digits.size(), '0');
    std::stable_sort(entries.begin(), entries.end(), pinBefore);
    return entries;
}

// Walks the output by the model; entries with equal pins may come in any
// order, so a run of them is matched as a multiset, with backtracking.
class Reader {
public:
    explicit Reader(const std::string& output) : out_(output) {}

    void expect(const std::string& bytes, const char* what) {
        if (out_.compare(at_, bytes.size(), bytes) != 0) mismatch(what, at_);
        at_ += bytes.size();
    }
    void expectAnyOrder(std::vector<std::string> lines) {
        if (!matchAnyOrder(lines)) mismatch("pin lines", at_);
    }
    void expectEnd() {
        if (at_ != out_.size()) mismatch("bytes after the end", at_);
    }

private:
    bool matchAnyOrder(std::vector<std::string>& lines) {
        if (lines.empty()) return true;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (out_.compare(at_, lines[i].size(), lines[i]) != 0) continue;
            std::string line = lines[i];
            lines.erase(lines.begin() + static_cast<long>(i));
            at_ += line.size();
            if (matchAnyOrder(lines)) return true;
            at_ -= line.size();
            lines.insert(lines.begin() + static_cast<long>(i), line);
        }
        return false;
    }

    const std::string& out_;
    size_t at_ = 0;
};

void expectPinLines(Reader& reader, const std::vector<Entry>& entries) {
    for (size_t i = 0; i < entries.size();) {
        std::vector<std::string> run;
        size_t j = i;
        for (; j < entries.size() && entries[j].pin == entries[i].pin; ++j) run.push_back(entries[j].line);
        reader.expectAnyOrder(run);
        i = j;
    }
}

// Checks the output of one call; returns the result the call should give.
int32_t checkOutput(const FuzzBoard& board, const std::string& output) {
    Reader reader(output);
    reader.expect("# EESchema Netlist Version 1.1 created " + modelTime(board) + "\r\n(\r\n", "header");
    const NetList& netList = board.netList;
    for (int32_t c = 0; c < netList.componentCount; ++c) {
        const Component& component = netList.components[c];
        const std::string reference = referenceOf(component);
        const bool noFootprint = component.footprint == nullptr || component.footprint[0] == '\0';
        reader.expect(" ( /" + modelStamp(board, c) + " " + (noFootprint ? "$noname" : component.footprint) + " " +
                          reference + " " + (component.value ? component.value : "~") + "\r\n",
                      "component line");
        const std::vector<Entry> entries = entriesOf(netList, reference);
        if (entries.size() > 2048) {
            reader.expect("***** ERROR: " + reference + " has too many pins. (over 2048 pins) *****\r\n", "error line");
            reader.expectEnd();
            return morv::kTooManyPins;
        }
        expectPinLines(reader, entries);
        reader.expect(" )\r\n", "component closing");
    }
    reader.expect(")\r\n*\r\n", "closing lines");
    reader.expectEnd();
    return morv::kWritten;
}

} // namespace

void checkFile(const FuzzBoard& board, int32_t result, const std::string& file) {
    // The output never fails in memory: -1 can only be a fault.
    if (result == morv::kNoFile || checkOutput(board, file) != result) abort();
}
