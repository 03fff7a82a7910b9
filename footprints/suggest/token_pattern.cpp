#include "suggest/token_pattern.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <utility>

namespace footprints {
namespace {

constexpr size_t kUnset = static_cast<size_t>(-1);

// The pattern as read, before it becomes steps.
struct Node {
    enum Kind { token, sequence, choice, optional, capture, star } kind = sequence;
    TokenClass tokenClass = TokenClass::literal;
    std::string literal;
    size_t number = 0; // a capture's
    std::vector<std::unique_ptr<Node>> parts;
};

using NodePtr = std::unique_ptr<Node>;

NodePtr node(Node::Kind kind) {
    NodePtr made(new Node);
    made->kind = kind;
    return made;
}

struct ClassName {
    const char* name;
    TokenClass tokenClass;
};
const ClassName kClasses[] = {
    {"<n>", TokenClass::digits},      {"<d>", TokenClass::digit},       {"<dddd>", TokenClass::fourDigits},
    {"<0.n>", TokenClass::fraction},  {"<0.d>", TokenClass::tenths},    {"<n.n>", TokenClass::decimal},
    {"<A>", TokenClass::letters},     {"<ascii>", TokenClass::ascii},
};

bool isPunctuation(char c) { return strchr("()[]|*", c) != nullptr; }

// Reads the pattern by its nesting, which the pattern's author chose; the
// names it is matched against never reach here.
struct Reader {
    const std::string& text;
    size_t at = 0;
    size_t captures = 0;

    void skipBlanks() {
        while (at < text.size() && text[at] == ' ') ++at;
    }
    bool atEnd() {
        skipBlanks();
        return at == text.size();
    }
    bool peek(char c) { return !atEnd() && text[at] == c; }

    NodePtr word() {
        const size_t start = at;
        while (at < text.size() && text[at] != ' ' && !isPunctuation(text[at])) ++at;
        const std::string word = text.substr(start, at - start);
        NodePtr made = node(Node::token);
        if (word == "...") {
            made->tokenClass = TokenClass::any;
            NodePtr repeated = node(Node::star);
            repeated->parts.push_back(std::move(made));
            return repeated;
        }
        if (word[0] == '<') {
            for (const ClassName& each : kClasses)
                if (word == each.name) made->tokenClass = each.tokenClass;
            if (made->tokenClass == TokenClass::literal) {
                at = start;
                return nullptr;
            }
            return made;
        }
        made->literal = word;
        return made;
    }

    NodePtr item() {
        NodePtr made;
        if (peek('(') || peek('[')) {
            const bool optional = text[at] == '[';
            const size_t number = optional ? 0 : ++captures;
            ++at;
            NodePtr inside = choice();
            if (inside == nullptr || !peek(optional ? ']' : ')')) return nullptr;
            ++at;
            made = node(optional ? Node::optional : Node::capture);
            made->number = number;
            made->parts.push_back(std::move(inside));
        } else {
            made = word();
            if (made == nullptr) return nullptr;
        }
        if (!peek('*')) return made;
        if (maySkip(*made)) return nullptr;
        ++at;
        NodePtr repeated = node(Node::star);
        repeated->parts.push_back(std::move(made));
        return repeated;
    }

    NodePtr sequence() {
        NodePtr made = node(Node::sequence);
        while (!atEnd() && !peek('|') && !peek(')') && !peek(']')) {
            if (isPunctuation(text[at]) && !peek('(') && !peek('[')) return nullptr;
            NodePtr part = item();
            if (part == nullptr) return nullptr;
            made->parts.push_back(std::move(part));
        }
        return made->parts.empty() ? nullptr : std::move(made);
    }

    NodePtr choice() {
        NodePtr made = node(Node::choice);
        for (;;) {
            NodePtr option = sequence();
            if (option == nullptr) return nullptr;
            made->parts.push_back(std::move(option));
            if (!peek('|')) return made;
            ++at;
        }
    }

    static bool maySkip(const Node& part) {
        switch (part.kind) {
        case Node::token: return false;
        case Node::optional:
        case Node::star: return true;
        case Node::capture: return maySkip(*part.parts[0]);
        case Node::choice:
            for (const NodePtr& option : part.parts)
                if (maySkip(*option)) return true;
            return false;
        case Node::sequence:
            for (const NodePtr& each : part.parts)
                if (!maySkip(*each)) return false;
            return true;
        }
        return true;
    }
};

size_t emit(std::vector<PatternStep>* steps, PatternStep step) {
    steps->push_back(std::move(step));
    return steps->size() - 1;
}

PatternStep control(PatternStep::Kind kind) {
    PatternStep step;
    step.kind = kind;
    return step;
}

void emitNode(const Node& part, std::vector<PatternStep>* steps) {
    switch (part.kind) {
    case Node::token: {
        PatternStep step = control(PatternStep::token);
        step.tokenClass = part.tokenClass;
        step.literal = part.literal;
        emit(steps, std::move(step));
        return;
    }
    case Node::sequence:
        for (const NodePtr& each : part.parts) emitNode(*each, steps);
        return;
    case Node::choice: {
        std::vector<size_t> jumps;
        for (size_t i = 0; i + 1 < part.parts.size(); ++i) {
            const size_t split = emit(steps, control(PatternStep::split));
            (*steps)[split].next = split + 1;
            emitNode(*part.parts[i], steps);
            jumps.push_back(emit(steps, control(PatternStep::jump)));
            (*steps)[split].other = steps->size();
        }
        emitNode(*part.parts.back(), steps);
        for (size_t jump : jumps) (*steps)[jump].next = steps->size();
        return;
    }
    case Node::optional: {
        const size_t split = emit(steps, control(PatternStep::split));
        (*steps)[split].next = split + 1;
        emitNode(*part.parts[0], steps);
        (*steps)[split].other = steps->size();
        return;
    }
    case Node::capture: {
        PatternStep open = control(PatternStep::save), close = control(PatternStep::save);
        open.slot = 2 * part.number;
        close.slot = 2 * part.number + 1;
        emit(steps, open);
        emitNode(*part.parts[0], steps);
        emit(steps, close);
        return;
    }
    case Node::star: {
        const size_t split = emit(steps, control(PatternStep::split));
        (*steps)[split].next = split + 1;
        emitNode(*part.parts[0], steps);
        PatternStep back = control(PatternStep::jump);
        back.next = split;
        emit(steps, back);
        (*steps)[split].other = steps->size();
        return;
    }
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from at, how many.
size_t digitsFrom(const std::string& token, size_t at) {
    size_t end = at;
    while (end < token.size() && isDigit(token[end])) ++end;
    return end - at;
}

bool allDigits(const std::string& token, size_t at = 0) {
    return at < token.size() && digitsFrom(token, at) == token.size() - at;
}

// At most one digit, a point, then digits: how many after the point, or 0.
size_t fractionDigits(const std::string& token) {
    const size_t before = digitsFrom(token, 0);
    if (before > 1 || before >= token.size() || token[before] != '.' || !allDigits(token, before + 1)) return 0;
    return token.size() - before - 1;
}

bool accepts(const PatternStep& step, const std::string& token) {
    switch (step.tokenClass) {
    case TokenClass::literal: return token == step.literal;
    case TokenClass::digits: return allDigits(token);
    case TokenClass::digit: return token.size() == 1 && allDigits(token);
    case TokenClass::fourDigits: return token.size() == 4 && allDigits(token);
    case TokenClass::fraction: return fractionDigits(token) > 0;
    case TokenClass::tenths: return fractionDigits(token) == 1;
    case TokenClass::decimal: {
        const size_t whole = digitsFrom(token, 0);
        return whole > 0 && (whole == token.size() || (token[whole] == '.' && allDigits(token, whole + 1)));
    }
    case TokenClass::letters:
        for (char c : token)
            if (c < 'A' || c > 'Z') return false;
        return !token.empty();
    case TokenClass::ascii:
        for (char c : token)
            if (static_cast<unsigned char>(c) > 0x7F) return false;
        return !token.empty();
    case TokenClass::any: return true;
    }
    return false;
}

// One way through the pattern: the step it waits at, and where in its
// list's slots its own begin: where its captures start and end, in tokens.
struct Thread {
    size_t step;
    size_t slots;
};

// The threads after one token, in the order a backtracking matcher would
// try them; a step reached twice keeps the first, which that matcher would
// have finished first. The vectors are kept from token to token, so that
// matching allocates nothing once they have grown.
struct ThreadList {
    size_t width = 0; // slots per thread
    std::vector<Thread> threads;
    std::vector<size_t> slots;
    std::vector<size_t> seen; // per step, the round it was last reached in
    size_t round = 0;
    std::vector<Thread> pending; // the ways add has still to follow, last first
    std::vector<size_t> pendingSlots, here;

    void start(size_t steps, size_t slotsPerThread) {
        threads.clear();
        slots.clear();
        seen.resize(steps, kUnset);
        width = slotsPerThread;
        ++round;
    }

    const size_t* slotsOf(const Thread& thread) const { return slots.data() + thread.slots; }

    void follow(size_t step, const size_t* from) {
        pending.push_back(Thread{step, pendingSlots.size()});
        pendingSlots.insert(pendingSlots.end(), from, from + width);
    }

    // Follows splits, jumps and saves to the token steps and the match: the
    // first way of a split at once, the other once that is done.
    void add(const std::vector<PatternStep>& steps, size_t step, const size_t* from, size_t at) {
        follow(step, from);
        while (!pending.empty()) {
            const Thread thread = pending.back();
            pending.pop_back();
            const auto first = pendingSlots.begin() + static_cast<std::ptrdiff_t>(thread.slots);
            here.assign(first, first + static_cast<std::ptrdiff_t>(width));
            pendingSlots.resize(thread.slots);
            for (size_t now = thread.step; seen[now] != round;) {
                seen[now] = round;
                const PatternStep& it = steps[now];
                if (it.kind == PatternStep::split) {
                    follow(it.other, here.data());
                    now = it.next;
                } else if (it.kind == PatternStep::jump) {
                    now = it.next;
                } else if (it.kind == PatternStep::save) {
                    here[it.slot] = at;
                    ++now;
                } else {
                    threads.push_back(Thread{now, slots.size()});
                    slots.insert(slots.end(), here.begin(), here.end());
                    break;
                }
            }
        }
    }
};

std::string joined(const std::vector<std::string>& tokens, size_t from, size_t to) {
    size_t length = 0;
    for (size_t i = from; i < to; ++i) length += tokens[i].size() + 1;
    std::string out;
    out.reserve(length);
    for (size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        out += tokens[i];
    }
    return out;
}

// Most names fail a pattern at their first token: the steps that token may
// meet, found once, turn those away before any thread is made.
std::vector<size_t> firstTokenSteps(const std::vector<PatternStep>& steps) {
    std::vector<size_t> out, pending{0};
    std::vector<bool> seen(steps.size(), false);
    while (!pending.empty()) {
        const size_t step = pending.back();
        pending.pop_back();
        if (seen[step]) continue;
        seen[step] = true;
        const PatternStep& here = steps[step];
        switch (here.kind) {
        case PatternStep::split:
            pending.push_back(here.other);
            pending.push_back(here.next);
            break;
        case PatternStep::jump: pending.push_back(here.next); break;
        case PatternStep::save: pending.push_back(step + 1); break;
        case PatternStep::token: out.push_back(step); break;
        case PatternStep::match: break;
        }
    }
    return out;
}

bool mayStartWith(const TokenPattern& pattern, const std::string& token) {
    for (size_t step : pattern.firstSteps)
        if (accepts(pattern.steps[step], token)) return true;
    return false;
}

} // namespace

bool compileTokenPattern(const std::string& text, TokenPattern* pattern, size_t* stoppedAt) {
    Reader reader{text};
    NodePtr root = reader.choice();
    if (root == nullptr || !reader.atEnd()) {
        *stoppedAt = reader.at;
        return false;
    }
    pattern->steps.clear();
    emitNode(*root, &pattern->steps);
    emit(&pattern->steps, control(PatternStep::match));
    pattern->captures = reader.captures;
    pattern->firstSteps = firstTokenSteps(pattern->steps);
    return true;
}

bool matchTokens(const TokenPattern& pattern, const std::vector<std::string>& tokens, std::vector<std::string>* captures) {
    const std::vector<PatternStep>& steps = pattern.steps;
    if (!tokens.empty() && !mayStartWith(pattern, tokens[0])) return false;
    const size_t width = 2 * pattern.captures + 2;
    ThreadList lists[2];
    ThreadList *current = &lists[0], *following = &lists[1];
    current->start(steps.size(), width);
    const std::vector<size_t> unset(width, kUnset);
    current->add(steps, 0, unset.data(), 0);
    for (size_t at = 0; at < tokens.size() && !current->threads.empty(); ++at) {
        following->start(steps.size(), width);
        for (const Thread& thread : current->threads) {
            const PatternStep& here = steps[thread.step];
            if (here.kind == PatternStep::token && accepts(here, tokens[at]))
                following->add(steps, thread.step + 1, current->slotsOf(thread), at + 1);
        }
        std::swap(current, following);
    }
    for (const Thread& thread : current->threads) {
        if (steps[thread.step].kind != PatternStep::match) continue;
        const size_t* slots = current->slotsOf(thread);
        captures->assign(pattern.captures + 1, std::string());
        (*captures)[0] = joined(tokens, 0, tokens.size());
        for (size_t k = 1; k <= pattern.captures; ++k)
            if (slots[2 * k] != kUnset && slots[2 * k + 1] != kUnset) (*captures)[k] = joined(tokens, slots[2 * k], slots[2 * k + 1]);
        return true;
    }
    return false;
}

TokenPattern tablePattern(const std::string& text, const std::string& what) {
    TokenPattern pattern;
    size_t stoppedAt = 0;
    if (!compileTokenPattern(text, &pattern, &stoppedAt)) {
        fprintf(stderr, "%s does not read at byte %zu\n", what.c_str(), stoppedAt);
        abort();
    }
    return pattern;
}

} // namespace footprints
