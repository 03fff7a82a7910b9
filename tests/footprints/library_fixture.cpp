#include "library_fixture.h"

#include "platform/files.h"
#include "test_files.h"

void makeFolders(const std::string& path) {
    for (size_t at = path.find_first_of("/\\", 1); ; at = path.find_first_of("/\\", at + 1)) {
        const std::string part = at == std::string::npos ? path : path.substr(0, at);
        if (!part.empty() && part.back() != ':' && !footprints::isFolder(part)) makeFolder(part);
        if (at == std::string::npos) break;
    }
}

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

} // namespace

void writeFootprint(const std::string& folder, const std::string& name, const std::vector<std::string>& pads,
                    const std::string& descr, const std::string& tags) {
    makeFolders(folder);
    std::string text = "(footprint \"" + name + "\"\n\t(version 20241229)\n\t(layer \"F.Cu\")\n";
    if (!descr.empty()) text += "\t(descr " + quoted(descr) + ")\n";
    if (!tags.empty()) text += "\t(tags " + quoted(tags) + ")\n";
    const double length = 2.54 * static_cast<double>(pads.size());
    text += "\t(fp_rect (start -1.27 -1) (end " + std::to_string(length - 1.27) + " 1) (layer \"F.Fab\"))\n";
    for (size_t i = 0; i < pads.size(); ++i)
        text += "\t(pad \"" + pads[i] + "\" smd rect (at " + std::to_string(2.54 * static_cast<double>(i)) +
                " 0) (size 1 1) (layers \"F.Cu\"))\n";
    writeBytes(footprints::joinPath(folder, name + ".kicad_mod"), text + ")\n");
}

void writeFootprintPads(const std::string& folder, const std::string& name, const std::vector<FixturePad>& pads) {
    makeFolders(folder);
    std::string text = "(footprint \"" + name + "\"\n\t(version 20241229)\n\t(layer \"F.Cu\")\n";
    for (const FixturePad& pad : pads)
        text += "\t(pad \"" + pad.number + "\" " + pad.type + " circle (at " + std::to_string(pad.x) + " " + std::to_string(pad.y) +
                ") (size " + std::to_string(pad.size) + " " + std::to_string(pad.size) + ") (layers \"F.Cu\"))\n";
    writeBytes(footprints::joinPath(folder, name + ".kicad_mod"), text + ")\n");
}

std::vector<std::string> numberedPads(int count) {
    std::vector<std::string> pads;
    for (int pad = 1; pad <= count; ++pad) pads.push_back(std::to_string(pad));
    return pads;
}

std::string libraryTable(const std::vector<TableRow>& rows, const char* head) {
    std::string text = std::string("(") + head + "\n\t(version 7)\n";
    for (const TableRow& row : rows)
        text += "\t(lib (name \"" + row.nickname + "\")(type \"" + row.type + "\")(uri \"" + row.uri +
                "\")(options \"\")(descr \"\")" + (row.disabled ? "(disabled)" : "") + ")\n";
    return text + ")\n";
}

std::string symbolLibrary(const std::vector<FixtureSymbol>& symbols) {
    std::string text = "(kicad_symbol_lib\n\t(version 20251024)\n\t(generator \"morv_test\")\n";
    for (const FixtureSymbol& symbol : symbols) {
        text += "\t(symbol \"" + symbol.name + "\"\n";
        if (!symbol.extends.empty()) text += "\t\t(extends \"" + symbol.extends + "\")\n";
        text += "\t\t(property \"Reference\" \"Q\" (at 0 0 0) (effects (font (size 1.27 1.27))))\n";
        text += "\t\t(property \"Footprint\" \"" + symbol.footprint + "\" (at 0 0 0) (hide yes) (effects (font (size 1.27 1.27))))\n";
        if (!symbol.filters.empty())
            text += "\t\t(property \"ki_fp_filters\" \"" + symbol.filters + "\" (at 0 0 0) (hide yes) (effects (font (size 1.27 1.27))))\n";
        const auto pinText = [](const FixturePin& pin) {
            return "\t\t\t(pin " + pin.type + " line (at " + std::to_string(pin.x) + " " + std::to_string(pin.y) +
                   " 0) (length 2.54) (name \"" + pin.name + "\" (effects (font (size 1.27 1.27)))) (number \"" + pin.number +
                   "\" (effects (font (size 1.27 1.27)))))\n";
        };
        for (int style = 1; style <= 2 && !symbol.pins.empty(); ++style) {
            text += "\t\t(symbol \"" + symbol.name + "_1_" + std::to_string(style) + "\"\n";
            for (size_t i = 0; i < symbol.pins.size(); ++i)
                text += pinText(FixturePin{symbol.pins[i].first, symbol.pins[i].second, 1, 2.54 * static_cast<double>(i), 0, "passive"});
            text += "\t\t)\n";
        }
        for (int unit = 1; unit <= 8; ++unit) {
            std::string pins;
            for (const FixturePin& pin : symbol.unitPins)
                if (pin.unit == unit) pins += pinText(pin);
            if (!pins.empty()) text += "\t\t(symbol \"" + symbol.name + "_" + std::to_string(unit) + "_1\"\n" + pins + "\t\t)\n";
        }
        text += "\t)\n";
    }
    return text + ")\n";
}
