#include "host_platform.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace host {

void* openLibrary(const std::string& path, std::string* error) {
    // A name without a slash would make dlopen search the library path;
    // the host means the file it was given.
    const std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) *error = dlerror();
    return library;
}

void closeLibrary(void* library) { dlclose(library); }

void* findExport(void* library, const char* name) { return dlsym(library, name); }

std::string libraryFileName(const std::string& name) { return "lib" + name + ".so"; }

std::string besideExecutable(const std::string& fileName) {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return fileName;
    const std::string executable(self, static_cast<size_t>(length));
    return executable.substr(0, executable.rfind('/') + 1) + fileName;
}

std::vector<std::string> commandLine(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

namespace {

// Up to limit.bytes + 1 bytes of an open regular file: enough to tell one
// that grew past the limit.
bool readUpTo(int file, const FileLimit& limit, size_t expected, std::string* text) {
    text->reserve(expected < limit.bytes ? expected + 1 : limit.bytes + 1);
    char block[65536];
    while (text->size() <= limit.bytes) {
        const size_t room = limit.bytes + 1 - text->size();
        const ssize_t got = read(file, block, room < sizeof block ? room : sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        text->append(block, static_cast<size_t>(got));
    }
    return true;
}

} // namespace

bool readFile(const std::string& path, const FileLimit& limit, std::string* contents, std::string* error, bool* refused) {
    bool refusal = false, done = false;
    // O_NONBLOCK: opening a FIFO must not wait for its writer; it is refused below.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    std::string text;
    if (file < 0 || fstat(file, &info) != 0) {
        *error = "cannot read " + path + ": " + strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        *error = "cannot read " + path + ": " + strerror(EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        refusal = true;
        *error = notRegularFile(path);
    } else if (static_cast<unsigned long long>(info.st_size) > limit.bytes) {
        refusal = true;
        *error = largerThanLimit(path, limit);
    } else if (!readUpTo(file, limit, static_cast<size_t>(info.st_size), &text)) {
        *error = "cannot read " + path + ": " + strerror(errno);
    } else if (text.size() > limit.bytes) {
        refusal = true;
        *error = largerThanLimit(path, limit);
    } else {
        *contents = std::move(text);
        done = true;
    }
    if (file >= 0) close(file);
    if (refused != nullptr) *refused = refusal;
    return done;
}

bool sameFile(const std::string& first, const std::string& second) {
    struct stat a {}, b {};
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

WriteLook obstacleToWriting(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    const bool exists = stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return {WriteObstacle::isFolder, folder};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {errno == EACCES ? WriteObstacle::noPermission : WriteObstacle::missingFolder, folder};
    if (access(exists ? path.c_str() : folder.c_str(), W_OK) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        return {WriteObstacle::noPermission, folder};
    struct statvfs space {};
    if (statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0) return {WriteObstacle::diskFull, folder};
    return {WriteObstacle::unknown, folder};
}

bool toHostCharacterSet(const std::string& utf8, std::string* bytes) {
    *bytes = utf8;
    return true;
}

std::string hostCharacterSet() { return "UTF-8"; }

} // namespace host
