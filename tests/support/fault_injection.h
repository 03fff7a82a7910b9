// Control of the file-output layer's system calls in test builds linked
// with posix/faulty_file_calls.cpp or win32/faulty_file_calls.cpp. Calls are
// counted from 1 across open, write and close since the last resetFaults().
// Calls made to empty a file after a failure come after the failure, so a
// fault never falls on them; refuseEmptying makes them fail.
#ifndef MORV_FAULT_INJECTION_H
#define MORV_FAULT_INJECTION_H

#include <stddef.h>

enum class Fault {
    fail,      // the call fails (ENOSPC, EACCES or EIO by kind)
    interrupt, // POSIX: the call fails with EINTR and must be retried
};

void resetFaults();
// The call with this number meets the fault; 0 means none.
void injectFault(int callNumber, Fault fault);
// Every write writes at most this many bytes; 0 means no limit.
void limitWrites(size_t bytes);
// Every call that would empty a file fails, as on a disk that refuses to
// cut one, until resetFaults().
void refuseEmptying();
int callsMade();
bool faultMet();

#endif
