// Assembly-level views of the calls that C++ cannot see: the caller's
// registers across CheckMD5, and what the progress method finds in its
// registers and on its stack at entry (register_probes.S).
#ifndef ZELKO_TESTS_WIN32_REGISTER_PROBES_H
#define ZELKO_TESTS_WIN32_REGISTER_PROBES_H

#include <stdint.h>

extern "C" {

// One call of CheckMD5 made with sentinel values in EBX, ESI, EDI and EBP.
struct CheckedCall {
    const void *arguments[4]; // FileName, ExpectedText, ProgressCode, ProgressObject
    const void *function;     // CheckMD5
    uint32_t eax;             // as the call left them
    int32_t stackChange;      // ESP after the call minus ESP before the pushes
    uint32_t ebx, esi, edi, ebp;
};
// The sentinels that the caller's registers hold across the call.
constexpr uint32_t SentinelEbx = 0x11111111, SentinelEsi = 0x22222222, SentinelEdi = 0x33333333,
                   SentinelEbp = 0x44444444;
void CallCheckMD5Checked(CheckedCall *call);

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
