#include "kicad/library_table.h"

namespace footprints {
namespace {

const char* const kFields[] = {"name", "type", "uri", "options", "descr"};
const char* const kFlags[] = {"disabled", "hidden"};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A table read byte by byte, as KiCad 10.0.7 reads one: no comments, and
// blanks only where they were seen taken.
class TableParser {
public:
    TableParser(const std::string& text, std::vector<LibraryRow>* rows, Problem* problem)
        : text_(text), rows_(rows), problem_(problem) {}

    bool table(const char* head, const char* kind);

private:
    bool refuse(const std::string& why) { return fail(problem_, line_, why); }
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool atEnd() const { return at_ >= text_.size(); }
    // Skips blanks; whether there were any.
    bool blanks();
    // The word after a '(': up to a blank or a parenthesis.
    std::string word();
    bool version();
    bool row();
    bool field(LibraryRow* row, bool* seen);
    bool value(std::string* out);

    const std::string& text_;
    std::vector<LibraryRow>* rows_;
    Problem* problem_;
    size_t at_ = 0;
    int line_ = 1;
};

bool TableParser::blanks() {
    const size_t start = at_;
    for (; !atEnd() && isBlank(text_[at_]); ++at_) line_ += text_[at_] == '\n';
    return at_ > start;
}

std::string TableParser::word() {
    const size_t start = at_;
    while (!atEnd() && !isBlank(text_[at_]) && text_[at_] != '(' && text_[at_] != ')') ++at_;
    return text_.substr(start, at_ - start);
}

bool TableParser::table(const char* head, const char* kind) {
    if (peek() != '(') {
        const char first = peek();
        const bool bom = text_.compare(0, 3, "\xEF\xBB\xBF") == 0;
        return refuse(std::string(atEnd() ? "an empty file" : bom ? "a byte-order mark" : first == '#' ? "a '#' comment"
                                  : isBlank(first)                    ? "a blank"
                                                                      : "text") +
                      " before the table's first '(', where KiCad 10.0.7 takes nothing");
    }
    ++at_;
    const std::string first = word();
    if (first.empty()) return refuse("a blank after the table's first '('");
    if (first != head)
        return refuse(std::string("not a ") + kind + " library table: no (" + head + " ...), written so at the start");
    blanks();
    if (text_.compare(at_, 9, "(version ") == 0 && !version()) return false;
    for (;;) {
        blanks();
        if (peek() == ')') break;
        if (atEnd()) return fail(problem_, 1, "the table's '(' is never closed: the file ends inside it");
        if (peek() != '(')
            return refuse(peek() == '#' ? "a '#' comment, which KiCad 10.0.7 does not read in a table"
                                        : "'" + word() + "' in the table, where only (lib ...) rows stand");
        if (!row()) return false;
    }
    ++at_;
    blanks();
    if (!atEnd())
        return refuse(peek() == '#' ? "a '#' comment after the table, which KiCad 10.0.7 does not read"
                                    : "more after the table's last ')', where KiCad 10.0.7 takes only blanks");
    return true;
}

bool TableParser::version() {
    at_ += 8;
    blanks();
    std::string number;
    if (!value(&number)) return false;
    if (peek() != ')') return refuse("(version ...) must hold one value, closed at once by its ')'");
    ++at_;
    return true;
}

bool TableParser::row() {
    const int line = line_;
    ++at_;
    blanks();
    const std::string head = word();
    if (head != "lib")
        return refuse(head == "version" ? "(version ...) after a row or twice: KiCad 10.0.7 takes it only first, once"
                                        : "(" + head + " ...) in the table, where only (lib ...) rows stand");
    if (!blanks()) return refuse("no blank after '(lib'");
    LibraryRow row;
    row.line = line;
    bool seen[sizeof kFields / sizeof kFields[0]] = {};
    bool any = false;
    for (;;) {
        blanks();
        if (peek() == ')') break;
        if (peek() != '(')
            return refuse(atEnd() ? "the (lib ...) opened on line " + std::to_string(line) + " is never closed"
                                  : "'" + word() + "' in a (lib ...), where only its lists stand");
        if (!field(&row, seen)) return false;
        any = true;
    }
    if (!any) return refuse("an empty (lib ...)");
    ++at_;
    // KiCad keeps such a row, but reads no library from it.
    for (size_t i = 0; i < 3; ++i)
        if (!seen[i])
            return fail(problem_, line, std::string("a (lib ...) without (") + kFields[i] +
                                            " ...), from which KiCad 10.0.7 reads no library");
    rows_->push_back(std::move(row));
    return true;
}

bool TableParser::field(LibraryRow* row, bool* seen) {
    ++at_;
    const std::string key = word();
    for (const char* flag : kFlags) {
        if (key != flag) continue;
        if (peek() != ')') return refuse("(" + key + ") holds something, or a blank, before its ')'");
        ++at_;
        if (key == kFlags[0]) row->disabled = true;
        return true;
    }
    size_t index = 0;
    while (index < sizeof kFields / sizeof kFields[0] && key != kFields[index]) ++index;
    if (index == sizeof kFields / sizeof kFields[0])
        return refuse(key.empty() ? "a blank after a '(' in a (lib ...)"
                                  : "(" + key + " ...) in a (lib ...), which KiCad 10.0.7 does not read");
    if (!blanks()) return refuse("(" + key + " ...) without a blank before its value");
    std::string text;
    if (!value(&text)) return false;
    if (peek() != ')') return refuse("(" + key + " ...) must hold one value, closed at once by its ')'");
    ++at_;
    // A path or name cut at a NUL would name another library than the table does.
    if (index < 3 && text.find('\0') != std::string::npos) return refuse("(" + key + " ...) holds a NUL byte");
    // Of a field given twice, KiCad takes the last.
    if (index == 0) row->nickname = text;
    if (index == 1) row->type = text;
    if (index == 2) row->uri = text;
    seen[index] = true;
    return true;
}

bool TableParser::value(std::string* out) {
    if (peek() == '"') {
        const size_t end = text_.find('"', at_ + 1);
        if (end == std::string::npos) return refuse("a quoted text that is never closed");
        out->assign(text_, at_ + 1, end - at_ - 1);
        for (size_t i = at_; i < end; ++i) line_ += text_[i] == '\n';
        at_ = end + 1;
        return true;
    }
    if (peek() == '(') return refuse("a list where a value belongs");
    *out = word();
    return !out->empty() || refuse("a list without its value");
}

} // namespace

const char* tableFileName(TableKind kind) { return kind == TableKind::symbols ? "sym-lib-table" : "fp-lib-table"; }

bool readLibraryTable(const std::string& text, std::vector<LibraryRow>* rows, Problem* problem, TableKind kind) {
    rows->clear();
    const bool symbols = kind == TableKind::symbols;
    TableParser parser(text, rows, problem);
    if (parser.table(symbols ? "sym_lib_table" : "fp_lib_table", symbols ? "symbol" : "footprint")) return true;
    rows->clear();
    return false;
}

} // namespace footprints
