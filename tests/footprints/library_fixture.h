// Footprint libraries and KiCad configurations made for a test, laid out
// as KiCad lays them out: NAME.pretty folders of .kicad_mod files, an
// fp-lib-table, a configuration folder with version folders.
#ifndef MORV_LIBRARY_FIXTURE_H
#define MORV_LIBRARY_FIXTURE_H

#include <string>
#include <utility>
#include <vector>

// A .kicad_mod in folder with these pad numbers, 1 mm pads 2.54 mm apart
// in a row, and a body outline on F.Fab; with a (descr ...) and a
// (tags ...) where given, quoted as KiCad quotes them.
void writeFootprint(const std::string& folder, const std::string& name, const std::vector<std::string>& pads,
                    const std::string& descr = "", const std::string& tags = "");

// A pad at its place, round, of that size and type (smd, thru_hole, np_thru_hole).
struct FixturePad {
    std::string number;
    double x, y, size;
    std::string type;
};

// A .kicad_mod in folder with these pads, as KiCad lays a footprint out.
void writeFootprintPads(const std::string& folder, const std::string& name, const std::vector<FixturePad>& pads);

// Pads "1" to "count".
std::vector<std::string> numberedPads(int count);

struct TableRow {
    std::string nickname;
    std::string uri;
    bool disabled = false;
    std::string type = "KiCad";
};

// An fp-lib-table, or with head "sym_lib_table" a sym-lib-table.
std::string libraryTable(const std::vector<TableRow>& rows, const char* head = "fp_lib_table");

// A pin of a symbol's unit, placed and typed as KiCad writes it.
struct FixturePin {
    std::string name, number;
    int unit = 1;
    double x = 0, y = 0;
    std::string type = "passive";
};

// A symbol of a .kicad_sym file: its pins ({name, number}) in one unit,
// each at a place of its own, and again in a second body style, as KiCad
// writes a De Morgan form; then the units' pins, each unit once.
struct FixtureSymbol {
    std::string name;
    std::string extends;   // empty for none
    std::string footprint; // the Footprint property; written even when empty
    std::vector<std::pair<std::string, std::string>> pins;
    std::vector<FixturePin> unitPins = {};
    std::string filters = {}; // ki_fp_filters; written when given
};

std::string symbolLibrary(const std::vector<FixtureSymbol>& symbols);

// Makes the folder and any folder above it.
void makeFolders(const std::string& path);

#endif
