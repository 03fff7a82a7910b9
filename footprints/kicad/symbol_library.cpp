#include "kicad/symbol_library.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <set>

#include "host_platform.h"
#include "kicad/sexpr_reader.h"

namespace footprints {
namespace {

// KiCad's largest symbol library (MCU_ST_STM32H7) is 16 MB.
constexpr host::FileLimit kSymbolLimit{host::perBuild(size_t(256) << 20, size_t(128) << 20), "a symbol library"};
constexpr size_t kMaxDepth = 1000;
constexpr int kMaxParents = 16;
constexpr size_t kLongestSpelled = 64; // no longer value spells a name (symbol_names.h)

// What a byte is to the lexer, outside quotes and in them: the scan looks
// each byte up once.
enum ByteClass : unsigned char { kAtomByte, kBlank, kLineEnd, kOpen, kClose, kQuote, kHash, kBackslash };

struct ByteClasses {
    ByteClass of[256];
    ByteClasses() {
        for (ByteClass& each : of) each = kAtomByte;
        of[static_cast<unsigned char>(' ')] = of[static_cast<unsigned char>('\t')] = kBlank;
        of[static_cast<unsigned char>('\r')] = of[0] = kBlank;
        of[static_cast<unsigned char>('\n')] = kLineEnd;
        of[static_cast<unsigned char>('(')] = kOpen;
        of[static_cast<unsigned char>(')')] = kClose;
        of[static_cast<unsigned char>('"')] = kQuote;
        of[static_cast<unsigned char>('#')] = kHash;
        of[static_cast<unsigned char>('\\')] = kBackslash;
    }
    ByteClass operator()(char c) const { return of[static_cast<unsigned char>(c)]; }
};
const ByteClasses kClassOf;

// The bytes of a text in quotes from text[at], the '"' itself, to the
// next unescaped one, decoded as the lexer decodes them only when asked
// (out non-null); false for a text not closed on its line.
bool skipQuoted(const std::string& text, size_t* at, std::string* out) {
    for (size_t i = *at + 1; i < text.size(); ++i) {
        const ByteClass kind = kClassOf(text[i]);
        if (kind == kQuote) {
            if (out != nullptr) {
                const std::string quoted = text.substr(*at, i + 1 - *at);
                Lexer lexer(quoted);
                Token token;
                Problem ignored;
                lexer.next(&token, &ignored);
                *out = token.text;
            }
            *at = i + 1;
            return true;
        }
        if (kind == kLineEnd) return false;
        // An escaped byte never ends the text; a line end after the '\' still does.
        if (kind == kBackslash && i + 1 < text.size() && text[i + 1] != '\n') ++i;
    }
    return false;
}

// Where an atom that is not quoted ends: at a blank, a line end or a parenthesis.
size_t atomEnd(const std::string& text, size_t at) {
    for (; at < text.size(); ++at) {
        const ByteClass kind = kClassOf(text[at]);
        if (kind == kBlank || kind == kLineEnd || kind == kOpen || kind == kClose) break;
    }
    return at;
}

struct Scan {
    const std::string& text;
    std::vector<SymbolEntry>* entries;
    Problem* problem;
    size_t at = 0, depth = 0;
    int line = 1;
    bool lineStart = true;

    bool fail(const std::string& message) { return footprints::fail(problem, line, message); }

    // The atom at `at`, decoded when asked for; false for a text not closed.
    bool atom(std::string* out) {
        if (text[at] == '"') {
            if (!skipQuoted(text, &at, out)) return fail("a quoted text is not closed on its line");
            return true;
        }
        const size_t end = atomEnd(text, at);
        if (out != nullptr) out->assign(text, at, end - at);
        at = end;
        return true;
    }

    // KiCad indents every line: most bytes are blanks, read here without
    // touching the scan's state until the end.
    void skipBlanks() {
        const char* bytes = text.data();
        const size_t size = text.size();
        size_t i = at;
        while (i < size) {
            const ByteClass kind = kClassOf(bytes[i]);
            if (kind == kBlank) {
                ++i;
            } else if (kind == kLineEnd) {
                ++line;
                lineStart = true;
                ++i;
            } else if (kind == kHash && lineStart) {
                const size_t end = text.find('\n', i);
                i = end == std::string::npos ? size : end;
            } else {
                lineStart = false;
                break;
            }
        }
        at = i;
    }

    // The head of a list just opened, and for a symbol its name.
    bool opened(size_t open, int openLine) {
        skipBlanks();
        if (at >= text.size() || text[at] == '(' || text[at] == ')') return depth != 1 || fail("not a symbol library");
        std::string head;
        if (!atom(depth <= 2 ? &head : nullptr)) return false;
        if (depth == 1 && head != "kicad_symbol_lib") return fail("not a symbol library: no (kicad_symbol_lib ...)");
        if (depth != 2 || head != "symbol") return true;
        skipBlanks();
        SymbolEntry entry;
        entry.begin = open;
        entry.line = openLine;
        if (at >= text.size() || text[at] == '(' || text[at] == ')') return fail("a (symbol ...) without its name");
        if (!atom(&entry.name)) return false;
        entries->push_back(std::move(entry));
        return true;
    }

    bool run() {
        std::vector<int> openLines;
        bool library = false;
        for (;;) {
            skipBlanks();
            if (at >= text.size()) break;
            const ByteClass kind = kClassOf(text[at]);
            if (kind == kOpen) {
                if (depth >= kMaxDepth) return fail("lists nested deeper than 1000");
                openLines.push_back(line);
                ++depth;
                const size_t open = at++;
                if (depth <= 2 && !opened(open, line)) return false;
                library = true;
            } else if (kind == kClose) {
                if (depth == 0) return fail("')' closes no list");
                if (depth == 2 && !entries->empty() && entries->back().end == 0) entries->back().end = at + 1;
                --depth;
                openLines.pop_back();
                ++at;
            } else if (!atom(nullptr)) {
                return false;
            }
        }
        if (depth > 0) return footprints::fail(problem, openLines.back(), "the list opened here is never closed: the file ends inside it");
        return library || fail("not a symbol library: no (kicad_symbol_lib ...)");
    }
};

} // namespace

bool indexSymbolLibrary(const std::string& text, std::vector<SymbolEntry>* entries, Problem* problem) {
    entries->clear();
    Scan scan{text, entries, problem};
    return scan.run();
}

namespace {

// The unit of a unit's name, "NAME_N_S"; 0 when it is not of that form.
int unitOf(const std::string& unit, const std::string& symbol) {
    if (unit.size() < symbol.size() + 4 || unit.compare(0, symbol.size(), symbol) != 0 || unit[symbol.size()] != '_') return 0;
    const std::string rest = unit.substr(symbol.size() + 1);
    const size_t blank = rest.find('_');
    if (blank == 0 || blank == std::string::npos) return 0;
    for (size_t i = 0; i < blank; ++i)
        if (!isdigit(static_cast<unsigned char>(rest[i]))) return 0;
    return atoi(rest.c_str());
}

// Each name and number once: another body style draws the same pins again.
void keepPin(const SymbolPin& pin, std::set<std::pair<std::string, std::string>>* seen, LibrarySymbol* symbol) {
    if (!pin.number.empty() && seen->emplace(pin.name, pin.number).second) symbol->pins.push_back(pin);
}

} // namespace

bool readSymbol(const std::string& text, const SymbolEntry& entry, LibrarySymbol* symbol, Problem* problem) {
    *symbol = LibrarySymbol{};
    const std::string own = text.substr(entry.begin, entry.end - entry.begin);
    Lexer lexer(own);
    Token token;
    // Each open list's head and how many atoms it has had, its head first.
    struct Frame {
        std::string head;
        size_t atoms = 0;
    };
    std::vector<Frame> open;
    SymbolPin pin;
    std::string property;
    int unit = 0;
    std::set<std::pair<std::string, std::string>> seen;
    for (;;) {
        if (!lexer.next(&token, problem)) {
            problem->line += entry.line - 1;
            return false;
        }
        if (token.kind == Token::Kind::end) break;
        if (token.kind == Token::Kind::open) {
            open.push_back(Frame{});
            continue;
        }
        if (token.kind == Token::Kind::close) {
            if (open.back().head == "pin") keepPin(pin, &seen, symbol);
            if (open.size() == 2 && open.back().head == "symbol") unit = 0;
            open.pop_back();
            continue;
        }
        Frame& frame = open.back();
        const size_t index = frame.atoms++;
        if (index == 0) {
            frame.head = token.text;
            if (frame.head == "pin") pin = SymbolPin{{}, {}, {}, {}, {}, unit};
            continue;
        }
        const std::string parent = open.size() > 1 ? open[open.size() - 2].head : "";
        if (open.size() == 1 && index == 1) symbol->name = token.text;
        if (open.size() == 2 && frame.head == "symbol" && index == 1) unit = unitOf(token.text, symbol->name);
        if (open.size() == 2 && frame.head == "extends" && index == 1) symbol->extends = token.text;
        if (open.size() == 2 && frame.head == "property" && index == 1) property = token.text;
        if (open.size() == 2 && frame.head == "property" && index == 2 && property == "Footprint") symbol->footprint = token.text;
        if (open.size() == 2 && frame.head == "property" && index == 2 && property == "ki_fp_filters") symbol->filters = token.text;
        if (frame.head == "pin" && index == 1) pin.type = token.text;
        if (parent == "pin" && frame.head == "name" && index == 1) pin.name = token.text;
        if (parent == "pin" && frame.head == "number" && index == 1) pin.number = token.text;
        if (parent == "pin" && frame.head == "at" && index <= 2) (index == 1 ? pin.x : pin.y) = token.text;
    }
    return true;
}

namespace {

// What of a name any value that spells it must hold (symbol_names.h):
// its letters in upper case and its digits, its '_' and '-' left out, up
// to a wildcard, any other character, a letter right after a digit
// (where a grade or temperature letter may come) or a '-' after a letter
// (where a packing letter may come); empty for a name that starts
// otherwise (+5V, xx4148).
std::string nameHead(const std::string& name) {
    const std::string base = nameBase(name);
    std::string head;
    for (size_t at = 0; at < base.size() && !isWildcard(base, at); ++at) {
        const unsigned char c = static_cast<unsigned char>(base[at]);
        const unsigned char before = at == 0 ? '\0' : static_cast<unsigned char>(base[at - 1]);
        if (c == '-' && isalpha(before)) break;
        if (c == '_' || c == '-') continue;
        if (!isalnum(c) || (isalpha(c) && isdigit(before))) break;
        head += static_cast<char>(toupper(c));
    }
    return head;
}

// A value without its '/', '-' and '_', which the walk of a spelling may
// pass over: a name's head is a start of it, or it a start of the head,
// where the value leaves a package code out.
std::string valueHead(const std::string& value) {
    std::string head;
    for (const char c : value)
        if (c != '/' && c != '-' && c != '_') head += c;
    return head;
}

} // namespace

std::string symbolBase(const std::string& name) {
    std::string upper = nameBase(name);
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return upper;
}

struct SymbolLibraries::File {
    std::string text;
    std::vector<SymbolEntry> entries;
    std::multimap<std::string, size_t> byBase;
    std::map<std::string, size_t> byName;
    // By lookupKey, each key's names by their nameHead, sorted, and by
    // digitsKey; the names with no key by their nameHead, and those with no
    // head either, looked through every time.
    std::map<std::string, Heads> byKey;
    std::multimap<std::string, size_t> byDigits;
    Heads looseByHead;
    std::vector<size_t> loose;
};

SymbolLibraries::SymbolLibraries(const LibrarySet& set) : set_(set) {}

SymbolLibraries::~SymbolLibraries() = default;

size_t SymbolLibraries::libraries() const {
    size_t usable = 0;
    for (const Library& library : set_.libraries) usable += !library.disabled && library.readable;
    return usable;
}

const SymbolLibraries::File* SymbolLibraries::fileOf(size_t index) {
    const auto known = files_.find(index);
    if (known != files_.end()) return known->second.get();
    std::unique_ptr<File>& slot = files_[index];
    const Library& library = set_.libraries[index];
    std::unique_ptr<File> file(new File);
    std::string error;
    bool refused = false;
    ++filesRead_;
    if (!host::readFile(library.folder, kSymbolLimit, &file->text, &error, &refused)) {
        if (refused && refused_.empty()) refused_ = error;
        problems_.push_back(error);
        return nullptr;
    }
    Problem problem;
    if (!indexSymbolLibrary(file->text, &file->entries, &problem)) {
        problems_.push_back(named(problem, library.folder).text());
        return nullptr;
    }
    for (size_t e = 0; e < file->entries.size(); ++e) {
        const std::string& name = file->entries[e].name;
        file->byBase.emplace(symbolBase(name), e);
        file->byName.emplace(name, e);
        const std::string key = lookupKey(name), digits = digitsKey(name);
        const std::string head = nameHead(name);
        if (key.empty() && head.empty()) file->loose.push_back(e);
        else (key.empty() ? file->looseByHead : file->byKey[key]).emplace_back(head, e);
        if (!digits.empty()) file->byDigits.emplace(digits, e);
    }
    std::sort(file->looseByHead.begin(), file->looseByHead.end());
    for (auto& keyed : file->byKey) std::sort(keyed.second.begin(), keyed.second.end());
    slot = std::move(file);
    return slot.get();
}

FoundSymbol SymbolLibraries::resolved(const File& file, size_t entry, const std::string& nickname) {
    FoundSymbol found;
    found.library = nickname;
    found.name = file.entries[entry].name;
    std::vector<size_t> chain;
    for (size_t at = entry;;) {
        LibrarySymbol symbol;
        Problem problem;
        if (!readSymbol(file.text, file.entries[at], &symbol, &problem)) return found;
        // The nearest footprint along the chain, the symbol's own first.
        if (found.footprint.empty()) found.footprint = symbol.footprint;
        if (found.filters.empty()) found.filters = symbol.filters;
        chain.push_back(at);
        if (symbol.extends.empty()) {
            found.pins = symbol.pins;
            return found;
        }
        const auto parent = file.byName.find(symbol.extends);
        if (parent == file.byName.end() || chain.size() > kMaxParents) return found;
        for (size_t seen : chain)
            if (seen == parent->second) return found;
        at = parent->second;
    }
}

bool SymbolLibraries::wanted(const Library& library, const std::vector<std::string>& starts) const {
    if (library.disabled || !library.readable) return false;
    bool wanted = library.project || starts.empty();
    for (const std::string& start : starts) wanted = wanted || library.nickname.compare(0, start.size(), start) == 0;
    return wanted;
}

namespace {

// The keys of every name written (symbol "NAME" in a library's text,
// found from its 'y', a letter KiCad's files hold seldom elsewhere.
std::set<std::string> nameKeys(const std::string& text) {
    static const char kHead[] = "(symbol \"";
    constexpr size_t kHeadSize = sizeof kHead - 1;
    std::set<std::string> keys;
    const char* const start = text.data();
    const char* const end = start + text.size();
    for (const char* y = static_cast<const char*>(memchr(start + 2, 'y', text.size() < 2 ? 0 : text.size() - 2)); y != nullptr;
         y = static_cast<const char*>(memchr(y + 1, 'y', static_cast<size_t>(end - y - 1)))) {
        const char* head = y - 2;
        if (static_cast<size_t>(end - head) < kHeadSize || memcmp(head, kHead, kHeadSize) != 0) continue;
        std::string name;
        for (const char* c = head + kHeadSize; c < end && *c != '"' && *c != '\n'; ++c) {
            if (*c == '\\' && c + 1 < end) ++c;
            name += *c;
        }
        const std::string key = lookupKey(name), digits = digitsKey(name);
        if (!key.empty()) keys.insert("k:" + key);
        if (!digits.empty()) keys.insert("d:" + digits);
    }
    return keys;
}

} // namespace

const SymbolLibraries::File* SymbolLibraries::fileFor(size_t index, const std::vector<std::string>& starts,
                                                      const std::vector<std::string>& keys) {
    const Library& library = set_.libraries[index];
    if (!wanted(library, starts)) return nullptr;
    const bool mine = library.project || !starts.empty() || files_.count(index) != 0;
    if (!mine) {
        auto known = screened_.find(index);
        if (known == screened_.end()) {
            std::string error;
            bool refused = false;
            ++filesRead_;
            // One that cannot be read is indexed, for its problem to be named.
            if (!host::readFile(library.folder, kSymbolLimit, &buffer_, &error, &refused)) return --filesRead_, fileOf(index);
            known = screened_.emplace(index, nameKeys(buffer_)).first;
        }
        bool holds = false;
        for (const std::string& key : keys) holds = holds || known->second.count(key) != 0;
        if (!holds) return nullptr;
        --filesRead_; // read again, to be indexed: one file
    }
    return fileOf(index);
}

std::vector<FoundSymbol> SymbolLibraries::withBase(const std::string& base, const std::vector<std::string>& starts) {
    std::vector<FoundSymbol> found;
    const std::vector<std::string> keys = {"k:" + lookupKey(base)};
    for (size_t l = 0; l < set_.libraries.size(); ++l) {
        const File* file = fileFor(l, starts, keys);
        if (file == nullptr) continue;
        const auto range = file->byBase.equal_range(base);
        for (auto at = range.first; at != range.second; ++at) found.push_back(resolved(*file, at->second, set_.libraries[l].nickname));
    }
    return found;
}

// The names of these heads that the value may spell: those whose head is a
// start of the value's, and those whose head its head starts.
void SymbolLibraries::headCandidates(const Heads& heads, const std::string& value, std::vector<size_t>* candidates) {
    if (value.size() > kLongestSpelled) return;
    const std::string head = valueHead(value);
    const auto from = [&heads](const std::string& start) {
        return std::lower_bound(heads.begin(), heads.end(), std::make_pair(start, size_t(0)));
    };
    for (size_t length = 1; length < head.size(); ++length)
        for (auto at = from(head.substr(0, length)); at != heads.end() && at->first.size() == length && head.compare(0, length, at->first) == 0;
             ++at)
            candidates->push_back(at->second);
    for (auto at = from(head); at != heads.end() && at->first.compare(0, head.size(), head) == 0; ++at) candidates->push_back(at->second);
}

std::vector<std::pair<Spelling, FoundSymbol>> SymbolLibraries::spelledBy(const std::string& value,
                                                                         const std::vector<std::string>& starts) {
    std::vector<std::pair<Spelling, FoundSymbol>> found;
    const std::string key = lookupKey(value);
    // A value of digits first may lack the maker's letters: 78L05 for L78L05.
    const std::string digits = !value.empty() && isdigit(static_cast<unsigned char>(value[0])) ? key : "";
    const std::vector<std::string> keys = {"k:" + key, "d:" + digits};
    for (size_t l = 0; l < set_.libraries.size(); ++l) {
        const File* file = fileFor(l, starts, keys);
        if (file == nullptr) continue;
        std::vector<size_t> candidates = file->loose;
        headCandidates(file->looseByHead, value, &candidates);
        const auto keyed = key.empty() ? file->byKey.end() : file->byKey.find(key);
        if (keyed != file->byKey.end()) headCandidates(keyed->second, value, &candidates);
        const auto lettered = file->byDigits.equal_range(digits);
        for (auto at = lettered.first; at != lettered.second && !digits.empty(); ++at) candidates.push_back(at->second);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (size_t entry : candidates) {
            const Spelling how = spells(value, file->entries[entry].name);
            if (how != Spelling::none) found.emplace_back(how, resolved(*file, entry, set_.libraries[l].nickname));
        }
    }
    return found;
}

} // namespace footprints
