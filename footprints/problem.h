// What every reader of morv-footprints says of input it refuses: the file,
// the line and what is wrong.
//
// Contract:
//  - line counts from 1; 0 means the file as a whole.
//  - file is empty where a reader is given text alone; whoever read the
//    text from a file names it (named).
//  - fail fills the problem and returns false, so that a reader can
//    `return fail(...)`; it keeps a file already named when given none.
//  - where() is "file:line", "file" for line 0, "line N" with no file, or
//    empty with neither, for a message that names its file itself (as
//    host::readFile's do); text() is "where: message", or the message
//    alone when where() is empty.
#ifndef MORV_FOOTPRINTS_PROBLEM_H
#define MORV_FOOTPRINTS_PROBLEM_H

#include <string>

namespace footprints {

struct Problem {
    std::string file;
    int line = 0;
    std::string message;

    std::string where() const;
    // "where: message".
    std::string text() const;
};

bool fail(Problem* problem, int line, const std::string& message, const std::string& file = "");

// The problem with file as its file, for a reader that had the text alone.
Problem named(Problem problem, const std::string& file);

} // namespace footprints

#endif
