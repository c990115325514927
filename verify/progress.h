// How the run reaches the host's progress method. One implementation of the
// stub is linked: windows/progress_trampoline_x86.cpp on 32-bit x86 Windows,
// progress_direct.cpp elsewhere.
#ifndef ZELKO_VERIFY_PROGRESS_H
#define ZELKO_VERIFY_PROGRESS_H

#include <stdint.h>

#include <zelko/zelko.h>

// The host's method, passed by value as two words: code first, object second.
struct ProgressCallback {
    ZelkoProgressMethod ProgressCode;
    void *ProgressObject;
};

// What one call of CheckMD5 holds to reach the method.
struct ProgressStub {
    void *region; // executable copy of the trampoline, where one is used
    ProgressCallback callback;
};

// Obtains what the stub needs before it is filled; needs nothing when the
// host passed no method.
void ObtainProgressStub(ProgressStub *stub, ZelkoProgressMethod ProgressCode);
void FillProgressStub(ProgressStub *stub, const ProgressCallback &callback);
// Tells the method the progress; true lets the run go on. Without a method
// the run always goes on.
bool ReportProgress(const ProgressStub *stub, int32_t perMille);
void ReleaseProgressStub(ProgressStub *stub);

#endif
