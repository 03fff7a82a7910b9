// Every heap allocation of the test program while counting is on, through
// malloc, calloc and realloc replaced by allocation_hooks_posix.cpp (glibc
// only: the replacements forward to glibc's own functions). One allocation
// can be made to fail, as it would when memory runs out.
#ifndef MORV_ALLOCATION_HOOKS_POSIX_H
#define MORV_ALLOCATION_HOOKS_POSIX_H

#include <stddef.h>

struct Allocations {
    long calls;   // malloc, calloc and realloc calls
    size_t bytes; // the bytes they asked for
    bool failed;  // whether the chosen call was met, and failed
};

// Starts counting from zero; the failAt-th call returns null (0: none).
void startCountingAllocations(long failAt = 0);
Allocations stopCountingAllocations();

#endif
