#include "board.h"

#include <algorithm>
#include <random>

namespace {

struct PartKind {
    const char* prefix;
    int percent;
    int pins;
    const char* values[3]; // by BoardKind's texts
    const char* footprint;
};

const PartKind kKinds[] = {
    {"R", 35, 2, {"10k", "10k 1% \xC2\xB1" "50ppm/\xC2\xB0" "C", "10k 1% \xB1" "50ppm/\xB0" "C"},
     "Resistor_SMD:R_0603_1608Metric"},
    {"C", 30, 2, {"100n", "100n\xC2\xB5" "F X7R", "100n\xB5" "F X7R"}, "Capacitor_SMD:C_0603_1608Metric"},
    {"U", 12, 14, {"74HC04", "74HC04 \xE2\x80\x93 Inverter", "74HC04 \x96 Inverter"},
     "Package_SO:SOIC-14_3.9x8.7mm_P1.27mm"},
    {"D", 8, 2, {"1N4148W", "1N4148W \xC3\x9C" "berspannung", "1N4148W \xDC" "berspannung"}, "Diode_SMD:D_SOD-123"},
    {"Q", 8, 3, {"BC847", "BC847 \xC3\x9F", "BC847 \xDF"}, "Package_TO_SOT_SMD:SOT-23"},
    {"J", 7, 6, {"Conn_01x06", "Conn_01x06 \xE2\x82\xAC", "Conn_01x06 \x80"},
     "Connector_PinHeader_2.54mm:PinHeader_1x06_P2.54mm_Vertical"},
};

const char* const kSignalNames[] = {"Net", "Sign\xC3\xA9", "Sign\xE9"}; // by BoardKind's texts

const char* keep(BenchBoard* board, const std::string& text) {
    board->texts.push_back(text);
    return board->texts.back().c_str();
}

const PartKind& kindAt(int index, std::mt19937& random) {
    (void)index;
    int roll = static_cast<int>(random() % 100);
    for (const PartKind& kind : kKinds) {
        if (roll < kind.percent) return kind;
        roll -= kind.percent;
    }
    return kKinds[0];
}

} // namespace

void makeBoard(int componentCount, BoardKind boardKind, BenchBoard* board) {
    const bool oneReference = boardKind == BoardKind::oneReference;
    const int textKind = oneReference ? 0 : static_cast<int>(boardKind);
    std::mt19937 random(20261222u + static_cast<unsigned>(componentCount));
    std::vector<std::pair<std::string, std::string>> gnd, vcc, signals; // (reference, pin)
    int numbers[6] = {};
    for (int i = 0; i < componentCount; ++i) {
        const PartKind& kind = kindAt(i, random);
        const int number = ++numbers[&kind - kKinds];
        const char* prefix = oneReference ? "R" : kind.prefix;
        board->components.push_back(Component{prefix, oneReference ? 1 : number, kind.values[textKind], kind.footprint});
        const std::string reference = oneReference ? "R1" : kind.prefix + std::to_string(number);
        gnd.emplace_back(reference, std::to_string(kind.pins));
        int pin = 1;
        if (i % 2 == 0) vcc.emplace_back(reference, std::to_string(pin++));
        for (; pin < kind.pins; ++pin) signals.emplace_back(reference, std::to_string(pin));
    }
    std::shuffle(gnd.begin(), gnd.end(), random);
    std::shuffle(vcc.begin(), vcc.end(), random);
    std::shuffle(signals.begin(), signals.end(), random);

    auto addNet = [&](const std::string& name, const std::pair<std::string, std::string>* first, size_t count) {
        std::vector<Node>& nodes = board->nodes.emplace_back();
        for (size_t i = 0; i < count; ++i) nodes.push_back(Node{keep(board, first[i].first), keep(board, first[i].second)});
        board->nets.push_back(Net{keep(board, name), static_cast<int32_t>(nodes.size()), nodes.data()});
        board->nodeCount += static_cast<long>(count);
    };
    addNet("GND", gnd.data(), gnd.size());
    addNet("VCC", vcc.data(), vcc.size());
    for (size_t at = 0, net = 1; at < signals.size(); ++net) {
        const size_t size = std::min<size_t>(signals.size() - at, random() % 4 == 0 ? 3 : 2);
        addNet(kSignalNames[textKind] + std::to_string(net), &signals[at], size);
        at += size;
    }
    std::shuffle(board->nets.begin(), board->nets.end(), random);
    board->netList = NetList{static_cast<int32_t>(board->components.size()), board->components.data(),
                             static_cast<int32_t>(board->nets.size()), board->nets.data()};
}
