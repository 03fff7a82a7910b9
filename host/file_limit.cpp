#include "host_platform.h"

namespace host {

std::string notRegularFile(const std::string& path) { return path + " is not a regular file"; }

// Limits are whole MiB but for a test's small ones, given in bytes.
std::string largerThanLimit(const std::string& path, const FileLimit& limit) {
    const size_t mebibyte = size_t(1) << 20;
    const std::string size = limit.bytes % mebibyte == 0 ? std::to_string(limit.bytes / mebibyte) + " MiB"
                                                         : std::to_string(limit.bytes) + " bytes";
    return path + " is larger than the " + size + " " + limit.kind + " may be";
}

} // namespace host
