#include "kicad/sexpr_reader.h"

#include <string.h>

namespace footprints {
namespace {

// No KiCad file nests deeper than a dozen lists; a deeper one is refused
// before its tree could outgrow the stack that frees it.
constexpr size_t kMaxDepth = 1000;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0' || c == '(' || c == ')'; }

bool Sexpr::is(const char* head) const {
    return isList && !items.empty() && !items[0].isList && items[0].text == head;
}

const Sexpr* Sexpr::child(const char* head) const {
    for (const Sexpr& item : items)
        if (item.is(head)) return &item;
    return nullptr;
}

const Sexpr* Sexpr::value(const char* head) const {
    const Sexpr* found = child(head);
    return found != nullptr && found->items.size() > 1 && !found->items[1].isList ? &found->items[1] : nullptr;
}

bool Lexer::fail(Problem* error, int line, const char* message) {
    failed_ = true;
    return footprints::fail(error, line, message);
}

bool Lexer::next(Token* token, Problem* error) {
    if (failed_) return fail(error, line_, "read past a problem");
    skipBlanksAndComments();
    token->begin = at_;
    token->line = line_;
    token->quoted = false;
    if (at_ >= text_.size()) {
        if (!openLines_.empty())
            return fail(error, openLines_.back(), "the list opened here is never closed: the file ends inside it");
        token->kind = Token::Kind::end;
        token->end = at_;
        return true;
    }
    const char c = text_[at_];
    if (c == '(') {
        if (openLines_.size() >= kMaxDepth) return fail(error, line_, "lists nested deeper than 1000");
        openLines_.push_back(line_);
        token->kind = Token::Kind::open;
        token->end = ++at_;
        return true;
    }
    if (c == ')') {
        if (openLines_.empty()) return fail(error, line_, "')' closes no list");
        openLines_.pop_back();
        token->kind = Token::Kind::close;
        token->end = ++at_;
        return true;
    }
    token->kind = Token::Kind::atom;
    return readAtom(token, error);
}

void Lexer::skipBlanksAndComments() {
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '\n') {
            ++line_;
            lineStart_ = true;
            ++at_;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\0') {
            ++at_;
        } else if (c == '#' && lineStart_) {
            const size_t end = text_.find('\n', at_);
            at_ = end == std::string::npos ? text_.size() : end;
        } else {
            lineStart_ = false;
            return;
        }
    }
}

bool Lexer::readAtom(Token* token, Problem* error) {
    std::string& text = token->text;
    if (text_[at_] != '"') {
        const size_t begin = at_;
        while (at_ < text_.size() && !isSeparator(text_[at_])) ++at_;
        text.assign(text_, begin, at_ - begin);
        token->end = at_;
        return true;
    }
    token->quoted = true;
    text.clear();
    for (++at_;;) {
        // The bytes up to the next one that ends or escapes, at once.
        const size_t run = text_.find_first_of(escapes_ == Escapes::decoded ? "\"\\\n" : "\"\n", at_);
        if (run == std::string::npos || text_[run] == '\n') {
            at_ = run == std::string::npos ? text_.size() : run;
            return fail(error, line_, "a quoted text is not closed on its line");
        }
        text.append(text_, at_, run - at_);
        at_ = run + 1;
        if (text_[run] == '"') break;
        unescape(&text);
    }
    token->end = at_;
    return true;
}

// After a backslash: the bytes it stands for.
void Lexer::unescape(std::string* out) {
    static const char kSimple[] = "\"\"\\\\a\ab\bf\fn\nr\rt\tv\v";
    const char c = at_ < text_.size() ? text_[at_] : '\0';
    if (c != '\0') {
        if (const char* simple = strchr(kSimple, c)) {
            if ((simple - kSimple) % 2 == 0) {
                *out += simple[1];
                ++at_;
                return;
            }
        }
    }
    if (c == 'x' && at_ + 1 < text_.size() && hexValue(text_[at_ + 1]) >= 0) {
        ++at_;
        int value = 0;
        for (int digits = 0; digits < 2 && at_ < text_.size() && hexValue(text_[at_]) >= 0; ++digits)
            value = value * 16 + hexValue(text_[at_++]);
        *out += static_cast<char>(value);
        return;
    }
    if (c >= '0' && c <= '7') {
        int value = 0;
        for (int digits = 0; digits < 3 && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '7'; ++digits)
            value = value * 8 + (text_[at_++] - '0');
        *out += static_cast<char>(value);
        return;
    }
    *out += '\\';
}

Sexpr atomOf(const Token& token) {
    Sexpr atom;
    atom.quoted = token.quoted;
    atom.text = token.text;
    atom.begin = token.begin;
    atom.end = token.end;
    atom.line = token.line;
    return atom;
}

bool readList(Lexer* lexer, const Token& first, Sexpr* list, Problem* error) {
    std::vector<Sexpr> open(1); // the lists not yet closed, outermost first
    open.back().isList = true;
    open.back().begin = first.begin;
    open.back().line = first.line;
    Token token;
    for (;;) {
        if (!lexer->next(&token, error)) return false;
        if (token.kind == Token::Kind::open) {
            open.emplace_back();
            open.back().isList = true;
            open.back().begin = token.begin;
            open.back().line = token.line;
            continue;
        }
        Sexpr done = token.kind == Token::Kind::close ? std::move(open.back()) : atomOf(token);
        if (token.kind == Token::Kind::close) open.pop_back();
        done.end = token.end;
        if (open.empty()) {
            *list = std::move(done);
            return true;
        }
        open.back().items.push_back(std::move(done));
    }
}

bool readSexpr(const std::string& text, std::vector<Sexpr>* top, Problem* error, Escapes escapes) {
    top->clear();
    Lexer lexer(text, escapes);
    Token token;
    for (;;) {
        if (!lexer.next(&token, error)) return false;
        if (token.kind == Token::Kind::end) return true;
        Sexpr item;
        if (token.kind != Token::Kind::open) item = atomOf(token);
        else if (!readList(&lexer, token, &item, error)) return false;
        top->push_back(std::move(item));
    }
}

} // namespace footprints
