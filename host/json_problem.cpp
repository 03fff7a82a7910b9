#include "json_problem.h"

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

std::string oneLine(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            const std::string escaped = json(std::string(1, c)).dump();
            out += escaped.substr(1, escaped.size() - 2);
        } else {
            out += c;
        }
    }
    return out;
}

bool locateJsonProblem(const std::string& text, JsonProblem* problem) {
    Locator locator(text, problem);
    return json::sax_parse(text, &locator);
}

} // namespace host
