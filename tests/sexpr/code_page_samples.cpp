#include "code_page_samples.h"

#include <map>

namespace samples {

const CodePageBoard* boardOf(unsigned codePage) {
    for (const CodePageBoard& board : kBoards)
        if (board.codePage == codePage) return &board;
    return nullptr;
}

std::vector<Sample> charactersOf(const CodePageBoard& board) {
    return {board.prefix, board.value, board.footprint, board.net, board.pin};
}

std::vector<Sample> samplesOf(const CodePageBoard& board) {
    std::vector<Sample> samples = charactersOf(board);
    samples.push_back(board.unreadable);
    samples.push_back(kUtf8);
    return samples;
}

kicad::TextMeaning meaningOf(const CodePageBoard& board) {
    std::map<std::string, std::string> meanings{{board.prefix.bytes + "1", board.prefix.meant + "1"}};
    for (const Sample& sample : samplesOf(board)) meanings[sample.bytes] = sample.meant;
    return [meanings](const std::string& bytes) {
        const auto found = meanings.find(bytes);
        return found != meanings.end() ? found->second : bytes;
    };
}

HostBoard::HostBoard(const CodePageBoard& board) : reference(board.prefix.bytes + "1") {
    builder.component(board.prefix.bytes.c_str(), 1, board.value.bytes.c_str(), board.footprint.bytes.c_str())
        .component("R", 2, kUtf8.bytes.c_str(), nullptr)
        .component("R", 3, board.unreadable.bytes.c_str(), nullptr)
        .net(board.net.bytes.c_str(), {{reference.c_str(), board.pin.bytes.c_str()}, {"R2", "1"}})
        .net("GND", {{"R3", "2"}, {reference.c_str(), "2"}});
}

} // namespace samples
