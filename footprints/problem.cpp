#include "problem.h"

namespace footprints {

std::string Problem::where() const {
    if (file.empty()) return line > 0 ? "line " + std::to_string(line) : "";
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

std::string Problem::text() const { return where().empty() ? message : where() + ": " + message; }

bool fail(Problem* problem, int line, const std::string& message, const std::string& file) {
    problem->file = file.empty() ? problem->file : file;
    problem->line = line;
    problem->message = message;
    return false;
}

Problem named(Problem problem, const std::string& file) {
    problem.file = file;
    return problem;
}

} // namespace footprints
