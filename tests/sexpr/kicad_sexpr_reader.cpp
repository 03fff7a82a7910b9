#include "kicad_sexpr_reader.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include "utf.h"

namespace kicad {
namespace {

constexpr size_t kMaxLine = 1000000; // bytes, the LF included

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0' || c == '(' || c == ')'; }

struct Token {
    enum Kind { open, close, atom, end } kind;
    std::string text;
};

class Lexer {
public:
    explicit Lexer(const std::string& file) : file_(file) {}

    bool next(Token* token, std::string* error) {
        skipBlanksAndComments();
        if (at_ >= file_.size()) {
            *token = Token{Token::end, ""};
            return true;
        }
        const char c = file_[at_];
        if (c == '(' || c == ')') {
            ++at_;
            *token = Token{c == '(' ? Token::open : Token::close, ""};
            return true;
        }
        if (c == '"') return quoted(token, error);
        const size_t start = at_;
        while (at_ < file_.size() && !isSeparator(file_[at_])) ++at_;
        *token = Token{Token::atom, file_.substr(start, at_ - start)};
        return true;
    }

private:
    // Separators, and lines whose first non-blank character is '#'.
    void skipBlanksAndComments() {
        while (at_ < file_.size()) {
            const char c = file_[at_];
            if (c == '\n') {
                lineStart_ = true;
                ++at_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\0') {
                ++at_;
            } else if (c == '#' && lineStart_) {
                while (at_ < file_.size() && file_[at_] != '\n') ++at_;
            } else {
                lineStart_ = false;
                return;
            }
        }
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // After a backslash at at_ - 1: appends the escaped byte(s).
    void escape(std::string* text) {
        static const char kSimple[] = "\"\"\\\\a\ab\bf\fn\nr\rt\tv\v";
        const char c = at_ < file_.size() ? file_[at_] : '\0';
        for (size_t i = 0; kSimple[i] != '\0'; i += 2) {
            if (c == kSimple[i]) {
                *text += kSimple[i + 1];
                ++at_;
                return;
            }
        }
        if (c == 'x' && at_ + 1 < file_.size() && hexDigit(file_[at_ + 1]) >= 0) {
            int value = 0;
            size_t digits = 0;
            for (++at_; digits < 2 && at_ < file_.size() && hexDigit(file_[at_]) >= 0; ++digits, ++at_)
                value = value * 16 + hexDigit(file_[at_]);
            *text += static_cast<char>(value);
            return;
        }
        if (c >= '0' && c <= '7') {
            int value = 0;
            for (size_t digits = 0; digits < 3 && at_ < file_.size() && file_[at_] >= '0' && file_[at_] <= '7'; ++digits, ++at_)
                value = value * 8 + (file_[at_] - '0');
            *text += static_cast<char>(value);
            return;
        }
        *text += '\\'; // any other character keeps the backslash
    }

    bool quoted(Token* token, std::string* error) {
        std::string text;
        for (++at_;; ) {
            if (at_ >= file_.size() || file_[at_] == '\n') {
                *error = "Un-terminated delimited string";
                return false;
            }
            const char c = file_[at_++];
            if (c == '"') break;
            if (c == '\\') {
                escape(&text);
            } else {
                text += c;
            }
        }
        lineStart_ = false;
        *token = Token{Token::atom, text};
        return true;
    }

    const std::string& file_;
    size_t at_ = 0;
    bool lineStart_ = true;
};

// A field's text as KiCad keeps it: not UTF-8 reads as empty.
std::string field(const std::string& text) { return host::isValidUtf8(text) ? text : ""; }

bool allHex(const std::string& text) {
    for (char c : text)
        if (!isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// KiCad keeps a stamp of eight hex digits (a legacy time stamp) or a UUID,
// 8-4-4-4-12 hex digits, in lower case; any other text gets a new random
// identity on every import.
bool readStamp(const std::string& text, std::string* stamp) {
    if (text.size() == 8 && allHex(text)) {
        *stamp = text;
        return true;
    }
    if (text.size() != 36) return false;
    for (size_t dash : {8, 13, 18, 23})
        if (text[dash] != '-') return false;
    std::string digits = text;
    for (size_t dash : {23, 18, 13, 8}) digits.erase(dash, 1);
    if (!allHex(digits)) return false;
    *stamp = text;
    for (char& c : *stamp) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return true;
}

std::string kicadFootprint(const std::string& text) {
    const size_t colon = text.find(':');
    const std::string library = colon == std::string::npos ? "" : text.substr(0, colon);
    std::string name = colon == std::string::npos ? text : text.substr(colon + 1);
    for (char& c : name)
        if (strchr(":/\\<>\"", c) != nullptr || static_cast<unsigned char>(c) < 0x20) c = '_';
    return library.empty() ? name : library + ":" + name;
}

bool isPositiveNumber(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    return text.find_first_not_of('0') != std::string::npos;
}

class Parser {
    enum class Child { read, unknown, failed };

public:
    Parser(const std::string& file, Board* board, std::string* error) : lexer_(file), board_(board), error_(error) {}

    bool readExport() {
        Token symbol;
        if (!expect(Token::open) || !take(&symbol) || symbol.text != "export") return fail("Expecting 'export'");
        return children([&](const std::string& name) {
            if (name == "components") return section("comp", &Parser::component) ? Child::read : Child::failed;
            if (name == "nets") return section("net", &Parser::net) ? Child::read : Child::failed;
            return Child::unknown;
        });
    }

private:
    bool fail(const std::string& message) {
        if (error_->empty()) *error_ = message;
        return false;
    }

    bool take(Token* token) {
        if (!lexer_.next(token, error_)) return false;
        if (token->kind == Token::end) return fail("unexpected end of file");
        return true;
    }

    bool expect(Token::Kind kind) {
        Token token;
        if (!take(&token)) return false;
        return token.kind == kind || fail(kind == Token::close ? "Expecting ')'" : "Expecting '('");
    }

    // Skips to the ')' that closes the list whose name has been read.
    bool skipRest() {
        for (int depth = 1; depth > 0;) {
            Token token;
            if (!take(&token)) return false;
            depth += token.kind == Token::open ? 1 : token.kind == Token::close ? -1 : 0;
        }
        return true;
    }

    // (name TOKEN): exactly one token after the name that has been read.
    bool oneToken(std::string* text) {
        Token token;
        if (!take(&token)) return false;
        if (token.kind != Token::atom) return fail("Expecting 'a symbol or number'");
        *text = token.text;
        return expect(Token::close);
    }

    // Reads the children of a list whose name has been read, up to its ')':
    // read gets each child's name and reads the rest of it; a child it does
    // not know is skipped.
    template <typename Read>
    bool children(Read read) {
        for (;;) {
            Token token;
            if (!take(&token)) return false;
            if (token.kind == Token::close) return true;
            if (token.kind != Token::open) return fail("Expecting '('");
            Token name;
            if (!take(&name)) return false;
            const Child child = read(name.text);
            if (child == Child::failed || (child == Child::unknown && !skipRest())) return false;
        }
    }

    // (name TOKEN) into *text as KiCad keeps a field, as a child read.
    Child readField(std::string* text) {
        std::string token;
        if (!oneToken(&token)) return Child::failed;
        *text = field(token);
        return Child::read;
    }

    // Reads (child ...) lists; the first child not named `child` ends the
    // reading, and the rest of the section is skipped.
    bool section(const char* child, bool (Parser::*read)()) {
        bool ended = false;
        return children([&](const std::string& name) {
            if (ended) return Child::unknown;
            if (name == child) return (this->*read)() ? Child::read : Child::failed;
            ended = true;
            return Child::unknown;
        });
    }

    // KiCad skips to the first tstamps, takes one token, and then needs the
    // list and the sheetpath closed.
    bool sheetPath(std::string* path) {
        for (;;) {
            Token token;
            if (!take(&token)) return false;
            if (token.kind == Token::close) return true;
            if (token.kind != Token::open) continue;
            Token name;
            if (!take(&name)) return false;
            if (name.text != "tstamps") {
                if (!skipRest()) return false;
                continue;
            }
            Token stamp;
            if (!take(&stamp) || stamp.kind != Token::atom) return fail("Expecting 'a symbol or number'");
            *path = stamp.text;
            return expect(Token::close) && expect(Token::close);
        }
    }

    bool component() {
        Part part;
        std::string sheet = "/", stamp, footprint;
        const bool read = children([&](const std::string& name) {
            if (name == "ref") return readField(&part.reference);
            if (name == "value") return readField(&part.value);
            if (name == "footprint") return readField(&footprint);
            if (name == "tstamps") return oneToken(&stamp) ? Child::read : Child::failed;
            if (name == "sheetpath") return sheetPath(&sheet) ? Child::read : Child::failed;
            return Child::unknown;
        });
        if (!read) return false;
        part.footprint = kicadFootprint(footprint);
        std::string kept;
        part.path = readStamp(stamp, &kept) ? (sheet == "/" ? "/" : sheet + "/") + kept : "(new random identity)";
        board_->parts.push_back(part);
        return true;
    }

    // A node's pin function is its own: KiCad clears it for every node.
    bool node(bool kept, std::vector<std::pair<std::string, std::string>>* nodes, std::vector<std::string>* functions) {
        std::string function;
        const bool read = children([&](const std::string& name) {
            if (name == "ref") return readField(&lastReference_);
            if (name == "pin") return readField(&lastPin_);
            if (name == "pinfunction") return readField(&function);
            return Child::unknown;
        });
        if (!read || !kept) return read;
        for (const Part& part : board_->parts)
            if (part.reference == lastReference_) {
                nodes->emplace_back(lastReference_, lastPin_);
                functions->push_back(function);
                return true;
            }
        return fail("Cannot find component with ref '" + lastReference_ + "' in netlist.");
    }

    // A node without (ref ...) or (pin ...) takes the one before it in its
    // own net alone: the readers of 6.0.11 and 9.0.8 start each net afresh.
    bool net() {
        lastReference_.clear();
        lastPin_.clear();
        std::string code, name;
        std::vector<std::pair<std::string, std::string>> nodes;
        std::vector<std::string> functions;
        const bool read = children([&](const std::string& child) {
            if (child == "code") return oneToken(&code) ? Child::read : Child::failed;
            if (child == "name") return readField(&name);
            if (child == "node") return node(isPositiveNumber(code), &nodes, &functions) ? Child::read : Child::failed;
            return Child::unknown;
        });
        if (!read) return false;
        if (name.empty()) name = "N-00000" + code;
        if (nodes.empty()) return true;
        for (size_t i = 0; i < nodes.size(); ++i)
            for (Part& part : board_->parts)
                if (part.reference == nodes[i].first) {
                    part.pins.emplace_back(nodes[i].second, name);
                    part.pinFunctions.push_back(functions[i]);
                    break;
                }
        board_->nets.emplace_back(name, nodes);
        return true;
    }

    Lexer lexer_;
    Board* board_;
    std::string* error_;
    std::string lastReference_, lastPin_;
};

// Whether KiCad reads file as this form: the first line that names a
// format must be one holding "(export ".
bool detect(const std::string& file, std::string* error) {
    for (size_t at = 0; at < file.size();) {
        size_t end = file.find('\n', at);
        end = end == std::string::npos ? file.size() : end + 1;
        const std::string line = file.substr(at, end - at);
        if (line.find("# EESchema Netlist") != std::string::npos) {
            *error = "read as a legacy netlist";
            return false;
        }
        if (host::isValidUtf8(line) && line.find("(export ") != std::string::npos) return true;
        at = end;
    }
    *error = "Unknown netlist format";
    return false;
}

} // namespace

bool readBoard(const std::string& file, Board* board, std::string* error) {
    *board = Board{};
    error->clear();
    if (file.compare(0, 3, "\xEF\xBB\xBF") == 0) return true; // KiCad skips the whole form
    for (size_t at = 0, end; at < file.size(); at = end + 1) {
        end = file.find('\n', at);
        if (end == std::string::npos) end = file.size();
        if (end + 1 - at > kMaxLine) {
            *error = "Maximum line length exceeded";
            return false;
        }
    }
    if (!detect(file, error)) return false;
    Parser parser(file, board, error);
    return parser.readExport();
}

bool lexTexts(const std::string& file, std::vector<std::string>* texts, std::string* error) {
    texts->clear();
    error->clear();
    Lexer lexer(file);
    for (Token token{Token::open, ""}; token.kind != Token::end;) {
        if (!lexer.next(&token, error)) return false;
        if (token.kind == Token::atom) texts->push_back(token.text);
    }
    return true;
}

} // namespace kicad
