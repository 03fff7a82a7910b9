// The .kicad_mod files of one run, each read once: the resolver and the
// suggestions take their footprints from the same FootprintFiles.
//
// Contract:
//  - read gives the footprint in library's file of that name (pathOf),
//    reading the file only the first time it is asked for; null, with why
//    in *problem (the file named), when the file cannot be read or is no
//    footprint, however often it is asked.
//  - A file that is not a regular file (a FIFO, a device, a folder) or is
//    larger than the limit (kFootprintLimit, 256 MiB, 128 MiB in a 32-bit
//    build, unless given) is not
//    read: read gives null, and refused() says which was the first and
//    why, so that the run can stop on it rather than call the footprint
//    missing. refused() is empty while there is none.
//  - pathOf is the file KiCad reads for a name in a library:
//    FOLDER/NAME.kicad_mod.
//  - share gives what read gives, held for as long as any caller keeps
//    it: a footprint that many parts and suggestions show is held once.
#ifndef MORV_FOOTPRINTS_FOOTPRINT_FILES_H
#define MORV_FOOTPRINTS_FOOTPRINT_FILES_H

#include <stddef.h>

#include <map>
#include <memory>
#include <string>

#include "host_platform.h"
#include "kicad/footprint_file.h"
#include "kicad/library_set.h"

namespace footprints {

// KiCad's largest footprints are a few MB; a generated one of 648,000 pads
// is 50 MB.
constexpr host::FileLimit kFootprintLimit{host::perBuild(size_t(256) << 20, size_t(128) << 20), "a footprint file"};

class FootprintFiles {
public:
    explicit FootprintFiles(size_t limitBytes = kFootprintLimit.bytes) : limitBytes_(limitBytes) {}

    const Footprint* read(const Library& library, const std::string& name, std::string* problem);
    std::shared_ptr<const Footprint> share(const Library& library, const std::string& name, std::string* problem);
    const std::string& refused() const { return refused_; }

    static std::string pathOf(const Library& library, const std::string& name);

private:
    struct File {
        std::shared_ptr<const Footprint> footprint; // null when it is none
        std::string problem;
    };

    const size_t limitBytes_;
    std::map<std::string, File> files_; // by path
    std::string refused_;
};

} // namespace footprints

#endif
