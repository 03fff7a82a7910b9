// What morv-footprints needs of the file system, every path in UTF-8 (on
// Windows through the wide API). The folders, names and paths are
// std::filesystem's, in files.cpp; the rest differs by platform and has
// one implementation each, chosen by the build. Reading a file, comparing
// two files by identity and the steps of replacing a file are morv-host's
// (host_platform.h).
//
// Contract:
//  - listFolder gives the names in a folder, without "." and "..", and
//    whether each is a folder (a link to one counts); a name that has no
//    UTF-8 form (a lone surrogate on Windows) is left out. It is false
//    when the folder cannot be listed, with the system's reason in
//    *problem, when given ("Too many levels of symbolic links",
//    "Permission denied"), missing when nothing is there to list.
//  - isFolder is true for an existing folder, fileExists for anything; a
//    link counts as what it leads to. A path that is not UTF-8 names
//    nothing on Windows.
//  - replaceFile writes bytes to a new file beside the file path names and
//    then puts it in that file's place in one step, so the file holds
//    either its old bytes, permissions kept, or all the new ones, and
//    another name of a hard link to it keeps the old; a symbolic link at
//    path is written through to the regular file it leads to, and stays.
//    Refused, and left as they are (host::outputTarget): a link to no
//    file, anything at path or at a link's end that is neither a file nor
//    a folder (a FIFO, a device: "PATH is not a regular file"), a file
//    that may not be written or is marked read-only. On failure the new
//    file is removed and *error names path and gives the system's reason.
//    The new file's name fits beside any name its folder takes
//    (host_platform.h).
//    replaceFileWith does the same for bytes made in pieces: produce hands
//    each to the TextSink it is given, as they are made (a piece after one
//    that could not be written is dropped), and the file takes path's
//    place only when every piece was written.
//  - readFileStart reads at most `bytes` bytes from a file's start (all of
//    a shorter one); false when it cannot be opened or read, or is no
//    regular file (a FIFO is not opened). The file counts as read
//    (host::readAs), as host::readFile's do.
//  - environmentVariable is false when name is not set.
//  - userConfigFolder is where KiCad keeps its per-version settings:
//    %APPDATA%\kicad on Windows; $XDG_CONFIG_HOME/kicad, else
//    ~/.config/kicad, or ~/Library/Preferences/kicad when only that exists.
//  - defaultFootprintFolder is where KiCad `version` ("10.0") finds its own
//    footprints when KICAD<major>_FOOTPRINT_DIR is set nowhere, and
//    defaultTemplateFolder its template folder (with the template
//    fp-lib-table) when KICAD<major>_TEMPLATE_DIR is: the same folder's
//    sibling "template"; defaultSymbolFolder its symbols (for
//    KICAD<major>_SYMBOL_DIR), the sibling "symbols"; defaultModelFolder its
//    3D models (for KICAD<major>_3DMODEL_DIR), the sibling "3dmodels".
//  - namesHaveCase is false where the file system ignores case (Windows).
//  - absolutePath is a relative path from the root, as the current folder
//    makes it (on Windows with "." and ".." taken out), and a whole path as
//    it is; path itself when there is no current folder.
//  - canonicalPath is the path made whole with every link, "." and ".."
//    resolved, as far as the file system has it; path itself when that
//    cannot be told.
//  - joinPath puts the platform's separator between folder and name
//    unless folder is empty or ends in one; name is taken as a relative
//    path whatever it holds.
#ifndef MORV_FOOTPRINTS_FILES_H
#define MORV_FOOTPRINTS_FILES_H

#include <functional>
#include <string>
#include <vector>

#include "text.h"

namespace footprints {

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

struct FolderProblem {
    std::string reason;   // the system's words
    bool missing = false; // nothing at that path, or a link to nothing
};

bool listFolder(const std::string& path, std::vector<FolderEntry>* entries, FolderProblem* problem);
bool isFolder(const std::string& path);
bool fileExists(const std::string& path);
bool replaceFile(const std::string& path, const std::string& bytes, std::string* error);
bool replaceFileWith(const std::string& path, const std::function<void(const TextSink&)>& produce, std::string* error);
bool readFileStart(const std::string& path, size_t bytes, std::string* text);
bool environmentVariable(const std::string& name, std::string* value);
std::string userConfigFolder();
std::string defaultFootprintFolder(const std::string& version);
std::string defaultTemplateFolder(const std::string& version);
std::string defaultSymbolFolder(const std::string& version);
std::string defaultModelFolder(const std::string& version);
bool namesHaveCase();
std::string absolutePath(const std::string& path);
std::string canonicalPath(const std::string& path);
std::string joinPath(const std::string& folder, const std::string& name);

} // namespace footprints

#endif
