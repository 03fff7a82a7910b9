#include "kicad/footprint_files.h"

#include "platform/files.h"

namespace footprints {

std::string FootprintFiles::pathOf(const Library& library, const std::string& name) {
    return joinPath(library.folder, name + ".kicad_mod");
}

const Footprint* FootprintFiles::read(const Library& library, const std::string& name, std::string* problem) {
    return share(library, name, problem).get();
}

std::shared_ptr<const Footprint> FootprintFiles::share(const Library& library, const std::string& name, std::string* problem) {
    const std::string path = pathOf(library, name);
    const auto known = files_.try_emplace(path);
    File& file = known.first->second;
    if (known.second) {
        std::string text;
        bool refused = false;
        Problem unread;
        std::shared_ptr<Footprint> footprint(new Footprint);
        if (!host::readFile(path, host::FileLimit{limitBytes_, kFootprintLimit.kind}, &text, &file.problem, &refused)) {
            if (refused && refused_.empty()) refused_ = file.problem;
        } else if (readFootprint(text, footprint.get(), &unread)) {
            file.footprint = std::move(footprint);
        } else {
            file.problem = named(unread, path).text();
        }
    }
    if (file.footprint == nullptr) *problem = file.problem;
    return file.footprint;
}

} // namespace footprints
