#include "allocation_hooks_posix.h"

#include <atomic>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace {

std::atomic<bool> counting{false};
std::atomic<long> calls{0};
std::atomic<size_t> bytes{0};
long failingCall = 0;
std::atomic<bool> failed{false};

// Counts the call; true when it is the one to fail.
bool counted(size_t size) {
    if (!counting) return false;
    bytes += size;
    if (++calls != failingCall) return false;
    failed = true;
    return true;
}

} // namespace

void startCountingAllocations(long failAt) {
    calls = 0;
    bytes = 0;
    failed = false;
    failingCall = failAt;
    counting = true;
}

Allocations stopCountingAllocations() {
    counting = false;
    return Allocations{calls, bytes, failed};
}

extern "C" void* malloc(size_t size) { return counted(size) ? nullptr : __libc_malloc(size); }
extern "C" void* calloc(size_t count, size_t size) { return counted(count * size) ? nullptr : __libc_calloc(count, size); }
extern "C" void* realloc(void* block, size_t size) { return counted(size) ? nullptr : __libc_realloc(block, size); }
