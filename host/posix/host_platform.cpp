#include "host_platform.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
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

bool readFile(const std::string& path, std::string* contents, std::string* error) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string text;
    char block[65536];
    ssize_t got = -1;
    if (file >= 0) {
        while ((got = read(file, block, sizeof block)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0) text.append(block, static_cast<size_t>(got));
        const int readError = errno;
        close(file);
        errno = readError;
    }
    if (got < 0) {
        *error = "cannot read " + path + ": " + strerror(errno);
        return false;
    }
    *contents = std::move(text);
    return true;
}

bool toHostCharacterSet(const std::string& utf8, std::string* bytes) {
    *bytes = utf8;
    return true;
}

std::string hostCharacterSet() { return "UTF-8"; }

} // namespace host
