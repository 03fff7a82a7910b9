#include "kicad/resolution.h"

#include <ctype.h>

#include <algorithm>

#include "core/utf8.h"
#include "platform/files.h"
#include "text.h"
#include "utf.h"

namespace footprints {
namespace {

std::string cited(const std::string& text) { return "'" + text + "'"; }

bool isRewritten(char c) {
    return c == ':' || c == '\\' || c == '<' || c == '>' || c == '"' || c == '\t' || c == '\r' || c == '\n';
}

std::string sanitizedName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (isRewritten(c)) c = '_';
    return out;
}

// On Windows a name that differs only in case may be found after all.
std::string caseNote() {
    return namesHaveCase() ? "" : " (on Windows, whose file names ignore case, KiCad may find it)";
}

// The name in library that differs from name only in case, or "".
std::string nameInOtherCase(const Library& library, const std::string& name) {
    const std::string wanted = lowered(name);
    for (const std::string& held : library.names)
        if (held != name && held.size() == name.size() && lowered(held) == wanted) return held;
    return "";
}

Resolution failed(Verdict verdict, const std::string& name, const std::string& reason) {
    Resolution resolution;
    resolution.verdict = verdict;
    resolution.name = name;
    resolution.reason = reason;
    return resolution;
}

Resolution found(const std::string& nickname, const std::string& name) {
    Resolution resolution;
    resolution.verdict = Verdict::found;
    resolution.library = nickname;
    resolution.name = name;
    return resolution;
}

// The simple upper case of the letters KiCad folds: Latin, Greek, Cyrillic.
uint32_t upperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    if (c == 0xB5) return 0x39C;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return 'I';
    if (c == 0x17F) return 'S';
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~1u;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1u) ? c : c - 1;
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

std::vector<uint32_t> codePoints(const std::string& text) {
    const std::u16string units = host::utf8ToUtf16(text);
    std::vector<uint32_t> out;
    for (const char16_t* at = units.c_str(); *at != 0;) out.push_back(morv::nextCodePointReplacing(at));
    return out;
}

bool isDigit(uint32_t c) { return c >= '0' && c <= '9'; }

// A run of digits as KiCad's comparison reads it: its value, wrapping in
// 32 bits, plus 48, as a signed 32-bit number.
int32_t runValue(const std::vector<uint32_t>& text, size_t* at) {
    uint32_t value = 0;
    for (; *at < text.size() && isDigit(text[*at]); ++*at) value = value * 10u + (text[*at] - '0');
    return static_cast<int32_t>(value + 48u);
}

} // namespace

bool nicknameBefore(const std::string& first, const std::string& second) {
    const std::vector<uint32_t> a = codePoints(first), b = codePoints(second);
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const int32_t x = runValue(a, &i), y = runValue(b, &j);
            if (x != y) return x < y;
            continue;
        }
        const uint32_t x = upperOf(a[i++]), y = upperOf(b[j++]);
        if (x != y) return x < y;
    }
    return i == a.size() && j < b.size();
}

Resolver::Resolver(const LibrarySet& libraries, FootprintFiles* files) : libraries_(libraries), files_(files) {
    for (const Library& library : libraries.libraries) {
        byNickname_[library.nickname] = &library;
        if (!library.disabled) searchOrder_.push_back(&library);
    }
    // KiCad sorts with std::sort too, so that even nicknames that tie come
    // out in its order.
    std::sort(searchOrder_.begin(), searchOrder_.end(),
              [](const Library* a, const Library* b) { return nicknameBefore(a->nickname, b->nickname); });
}

const Footprint* Resolver::footprint(const Library& library, const std::string& name, std::string* problem) {
    return files_->read(library, name, problem);
}

Resolution Resolver::lookUp(const std::string& nickname, const std::string& name) {
    const auto key = std::make_pair(nickname, name);
    auto known = looked_.find(key);
    if (known == looked_.end()) known = looked_.emplace(key, nickname.empty() ? bareName(name) : inLibrary(nickname, name)).first;
    return known->second;
}

Resolution Resolver::inLibrary(const std::string& nickname, const std::string& name) {
    const auto named = byNickname_.find(nickname);
    const Library* library = named == byNickname_.end() ? nullptr : named->second;
    if (library == nullptr) {
        for (const Library& other : libraries_.libraries)
            if (!other.folder.empty() && baseName(other.folder) == nickname)
                return failed(Verdict::folderAsNickname, name,
                              cited(nickname) + " is the library's folder; its nickname in the table is " +
                                  cited(other.nickname));
        for (const Library& other : libraries_.libraries)
            if (lowered(other.nickname) == lowered(nickname))
                return failed(Verdict::nicknameCase, name,
                              "no library is called " + cited(nickname) + "; " + cited(other.nickname) +
                                  " differs only in case");
        for (const NestedTable& nested : libraries_.nested)
            if (nested.nickname == nickname)
                return failed(Verdict::tableNickname, name,
                              cited(nickname) + " is a row of type Table in " + nested.table +
                                  ", which names no library: each row of the table it names is a library of its own "
                                  "nickname");
        return failed(Verdict::noSuchNickname, name, "no library is called " + cited(nickname) + " in the tables");
    }
    if (library->disabled)
        return failed(Verdict::disabledRow, name, "the library " + cited(nickname) + " is disabled in " + library->table);
    if (library->folderMissing)
        return failed(Verdict::missingFolder, name,
                      "the folder of the library " + cited(nickname) + " does not exist: " + library->folder);
    if (!isKicadLibrary(*library) && !isUncheckedLibrary(*library))
        return failed(Verdict::unreadableLibrary, name,
                      "the row " + cited(nickname) + " is of type " + cited(library->type) +
                          ", from which KiCad 10.0.7 reads nothing: a table's type is written 'Table'");
    if (isUncheckedLibrary(*library))
        return failed(Verdict::notChecked, name,
                      "the library " + cited(nickname) + " is of type " + cited(library->type) +
                          ", which morv-footprints cannot read: KiCad may find the footprint there");
    if (!library->readable)
        return failed(Verdict::unreadableLibrary, name,
                      "the library " + cited(nickname) + " (type " + cited(library->type) + ", " + library->folder +
                          ") cannot be read here" +
                          (library->folderProblem.empty() ? "" : ": " + library->folderProblem));
    if (library->holds(name)) {
        std::string problem;
        if (footprint(*library, name, &problem) != nullptr) return found(nickname, name);
        return failed(Verdict::unreadableFootprint, name, "KiCad cannot read the footprint: " + problem);
    }
    const std::string other = nameInOtherCase(*library, name);
    if (!other.empty())
        return failed(Verdict::nameCase, name,
                      "the library " + cited(nickname) + " has " + cited(other) + ", which differs only in case" +
                          caseNote());
    const std::string slash = name.find('/') != std::string::npos ? " (KiCad never finds a name holding '/')" : "";
    return failed(Verdict::noSuchFootprint, name, "the library " + cited(nickname) + " has no footprint " + cited(name) + slash);
}

Resolution Resolver::bareName(const std::string& name) {
    std::string problem;
    for (const Library* library : searchOrder_) {
        if (!library->readable || !library->holds(name) || footprint(*library, name, &problem) == nullptr) continue;
        Resolution resolution = found(library->nickname, name);
        resolution.bare = true;
        resolution.reason = "no library given: KiCad takes " + library->nickname +
                            ", the first by nickname that holds it, and warns on every update";
        return resolution;
    }
    for (const Library* library : searchOrder_) {
        const std::string other = library->readable ? nameInOtherCase(*library, name) : "";
        if (!other.empty())
            return failed(Verdict::nameCase, name,
                          "no library holds " + cited(name) + "; " + library->nickname + " has " + cited(other) +
                              ", which differs only in case" + caseNote());
    }
    if (!problem.empty())
        return failed(Verdict::unreadableFootprint, name, "KiCad cannot read the only footprint of that name: " + problem);
    for (const Library* library : searchOrder_)
        if (isUncheckedLibrary(*library))
            return failed(Verdict::notChecked, name,
                          "no library read here holds " + cited(name) + ", but KiCad may find it in " +
                              library->nickname + ", of type " + cited(library->type) +
                              ", which morv-footprints cannot read");
    return failed(Verdict::noSuchFootprint, name, "no library holds a footprint named " + cited(name));
}

// A found footprint must have a pad for every pin, or KiCad leaves the pin
// unconnected ("Error: R13 pad 3 not found in Lib:Name.").
Resolution Resolver::withPins(Resolution resolution, const NetlistPart& part) {
    if (resolution.verdict != Verdict::found) return resolution;
    const auto named = byNickname_.find(resolution.library);
    const Library* library = named == byNickname_.end() ? nullptr : named->second;
    std::string problem;
    const Footprint* read = library != nullptr ? footprint(*library, resolution.name, &problem) : nullptr;
    if (read == nullptr) return resolution;
    std::string missing;
    for (const std::string& pin : part.pins)
        if (pin.empty() || !read->hasPad(pin)) missing += (missing.empty() ? "" : ", ") + cited(pin);
    if (missing.empty()) return resolution;
    resolution.verdict = Verdict::missingPads;
    const bool several = missing.find(',') != std::string::npos;
    resolution.reason = "KiCad places it, but " + resolvedId(resolution) + " has no pad for the pin" +
                        (several ? "s " : " ") + missing + (several ? ", which stay unconnected" : ", which stays unconnected");
    return resolution;
}

Resolution Resolver::resolve(const NetlistPart& part, NetlistForm form) {
    const std::string& text = part.footprint;
    if (form == NetlistForm::legacy) {
        if (text.empty()) return failed(Verdict::noFootprint, "", "no footprint ($noname)");
        const bool named = text.find(':') != std::string::npos;
        Resolution resolution = named ? Resolution{} : lookUp("", text);
        if (!named && resolution.verdict == Verdict::found) return withPins(resolution, part);
        if (part.split)
            return failed(Verdict::legacySplit, text,
                          "the line is split at a blank or parenthesis, so KiCad reads footprint " + cited(text) +
                              ", reference " + cited(part.reference) + " and value " + cited(part.value));
        const std::string alone = named ? text.substr(text.find(':') + 1) : "";
        if (named)
            return failed(Verdict::legacyLibraryName, text,
                          "a legacy file names no library: KiCad looks for a footprint called " + cited(text) +
                              " and finds none; " +
                              (alone.empty() ? "and no name follows the ':'" : "give the name alone, " + cited(alone)));
        return resolution;
    }
    if (!morv::isWellFormedUtf8(text.data(), text.size()))
        return failed(Verdict::noFootprint, "", "the footprint is not UTF-8, so KiCad reads none");
    const size_t colon = text.find(':');
    const std::string nickname = colon == std::string::npos ? "" : text.substr(0, colon);
    const std::string name = sanitizedName(colon == std::string::npos ? text : text.substr(colon + 1));
    if (name.empty()) return failed(Verdict::noFootprint, "", text.empty() ? "no footprint" : "no footprint name after the library");
    return withPins(lookUp(nickname, name), part);
}

Resolution resolveFootprint(const NetlistPart& part, NetlistForm form, const LibrarySet& libraries) {
    FootprintFiles files;
    return Resolver(libraries, &files).resolve(part, form);
}

bool isFindableName(const std::string& name) {
    return morv::isWellFormedUtf8(name.data(), name.size()) && std::none_of(name.begin(), name.end(), isRewritten);
}

std::string resolvedId(const Resolution& resolution) { return resolution.library + ":" + resolution.name; }

bool isProblem(Verdict verdict) { return verdict != Verdict::found && verdict != Verdict::notChecked; }

} // namespace footprints
