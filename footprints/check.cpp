#include "check.h"

#include <algorithm>
#include <map>

namespace footprints {

Check checkNetlist(const Netlist& netlist, const LibrarySet& libraries, size_t suggestions) {
    Check check;
    std::map<std::pair<std::string, std::string>, size_t> groupOf;
    FootprintFiles files;
    Resolver resolver(libraries, &files);
    for (size_t i = 0; i < netlist.parts.size(); ++i) {
        const NetlistPart& part = netlist.parts[i];
        check.verdicts.push_back(resolver.resolve(part, netlist.form));
        check.unchecked += check.verdicts.back().verdict == Verdict::notChecked;
        if (!isProblem(check.verdicts.back().verdict)) continue;
        ++check.problems;
        const auto key = std::make_pair(part.footprint, referencePrefix(part.reference));
        const auto known = groupOf.find(key);
        if (known == groupOf.end()) {
            groupOf.emplace(key, check.groups.size());
            check.groups.push_back(PartGroup{key.first, key.second, {}, {}, {}, 0});
        }
        PartGroup& group = check.groups[known == groupOf.end() ? check.groups.size() - 1 : known->second];
        group.parts.push_back(i);
        for (const std::string& pin : part.pins)
            if (std::find(group.pins.begin(), group.pins.end(), pin) == group.pins.end()) group.pins.push_back(pin);
    }
    if (suggestions > 0 && !check.groups.empty()) {
        const SuggestionIndex index(libraries, &files);
        for (PartGroup& group : check.groups) {
            SuggestionRequest request{group.footprint, group.prefix, {}, group.pins};
            for (size_t part : group.parts) request.values.push_back(netlist.parts[part].value);
            group.suggestions = index.suggest(request, suggestions, &group.ranked);
        }
    }
    check.refused = files.refused();
    return check;
}

} // namespace footprints
