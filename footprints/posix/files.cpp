// What files.h needs that std::filesystem has no form of on POSIX: a new
// file made for this process alone and synced to disk before it takes a
// name's place, and the environment, KiCad's folders and names' case.
#include "files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace footprints {
namespace {

bool writeAll(int file, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

std::string home() {
    const char* value = getenv("HOME");
    return value != nullptr ? value : "";
}

} // namespace

bool replaceFileWith(const std::string& path, const std::function<void(const TextSink&)>& produce, std::string* error) {
    std::string temporary = path + ".morv-XXXXXX";
    const int file = mkstemp(&temporary[0]);
    if (file < 0) {
        *error = "cannot create a file beside " + path + ": " + strerror(errno);
        return false;
    }
    // mkstemp makes the file for its owner alone; a netlist is as readable as any file.
    const mode_t mask = umask(0);
    umask(mask);
    int writeError = 0; // the first failure's
    const auto failed = [&writeError] {
        if (writeError == 0) writeError = errno;
        return false;
    };
    bool done = fchmod(file, 0666 & ~mask) == 0 || failed();
    produce([&](const std::string& piece) { done = done && (writeAll(file, piece) || failed()); });
    done = done && (fsync(file) == 0 || failed());
    done = (close(file) == 0 || failed()) && done;
    if (done && rename(temporary.c_str(), path.c_str()) == 0) return true;
    *error = "cannot write " + path + ": " + strerror(done ? errno : writeError);
    unlink(temporary.c_str());
    return false;
}

bool environmentVariable(const std::string& name, std::string* value) {
    const char* found = getenv(name.c_str());
    if (found == nullptr) return false;
    *value = found;
    return true;
}

std::string userConfigFolder() {
    std::string xdg;
    if (environmentVariable("XDG_CONFIG_HOME", &xdg) && !xdg.empty()) return xdg + "/kicad";
    const std::string linux = home() + "/.config/kicad", mac = home() + "/Library/Preferences/kicad";
    return !isFolder(linux) && isFolder(mac) ? mac : linux;
}

// Debian's and KiCad's own Linux packages, a build installed under
// /usr/local, and the macOS application: the first that exists.
std::string defaultFootprintFolder(const std::string&) {
    for (const char* folder : {"/usr/share/kicad/footprints", "/usr/local/share/kicad/footprints",
                               "/Applications/KiCad/KiCad.app/Contents/SharedSupport/footprints"})
        if (isFolder(folder)) return folder;
    return "/usr/share/kicad/footprints";
}


bool namesHaveCase() { return true; }

} // namespace footprints
