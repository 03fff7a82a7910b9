#include "thread_stack.h"

#include <windows.h>

namespace {

struct Run {
    const std::function<void()>& work;
    bool returned;
};

DWORD WINAPI runWork(void* run) {
    static_cast<Run*>(run)->work();
    static_cast<Run*>(run)->returned = true;
    return 0;
}

} // namespace

// The size is the stack's reservation, as a program's own threads have it:
// past it the thread dies of a stack overflow.
bool runWithStack(size_t bytes, const std::function<void()>& work) {
    Run run{work, false};
    HANDLE thread = CreateThread(nullptr, bytes, runWork, &run, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) return false;
    const bool ended = WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended && run.returned;
}
