// What the stand-in host needs from the platform: loading the plug-in by
// path and binding its two exports by name, its own command line and files
// in UTF-8. One implementation per platform, chosen by the build.
//
// Contract:
//  - loadPlugin opens the library at run time and binds "typeName" and
//    "fnWriteNetList"; on failure it returns false with a message naming
//    the library and what went wrong, and holds nothing open. A path that
//    leads to a FIFO or a device is refused without opening it.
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
//    Every file readFile or readFileStart reads is kept in mind, by
//    identity, for the rest of the process: readAs(path) is the name one
//    was last read by when path names it, by any name (a link, a hard
//    link, another spelling), and empty otherwise.
//  - readFileStart reads at most `bytes` bytes from a regular file's
//    start (all of a shorter one); false when it cannot be opened or read,
//    or is no regular file (a FIFO is not waited for).
//  - sameFile is true when both names exist and are one file, whatever
//    the names (a link, a hard link, another spelling of the path).
//  - isSpecialFile is true when path leads (through any links) to
//    something that is neither a regular file nor a folder: a FIFO, a
//    device, a socket. It looks without opening anything that could wait.
//  - outputTarget says where an output named path is written, before
//    anything is: path itself when nothing is there or a regular file is;
//    when path is a symbolic link, the file at the end of it (through
//    every link, as a whole path), if that is a regular file. It refuses,
//    false with the whole message in *error: a link that leads to nothing
//    ("PATH is a link to no file: why"); anything else that is no regular
//    file or folder, at path or at the link's end (notRegularFile(path));
//    a file this user may not write, or that is marked read-only (on
//    POSIX: its mode lets no one write it, which holds for root too)
//    ("cannot write PATH: it is read-only"); a file whose folder is
//    marked read-only (on POSIX: its mode lets no one write in it) where
//    this user could write in it all the same (root) ("cannot write PATH:
//    the folder F is read-only"; anyone else is refused by the system).
//    A folder is left for the writing to name.
//  - Replacing a file whole, for both programs: createTemporaryBeside
//    makes a new, empty file for this process alone in path's folder (on
//    POSIX with the mode of the file at path when there is one, and its
//    owner and group where this user may give them, else readable and
//    writable as the umask allows; on Windows with the folder's
//    permissions, as any new file), named after path cut short
//    (at a whole UTF-8 character) so that the name is at most 255 bytes
//    whatever path's is; writeTemporary puts bytes in it, whole or a piece
//    at a time as produce hands them to its writer, which gives false (and
//    writes no more) once a piece could not be written; putInPlace
//    gets its bytes to the disk and then renames it over path in one step,
//    so that path holds either its old bytes or all the new ones, another
//    name of a hard link keeps the old, and a link at path is replaced
//    itself (outputTarget gives the file to write instead);
//    removeTemporary deletes it. Each false comes with the system's
//    reason in *error.
//  - removeTemporariesOnSignals makes an interrupt, a termination or a
//    hang-up (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl+C, Ctrl+Break and
//    the console closing) first delete every file createTemporaryBeside
//    made that is neither put in place nor removed yet, and then end the
//    process as the signal would have; a signal the process was started
//    ignoring (nohup) stays ignored. On Windows a file another handle
//    holds open without sharing its deletion (a plug-in's, while it
//    writes) cannot be deleted then. Only the programs call it.
//  - ignoreFileSizeSignal makes a write past the file size limit (ulimit
//    -f) fail with the system's reason instead of ending the process
//    (POSIX's SIGXFSZ; Windows has no such signal). Only the programs call
//    it (program_main.h): a plug-in lives in its host's process and leaves
//    its signals be.
//  - obstacleToWriting looks at the file system, changing nothing on it,
//    for what keeps a file from being written at path; unknown when it
//    sees nothing. The first that holds: path is a folder; its folder does
//    not exist (or is no folder); no permission; the disk is full; a file
//    size limit is set (POSIX), in limit bytes.
//  - toHostCharacterSet gives the bytes a non-Unicode host holds for a
//    UTF-8 text: on Windows the text in the process's ANSI code page, each
//    character it cannot hold as the code page's default character (most
//    often '?') and the result false; on POSIX, where the plug-ins take a
//    host's texts to be UTF-8, the text itself. hostCharacterSet names it.
#ifndef MORV_HOST_PLATFORM_H
#define MORV_HOST_PLATFORM_H

#include <functional>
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
// A limit by the build's address space: a 32-bit program has 2 to 4 GB
// for everything it holds, a 64-bit one far more.
constexpr size_t perBuild(size_t bytes64, size_t bytes32) { return sizeof(void*) >= 8 ? bytes64 : bytes32; }
bool readFile(const std::string& path, const FileLimit& limit, std::string* contents, std::string* error,
              bool* refused = nullptr);
// In file_limit.cpp, the same on every platform: readFile's refusals.
std::string notRegularFile(const std::string& path);
std::string largerThanLimit(const std::string& path, const FileLimit& limit);

std::string readAs(const std::string& path);
bool readFileStart(const std::string& path, size_t bytes, std::string* text);

bool sameFile(const std::string& first, const std::string& second);
bool isSpecialFile(const std::string& path);

bool createTemporaryBeside(const std::string& path, std::string* temporary, std::string* error);
using PieceWriter = std::function<bool(const std::string& piece)>;
bool writeTemporary(const std::string& temporary, const std::function<void(const PieceWriter& write)>& produce, std::string* error);
bool writeTemporary(const std::string& temporary, const std::string& bytes, std::string* error); // in output_files.cpp
bool putInPlace(const std::string& temporary, const std::string& path, std::string* error);
void removeTemporary(const std::string& temporary);
void removeTemporariesOnSignals();
// In output_files.cpp, the same on every platform, from the two below.
bool outputTarget(const std::string& path, std::string* target, std::string* error);
// The platform's own: the file at the end of a link at path (path itself
// when it is no link), false with the system's reason when there is
// none; and whether path may not be written or is marked read-only.
bool followLinks(const std::string& path, std::string* target, std::string* error);
bool isReadOnly(const std::string& path);
// The platform's own: whether the folder path is written in is marked
// read-only and this user may write in it all the same, with that folder;
// never on Windows, where a folder's mark says nothing of its files.
bool inReadOnlyFolder(const std::string& path, std::string* folder);
// In output_files.cpp, the same on every platform: the temporary's name
// in folder (ending in a separator, or empty) for a file called name, the
// given suffix after name cut to fit.
std::string temporaryName(const std::string& folder, const std::string& name, const std::string& suffix);

void ignoreFileSizeSignal();

enum class WriteObstacle { isFolder, missingFolder, noPermission, diskFull, fileSizeLimit, unknown };
struct WriteLook {
    WriteObstacle obstacle;
    std::string folder;      // the folder path would be written in
    unsigned long long limit; // the file size limit, in bytes, for fileSizeLimit
};
WriteLook obstacleToWriting(const std::string& path);

bool toHostCharacterSet(const std::string& utf8, std::string* bytes);
std::string hostCharacterSet();

} // namespace host

#endif
