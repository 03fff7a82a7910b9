#include "host_platform.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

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

using Identity = std::pair<dev_t, ino_t>;

// Every file read so far, and the name it was read by.
std::map<Identity, std::string>& filesRead() {
    static std::map<Identity, std::string> files;
    return files;
}
std::mutex filesReadLock;

void keepInMind(const struct stat& info, const std::string& path) {
    const std::lock_guard<std::mutex> held(filesReadLock);
    filesRead()[Identity{info.st_dev, info.st_ino}] = path;
}

// Opening a FIFO must not wait for its writer: O_NONBLOCK.
int openToRead(const std::string& path) { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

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
    const int file = openToRead(path);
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
        keepInMind(info, path);
        done = true;
    }
    if (file >= 0) close(file);
    if (refused != nullptr) *refused = refusal;
    return done;
}

std::string readAs(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return "";
    const std::lock_guard<std::mutex> held(filesReadLock);
    const auto found = filesRead().find(Identity{info.st_dev, info.st_ino});
    return found != filesRead().end() ? found->second : "";
}

bool readFileStart(const std::string& path, size_t bytes, std::string* text) {
    const int file = openToRead(path);
    struct stat info {};
    bool done = file >= 0 && fstat(file, &info) == 0 && S_ISREG(info.st_mode);
    if (done) {
        text->assign(bytes, '\0');
        size_t got = 0;
        while (got < bytes) {
            const ssize_t part = read(file, &(*text)[got], bytes - got);
            if (part < 0 && errno == EINTR) continue;
            if (part <= 0) {
                done = part == 0;
                break;
            }
            got += static_cast<size_t>(part);
        }
        text->resize(got);
    }
    if (done) keepInMind(info, path);
    if (file >= 0) close(file);
    return done;
}

bool sameFile(const std::string& first, const std::string& second) {
    struct stat a {}, b {};
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool isSpecialFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

namespace {

bool failed(std::string* error) {
    *error = strerror(errno);
    return false;
}

// The folder of path, with its '/', or empty for a name alone.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool writeAll(int file, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

} // namespace

namespace {

// The new files made and not yet put in place or removed, for a signal's
// handler to delete: each slot a name of its own (from strdup) or null,
// taken and given back with atomic steps a handler may watch.
std::atomic<char*> temporaries[8];

// The signals that delete them; a new file's name is in its slot before a
// signal could come to find the file.
const int kCleanUpSignals[] = {SIGINT, SIGTERM, SIGHUP};

class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (const int number : kCleanUpSignals) sigaddset(&set, number);
        pthread_sigmask(SIG_BLOCK, &set, &before_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

// More at once than any program makes are not deleted on a signal.
void remember(const std::string& temporary) {
    char* name = strdup(temporary.c_str());
    for (std::atomic<char*>& slot : temporaries) {
        char* empty = nullptr;
        if (name != nullptr && slot.compare_exchange_strong(empty, name)) return;
    }
    free(name);
}

void forget(const std::string& temporary) {
    for (std::atomic<char*>& slot : temporaries) {
        char* name = slot.load();
        if (name != nullptr && temporary == name && slot.compare_exchange_strong(name, nullptr)) {
            free(name);
            return;
        }
    }
}

// Async-signal-safe: unlink and raise only. SA_RESETHAND has put the
// default action back, which the raised signal takes once this returns.
void deleteTemporaries(int number) {
    for (std::atomic<char*>& slot : temporaries) {
        const char* name = slot.load();
        if (name != nullptr) unlink(name);
    }
    raise(number);
}

// The old file's mode, owner and group for the new one: the owner where
// this user may give it (root), the mode after it, since a change of
// owner clears the set-user-ID bit.
bool takePermissions(int file, const std::string& path, std::string* error) {
    struct stat old {};
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        if (fchown(file, old.st_uid, old.st_gid) != 0) (void)!fchown(file, static_cast<uid_t>(-1), old.st_gid);
        return fchmod(file, old.st_mode & 07777) == 0 || failed(error);
    }
    // mkstemp makes the file for its owner alone; a new output is as readable as any file.
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(file, 0666 & ~mask) == 0 || failed(error);
}

} // namespace

bool createTemporaryBeside(const std::string& path, std::string* temporary, std::string* error) {
    const size_t slash = path.rfind('/');
    std::string name = temporaryName(folderOf(path), slash == std::string::npos ? path : path.substr(slash + 1),
                                     ".morv-XXXXXX");
    int file;
    {
        const SignalsHeld held;
        file = mkstemp(&name[0]);
        if (file >= 0) remember(name);
    }
    if (file < 0) return failed(error);
    *temporary = name;
    const bool done = takePermissions(file, path, error);
    close(file);
    if (!done) removeTemporary(*temporary);
    return done;
}

bool writeTemporary(const std::string& temporary, const std::function<void(const PieceWriter&)>& produce, std::string* error) {
    const int file = open(temporary.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) return failed(error);
    bool done = true;
    produce([&](const std::string& piece) { return done = done && (writeAll(file, piece) || failed(error)); });
    if (close(file) != 0 && done) done = failed(error);
    return done;
}

bool putInPlace(const std::string& temporary, const std::string& path, std::string* error) {
    const int file = open(temporary.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) return failed(error);
    const bool synced = fsync(file) == 0 || failed(error);
    close(file);
    if (!synced || rename(temporary.c_str(), path.c_str()) != 0) return synced ? failed(error) : false;
    // Forgotten only now: a signal before the rename must still find it.
    forget(temporary);
    return true;
}

void removeTemporary(const std::string& temporary) {
    unlink(temporary.c_str());
    forget(temporary);
}

void removeTemporariesOnSignals() {
    for (const int number : kCleanUpSignals) {
        struct sigaction was {};
        if (sigaction(number, nullptr, &was) != 0 || was.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = deleteTemporaries;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        sigaction(number, &action, nullptr);
    }
}

bool followLinks(const std::string& path, std::string* target, std::string* error) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        *target = path;
        return true;
    }
    char* whole = realpath(path.c_str(), nullptr);
    if (whole == nullptr) return failed(error);
    *target = whole;
    free(whole);
    return true;
}

bool isReadOnly(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return (info.st_mode & 0222) == 0 || (access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS));
}

// Only where the system would let it be written: anyone else is refused
// by the system, with its own reason.
bool inReadOnlyFolder(const std::string& path, std::string* folder) {
    const size_t slash = path.rfind('/');
    *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    return stat(folder->c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0222) == 0 &&
           access(folder->c_str(), W_OK) == 0;
}

void ignoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

WriteLook obstacleToWriting(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    const bool exists = stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return {WriteObstacle::isFolder, folder, 0};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {errno == EACCES ? WriteObstacle::noPermission : WriteObstacle::missingFolder, folder, 0};
    if (access(exists ? path.c_str() : folder.c_str(), W_OK) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        return {WriteObstacle::noPermission, folder, 0};
    struct statvfs space {};
    if (statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0) return {WriteObstacle::diskFull, folder, 0};
    struct rlimit size {};
    if (getrlimit(RLIMIT_FSIZE, &size) == 0 && size.rlim_cur != RLIM_INFINITY)
        return {WriteObstacle::fileSizeLimit, folder, static_cast<unsigned long long>(size.rlim_cur)};
    return {WriteObstacle::unknown, folder, 0};
}

bool toHostCharacterSet(const std::string& utf8, std::string* bytes) {
    *bytes = utf8;
    return true;
}

std::string hostCharacterSet() { return "UTF-8"; }

} // namespace host
