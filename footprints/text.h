// The small text and path rules that several parts of morv-footprints
// share, each written once.
//
// Contract:
//  - lowered changes ASCII letters only; every other byte stays.
//  - baseName is a path's last name, after any '/' or '\', trailing
//    separators dropped ("a/b.pretty/" gives "b.pretty").
//  - quoted writes a text in double quotes with '"', '\', LF, CR and tab
//    escaped (\" \\ \n \r \t), so that both a map (readMap) and KiCad's
//    S-expression reader read back the very text.
//  - wildcardMatches is KiCad's match of a footprint filter: '*' takes any
//    run of bytes, '?' any one byte, letters match in either case (ASCII),
//    and the pattern must take the whole text; in a time that grows with
//    the pattern times the text at worst, however many '*' it holds.
//  - keepFirstOfEach drops every text equal to one before it and keeps
//    the rest in their order, in a time that grows as n log n.
//  - A TextSink takes a long text as it is made, piece by piece; PiecesOut
//    gathers text for one and hands it on in pieces of a mebibyte or
//    more, and the rest when it is flushed or destroyed, so that the whole
//    is never held at once.
#ifndef MORV_FOOTPRINTS_TEXT_H
#define MORV_FOOTPRINTS_TEXT_H

#include <functional>
#include <string>
#include <vector>

namespace footprints {

constexpr double kPi = 3.14159265358979323846;

std::string lowered(const std::string& text);
std::string baseName(const std::string& path);
std::string quoted(const std::string& text);
bool wildcardMatches(const std::string& pattern, const std::string& text);
void keepFirstOfEach(std::vector<std::string>* texts);

using TextSink = std::function<void(const std::string& piece)>;

class PiecesOut {
public:
    explicit PiecesOut(const TextSink& sink) : sink_(sink) {}
    ~PiecesOut() { flush(); }
    PiecesOut(const PiecesOut&) = delete;
    PiecesOut& operator=(const PiecesOut&) = delete;

    PiecesOut& operator+=(const std::string& text);
    // text[begin, begin + count), a piece at a time.
    void append(const std::string& text, size_t begin, size_t count);
    void flush();

private:
    const TextSink& sink_;
    std::string gathered_;
};

// The whole text a writer hands a TextSink, for a caller that wants it at once.
std::string gathered(const std::function<void(const TextSink&)>& write);

} // namespace footprints

#endif
