// paced-ZELKO.dll: the real ZELKO.dll, slowed down to a person's pace.
//
// A 200 MiB file is hashed in a third of a second, too fast for a click to
// land part-way. This library exports the same CheckMD5, calls the real one
// (ZELKO.dll, found beside the program) and waits PaceMilliseconds in each
// progress call before it passes the call on, answer included, to the host's
// method. zelko-verify loads it with --library; what the window does with
// the progress and the stop is unchanged.
//
// With PACED_ZELKO_STALL_AT=PERMILLE in the environment, the first progress
// call at or past PERMILLE never returns, as a read from a server that has
// vanished never does: the host's method is not called again, so no answer
// of it can stop the run.
#include <windows.h>

#include <stdlib.h>

#include <zelko/zelko.h>

namespace {

constexpr DWORD PaceMilliseconds = 50;

struct HostMethod {
    ZelkoProgressMethod code;
    void *object;
    int32_t stallAt; // -1: never
};

int32_t StallAt()
{
    char value[16];
    const DWORD length = GetEnvironmentVariableA("PACED_ZELKO_STALL_AT", value, sizeof value);
    return length > 0 && length < sizeof value ? atoi(value) : -1;
}

bool ZELKO_PROGRESS_CONVENTION PacedProgress(void *object, int32_t perMille)
{
    const HostMethod *host = static_cast<const HostMethod *>(object);
    if (host->stallAt >= 0 && perMille >= host->stallAt)
        Sleep(INFINITE);
    Sleep(PaceMilliseconds);
    return host->code(host->object, perMille);
}

} // namespace

extern "C" __declspec(dllexport) bool ZELKO_API CheckMD5(const char *FileName, const char *ExpectedText,
                                                          ZelkoProgressMethod ProgressCode, void *ProgressObject)
{
    const HMODULE real = LoadLibraryW(L"ZELKO.dll");
    const FARPROC function = real != nullptr ? GetProcAddress(real, "CheckMD5") : nullptr;
    if (function == nullptr)
        return false;
    const ZelkoCheckMD5Function checkMD5 = reinterpret_cast<ZelkoCheckMD5Function>(reinterpret_cast<void *>(function));
    HostMethod host = {ProgressCode, ProgressObject, StallAt()};
    const bool answer = checkMD5(FileName, ExpectedText, ProgressCode != nullptr ? PacedProgress : nullptr, &host);
    FreeLibrary(real);
    return answer;
}
