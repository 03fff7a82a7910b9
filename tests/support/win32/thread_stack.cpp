#include "thread_stack.h"

#include <windows.h>

namespace {

DWORD WINAPI runWork(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
}

} // namespace

// The size is the stack's reservation, as a program's own threads have it:
// past it the thread dies of a stack overflow.
bool runWithStack(size_t bytes, const std::function<void()>& work) {
    HANDLE thread = CreateThread(nullptr, bytes, runWork, const_cast<std::function<void()>*>(&work),
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) return false;
    const bool ended = WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}
