// What the progress method finds in its registers and on its stack at entry
// on 32-bit x86, which C++ cannot see (register_probes_x86.S).
#ifndef ZELKO_TESTS_WINDOWS_REGISTER_PROBES_X86_H
#define ZELKO_TESTS_WINDOWS_REGISTER_PROBES_X86_H

#include <stdint.h>

extern "C" {

// What ProbeMethod found at entry: EAX, EDX, and the top five stack words
// (return address first).
struct ProbeEntry {
    uint32_t eax, edx;
    uint32_t stack[5];
};
extern ProbeEntry probeEntry;
// Non-zero: ProbeMethod changes EBX and EBP before it returns.
extern uint32_t probeClobber;
// The progress method in the register form. It fills probeEntry, then calls
// ProbeRecordEntry and answers the EAX that it returns.
void ProbeMethod();
// Written by the test: records probeEntry and gives the EAX to answer.
uint32_t ProbeRecordEntry();
}

#endif
