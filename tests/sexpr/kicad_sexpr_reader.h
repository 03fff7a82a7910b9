// A model of what KiCad 6.0.11's board editor makes of an S-expression
// netlist, written from the measured rules in the project's notes on that
// reader (detection, lexer, the sections it reads, what it drops or
// renames), so that a test can ask: is the board KiCad gets the board the
// host holds? It knows nothing of how the plug-in writes the file.
#ifndef MORV_KICAD_SEXPR_READER_H
#define MORV_KICAD_SEXPR_READER_H

#include <string>
#include <utility>
#include <vector>

namespace kicad {

struct Part {
    std::string reference;
    std::string value;
    std::string footprint; // "library:name" as KiCad keeps it; "" for none
    std::string path;      // sheet path plus the part's stamp, e.g. "/65E43CDD" or "/b7ea1f6a-6d0c-885c-bd08-4bb6b1134f39"
    std::vector<std::pair<std::string, std::string>> pins; // (pin, net name), in file order
    std::vector<std::string> pinFunctions;                 // each pin's node's (pinfunction ...), "" for none, beside pins
};

struct Board {
    std::vector<Part> parts;
    // Every net with at least one node: its name and its (reference, pin) nodes.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> nets;
};

// Reads file as KiCad would; false with KiCad's message in *error when the
// import fails.
bool readBoard(const std::string& file, Board* board, std::string* error);

// Every symbol and quoted text of file in order, as KiCad's lexer reads
// them; false with its message in *error when it fails.
bool lexTexts(const std::string& file, std::vector<std::string>* texts, std::string* error);

} // namespace kicad

#endif
