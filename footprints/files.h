// What morv-footprints needs of the platform, every path in UTF-8 (on
// Windows through the wide API). One implementation per platform, chosen
// by the build; reading a whole file and comparing two files by identity
// are morv-host's (host_platform.h).
//
// Contract:
//  - listFolder gives the names in a folder, without "." and "..", and
//    whether each is a folder; false when the folder cannot be read.
//  - isFolder is true for an existing folder, fileExists for anything.
//  - replaceFile writes bytes to a new file beside path and then puts it in
//    path's place in one step, so path holds either its old bytes or all
//    the new ones; on failure the new file is removed and *error says why.
//  - environmentVariable is false when name is not set.
//  - userConfigFolder is where KiCad keeps its per-version settings:
//    %APPDATA%\kicad on Windows; $XDG_CONFIG_HOME/kicad, else
//    ~/.config/kicad, or ~/Library/Preferences/kicad when only that exists.
//  - defaultFootprintFolder is where KiCad `version` ("10.0") finds its own
//    footprints when KICAD<major>_FOOTPRINT_DIR is set nowhere, and
//    defaultTemplateFolder its template folder (with the template
//    fp-lib-table) when KICAD<major>_TEMPLATE_DIR is: the same folder's
//    sibling "template".
//  - namesHaveCase is false where the file system ignores case (Windows).
//  - absolutePath is path from the root, as the current folder makes it.
#ifndef MORV_FOOTPRINTS_FILES_H
#define MORV_FOOTPRINTS_FILES_H

#include <string>
#include <vector>

namespace footprints {

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

bool listFolder(const std::string& path, std::vector<FolderEntry>* entries);
bool isFolder(const std::string& path);
bool fileExists(const std::string& path);
bool replaceFile(const std::string& path, const std::string& bytes, std::string* error);
bool environmentVariable(const std::string& name, std::string* value);
std::string userConfigFolder();
std::string defaultFootprintFolder(const std::string& version);
std::string defaultTemplateFolder(const std::string& version);
bool namesHaveCase();
std::string absolutePath(const std::string& path);
// folder and name joined by the platform's separator.
std::string joinPath(const std::string& folder, const std::string& name);

} // namespace footprints

#endif
