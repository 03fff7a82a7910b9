// Shared by the faulty system calls of each platform: counts the calls and
// says which one is to meet the fault.
#ifndef MORV_FAULT_COUNTER_H
#define MORV_FAULT_COUNTER_H

#include <stddef.h>

#include "fault_injection.h"

// Counts the call; true when this call is to meet the fault.
bool faultHere();
Fault faultKind();
size_t writeLimit();
bool emptyingRefused();

#endif
