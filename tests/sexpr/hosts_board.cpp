#include "hosts_board.h"

#include <map>
#include <set>
#include <vector>

#include "sexpr/part_identity.h"
#include "test_files.h"
#include "utf.h"

namespace kicad {
namespace {

std::string referenceOf(const Component& component) {
    return std::string(component.refPrefix != nullptr ? component.refPrefix : "") + std::to_string(component.refNumber);
}

std::string pathOf(const std::string& reference, uint32_t occurrence) {
    char identity[morv::sexpr::kPartIdentityLength];
    morv::sexpr::partIdentityOfBytes(reference.data(), reference.size(), occurrence,
                                     identity);
    return "/" + std::string(identity, sizeof identity);
}

::testing::AssertionResult everyPathItsOwn(const Board& read) {
    std::set<std::string> paths;
    for (const Part& part : read.parts)
        if (!paths.insert(part.path).second) return ::testing::AssertionFailure() << "two parts at " << part.path;
    return ::testing::AssertionSuccess();
}

bool isUnnamed(const Net& net) { return net.name == nullptr || net.name[0] == '\0'; }

std::string placeholderName(int32_t index) { return "(unnamed net " + std::to_string(index) + ")"; }

// KiCad names an unnamed net "N-00000" + its code: each must get a name of
// its own, shared with no other net. Those names then replace the
// placeholders in the expected board.
::testing::AssertionResult unnamedNetsStayApart(const Board& read, Board* expected) {
    std::set<std::string> names;
    for (const auto& net : read.nets)
        if (!names.insert(net.first).second) return ::testing::AssertionFailure() << "two nets named " << net.first;
    if (read.nets.size() != expected->nets.size()) return ::testing::AssertionSuccess(); // shown by the comparison
    for (size_t n = 0; n < read.nets.size(); ++n) {
        const std::string placeholder = expected->nets[n].first;
        if (placeholder.compare(0, 13, "(unnamed net ") != 0) continue;
        const std::string& name = read.nets[n].first;
        if (name.compare(0, 7, "N-00000") != 0) return ::testing::AssertionFailure() << "unnamed net read as " << name;
        expected->nets[n].first = name;
        for (Part& part : expected->parts)
            for (auto& pin : part.pins)
                if (pin.second == placeholder) pin.second = name;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

std::string utf8Meaning(const std::string& hostBytes) {
    return host::isValidUtf8(hostBytes) ? hostBytes : host::utf16ToUtf8(host::utf8ToUtf16(hostBytes));
}

Board theHostsBoard(const NetList& netList, const TextMeaning& meaning) {
    Board board;
    std::map<std::string, size_t> firstPart; // by the host's bytes, as nodes name parts
    std::map<std::string, uint32_t> seen;    // parts so far, by the same bytes
    for (int32_t c = 0; c < netList.componentCount; ++c) {
        const Component& component = netList.components[c];
        const std::string reference = referenceOf(component);
        board.parts.push_back(Part{meaning(reference), meaning(component.value ? component.value : "~"),
                                   meaning(component.footprint ? component.footprint : ""),
                                   pathOf(reference, seen[reference]++), {}, {}});
        firstPart.emplace(reference, board.parts.size() - 1);
    }
    for (int32_t n = 0; n < netList.netCount; ++n) {
        const Net& net = netList.nets[n];
        const std::string name = isUnnamed(net) ? placeholderName(n) : meaning(net.name);
        std::vector<std::pair<std::string, std::string>> nodes;
        for (int32_t i = 0; i < net.nodeCount; ++i) {
            const Node& node = net.nodes[i];
            if (node.reference == nullptr || firstPart.count(node.reference) == 0) continue;
            nodes.emplace_back(meaning(node.reference), meaning(node.pin ? node.pin : "~"));
            board.parts[firstPart[node.reference]].pins.emplace_back(nodes.back().second, name);
        }
        if (!nodes.empty()) board.nets.emplace_back(name, nodes);
    }
    return board;
}

std::string show(const Board& board) {
    std::string text;
    for (const Part& part : board.parts) {
        text += "part [" + part.reference + "] [" + part.value + "] [" + part.footprint + "] " + part.path + "\n";
        for (const auto& pin : part.pins) text += "  pin [" + pin.first + "] on [" + pin.second + "]\n";
    }
    for (const auto& net : board.nets) {
        text += "net [" + net.first + "]\n";
        for (const auto& node : net.second) text += "  node [" + node.first + "] [" + node.second + "]\n";
    }
    return text;
}

::testing::AssertionResult kicadReadsTheHostsBoard(const NetList& netList, const TextMeaning& meaning,
                                                   host::WriteNetListFunction write) {
    TempFolder folder;
    const std::string path = folder.file("board.net");
    const int32_t result = write(toUtf16(path).c_str(), &netList);
    if (result != morv::kWritten) return ::testing::AssertionFailure() << "fnWriteNetList returned " << result;
    const std::string file = readBytes(path);
    if (!host::isValidUtf8(file)) return ::testing::AssertionFailure() << "the file is not UTF-8 throughout";
    Board read;
    std::string error;
    if (!readBoard(file, &read, &error)) return ::testing::AssertionFailure() << "KiCad refuses it: " << error;
    Board expected = theHostsBoard(netList, meaning);
    const ::testing::AssertionResult apart = unnamedNetsStayApart(read, &expected);
    if (!apart) return apart;
    const ::testing::AssertionResult own = everyPathItsOwn(read);
    if (!own) return own;
    if (show(read) != show(expected))
        return ::testing::AssertionFailure() << "KiCad reads:\n" << show(read) << "\nthe host holds:\n" << show(expected);
    return ::testing::AssertionSuccess();
}

} // namespace kicad
