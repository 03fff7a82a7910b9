// A thread with the stack a host gives its threads, for code that must not
// need more: Windows' default is 1 MB.
//
// Contract:
//  - runWithStack runs work on a new thread whose stack is at most bytes
//    long (the system may round it up to a page), waits for the thread to
//    end, and gives true when work returned on it; false when no such
//    thread could be started, or when it ended before work returned (Wine
//    ends only the thread that overflows its stack).
#ifndef MORV_THREAD_STACK_H
#define MORV_THREAD_STACK_H

#include <stddef.h>

#include <functional>

constexpr size_t kWindowsDefaultStack = 1024 * 1024;

bool runWithStack(size_t bytes, const std::function<void()>& work);

#endif
