#include "sexpr_reader.h"

#include <string.h>

namespace footprints {
namespace {

// No KiCad file nests deeper than a dozen lists; a deeper one is refused
// before its tree could outgrow the stack that frees it.
constexpr size_t kMaxDepth = 1000;

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0' || c == '(' || c == ')'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    Reader(const std::string& text, Escapes escapes) : text_(text), escapes_(escapes) {}

    bool read(std::vector<Sexpr>* top, Problem* error) {
        std::vector<Sexpr> open; // the lists not yet closed, outermost first
        for (;;) {
            skipBlanksAndComments();
            if (at_ >= text_.size()) break;
            const char c = text_[at_];
            if (c == '(') {
                if (open.size() >= kMaxDepth) return fail(error, "lists nested deeper than 1000");
                open.emplace_back();
                open.back().isList = true;
                open.back().begin = at_++;
                open.back().line = line_;
            } else if (c == ')') {
                if (open.empty()) return fail(error, "')' closes no list");
                Sexpr done = std::move(open.back());
                open.pop_back();
                done.end = ++at_;
                (open.empty() ? *top : open.back().items).push_back(std::move(done));
            } else {
                Sexpr atom;
                if (!readAtom(&atom, error)) return false;
                (open.empty() ? *top : open.back().items).push_back(std::move(atom));
            }
        }
        if (!open.empty()) {
            line_ = open.back().line;
            return fail(error, "the list opened here is never closed: the file ends inside it");
        }
        return true;
    }

private:
    bool fail(Problem* error, const std::string& message) const { return footprints::fail(error, line_, message); }

    void skipBlanksAndComments() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') {
                ++line_;
                lineStart_ = true;
                ++at_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\0') {
                ++at_;
            } else if (c == '#' && lineStart_) {
                while (at_ < text_.size() && text_[at_] != '\n') ++at_;
            } else {
                lineStart_ = false;
                return;
            }
        }
    }

    bool readAtom(Sexpr* atom, Problem* error) {
        atom->begin = at_;
        atom->line = line_;
        if (text_[at_] != '"') {
            while (at_ < text_.size() && !isSeparator(text_[at_])) ++at_;
            atom->text.assign(text_, atom->begin, at_ - atom->begin);
        } else {
            atom->quoted = true;
            for (++at_;;) {
                if (at_ >= text_.size() || text_[at_] == '\n') return fail(error, "a quoted text is not closed on its line");
                const char c = text_[at_++];
                if (c == '"') break;
                if (c == '\\' && escapes_ == Escapes::decoded) {
                    unescape(&atom->text);
                } else {
                    atom->text += c;
                }
            }
        }
        atom->end = at_;
        return true;
    }

    // After a backslash: the bytes it stands for.
    void unescape(std::string* out) {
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

    const std::string& text_;
    const Escapes escapes_;
    size_t at_ = 0;
    int line_ = 1;
    bool lineStart_ = true;
};

} // namespace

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

bool readSexpr(const std::string& text, std::vector<Sexpr>* top, Problem* error, Escapes escapes) {
    top->clear();
    return Reader(text, escapes).read(top, error);
}

} // namespace footprints
