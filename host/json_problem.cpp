#include "json_problem.h"

#include <stdio.h>

namespace host {
namespace {

using nlohmann::json;

// nlohmann/json's identifier of a number that overflows a double.
constexpr int kNumberOverflow = 406;
constexpr size_t kShownDigits = 24;

// The token the parser stopped at, from its message "… parsing 'TOKEN'".
std::string tokenOf(const std::string& what) {
    const size_t open = what.find('\'');
    const size_t close = what.rfind('\'');
    return open == std::string::npos || close <= open ? "" : what.substr(open + 1, close - open - 1);
}

std::string shortened(const std::string& number) {
    if (number.size() <= kShownDigits) return number;
    return number.substr(0, kShownDigits) + "... (" + std::to_string(number.size()) + " characters)";
}

// Takes every event and keeps nothing: the parse alone, for where it fails.
struct Locator : nlohmann::json_sax<json> {
    const std::string& text;
    JsonProblem* problem;

    Locator(const std::string& parsed, JsonProblem* found) : text(parsed), problem(found) {}
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& error) override {
        *problem = jsonProblem(text, byte, error);
        return false;
    }
};

} // namespace

std::string JsonProblem::text() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

JsonProblem jsonProblem(const std::string& text, size_t byte, const json::exception& error) {
    const std::string what = error.what();
    const std::string number = error.id == kNumberOverflow ? tokenOf(what) : "";
    // The parser stops at a number's last character; the number is named where it starts.
    if (number.size() <= byte) byte -= number.empty() ? 0 : number.size() - 1;
    JsonProblem problem;
    problem.line = 1;
    problem.column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++problem.line;
            problem.column = 1;
        } else {
            ++problem.column;
        }
    }
    if (error.id == kNumberOverflow) {
        problem.what = "number " + shortened(number) + " is too large to read";
    } else {
        const size_t detail = what.find("syntax error");
        problem.what = "malformed JSON: " + (detail != std::string::npos ? what.substr(detail) : what);
    }
    return problem;
}

namespace {

// How many bytes at text[at] make a character a terminal could act on, or
// 0: a control of C0 (but a kept line feed), DEL, a C1 control, a bidi
// embedding, override or isolate, as their UTF-8 bytes go.
size_t activeAt(const std::string& text, size_t at, bool keepLineFeed) {
    const auto byte = [&text, at](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
    const unsigned first = byte(0);
    if (first < 0x20) return keepLineFeed && first == '\n' ? 0 : 1;
    if (first == 0x7F) return 1;
    if (first == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) return 2;
    if (first == 0xE2 && byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE) return 3;
    if (first == 0xE2 && byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9) return 3;
    return 0;
}

// The code point of the UTF-8 character of `length` bytes at text[at].
unsigned codePointAt(const std::string& text, size_t at, size_t length) {
    const auto byte = [&text, at](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (length == 1) return byte(0);
    if (length == 2) return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
}

std::string escaped(const std::string& text, bool keepLineFeed) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = activeAt(text, at, keepLineFeed);
        if (length == 0) {
            out += text[at++];
            continue;
        }
        // nlohmann/json's escapes below U+0020 (\n, \t, \u0001); the rest as \u and four hex digits.
        const unsigned code = codePointAt(text, at, length);
        if (code < 0x20) {
            const std::string inJson = json(std::string(1, static_cast<char>(code))).dump();
            out += inJson.substr(1, inJson.size() - 2);
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\u%04x", code);
            out += hex;
        }
        at += length;
    }
    return out;
}

} // namespace

std::string terminalText(const std::string& text) { return escaped(text, true); }

std::string oneLine(const std::string& text) { return escaped(text, false); }

bool locateJsonProblem(const std::string& text, JsonProblem* problem) {
    Locator locator(text, problem);
    return json::sax_parse(text, &locator);
}

} // namespace host
