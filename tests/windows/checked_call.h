// One call of CheckMD5 made from assembly, with sentinel values in every
// register that the caller may expect the call to keep (checked_call_x86.S
// for x86, checked_call_x64.S for x64), and what the call left behind.
#ifndef ZELKO_TESTS_WIN32_CHECKED_CALL_H
#define ZELKO_TESTS_WIN32_CHECKED_CALL_H

#include <stdint.h>

extern "C" {

struct CheckedCall {
    const void *arguments[4]; // FileName, ExpectedText, ProgressCode, ProgressObject
    const void *function;     // CheckMD5
    uintptr_t returned;       // EAX or RAX as the call left it
    intptr_t stackChange;     // the stack pointer after the call minus before the arguments
    uint32_t changedRegisters; // how many kept registers no longer hold their sentinels
};

// x86: EBX, ESI, EDI and EBP. x64: RBX, RBP, RDI, RSI, R12 to R15 and XMM6
// to XMM15.
void CallCheckMD5Checked(CheckedCall *call);
}

#endif
