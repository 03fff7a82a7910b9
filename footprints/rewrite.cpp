#include "rewrite.h"

#include "text.h"

namespace footprints {
namespace {

struct Edit {
    size_t begin, end;
    std::string bytes;
};

bool legacyName(const NetlistPart& part, const std::string& footprint, std::string* name, std::string* problem) {
    const size_t colon = footprint.find(':');
    *name = colon == std::string::npos ? footprint : footprint.substr(colon + 1);
    if (name->empty()) {
        *problem = part.reference + " (line " + std::to_string(part.line) + "): '" + footprint +
                   "' leaves no name for the legacy line";
        return false;
    }
    if (name->find_first_of(" \t()\r\n") != std::string::npos) {
        *problem = part.reference + " (line " + std::to_string(part.line) + "): '" + *name +
                   "' holds a blank, tab, parenthesis or line end, which a legacy line cannot carry: KiCad would split "
                   "it; use a KiCAD S-expr netlist for it";
        return false;
    }
    return true;
}

} // namespace

bool rewriteFootprints(const std::string& text, const Netlist& netlist, const std::vector<std::string>& footprints,
                       std::string* out, std::string* problem) {
    std::vector<Edit> edits;
    for (size_t i = 0; i < netlist.parts.size() && i < footprints.size(); ++i) {
        const NetlistPart& part = netlist.parts[i];
        const std::string& footprint = footprints[i];
        if (footprint.empty()) continue;
        if (netlist.form == NetlistForm::legacy) {
            std::string name;
            if (!legacyName(part, footprint, &name, problem)) return false;
            edits.push_back(Edit{part.footprintBegin, part.footprintEnd, name});
        } else if (part.footprintBegin == part.footprintEnd) {
            edits.push_back(Edit{part.footprintBegin, part.footprintEnd,
                                 part.indent + "(footprint " + quoted(footprint) + ")"});
        } else {
            edits.push_back(Edit{part.footprintBegin, part.footprintEnd, quoted(footprint)});
        }
    }
    out->clear();
    size_t at = 0;
    for (const Edit& edit : edits) {
        out->append(text, at, edit.begin - at);
        out->append(edit.bytes);
        at = edit.end;
    }
    out->append(text, at, std::string::npos);
    return true;
}

} // namespace footprints
