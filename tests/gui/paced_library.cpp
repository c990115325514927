// paced-ZELKO.dll: the real ZELKO.dll, slowed down to a person's pace.
//
// A 200 MiB file is hashed in a third of a second, too fast for a click to
// land part-way. This library exports the same CheckMD5, calls the real one
// (ZELKO.dll, found beside the program) and waits PaceMilliseconds in each
// progress call before it passes the call on, answer included, to the host's
// method. zelko-verify loads it with --library; what the window does with
// the progress and the stop is unchanged.
#include <windows.h>

#include <zelko/zelko.h>

namespace {

constexpr DWORD PaceMilliseconds = 50;

struct HostMethod {
    ZelkoProgressMethod code;
    void *object;
};

bool ZELKO_PROGRESS_CONVENTION PacedProgress(void *object, int32_t perMille)
{
    const HostMethod *host = static_cast<const HostMethod *>(object);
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
    HostMethod host = {ProgressCode, ProgressObject};
    const bool answer = checkMD5(FileName, ExpectedText, ProgressCode != nullptr ? PacedProgress : nullptr, &host);
    FreeLibrary(real);
    return answer;
}
