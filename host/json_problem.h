// Where a JSON text stops parsing, and why, for the two programs' readers
// of JSON (morv-host's netlist, morv-footprints' kicad_common.json); and
// texts made safe for a terminal and for a message of one line, as JSON
// writes them.
//
// Contract:
//  - jsonProblem turns nlohmann/json's report of a failed parse (the byte
//    offset it had read to, counted from 1, and its exception) into the
//    line and column of that byte, counted from 1, and one line of words:
//    "malformed JSON: syntax error …" for text that is not JSON, or
//    "number 1e400 is too large to read" for a number no double holds,
//    placed at its first character, whose digits are cut after 24
//    characters with the total given, so that a number of 100,000 digits
//    makes a message of one short line.
//  - locateJsonProblem parses text keeping nothing, in time linear in its
//    length: true when it is JSON; false with *problem filled when not.
//  - JsonProblem::text() is "line L, column C: what".
//  - terminalText gives text with each character a terminal could act on
//    written as JSON writes it in a string, and every other byte as it
//    is: the characters below U+0020 but the line feed (\t, \u001b),
//    U+007F, the C1 controls U+0080 to U+009F (\u009b) and the bidi
//    embeddings, overrides and isolates U+202A to U+202E and U+2066 to
//    U+2069 (\u202e), which would reorder what follows them. Both
//    programs' words to stdout and stderr go through it (program_main.h).
//    A JSON text so written reads as the same JSON.
//  - oneLine gives text as terminalText does, the line feed too as \n, so
//    that it stays on one line.
#ifndef MORV_HOST_JSON_PROBLEM_H
#define MORV_HOST_JSON_PROBLEM_H

#include <stddef.h>

#include <nlohmann/json.hpp>
#include <string>

namespace host {

struct JsonProblem {
    size_t line = 0;
    size_t column = 0;
    std::string what;

    std::string text() const;
};

JsonProblem jsonProblem(const std::string& text, size_t byte, const nlohmann::json::exception& error);
bool locateJsonProblem(const std::string& text, JsonProblem* problem);
std::string terminalText(const std::string& text);
std::string oneLine(const std::string& text);

} // namespace host

#endif
