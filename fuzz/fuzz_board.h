// What both fuzz targets share: the bytes of an input turned into a
// netlist and an instant, and the file the plug-in wrote, kept in memory.
//
// An input is read front to back; bytes past its end read as zero, so
// every input, the empty one too, is a netlist: counts negative, zero or up
// to the arrays' size; texts null, empty, long, holding any byte but NUL,
// or made of UTF-8 and sequences that only look like it;
// now and then a crowd of about 2,048 nodes on one reference; pins with
// signs, blanks, leading zeros and up to 24 digits. Every text sits in a
// heap block of its exact size, so AddressSanitizer sees any read past it.
#ifndef MORV_FUZZ_BOARD_H
#define MORV_FUZZ_BOARD_H

#include <stddef.h>
#include <stdint.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "morvKICAD.h"

struct FuzzBoard {
    std::deque<std::unique_ptr<char[]>> texts;
    std::vector<Component> components;
    std::deque<std::vector<Node>> nodes;
    std::vector<Net> nets;
    NetList netList{};
    bool nullNetList = false;
    int64_t seconds = 0;  // the instant the clock is set to
    int32_t utcOffset = 0; // seconds east of UTC
};

void readFuzzBoard(const uint8_t* data, size_t size, FuzzBoard* board);

// refPrefix followed by refNumber, a null prefix read as empty.
std::string referenceOf(const Component& component);

// The bytes the plug-in wrote to its last file.
const std::string& writtenFile();

// Each target's model: aborts unless file and result are what the
// plug-in must give for board, whose netlist is not null. The shared
// LLVMFuzzerTestOneInput reads the board, sets the clock, has the plug-in
// write it, checks a null netlist itself and the rest with this.
void checkFile(const FuzzBoard& board, int32_t result, const std::string& file);

[[noreturn]] void mismatch(const char* what, size_t offset);

// The model's own clock texts, by the C library's gmtime_r on the shifted
// instant, not by the code under test: "YYYY/MM/DD hh:mm:ss" with the year
// blank-padded to four places, and the stamp of component `index` that
// "KiCAD" counts from the clock.
std::string modelTime(const FuzzBoard& board);
std::string modelStamp(const FuzzBoard& board, int32_t index);

#endif
