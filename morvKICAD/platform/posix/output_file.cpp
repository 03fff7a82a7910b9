// POSIX file output: the UTF-16 name is converted to UTF-8 into a buffer of
// PATH_MAX bytes, and the file is written with plain descriptors, so every
// failure is seen where it happens rather than hidden in a stdio buffer.
#include "platform/output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include "core/utf8.h"
#include "platform/posix/file_calls.h"

namespace morv {

bool openOutputFile(const char16_t* path, OutputFile* file) {
    char name[PATH_MAX];
    if (!utf16ToUtf8(path, name, sizeof name)) return false;
    int descriptor;
    do {
        descriptor = filecalls::openFile(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return false;
    *file = OutputFile{descriptor, path};
    return true;
}

bool writeOutputFile(OutputFile* file, const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t written = filecalls::writeSome(static_cast<int>(file->handle), bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool closeOutputFile(OutputFile* file) {
    // Not retried on EINTR: on Linux the descriptor is gone whatever close
    // returns, and a second close could hit a descriptor another thread got.
    const int result = filecalls::closeFile(static_cast<int>(file->handle));
    file->handle = -1;
    return result == 0;
}

bool discardOutputFile(OutputFile* file) {
    if (file->handle >= 0) {
        int result;
        do {
            result = filecalls::truncateFile(static_cast<int>(file->handle));
        } while (result != 0 && errno == EINTR);
        const bool emptied = result == 0;
        closeOutputFile(file); // what it reports changes nothing now
        return emptied;
    }
    char name[PATH_MAX];
    return utf16ToUtf8(file->path, name, sizeof name) && filecalls::truncateNamed(name) == 0;
}

} // namespace morv
