// The lines of footprints_bench for inputs at which morv-footprints' time
// or memory once grew faster than the input, each at the size where it
// did, beside its floor:
//   - time: the run against a run that does the same work the linear way
//     (the same pins over many parts) or against ten runs of a tenth of
//     the input: a ratio near 1, or below it, is a time that grows as the
//     input does; 10 would be a square (above 1, a little, where the
//     larger input no longer fits the processor's caches);
//   - memory: the program's peak beside the largest input, the goal being
//     at most three times it.
// Every input is made in a folder of its own under the scratch folder and
// removed after its line.
#ifndef MORV_BENCH_FOOTPRINTS_GROWTH_H
#define MORV_BENCH_FOOTPRINTS_GROWTH_H

#include <functional>
#include <string>
#include <vector>

struct ProgramRun {
    double seconds = 0;
    double peakMegabytes = 0;
    bool ran = false; // exited with 0 or 1
};

// One run of morv-footprints with these arguments.
using RunProgram = std::function<ProgramRun(const std::vector<std::string>& arguments)>;

// config is a KiCad configuration folder whose tables name KiCad's
// libraries; the runs that need real footprints and descriptions take it.
void printGrowth(const std::string& scratch, const std::string& config, const RunProgram& run);

#endif
