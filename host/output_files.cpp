// What writing the programs' outputs takes on every platform: the file an
// output's name leads to, the name of the new file that replaces it, and
// its bytes written whole.
#include "host_platform.h"

namespace host {
namespace {

// The most a name may hold: NAME_MAX bytes on Linux, 255 UTF-16 units on
// NTFS, never fewer than a name's UTF-8 bytes.
constexpr size_t kNameBytes = 255;

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

} // namespace

std::string temporaryName(const std::string& folder, const std::string& name, const std::string& suffix) {
    const size_t room = suffix.size() < kNameBytes ? kNameBytes - suffix.size() : 0;
    size_t kept = name.size() < room ? name.size() : room;
    while (kept > 0 && kept < name.size() && isContinuationByte(name[kept])) --kept;
    return folder + name.substr(0, kept) + suffix;
}

bool outputTarget(const std::string& path, std::string* target, std::string* error) {
    std::string why;
    if (!followLinks(path, target, &why)) {
        *error = path + " is a link to no file: " + why;
        return false;
    }
    if (isSpecialFile(*target)) {
        *error = notRegularFile(path);
        return false;
    }
    if (isReadOnly(*target)) {
        *error = "cannot write " + path + ": it is read-only";
        return false;
    }
    std::string folder;
    if (inReadOnlyFolder(*target, &folder)) {
        *error = "cannot write " + path + ": the folder " + folder + " is read-only";
        return false;
    }
    return true;
}

bool writeTemporary(const std::string& temporary, const std::string& bytes, std::string* error) {
    return writeTemporary(temporary, [&bytes](const PieceWriter& write) { write(bytes); }, error);
}

} // namespace host
