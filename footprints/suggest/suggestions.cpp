#include "suggest/suggestions.h"

#include <ctype.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include "kicad/footprint_words.h"
#include "kicad/resolution.h"
#include "suggest/package_names.h"
#include "suggest/sureness.h"
#include "text.h"

namespace footprints {
namespace {

// Names ranked by name alone whose files are read, at most, for a request.
constexpr size_t kFilesRead = 48;
// Below this a name shares too little with the old one to be offered.
constexpr double kLeastScore = 20;
// What a footprint's name that agrees with the old one's facts gains for
// each, at its closest, for a stated fact and for a likely one.
constexpr double kStatedFact = 6, kLikelyFact = 5;
// What a contradiction of the old name costs: more than any score, so that
// every footprint that contradicts it comes after every one that does not;
// one of another polarity, which has the pads, before one of another size.
constexpr double kContradiction = 1000, kOtherPolarity = 500;
// One mounted otherwise by its pads, where its name says nothing of it:
// after every one that states nothing against the name, before those of
// the other polarity.
constexpr double kOtherMounting = 250;
// A footprint that names the maker's part number the old name holds.
constexpr double kPartNumber = 150;
constexpr size_t kPartNumbersRead = 4;
// One whose name holds it followed by options' letters: the series, not
// the very part (PTS645 in SW_SPST_PTS645Sx43SMTR92).
constexpr double kSeriesNumber = kPartNumber - 5;
// The shortest a part number is: a run of letters and digits, and runs
// joined by '-' (SJ1-3523N; a dashed number, 22-27-2021, is 8 or more).
constexpr size_t kShortestRun = 6, kShortestDashed = 7;
// What a series written with x's keeps at least (NR30 of NR-30xx).
constexpr size_t kShortestSeries = 4;
// The old name's distinct words, at most, that a footprint's word may start,
// and how much of a word such a meeting is.
constexpr size_t kPrefixedWords = 16;
constexpr double kPrefixShare = 0.75;
// An order code of this many digits or more names its series in all but its
// last digits, the part's value (Wuerth's 74439346100 and 74439346068).
constexpr size_t kSeriesDigits = 10, kValueDigits = 3;

bool isHandSolder(const std::string& lower) { return lower.find("handsolder") != std::string::npos; }

// KiCad 4's names of footprints that KiCad 5 renamed, read as today's.
std::string renamedSinceKicad4(std::string name) {
    const auto replace = [&name](const std::string& from, const std::string& to) {
        for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size()))
            name.replace(at, from.size(), to);
    };
    replace("_Pitch", "_P");
    if (name.rfind("Pin_Header_Straight_", 0) == 0) name = "PinHeader_" + name.substr(20) + "_Vertical";
    if (name.rfind("Pin_Header_Angled_", 0) == 0) name = "PinHeader_" + name.substr(18) + "_Horizontal";
    if (name.rfind("Socket_Strip_Straight_", 0) == 0) name = "PinSocket_" + name.substr(22) + "_Vertical";
    replace("__300", "_W7.62mm");
    replace("__600", "_W15.24mm");
    replace("TO-92_Molded_Narrow", "TO-92");
    replace("TO-92_Molded_Wide", "TO-92_Wide");
    replace("TO-92_Inline_Narrow", "TO-92_Inline");
    return name;
}

struct Scored {
    size_t entry;
    double score;
};

struct Found {
    Suggestion suggestion;
    size_t entry;
    Ground ground;
};

// What a footprint's rank by name alone rests on.
Ground groundOf(double byName, const NameReading& reading) {
    if (byName >= 180) return Ground::name;
    if (byName >= kPartNumber) return Ground::partNumber;
    if (byName >= kPartNumber - 5) return Ground::described;
    return byName > 0 && reading.read ? Ground::template_ : Ground::words;
}

// The value a group's name is read with: the first, but where the parts'
// values do not all make a can of a capacitor on leads, one that does not
// (a 100n and a 100u on RADIAL_8MM are no can both).
std::string readingValue(const std::vector<std::string>& values) {
    if (values.empty()) return "";
    for (const std::string& value : values)
        if (!onlyACanHolds(value)) return onlyACanHolds(values.front()) ? value : values.front();
    return values.front();
}

// Whether the footprint takes every pin of the request: as its pads, or
// through one pin map that every value of the parts gets alike, which the
// suggestion then carries.
bool fits(const SuggestionRequest& request, const Library& library, const Footprint& footprint, Suggestion* suggestion) {
    const bool padsForPins = fitsPins(footprint, request.pins);
    if (padsForPins || request.pinMaps == nullptr || request.values.empty()) return padsForPins;
    const MapTarget target{library.nickname, suggestion->name, &footprint, request.footprint};
    std::set<std::string> asked;
    for (const std::string& value : request.values) {
        if (!asked.insert(value).second) continue;
        const PinMapProposal proposal = request.pinMaps->propose(request.prefix, value, request.pins, target);
        // Parts that need other maps cannot share a line.
        if (!proposal.found() || (asked.size() > 1 && proposal.pairs != suggestion->pinMap)) {
            suggestion->pinMap.clear();
            suggestion->pinMapSource.clear();
            suggestion->pinMapOfValue = false;
            suggestion->sources.clear();
            return false;
        }
        suggestion->pinMapOfValue = suggestion->pinMapOfValue || proposal.ofValue;
        suggestion->sources.emplace_back(value, proposal.source);
        if (suggestion->pinMapSource.find(proposal.source) == std::string::npos)
            suggestion->pinMapSource += (suggestion->pinMapSource.empty() ? "" : "; ") + proposal.source;
        suggestion->pinMap = proposal.pairs;
    }
    return true;
}

// Whether a map is all the footprint lacks: named pins, pads enough.
bool wantsMap(const SuggestionRequest& request, const Footprint& footprint) {
    std::set<std::string> pads;
    for (const Pad& pad : footprint.pads)
        if (!pad.number.empty()) pads.insert(pad.number);
    bool named = false;
    for (const std::string& pin : request.pins) named = named || !isNumbered(pin);
    return named && pads.size() >= request.pins.size();
}

class PartNumberIndex; // below, with the rules of a part number

} // namespace

struct SuggestionIndex::Names {
    struct Name {
        size_t name; // in its library's names
        std::string lower;
        std::vector<std::string> words;
        bool handSolder, variant;
    };
    // A folder of footprints, however many rows of the tables name it: its
    // names are read once, and ranked once for each kind of nickname
    // (nicknameTraits) its rows give it.
    struct Folder {
        size_t row;  // the first row that names it, whose names it reads
        size_t base; // its first name's number among every folder's names
        std::vector<Name> names;
        std::vector<size_t> slotOf; // of each of the library's names: its place in names, or kNone
        // What each name states, apart, by the mounting a nickname gives
        // (mountOfLibrary + 1), for those its rows give: only the names a
        // request ranks are held against it.
        std::vector<NameFacts> facts[3];
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<Folder> folders;
    std::vector<size_t> folderOf;              // of each row: its folder, or kNone when it is not ranked
    std::vector<std::string> traits;           // of each row: what ranking reads of its nickname
    std::unordered_map<std::string, size_t> rowOf; // each ranked row by its nickname
    size_t names = 0;                          // every folder's names
    // The names by the part numbers they hold, and by those their descr
    // and tags hold, read once, and only for a name holding a part number
    // that no footprint's name holds; each by its number among all.
    std::unique_ptr<PartNumberIndex> numbered;
    std::once_flag describedOnce;
    std::unique_ptr<PartNumberIndex> described;
};

namespace {

// Names and templates compared in lower case: KiCad 4 wrote c_elec_5x5.3.
double templateScore(const std::string& lower, const NameTemplate& shape) {
    // Most names differ in their first byte: no call for those.
    if (!shape.start.empty() && (lower.empty() || lower[0] != shape.start[0])) return 0;
    if (lower.compare(0, shape.start.size(), shape.start) != 0) return 0;
    if (shape.whole && lower.size() > shape.start.size() && lower[shape.start.size()] != '_') return 0;
    for (const std::string& part : shape.holds)
        if (lower.find(part) == std::string::npos) return 0;
    double score = shape.weight;
    for (const std::string& part : shape.likelier)
        if (lower.find(part) != std::string::npos) score += 3;
    return score;
}

std::vector<NameTemplate> loweredTemplates(std::vector<NameTemplate> shapes) {
    for (NameTemplate& shape : shapes) {
        shape.start = lowered(shape.start);
        for (std::string& part : shape.holds) part = lowered(part);
        for (std::string& part : shape.likelier) part = lowered(part);
    }
    return shapes;
}

bool isAlnum(char c) { return isalnum(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return isdigit(static_cast<unsigned char>(c)) != 0; }

// A run of letters and digits: where it ends, how many of each, and how
// many letters come before its first digit.
struct Run {
    size_t end = 0, letters = 0, digits = 0, lead = 0;
};

Run runAt(const std::string& text, size_t at) {
    Run run;
    for (run.end = at; run.end < text.size() && isAlnum(text[run.end]); ++run.end) {
        const bool digit = isDigit(text[run.end]);
        run.digits += digit;
        run.letters += !digit;
        if (!digit && run.digits == 0) ++run.lead;
    }
    return run;
}

// A letter first, at least six long, two letters and three digits, and no
// package's name (TSSOP20, SOT223) nor a cell's (CR2032, IEC's lithium coin);
// or seven digits and more, an order code (Phoenix's 1751248).
bool partNumberRun(const std::string& text, size_t at, const Run& run) {
    if (run.letters == 0 && run.digits >= 7) return true;
    if (run.end - at < kShortestRun || run.letters < 2 || run.digits < 3 || run.lead == 0) return false;
    std::string family = text.substr(at, run.lead);
    for (char& c : family) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const bool cell = family == "CR" || family == "BR" || family == "LR" || family == "SR";
    return !cell && !isPackageFamily(family);
}

// Digits in three or more groups between '-' from at, at least eight
// long: where they end, or at when they are not.
size_t dashedNumberEnd(const std::string& text, size_t at, const Run& run) {
    if (run.letters != 0) return at;
    size_t end = run.end, dashes = 0;
    while (end + 1 < text.size() && text[end] == '-' && isDigit(text[end + 1])) {
        ++dashes;
        for (++end; end < text.size() && isDigit(text[end]);) ++end;
    }
    const bool whole = end == text.size() || !isAlnum(text[end]);
    return dashes >= 2 && end - at >= 8 && whole ? end : at;
}

// Runs of letters and digits joined by '-' from at (SJ1-3523N, CUI's), 7
// to 40 long with two letters and three digits, a letter first and no
// package's name first (SOT-23-5): where they end, or at when not.
size_t dashedPartEnd(const std::string& text, size_t at) {
    size_t end = at, letters = 0, digits = 0, groups = 0;
    while (end < text.size()) {
        const Run run = runAt(text, end);
        if (run.end == end) break;
        letters += run.letters;
        digits += run.digits;
        ++groups;
        end = run.end;
        if (end + 1 >= text.size() || text[end] != '-' || !isAlnum(text[end + 1])) break;
        ++end;
    }
    const Run first = runAt(text, at);
    std::string family = text.substr(at, first.lead);
    for (char& c : family) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const bool part = groups >= 2 && end - at >= kShortestDashed && end - at <= 40 && letters >= 2 && digits >= 3 && first.lead > 0 &&
                      !isPackageFamily(family);
    return part ? end : at;
}

// What in a name reads as a maker's part number: a run of letters and
// digits (MJTP1243, TL3342, USB4085) or a dashed number (Molex's
// 22-27-2021); and, with mixed, for a name no rule reads, runs of both
// dashed (SJ1-3523N; DO-201AD is a package the rules read). The first few
// distinct ones: a name is one part's.
std::vector<std::string> partNumbers(const std::string& lower, bool mixed) {
    std::vector<std::string> out;
    const auto keep = [&out](std::string number) {
        if (std::find(out.begin(), out.end(), number) == out.end()) out.push_back(std::move(number));
    };
    for (size_t at = 0; at < lower.size() && out.size() < kPartNumbersRead;) {
        if (!isAlnum(lower[at])) {
            ++at;
            continue;
        }
        const Run run = runAt(lower, at);
        const size_t dashed = dashedNumberEnd(lower, at, run);
        // Each chain of dashed runs is walked once, from its start.
        const bool chainStart = at == 0 || lower[at - 1] != '-';
        const size_t both = mixed && dashed == at && chainStart ? dashedPartEnd(lower, at) : at;
        if (partNumberRun(lower, at, run)) keep(lower.substr(at, run.end - at));
        if (dashed != at) keep(lower.substr(at, dashed - at));
        if (both != at) keep(lower.substr(at, both - at));
        at = dashed != at ? dashed : run.end;
    }
    if (out.size() > kPartNumbersRead) out.resize(kPartNumbersRead);
    return out;
}

// Texts by the part numbers they name: a text names a part when it holds
// it as a whole run of letters and digits, a run's trailing x's standing
// for any character (KiCad writes a series as PHAP33xx, USB-B1HSxx), more
// than two before them, or holds a dashed number whole, between bytes that
// are neither letters, digits nor '-'; an order code names any run of its
// length that holds its series. Each text is read once, and only
// its runs as long as a part number can be are kept; a number then finds
// the texts that name it in a time that grows with its length and what it
// finds.
class PartNumberIndex {
public:
    // Series before their options are kept only when asked for (names,
    // not the long texts of descriptions).
    explicit PartNumberIndex(bool options) : options_(options) {}

    void add(size_t entry, const std::string& text) {
        for (size_t at = 0; at < text.size();) {
            const size_t end = isAlnum(text[at]) ? runAt(text, at).end : at + 1;
            size_t kept = end;
            while (kept > at && text[kept - 1] == 'x') --kept;
            if (kept > at + 2 && end - at >= kShortestRun) keep(&runs_[{end - at, kept - at}][text.substr(at, kept - at)], entry);
            const auto first = text.begin() + static_cast<std::ptrdiff_t>(at), last = text.begin() + static_cast<std::ptrdiff_t>(kept);
            if (kept > at + 2 && end - at >= kSeriesDigits && std::all_of(first, last, isDigit)) {
                const size_t series = std::min(kept - at, end - at - kValueDigits);
                keep(&series_[{end - at, series}][text.substr(at, series)], entry);
            }
            // A series and its options: PTS645 in PTS645Sx43SMTR92.
            for (size_t option = at + kShortestRun; options_ && option < end; ++option)
                if (isDigit(text[option - 1]) && !isDigit(text[option])) keep(&optioned_[text.substr(at, option - at)], entry);
            at = end;
        }
        for (size_t at = 0; at < text.size();) {
            size_t end = at;
            while (end < text.size() && (isAlnum(text[end]) || text[end] == '-')) ++end;
            const auto run = text.begin() + static_cast<std::ptrdiff_t>(at), past = text.begin() + static_cast<std::ptrdiff_t>(end);
            if (end - at >= kShortestDashed && std::find(run, past, '-') != past) {
                keep(&dashed_[text.substr(at, end - at)], entry);
                if (options_) {
                    std::string joined = withoutDashes(text.substr(at, end - at));
                    byLength_[joined.size()].emplace_back(std::move(joined), entry);
                }
            }
            at = end == at ? at + 1 : end;
        }
    }

    // The texts that name the number, in the order they were added.
    std::vector<size_t> naming(const std::string& number) const {
        std::vector<size_t> found;
        const auto add = [&found](const std::vector<size_t>& entries) { found.insert(found.end(), entries.begin(), entries.end()); };
        if (number.find('-') != std::string::npos) {
            const auto whole = dashed_.find(number);
            if (whole != dashed_.end()) add(whole->second);
            return found;
        }
        const bool series = number.size() >= kSeriesDigits && std::all_of(number.begin(), number.end(), isDigit);
        const auto& runs = series ? series_ : runs_;
        for (auto same = runs.lower_bound({number.size(), 0}); same != runs.end() && same->first.first == number.size(); ++same) {
            const auto kept = same->second.find(number.substr(0, same->first.second));
            if (kept != same->second.end()) add(kept->second);
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    // The texts holding a dashed number that one of the two writes as a
    // series, an x for any character, the rest the same but for dashes
    // (B3F-10XX and KiCad's B3F-100x, SJ1-351XN and SJ1-3515N, Taiyo
    // Yuden's NR3015 and KiCad's NR-30xx).
    std::vector<size_t> ofSeries(const std::string& number) const {
        std::vector<size_t> found;
        const std::string joined = withoutDashes(number);
        const auto lengths = byLength_.find(joined.size());
        if (lengths == byLength_.end()) return found;
        for (const auto& each : lengths->second)
            if (sameSeries(joined, each.first)) keep(&found, each.second);
        return found;
    }

    // The texts holding a run that is the number, letters and digits
    // ending in a digit, followed by letters of options.
    std::vector<size_t> withOptions(const std::string& number) const {
        const auto found = optioned_.find(number);
        return found == optioned_.end() ? std::vector<size_t>{} : found->second;
    }

private:
    static std::string withoutDashes(std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
        return text;
    }

    // Two numbers of one length that differ only where either has an x,
    // which one of them has, and that keep enough alike.
    static bool sameSeries(const std::string& a, const std::string& b) {
        size_t wild = 0, alike = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] == 'x' || b[i] == 'x') ++wild;
            else if (a[i] == b[i]) ++alike;
            else return false;
        }
        return wild > 0 && alike >= kShortestSeries;
    }

    static void keep(std::vector<size_t>* entries, size_t entry) {
        if (entries->empty() || entries->back() != entry) entries->push_back(entry);
    }

    // Runs of letters and digits by their length and how many come before
    // their trailing x's, then by those.
    std::map<std::pair<size_t, size_t>, std::unordered_map<std::string, std::vector<size_t>>> runs_;
    // Runs of digits and trailing x's long enough to be an order code, by
    // their length and the series they name, then by that series.
    std::map<std::pair<size_t, size_t>, std::unordered_map<std::string, std::vector<size_t>>> series_;
    // Runs of letters, digits and '-' that hold a '-'.
    std::unordered_map<std::string, std::vector<size_t>> dashed_;
    // The starts of runs of letters and digits that end in a digit a
    // letter follows, six long and more.
    std::unordered_map<std::string, std::vector<size_t>> optioned_;
    // Dashed numbers without their dashes, by their length, for series.
    std::unordered_map<size_t, std::vector<std::pair<std::string, size_t>>> byLength_;
    bool options_;
};

// The old name's words, each with how often it comes: a name of a million
// words is weighed against each footprint in the footprint's few words.
struct Wanted {
    std::unordered_map<std::string, size_t> count;
    size_t total = 0;
    // Two words of letters in a row, written as one (MICRO_SD's MICROSD).
    std::unordered_map<std::string, std::pair<std::string, std::string>> joined;
};

bool isLetters(const std::string& word) { return !word.empty() && isalpha(static_cast<unsigned char>(word[0])) != 0; }

Wanted wantedWords(const std::vector<std::string>& words) {
    Wanted wanted;
    for (size_t i = 0; i < words.size(); ++i) {
        ++wanted.count[words[i]];
        if (i > 0 && isLetters(words[i - 1]) && isLetters(words[i]) && wanted.joined.size() < kPrefixedWords)
            wanted.joined.emplace(words[i - 1] + words[i], std::make_pair(words[i - 1], words[i]));
    }
    wanted.total = words.size();
    return wanted;
}

// The share of the old name's words that the name holds, up to 60; a word
// of the old name that names the kind of part its library holds (POT, TRIM
// for a Potentiometer_ library's) counts as held.
double wordScore(const Wanted& wanted, const std::vector<std::string>& held, const std::vector<std::string>& ofKind) {
    if (wanted.total == 0) return 0;
    // Each of the old name's words met, by the most it was met by.
    std::map<std::string, double> met;
    const auto meet = [&](const std::string& word, double share) {
        if (wanted.count.count(word) == 0) return;
        double& best = met[word];
        best = std::max(best, share);
    };
    for (const std::string& word : held) {
        if (wanted.count.count(word) != 0) {
            meet(word, 1);
            continue;
        }
        const auto joined = wanted.joined.find(word);
        if (joined != wanted.joined.end()) {
            meet(joined->second.first, 1);
            meet(joined->second.second, 1);
            continue;
        }
        // A maker's name glued to another word (POLOLUSTEPPER for Pololu):
        // a word of five letters or more that starts one of the old name's;
        // and a word cut short (POT for Potentiometer): one of three letters
        // or more of the old name's that starts the footprint's word. Either
        // says less than the very word (MICROSD's Micro-MaTch, microSD).
        if (!isalpha(static_cast<unsigned char>(word[0])) || wanted.count.size() > kPrefixedWords) continue;
        for (const auto& each : wanted.count) {
            const std::string& other = each.first;
            const bool glued = word.size() >= 5 && other.size() > word.size() && other.compare(0, word.size(), word) == 0;
            const bool cut = other.size() >= 3 && isalpha(static_cast<unsigned char>(other[0])) && word.size() > other.size() &&
                             word.compare(0, other.size(), other) == 0;
            if (glued || cut) meet(other, kPrefixShare);
        }
    }
    for (const std::string& word : ofKind) meet(word, 1);
    double common = 0;
    bool letters = false;
    for (const auto& each : met) {
        common += each.second * static_cast<double>(wanted.count.at(each.first));
        // A unit says no more than its number.
        letters = letters || (isalpha(static_cast<unsigned char>(each.first[0])) && each.first != "MM" && each.first != "MIL");
    }
    // Numbers alone (a pin count, a size, in its unit or not) say too little.
    return letters ? 60.0 * common / static_cast<double>(wanted.total) : 0;
}

// Letters and digits in upper case: LM78XX for lm78xx, 1N4148 for 1N-4148.
std::string alphanumerics(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (isAlnum(c)) out += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return out;
}

// Whether a footprint text names the part, not a package: it holds the
// value, or both begin with the same four letters and digits, a digit
// among them (1N4148 for 1N4148, LM78XX for LM7805).
bool namesThePart(const std::string& name, const std::string& value) {
    const std::string text = alphanumerics(name), part = alphanumerics(value);
    if (part.size() >= 4 && text.find(part) != std::string::npos) return true;
    size_t common = 0;
    while (common < text.size() && common < part.size() && text[common] == part[common]) ++common;
    return common >= 4 && std::any_of(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(common), isDigit);
}

// The parts of a name between separators that read as a part's number,
// letters and at least two digits with a letter before the last digit
// (DIODE-1N4148's 1N4148, BME280.fp's BME280; not 10MM), and no
// package's name (SOT23): the first few.
std::vector<std::string> partsNamed(const std::string& name) {
    std::vector<std::string> out;
    for (size_t at = 0; at < name.size() && out.size() < kPartNumbersRead;) {
        if (!isAlnum(name[at])) {
            ++at;
            continue;
        }
        const Run run = runAt(name, at);
        const std::string part = name.substr(at, run.end - at);
        size_t lastDigit = part.size();
        while (lastDigit > 0 && !isDigit(part[lastDigit - 1])) --lastDigit;
        const bool letterFirst = std::any_of(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(lastDigit),
                                             [](char c) { return !isDigit(c); });
        const std::string family = alphanumerics(part.substr(0, run.lead));
        if (run.digits >= 2 && letterFirst && !isPackageFamily(family)) out.push_back(part);
        at = run.end;
    }
    return out;
}

// All a ranking reads of a nickname: its mounting, its kind and the
// starts of the kinds' libraries it has. Rows whose nicknames share these
// rank a folder's names alike.
std::string nicknameTraits(const std::string& nickname) {
    std::string traits = std::to_string(mountOfLibrary(nickname)) + "," + std::to_string(static_cast<int>(libraryKind(nickname))) + ",";
    for (int kind = 0; kind <= static_cast<int>(PartKind::oscillator); ++kind)
        for (const std::string& start : kindLibraries(static_cast<PartKind>(kind)))
            traits += nickname.compare(0, start.size(), start) == 0 ? '1' : '0';
    return traits;
}

// What KiCad's symbols of the parts say of the footprints: the scores of
// the ones they are drawn on, by row and place among its folder's names;
// of those their ki_fp_filters take by name alone, by the number of the
// name; and the filters that name a library (Library:Name), held against
// each kind of row apart.
struct SymbolScores {
    std::map<std::pair<size_t, size_t>, double> drawnOn;
    std::vector<double> filtered;
    struct Named {
        std::string filter;
        double score;
        std::vector<bool> rows; // whose nickname the filter's part before its ':' takes
    };
    std::vector<Named> named;
};

// Scores the footprints KiCad's symbols of these parts are drawn on, and
// less those their ki_fp_filters take; whether any was.
template <typename Names>
bool rankBySymbols(const SuggestionRequest& request, const std::vector<std::string>& parts, bool everyLibrary, double drawnOn,
                   double filtered, const Names& names, const LibrarySet& libraries, SymbolScores* scores) {
    bool any = false;
    scores->filtered.resize(names.names, 0);
    for (const std::string& part : parts) {
        const ValueFootprints said = request.pinMaps->valueFootprints(request.prefix, part, request.pins, everyLibrary);
        for (const std::string& id : said.footprints)
            for (size_t colon = id.find(':'); colon != std::string::npos; colon = id.find(':', colon + 1)) {
                const auto row = names.rowOf.find(id.substr(0, colon));
                if (row == names.rowOf.end()) continue;
                const auto& folder = names.folders[names.folderOf[row->second]];
                const NameList& all = libraries.libraries[row->second].names;
                const auto at = std::lower_bound(all.begin(), all.end(), id.substr(colon + 1));
                if (at == all.end() || *at != id.substr(colon + 1)) continue;
                const size_t slot = folder.slotOf[static_cast<size_t>(at - all.begin())];
                if (slot == Names::kNone) continue;
                double& score = scores->drawnOn[{row->second, slot}];
                score = std::max(score, drawnOn);
                any = true;
            }
        for (const std::string& filter : said.filters) {
            const size_t colon = filter.find(':');
            if (colon == std::string::npos) {
                for (const auto& folder : names.folders)
                    for (size_t slot = 0; slot < folder.names.size(); ++slot)
                        if (wildcardMatches(filter, libraries.libraries[folder.row].names[folder.names[slot].name])) {
                            double& score = scores->filtered[folder.base + slot];
                            score = std::max(score, filtered);
                            any = true;
                        }
                continue;
            }
            SymbolScores::Named each{filter, filtered, std::vector<bool>(libraries.libraries.size(), false)};
            std::vector<bool> tried(names.folders.size(), false);
            for (size_t row = 0; row < each.rows.size(); ++row) {
                const std::string& nickname = libraries.libraries[row].nickname;
                if (names.folderOf[row] == Names::kNone || nickname.find(':') != std::string::npos) continue;
                each.rows[row] = wildcardMatches(filter.substr(0, colon), nickname);
                if (!each.rows[row] || tried[names.folderOf[row]]) continue;
                tried[names.folderOf[row]] = true;
                const auto& folder = names.folders[names.folderOf[row]];
                for (const auto& name : folder.names)
                    any = any || wildcardMatches(filter.substr(colon + 1), libraries.libraries[row].names[name.name]);
            }
            // A nickname that holds a ':' is ranked as a kind of its own (rowsOfAKind).
            for (size_t row = 0; row < each.rows.size() && !any; ++row) {
                const std::string& nickname = libraries.libraries[row].nickname;
                if (names.folderOf[row] == Names::kNone || nickname.find(':') == std::string::npos) continue;
                for (const auto& name : names.folders[names.folderOf[row]].names)
                    any = any || wildcardMatches(filter, nickname + ":" + libraries.libraries[row].names[name.name]);
            }
            scores->named.push_back(std::move(each));
        }
    }
    return any;
}

// A footprint as a request ranks it: a name of a folder, under the nickname
// of one row for all the rows that name that folder and rank it alike.
struct Ranked {
    size_t row, slot; // the row, and the place of the name among its folder's
    double byName;
    const NameFacts* facts;
};

// Each folder's names under the first row of each kind of its rows: of the
// nickname's traits, the filters naming a library that take the nickname,
// and a row of its own for one a symbol is drawn on or whose nickname holds
// a ':'; their scores by name alone with what the symbols add.
template <typename Names>
std::vector<Ranked> rowsOfAKind(const Names& names, const LibrarySet& libraries, const std::vector<double>& byName,
                                const SymbolScores& symbols) {
    std::vector<Ranked> out;
    std::unordered_map<std::string, size_t> kinds;
    for (size_t row = 0; row < libraries.libraries.size(); ++row) {
        if (names.folderOf[row] == Names::kNone) continue;
        const std::string& nickname = libraries.libraries[row].nickname;
        std::string key = std::to_string(names.folderOf[row]) + "|" + names.traits[row] + "|";
        for (const SymbolScores::Named& each : symbols.named) key += each.rows[row] ? '1' : '0';
        const auto drawn = symbols.drawnOn.lower_bound({row, 0});
        if (nickname.find(':') != std::string::npos || (drawn != symbols.drawnOn.end() && drawn->first.first == row))
            key += "|" + std::to_string(row);
        if (!kinds.emplace(key, row).second) continue;
        const auto& folder = names.folders[names.folderOf[row]];
        const NameFacts* facts = folder.facts[mountOfLibrary(nickname) + 1].data();
        for (size_t slot = 0; slot < folder.names.size(); ++slot) {
            const size_t number = folder.base + slot;
            double best = std::max(byName[number], symbols.filtered.empty() ? 0 : symbols.filtered[number]);
            const auto on = symbols.drawnOn.find({row, slot});
            if (on != symbols.drawnOn.end()) best = std::max(best, on->second);
            const std::string& candidate = libraries.libraries[row].names[folder.names[slot].name];
            for (const SymbolScores::Named& each : symbols.named) {
                if (best >= each.score) continue;
                const bool own = nickname.find(':') != std::string::npos;
                const size_t colon = each.filter.find(':');
                if (own ? wildcardMatches(each.filter, nickname + ":" + candidate)
                        : each.rows[row] && wildcardMatches(each.filter.substr(colon + 1), candidate))
                    best = each.score;
            }
            out.push_back(Ranked{row, slot, best, facts + slot});
        }
    }
    return out;
}

} // namespace

SuggestionIndex::SuggestionIndex(const LibrarySet& libraries, FootprintFiles* files)
    : names_(new Names), libraries_(libraries), files_(files) {
    std::unordered_map<std::string, size_t> byFolder;
    names_->folderOf.assign(libraries.libraries.size(), Names::kNone);
    names_->traits.resize(libraries.libraries.size());
    for (size_t l = 0; l < libraries.libraries.size(); ++l) {
        const Library& library = libraries.libraries[l];
        if (library.disabled || !library.readable) continue;
        const auto known = byFolder.emplace(library.folder, names_->folders.size());
        if (known.second) addFolder(l);
        Names::Folder& folder = names_->folders[known.first->second];
        names_->folderOf[l] = known.first->second;
        names_->traits[l] = nicknameTraits(library.nickname);
        names_->rowOf.emplace(library.nickname, l);
        std::vector<NameFacts>& facts = folder.facts[mountOfLibrary(library.nickname) + 1];
        if (!folder.names.empty() && facts.empty())
            for (const Names::Name& name : folder.names) facts.push_back(footprintFacts(library.nickname, library.names[name.name]));
    }
    names_->numbered.reset(new PartNumberIndex(true));
    for (const Names::Folder& folder : names_->folders)
        for (size_t slot = 0; slot < folder.names.size(); ++slot) names_->numbered->add(folder.base + slot, folder.names[slot].lower);
}

SuggestionIndex::~SuggestionIndex() = default;

void SuggestionIndex::addFolder(size_t row) {
    const Library& library = libraries_.libraries[row];
    Names::Folder folder{row, names_->names, {}, std::vector<size_t>(library.names.size(), Names::kNone), {}};
    for (size_t n = 0; n < library.names.size(); ++n) {
        if (!isFindableName(library.names[n])) continue;
        const std::string lower = lowered(library.names[n]);
        const bool variant = lower.find("socket") != std::string::npos || lower.find("_longpads") != std::string::npos;
        folder.slotOf[n] = folder.names.size();
        folder.names.push_back(Names::Name{n, lower, tokenWords(library.names[n]), isHandSolder(lower), variant});
    }
    names_->names += folder.names.size();
    names_->folders.push_back(std::move(folder));
}

void SuggestionIndex::describe() const {
    names_->described.reset(new PartNumberIndex(false));
    for (const Names::Folder& folder : names_->folders) {
        const Library& library = libraries_.libraries[folder.row];
        for (size_t slot = 0; slot < folder.names.size(); ++slot)
            names_->described->add(folder.base + slot, describedWords(FootprintFiles::pathOf(library, library.names[folder.names[slot].name])));
    }
}

bool fitsPins(const Footprint& footprint, const std::vector<std::string>& pins) {
    for (const std::string& pin : pins)
        if (!footprint.hasPad(pin)) return false;
    return true;
}

std::vector<Suggestion> SuggestionIndex::suggest(const SuggestionRequest& request, size_t count, size_t* ranked,
                                                 Suggestion* unmapped, std::vector<std::string>* unreadable) const {
    if (unmapped != nullptr) *unmapped = Suggestion{};
    if (unreadable != nullptr) unreadable->clear();
    const size_t colon = request.footprint.find(':');
    const std::string name = colon == std::string::npos ? request.footprint : request.footprint.substr(colon + 1);
    const std::string firstValue = request.values.empty() ? "" : request.values.front();
    const PartKind kind = partKind(request.prefix, firstValue);
    NameReading said = readName(name, kind, request.pins, readingValue(request.values));
    PartsClaim claim = partsClaim(request.prefix, firstValue, said, name, request.pins);
    if (claim.kind == PartKind::capacitor && signedPins(request.pins) && said.stated.polarised < 0) said.stated.polarised = 1;
    if (request.pinMaps != nullptr)
        claim.valueFootprints = [&request]() {
            std::vector<std::string> out;
            for (const std::string& value : request.values)
                for (std::string& id : request.pinMaps->valueFootprints(request.prefix, value, request.pins).footprints)
                    out.push_back(std::move(id));
            return out;
        };
    // A name that counts no pins and gives no body (TO263): a footprint of
    // as many as the parts have is likelier than one of more, whose others
    // the parts would leave.
    const NameFacts& given = said.stated;
    if (given.pins == 0 && said.likely.pins == 0 && !given.sideA.stated() && !given.diameter.stated() && !given.length.stated())
        said.likely.pins = request.pins.size();
    const std::vector<NameTemplate> shapes = loweredTemplates(said.templates);
    const std::string renamed = renamedSinceKicad4(name);
    const Wanted wanted = wantedWords(tokenWords(name));
    std::set<std::string> valueWords;
    for (const std::string& value : request.values)
        for (const std::string& word : tokenWords(value))
            if (word.size() >= 3) valueWords.insert(word);
    const std::vector<std::string> kindStarts = kindLibraries(claim.kind);
    const bool handAsked = isHandSolder(lowered(name));
    const std::string exactLower = lowered(name), renamedLower = lowered(renamed);
    const std::vector<std::string> numbers = partNumbers(exactLower, said.templates.empty());

    // First by name alone: the very name, in another library or another
    // case, then as KiCad 5 renamed it, then a maker's part number it
    // holds, then the packages read in it.
    // Each folder's names once, whatever rows name it.
    std::vector<double> byName(names_->names, 0);
    std::vector<bool> numbered(names_->names, false);
    std::vector<bool> optioned(names_->names, false);
    for (const std::string& number : numbers) {
        for (size_t e : names_->numbered->naming(number)) numbered[e] = true;
        for (size_t e : names_->numbered->withOptions(number)) optioned[e] = true;
        for (size_t e : names_->numbered->ofSeries(number)) optioned[e] = true;
    }
    bool understood = false;
    for (const Names::Folder& folder : names_->folders)
        for (size_t slot = 0; slot < folder.names.size(); ++slot) {
            const Names::Name& entry = folder.names[slot];
            const std::string& candidate = libraries_.libraries[folder.row].names[entry.name];
            double best = candidate == name ? 200 : candidate == renamed ? 190 : 0;
            if (best == 0 && !name.empty() && (entry.lower == exactLower || entry.lower == renamedLower)) best = 180;
            if (best < kPartNumber && numbered[folder.base + slot]) best = kPartNumber;
            if (best < kSeriesNumber && optioned[folder.base + slot]) best = kSeriesNumber;
            for (const NameTemplate& shape : shapes) best = std::max(best, templateScore(entry.lower, shape));
            byName[folder.base + slot] = best;
            understood = understood || best > 0;
        }
    // A name that no rule reads and that names the part, not a package (a
    // value it holds, or a part number of its own): the footprints KiCad's
    // symbols of that part are drawn on, then those their ki_fp_filters take.
    std::vector<std::string> named = partsNamed(name), unnamed;
    for (const std::string& value : request.values)
        if (std::find(named.begin(), named.end(), value) == named.end())
            (namesThePart(name, value) ? named : unnamed).push_back(value);
    const bool symbols = request.pinMaps != nullptr;
    SymbolScores fromSymbols;
    if (!understood && symbols)
        understood = rankBySymbols(request, named, false, kPartNumber, kLeastScore + 10, *names_, libraries_, &fromSymbols);
    // A part number that no rule reads and no footprint's name holds may
    // be in a footprint's descr or tags, as KiCad's chooser finds it.
    if (!understood && !numbers.empty()) {
        std::call_once(names_->describedOnce, [this] { describe(); });
        for (const std::string& number : numbers)
            for (size_t e : names_->described->naming(number)) byName[e] = kPartNumber - 5;
        understood = std::any_of(byName.begin(), byName.end(), [](double score) { return score > 0; });
    }
    // Then the symbols of those parts in every library (BME280.fp); and for
    // a name of some other part, the value's, as words are, never sure
    // (IRFB3607 for an IRF740).
    if (!understood && symbols)
        understood = rankBySymbols(request, named, true, kPartNumber, kLeastScore + 10, *names_, libraries_, &fromSymbols);
    if (!understood && symbols && !partsNamed(name).empty())
        understood = rankBySymbols(request, unnamed, true, kLeastScore + 20, kLeastScore + 5, *names_, libraries_, &fromSymbols);
    // The old name's words that name a kind of part, for the libraries of that kind.
    std::vector<std::vector<std::string>> kindWords(libraries_.libraries.size());
    if (!understood)
        for (const auto& word : wanted.count) {
            const PartKind wordKind = kindOfName(word.first);
            if (wordKind == PartKind::unknown) continue;
            for (size_t l = 0; l < kindWords.size(); ++l)
                if (libraryKind(libraries_.libraries[l].nickname) == wordKind) kindWords[l].push_back(word.first);
        }
    std::vector<bool> ofKind(libraries_.libraries.size(), false);
    for (size_t l = 0; l < ofKind.size(); ++l)
        for (const std::string& start : kindStarts)
            ofKind[l] = ofKind[l] || libraries_.libraries[l].nickname.compare(0, start.size(), start) == 0;
    const std::vector<Ranked> entries = rowsOfAKind(*names_, libraries_, byName, fromSymbols);
    const auto nameOf = [this](const Ranked& entry) -> const Names::Name& {
        return names_->folders[names_->folderOf[entry.row]].names[entry.slot];
    };
    std::vector<Scored> scored;
    for (size_t e = 0; e < entries.size(); ++e) {
        const Names::Name& entry = nameOf(entries[e]);
        const size_t row = entries[e].row;
        // Words only where nothing better is known of the name.
        double best = entries[e].byName > 0 ? entries[e].byName : understood ? 0 : wordScore(wanted, entry.words, kindWords[row]);
        if (best < kLeastScore) continue;
        if (ofKind[row]) best += 8;
        for (const std::string& word : entry.words)
            if (valueWords.count(word) != 0) best += 4;
        if (entry.handSolder) best += handAsked ? 5 : -15;
        // A socket's or a long-pad variant's pads fit the plain one's part too.
        if (entry.variant) best -= 4;
        best -= 0.02 * static_cast<double>(entry.lower.size());
        // What the name says before what it resembles; the name itself, in
        // whatever case, says nothing against itself.
        if (entries[e].byName < 180) {
            const Agreement stated = compareFacts(said.stated, *entries[e].facts);
            const Agreement likely = compareFacts(said.likely, *entries[e].facts);
            best += kStatedFact * stated.closeness + kLikelyFact * likely.closeness;
            best -= kContradiction * static_cast<double>(stated.contradictions) + (stated.polarity ? 0 : kOtherPolarity);
        }
        scored.push_back(Scored{e, best});
    }
    if (ranked != nullptr) *ranked = scored.size();
    const size_t reading = std::min(kFilesRead, scored.size());
    // Of one name under several rows, the first row in the tables' order.
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(reading), scored.end(),
                      [&](const Scored& a, const Scored& b) {
                          if (a.score != b.score) return a.score > b.score;
                          const Ranked& x = entries[a.entry];
                          const Ranked& y = entries[b.entry];
                          const int names = libraries_.libraries[x.row].names[nameOf(x).name].compare(
                              libraries_.libraries[y.row].names[nameOf(y).name]);
                          return names != 0 ? names < 0 : x.row < y.row;
                      });

    std::vector<Found> found;
    std::set<std::string> seen;
    for (size_t i = 0; i < reading && found.size() < 2 * count; ++i) {
        const Ranked& entry = entries[scored[i].entry];
        const Library& library = libraries_.libraries[entry.row];
        Suggestion suggestion;
        suggestion.library = library.nickname;
        suggestion.name = library.names[nameOf(entry).name];
        if (!seen.insert(suggestion.name).second) continue;
        suggestion.file = FootprintFiles::pathOf(library, suggestion.name);
        std::string problem;
        const std::shared_ptr<const Footprint> read = files_->share(library, suggestion.name, &problem);
        if (read == nullptr) {
            if (unreadable != nullptr) unreadable->push_back(library.nickname + ":" + suggestion.name + ": " + problem);
            continue;
        }
        if (!fits(request, library, *read, &suggestion)) {
            // One the name reads better only if it agrees with what the parts state.
            const Agreement agreement = compareFacts(said.stated, *entry.facts);
            if (entry.byName > claim.unfittingByName && agreement.contradictions == 0 && agreement.polarity) {
                claim.unfittingByName = entry.byName;
                claim.unfitting = library.nickname + ":" + suggestion.name;
                claim.unfittingFootprint = read;
            }
            if (unmapped != nullptr && unmapped->name.empty() && wantsMap(request, *read)) {
                *unmapped = suggestion;
                unmapped->footprint = read;
            }
            continue;
        }
        suggestion.footprint = read;
        std::set<std::string> pads;
        for (const Pad& pad : read->pads)
            if (!pad.number.empty()) pads.insert(pad.number);
        suggestion.score = scored[i].score - 0.5 * static_cast<double>(pads.size() - std::min(pads.size(), request.pins.size()));
        // Mounted otherwise than the name states, by its pads where its name
        // and library say nothing (JST-PH-2-SMD and a through-hole JST).
        const int mount = mountOf(library.nickname, *entry.facts, *read);
        if (said.stated.surfaceMount >= 0 && mount >= 0 && mount != said.stated.surfaceMount &&
            entry.facts->surfaceMount < 0 && entry.byName < 180)
            suggestion.score -= kOtherMounting;
        found.push_back(Found{std::move(suggestion), scored[i].entry, groundOf(entry.byName, said)});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.suggestion.score > b.suggestion.score; });
    if (found.size() > count) found.resize(count);
    std::vector<Suggestion> out;
    for (Found& each : found) out.push_back(std::move(each.suggestion));
    if (!out.empty()) {
        const auto view = [&](size_t i) {
            const Suggestion& each = out[i];
            const Ranked& entry = entries[found[i].entry];
            return CandidateView{&each.library, &each.name, entry.facts, each.footprint.get(), &each.pinMap, found[i].ground, each.score,
                                 entry.byName};
        };
        std::vector<CandidateView> others;
        for (size_t i = 1; i < out.size(); ++i) others.push_back(view(i));
        out[0].doubts = doubtsOf(claim, view(0), others);
        out[0].sure = out[0].doubts.empty();
    }
    return out;
}

} // namespace footprints
