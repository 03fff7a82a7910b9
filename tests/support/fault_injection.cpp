#include "fault_counter.h"
#include "fault_injection.h"

namespace {

int calls = 0;
int faultyCall = 0;
Fault kind = Fault::fail;
size_t limit = 0;
bool met = false;
bool refused = false;

} // namespace

void resetFaults() {
    calls = 0;
    faultyCall = 0;
    limit = 0;
    met = false;
    refused = false;
}

void injectFault(int callNumber, Fault fault) {
    faultyCall = callNumber;
    kind = fault;
}

void limitWrites(size_t bytes) { limit = bytes; }
void refuseEmptying() { refused = true; }
int callsMade() { return calls; }
bool faultMet() { return met; }

bool faultHere() {
    if (++calls != faultyCall) return false;
    met = true;
    return true;
}

Fault faultKind() { return kind; }
size_t writeLimit() { return limit; }
bool emptyingRefused() { return refused; }
