// What the stand-in host needs from the platform: loading the plug-in by
// path and binding its two exports by name, its own command line and files
// in UTF-8. One implementation per platform, chosen by the build.
//
// Contract:
//  - loadPlugin opens the library at run time and binds "typeName" and
//    "fnWriteNetList"; on failure it returns false with a message naming
//    the library and what went wrong, and holds nothing open.
//  - libraryFileName gives the platform's file name for a library,
//    besideExecutable puts it in this program's folder.
//  - commandLine returns the program's arguments (without its name) in
//    UTF-8, whatever the platform's own encoding of them.
//  - readFile reads a whole file named in UTF-8, when it is a regular file
//    of at most limit.bytes. Any other but a folder (a FIFO, a device) is
//    refused as "PATH is not a regular file" without waiting for a
//    writer, a larger one as "PATH is larger than the N MiB KIND may be"
//    (notRegularFile, largerThanLimit), and no more than one byte past the
//    limit is read however the file grows meanwhile. *refused, when
//    given, is true for these two and false for a folder or a file that
//    cannot be opened or read ("cannot read PATH: why").
//  - sameFile is true when both names exist and are one file, whatever
//    the names (a link, a hard link, another spelling of the path).
//  - obstacleToWriting looks at the file system, changing nothing on it,
//    for what keeps a file from being written at path; unknown when it
//    sees nothing. The first that holds: path is a folder; its folder does
//    not exist (or is no folder); no permission; the disk is full.
//  - toHostCharacterSet gives the bytes a non-Unicode host holds for a
//    UTF-8 text: on Windows the text in the process's ANSI code page, each
//    character it cannot hold as the code page's default character (most
//    often '?') and the result false; on POSIX, where the plug-ins take a
//    host's texts to be UTF-8, the text itself. hostCharacterSet names it.
#ifndef MORV_HOST_PLATFORM_H
#define MORV_HOST_PLATFORM_H

#include <string>
#include <vector>

#include "morvKICAD.h"

namespace host {

using TypeNameFunction = int32_t(MORV_CALL*)(char16_t*, int32_t);
using WriteNetListFunction = int32_t(MORV_CALL*)(const char16_t*, const NetList*);

struct Plugin {
    void* library = nullptr;
    TypeNameFunction typeName = nullptr;
    WriteNetListFunction writeNetList = nullptr;
};

// In plugin.cpp, the same on every platform.
bool loadPlugin(const std::string& path, Plugin* plugin, std::string* error);
void unloadPlugin(Plugin* plugin);

// The platform's own: a library opened by path (null, with the system's
// reason in *error, when it cannot be), closed, and the address it exports
// under name, or null.
void* openLibrary(const std::string& path, std::string* error);
void closeLibrary(void* library);
void* findExport(void* library, const char* name);

// The file name of the library called `name` (libNAME.so, NAME.dll).
std::string libraryFileName(const std::string& name);
// The path of fileName in the folder of this executable; fileName alone
// when that folder cannot be found.
std::string besideExecutable(const std::string& fileName);

std::vector<std::string> commandLine(int argc, char** argv);

// The most a kind of file may hold, and the words naming that kind for a
// refusal: "a netlist".
struct FileLimit {
    size_t bytes;
    const char* kind;
};
bool readFile(const std::string& path, const FileLimit& limit, std::string* contents, std::string* error,
              bool* refused = nullptr);
// In file_limit.cpp, the same on every platform: readFile's refusals.
std::string notRegularFile(const std::string& path);
std::string largerThanLimit(const std::string& path, const FileLimit& limit);

bool sameFile(const std::string& first, const std::string& second);

enum class WriteObstacle { isFolder, missingFolder, noPermission, diskFull, unknown };
struct WriteLook {
    WriteObstacle obstacle;
    std::string folder; // the folder path would be written in
};
WriteLook obstacleToWriting(const std::string& path);

bool toHostCharacterSet(const std::string& utf8, std::string* bytes);
std::string hostCharacterSet();

} // namespace host

#endif
