// libFuzzer target: bytes become a NetList (counts negative, zero or up to
// the size of the arrays behind them; texts null, empty, long or holding
// any byte; crowds of nodes on one reference; pins of every form), the
// library writes it, and the file is checked against a model of the format
// written here from scratch: its own reference texts, matching, pin order
// and line layout, and a reader that walks the output by that model.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "morvKICAD.h"

namespace {

// --- Reading the fuzzer's bytes ----------------------------------------

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t next() { return used_ < size_ ? data_[used_++] : 0; }
    int32_t next32() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | next();
        return static_cast<int32_t>(value);
    }
    bool empty() const { return used_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t used_ = 0;
};

struct Board {
    std::deque<std::unique_ptr<char[]>> texts; // each in a block of its exact size, for ASan
    std::vector<Component> components;
    std::deque<std::vector<Node>> nodes;
    std::vector<Net> nets;
    std::vector<std::string> references; // the components' reference texts, for nodes to name
    NetList netList{};
};

const char* keep(Board& board, const std::string& text) {
    board.texts.emplace_back(new char[text.size() + 1]);
    memcpy(board.texts.back().get(), text.c_str(), text.size() + 1);
    return board.texts.back().get();
}

// Any bytes but NUL, which would end the text.
std::string rawText(Bytes& in, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t byte = in.next();
        text += static_cast<char>(byte == 0 ? 'A' + i % 26 : byte);
    }
    return text;
}

const char* text(Bytes& in, Board& board) {
    const uint8_t mode = in.next();
    switch (mode % 8) {
    case 0: return nullptr;
    case 1: return keep(board, "");
    case 2: return keep(board, std::string(kReferenceBufferSize - 4 + mode % 64, static_cast<char>('a' + mode % 26)));
    default: return keep(board, rawText(in, in.next() % 12));
    }
}

const char* pinText(Bytes& in, Board& board) {
    const uint8_t mode = in.next();
    static const char* const kLeads[] = {"", "", "-", "+", " ", "\t-", "0", "00"};
    switch (mode % 6) {
    case 0: return nullptr;
    case 1: return text(in, board);
    default: {
        std::string pin = kLeads[in.next() % 8];
        const size_t digits = 1 + in.next() % 24; // up to well past 64 bits
        for (size_t i = 0; i < digits; ++i) pin += static_cast<char>('0' + in.next() % 10);
        if (mode % 6 == 5) pin += rawText(in, in.next() % 3);
        return keep(board, pin);
    }
    }
}

// A count for an array of `size` records: all of it, part of it, zero or
// negative; never more than the array holds.
int32_t countFor(Bytes& in, size_t size) {
    const uint8_t choice = in.next();
    const int32_t whole = static_cast<int32_t>(size);
    switch (choice % 4) {
    case 0: return whole;
    case 1: return -(choice >> 2);
    case 2: return choice == 2 ? -2147483647 - 1 : 0;
    default: return std::min<int32_t>(choice >> 2, whole);
    }
}

std::string referenceOf(const Component& component) {
    return std::string(component.refPrefix != nullptr ? component.refPrefix : "") + std::to_string(component.refNumber);
}

void readBoard(Bytes& in, Board& board) {
    board.components.resize(in.next() % 24);
    for (Component& component : board.components) {
        const uint8_t numbering = in.next();
        component.refPrefix = text(in, board);
        component.refNumber = numbering % 4 == 0 ? in.next32() : numbering % 16;
        component.value = text(in, board);
        component.footprint = text(in, board);
        board.references.push_back(referenceOf(component));
    }
    board.nets.resize(in.next() % 16);
    for (Net& net : board.nets) {
        net.name = text(in, board);
        std::vector<Node>& nodes = board.nodes.emplace_back();
        const uint8_t shape = in.next();
        // Now and then a crowd on one reference, to reach the pin list's capacity.
        const size_t size = shape % 32 == 31 ? kMaxPinsPerComponent - 8 + in.next() % 16 : shape % 12;
        for (size_t i = 0; i < size; ++i) {
            const uint8_t choice = size > 100 ? 0 : in.next();
            const char* reference =
                choice % 4 != 3 && !board.references.empty()
                    ? keep(board, board.references[(size > 100 ? shape : in.next()) % board.references.size()])
                    : text(in, board);
            nodes.push_back(Node{reference, size > 100 ? keep(board, std::to_string(i % 700)) : pinText(in, board)});
        }
        net.nodeCount = countFor(in, nodes.size());
        net.nodes = nodes.data();
    }
    board.netList = NetList{countFor(in, board.components.size()), board.components.data(),
                            countFor(in, board.nets.size()), board.nets.data()};
}

// --- The model -----------------------------------------------------------

struct Entry {
    std::string pin; // "" for null
    std::string line;
};

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The leading integer of text as (sign, digits without leading zeros).
std::pair<int, std::string> leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    int sign = 1;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++] == '-' ? -1 : 1;
    std::string digits;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') digits += text[i++];
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    return {digits.empty() ? 0 : sign, digits};
}

// Left-pads both digit strings to one width, so they compare as texts.
bool pinBefore(const std::string& left, const std::string& right) {
    auto [leftSign, leftDigits] = leadingInteger(left);
    auto [rightSign, rightDigits] = leadingInteger(right);
    if (leftSign != rightSign) return leftSign < rightSign;
    const size_t width = std::max(leftDigits.size(), rightDigits.size());
    leftDigits.insert(0, width - leftDigits.size(), '0');
    rightDigits.insert(0, width - rightDigits.size(), '0');
    if (leftDigits != rightDigits) return leftSign > 0 ? leftDigits < rightDigits : leftDigits > rightDigits;
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [](char a, char b) { return static_cast<uint8_t>(a) < static_cast<uint8_t>(b); });
}

std::string hex8(uint32_t value) {
    char text[9];
    snprintf(text, sizeof text, "%08X", value);
    return text;
}

std::string orTilde(const char* text) { return text != nullptr ? text : "~"; }

[[noreturn]] void mismatch(const char* what, size_t offset) {
    fprintf(stderr, "output differs from the model: %s at byte %zu\n", what, offset);
    abort();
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
    std::string peek(size_t offset, size_t length) const { return out_.substr(at_ + offset, length); }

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

// Checks the output of one call; returns the result the call should give.
int32_t checkOutput(const Board& board, const std::string& output, int64_t before, int64_t after) {
    Reader reader(output);
    reader.expect("# EESchema Netlist Version 1.1 created ", "header");
    const std::string stamp = reader.peek(0, 19);
    bool timeSeen = false;
    for (int64_t t = before; t <= after; ++t) {
        const time_t seconds = static_cast<time_t>(t);
        struct tm local {};
        localtime_r(&seconds, &local);
        char text[32];
        snprintf(text, sizeof text, "%4d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                 local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        timeSeen = timeSeen || stamp == text;
    }
    if (!timeSeen) mismatch("header time", 39);
    reader.expect(stamp + "\r\n(\r\n", "header");

    const NetList& netList = board.netList;
    uint32_t base = 0;
    if (netList.componentCount > 0) base = static_cast<uint32_t>(strtoul(reader.peek(4, 8).c_str(), nullptr, 16));
    bool baseSeen = netList.componentCount <= 0;
    for (int64_t t = before; t <= after; ++t)
        baseSeen = baseSeen || base == static_cast<uint32_t>(t) - static_cast<uint32_t>(netList.componentCount) - 100u;
    if (!baseSeen) mismatch("stamp base", 39);

    for (int32_t c = 0; c < netList.componentCount; ++c) {
        const Component& component = netList.components[c];
        const std::string reference = referenceOf(component);
        const bool noFootprint = component.footprint == nullptr || component.footprint[0] == '\0';
        reader.expect(" ( /" + hex8(base + static_cast<uint32_t>(c)) + " " +
                          (noFootprint ? std::string("$noname") : component.footprint) + " " + reference + " " +
                          orTilde(component.value) + "\r\n",
                      "component line");
        std::vector<Entry> entries;
        for (int32_t n = 0; n < netList.netCount; ++n) {
            const Net& net = netList.nets[n];
            for (int32_t i = 0; i < net.nodeCount; ++i) {
                const Node& node = net.nodes[i];
                if (node.reference == nullptr || reference != node.reference) continue;
                entries.push_back(Entry{node.pin != nullptr ? node.pin : "",
                                        "   (  " + orTilde(node.pin) + " " + orTilde(net.name) + "  )\r\n"});
            }
        }
        if (entries.size() > static_cast<size_t>(kMaxPinsPerComponent)) {
            reader.expect("***** ERROR: " + reference + " has too many pins. (over 2048 pins) *****\r\n", "error line");
            reader.expectEnd();
            return kTooManyPins;
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return pinBefore(a.pin, b.pin); });
        for (size_t i = 0; i < entries.size();) {
            std::vector<std::string> run;
            size_t j = i;
            for (; j < entries.size() && entries[j].pin == entries[i].pin; ++j) run.push_back(entries[j].line);
            reader.expectAnyOrder(run);
            i = j;
        }
        reader.expect(" )\r\n", "component closing");
    }
    reader.expect(")\r\n*\r\n", "closing lines");
    reader.expectEnd();
    return kWritten;
}

std::string readAll(const std::string& path) {
    std::string bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        char block[65536];
        size_t got;
        while ((got = fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
        fclose(file);
    }
    return bytes;
}

const std::string& outputPath() {
    static const std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                    "/morvKICAD-fuzz-" + std::to_string(getpid()) + ".net";
    return path;
}

const std::u16string& outputPathUtf16() {
    static const std::u16string path(outputPath().begin(), outputPath().end()); // the name is ASCII
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    Board board;
    const bool nullNetList = in.next() == 0xFF;
    readBoard(in, board);
    const int64_t before = static_cast<int64_t>(time(nullptr));
    const int32_t result = fnWriteNetList(outputPathUtf16().c_str(), nullNetList ? nullptr : &board.netList);
    const int64_t after = static_cast<int64_t>(time(nullptr));
    if (result != kWritten && result != kNoFile && result != kNoNetList && result != kTooManyPins) abort();
    const std::string output = readAll(outputPath());
    if (nullNetList) {
        if (result != kNoNetList || !output.empty()) abort();
    } else if (result == kNoFile) {
        abort(); // the output folder is writable: -1 can only be a fault
    } else if (checkOutput(board, output, before, after) != result) {
        abort();
    }
    static const bool trace = getenv("MORV_FUZZ_TRACE") != nullptr; // for seeing what a corpus reaches
    if (trace)
        fprintf(stderr, "result %d, %d components, %d nets, %zu bytes\n", result, board.netList.componentCount,
                board.netList.netCount, output.size());
    unlink(outputPath().c_str());
    return 0;
}
