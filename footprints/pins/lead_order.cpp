#include "pins/lead_order.h"

#include <ctype.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace footprints {
namespace {

// KiCad 10.0.7's symbols that number each order's pins 1, 2, 3 by its
// letters: the BJTs of Transistor_BJT, the MOSFETs of Transistor_FET, and
// a JFET of Device for the one order no MOSFET there has.
struct OrderSymbol {
    const char* order;
    const char* symbol;
};
constexpr OrderSymbol kOrderSymbols[] = {
    {"EBC", "Transistor_BJT:Q_NPN_EBC"}, {"ECB", "Transistor_BJT:Q_NPN_ECB"}, {"BEC", "Transistor_BJT:Q_NPN_BEC"},
    {"BCE", "Transistor_BJT:Q_NPN_BCE"}, {"CEB", "Transistor_BJT:Q_NPN_CEB"}, {"CBE", "Transistor_BJT:Q_NPN_CBE"},
    {"GDS", "Transistor_FET:Q_NMOS_GDS"}, {"GSD", "Transistor_FET:Q_NMOS_GSD"}, {"DGS", "Transistor_FET:Q_NMOS_DGS"},
    {"DSG", "Transistor_FET:Q_NMOS_DSG"}, {"SGD", "Transistor_FET:Q_NMOS_SGD"}, {"SDG", "Device:Q_NJFET_SDG"},
};

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

bool isOrder(const std::string& letters) {
    return std::any_of(std::begin(kOrderSymbols), std::end(kOrderSymbols),
                       [&letters](const OrderSymbol& each) { return letters == each.order; });
}

// The order a word states: the whole word, or its last three letters
// after a digit.
std::string orderOfWord(const std::string& word) {
    const std::string letters = upper(word);
    if (isOrder(letters)) return letters;
    if (letters.size() > 3 && isdigit(static_cast<unsigned char>(letters[letters.size() - 4])) && isOrder(letters.substr(letters.size() - 3)))
        return letters.substr(letters.size() - 3);
    return "";
}

} // namespace

std::string statedLeadOrder(const std::string& text) {
    const size_t colon = text.rfind(':');
    const std::string name = colon == std::string::npos ? text : text.substr(colon + 1);
    std::string found;
    for (size_t start = 0; start < name.size();) {
        size_t end = start;
        while (end < name.size() && isalnum(static_cast<unsigned char>(name[end]))) ++end;
        const std::string order = orderOfWord(name.substr(start, end - start));
        if (!order.empty()) {
            if (!found.empty()) return "";
            found = order;
        }
        start = end + 1;
    }
    return found;
}

std::vector<std::pair<std::string, std::string>> leadOrderPairs(const std::string& order, const std::vector<std::string>& pins) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (order.empty() || pins.size() != order.size()) return {};
    std::string seen;
    for (const std::string& pin : pins) {
        const size_t place = pin.size() == 1 ? order.find(upper(pin)[0]) : std::string::npos;
        if (place == std::string::npos || seen.find(order[place]) != std::string::npos) return {};
        seen += order[place];
        pairs.emplace_back(pin, std::to_string(place + 1));
    }
    return pairs;
}

std::string leadOrderSymbol(const std::string& order) {
    for (const OrderSymbol& each : kOrderSymbols)
        if (order == each.order) return each.symbol;
    return "";
}

bool padsInRow(const Footprint& footprint, size_t leads) {
    std::vector<const Pad*> firsts(leads, nullptr);
    for (const Pad& pad : footprint.pads)
        for (size_t lead = 0; lead < leads; ++lead)
            if (firsts[lead] == nullptr && pad.number == std::to_string(lead + 1)) firsts[lead] = &pad;
    if (leads < 2 || std::find(firsts.begin(), firsts.end(), nullptr) != firsts.end()) return false;
    // Each pad's distance from the line through the first and the last,
    // against a hundredth of their distance apart.
    const Point& a = firsts.front()->at;
    const Point& b = firsts.back()->at;
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return false;
    return std::all_of(firsts.begin(), firsts.end(), [&](const Pad* pad) {
        return std::fabs(dx * (pad->at.y - a.y) - dy * (pad->at.x - a.x)) / length <= length / 100;
    });
}

bool reversedPairs(const std::vector<std::pair<std::string, std::string>>& a,
                   const std::vector<std::pair<std::string, std::string>>& b, size_t leads) {
    if (a.size() != b.size() || a.empty()) return false;
    std::map<std::string, std::string> padOf(b.begin(), b.end());
    for (const auto& pair : a) {
        const auto other = padOf.find(pair.first);
        const bool numbered = !pair.second.empty() && pair.second.size() < 4 &&
                              std::all_of(pair.second.begin(), pair.second.end(), [](char c) { return isdigit(static_cast<unsigned char>(c)) != 0; });
        const size_t pad = numbered ? static_cast<size_t>(atoi(pair.second.c_str())) : 0;
        if (other == padOf.end() || pad < 1 || pad > leads || std::to_string(leads + 1 - pad) != other->second) return false;
    }
    return true;
}

} // namespace footprints
