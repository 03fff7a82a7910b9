// The part of files.h that std::filesystem does alike on every platform.
// Paths go in through u8path, so that Windows gets wide paths, and come
// back through u8string.
#include "platform/files.h"

#include <filesystem>
#include <system_error>

#include "host_platform.h"

namespace footprints {
namespace {

namespace fs = std::filesystem;

// false for a text Windows cannot name a file with (it is not UTF-8);
// elsewhere a path is its bytes and every text converts.
bool toPath(const std::string& utf8, fs::path* path) {
    try {
        *path = fs::u8path(utf8);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// false for a Windows name with a lone surrogate, which no UTF-8 text holds.
bool fromPath(const fs::path& path, std::string* utf8) {
    try {
        *utf8 = path.u8string();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool failed(const std::error_code& error, FolderProblem* problem) {
    if (problem != nullptr) *problem = FolderProblem{error.message(), error == std::errc::no_such_file_or_directory};
    return false;
}

} // namespace

bool listFolder(const std::string& path, std::vector<FolderEntry>* entries, FolderProblem* problem) {
    entries->clear();
    fs::path folder;
    if (!toPath(path, &folder)) return failed(std::make_error_code(std::errc::illegal_byte_sequence), problem);
    std::error_code error;
    for (fs::directory_iterator at(folder, error), end; at != end; at.increment(error)) {
        FolderEntry entry;
        std::error_code unknown; // a link that leads nowhere is no folder
        entry.isFolder = at->is_directory(unknown);
        if (fromPath(at->path().filename(), &entry.name)) entries->push_back(std::move(entry));
    }
    return error ? failed(error, problem) : true;
}

bool isFolder(const std::string& path) {
    fs::path name;
    std::error_code error;
    return toPath(path, &name) && fs::is_directory(name, error);
}

bool fileExists(const std::string& path) {
    fs::path name;
    std::error_code error;
    return toPath(path, &name) && fs::exists(name, error);
}

// morv-host's primitives (host_platform.h), which morv-host itself
// takes to put a plug-in's file in place.
bool replaceFileWith(const std::string& path, const std::function<void(const TextSink&)>& produce, std::string* error) {
    std::string target, temporary, why;
    if (!host::outputTarget(path, &target, error)) return false;
    if (!host::createTemporaryBeside(target, &temporary, &why)) {
        *error = "cannot create a file beside " + path + ": " + why;
        return false;
    }
    const auto pieces = [&produce](const host::PieceWriter& write) { produce([&write](const std::string& piece) { write(piece); }); };
    if (host::writeTemporary(temporary, pieces, &why) && host::putInPlace(temporary, target, &why)) return true;
    host::removeTemporary(temporary);
    *error = "cannot write " + path + ": " + why;
    return false;
}

bool replaceFile(const std::string& path, const std::string& bytes, std::string* error) {
    return replaceFileWith(path, [&bytes](const TextSink& write) { write(bytes); }, error);
}

bool readFileStart(const std::string& path, size_t bytes, std::string* text) {
    return host::readFileStart(path, bytes, text);
}

namespace {

// path made over by the file system's function, or as it is when it cannot be.
template <typename Make>
std::string madeOver(const std::string& path, Make make) {
    fs::path name;
    std::error_code error;
    std::string whole;
    if (!toPath(path, &name)) return path;
    const fs::path made = make(name, error);
    return !error && fromPath(made, &whole) ? whole : path;
}

} // namespace

std::string absolutePath(const std::string& path) {
    return madeOver(path, [](const fs::path& name, std::error_code& error) { return fs::absolute(name, error); });
}

std::string canonicalPath(const std::string& path) {
    return madeOver(path, [](const fs::path& name, std::error_code& error) { return fs::weakly_canonical(name, error); });
}

namespace {

// KiCad keeps its template and symbol folders beside its footprint folder.
std::string besideFootprints(const std::string& version, const char* name) {
    const std::string footprints = defaultFootprintFolder(version);
    const size_t separator = footprints.find_last_of("/\\");
    return separator == std::string::npos ? name : footprints.substr(0, separator + 1) + name;
}

} // namespace

std::string defaultTemplateFolder(const std::string& version) { return besideFootprints(version, "template"); }

std::string defaultSymbolFolder(const std::string& version) { return besideFootprints(version, "symbols"); }

std::string defaultModelFolder(const std::string& version) { return besideFootprints(version, "3dmodels"); }

// Not fs::path's operator/, which lets an absolute name replace the folder.
std::string joinPath(const std::string& folder, const std::string& name) {
    const char separator = static_cast<char>(fs::path::preferred_separator);
    const bool ends = !folder.empty() && (folder.back() == '/' || folder.back() == separator);
    return folder.empty() || ends ? folder + name : folder + separator + name;
}

} // namespace footprints
