// Board-like netlists for the benchmark: a mix of R, C, U, D, Q and J parts;
// one GND net on every part, a VCC net on half of them, and the other pins
// in 2- and 3-node nets with the nodes in shuffled order. The values and
// the signal nets' names are ASCII, or hold characters beyond it: in UTF-8,
// or in Windows-1252 bytes, as a Western European Windows host holds them.
// On a oneReference board every part is R1, as a host gives parts it has
// not numbered, and every node names R1; its texts are ASCII.
#ifndef MORV_BENCH_BOARD_H
#define MORV_BENCH_BOARD_H

#include <deque>
#include <string>
#include <vector>

#include "morvKICAD.h"

struct BenchBoard {
    std::deque<std::string> texts;
    std::vector<Component> components;
    std::deque<std::vector<Node>> nodes;
    std::vector<Net> nets;
    NetList netList{};
    long nodeCount = 0;
};

enum class BoardKind { ascii, utf8, windows1252, oneReference };

void makeBoard(int componentCount, BoardKind kind, BenchBoard* board);

#endif
