/*
 * Loads ZELKO.dll from the test program's own folder on first use, looks up its CheckMD5 export,
 * and calls it through 32-bit assembly that also measures how far the call moved the stack
 * pointer.
 */
#include "zelko_dll.h"

std::string ProgramFolder()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

HMODULE ZelkoModule()
{
    static const HMODULE module = LoadLibraryA((ProgramFolder() + "ZELKO.dll").c_str());
    return module;
}

CheckMD5Function LoadedCheckMD5()
{
    return reinterpret_cast<CheckMD5Function>(reinterpret_cast<void *>(GetProcAddress(ZelkoModule(), "CheckMD5")));
}

CallOutcome CallCheckMD5(const char *fileName, const char *expectedText, ZelkoProgressMethod code, void *object)
{
    // The four argument words in memory, pushed last first, with the function
    // after them: one register reaches all of them however ESP moves.
    const void *frame[5] = {fileName, expectedText, reinterpret_cast<void *>(code), object,
                            reinterpret_cast<void *>(LoadedCheckMD5())};
    uint32_t answer;
    int32_t stackChange;
    // ESI keeps ESP from before the four pushes. A callee that pops its 16 bytes gives a
    // stackChange of 0, one that leaves them gives -16, and ESP is restored from ESI in either
    // case.
    __asm__ __volatile__(
        "movl %%esp, %%esi\n\t"
        "pushl 12(%[frame])\n\t"
        "pushl 8(%[frame])\n\t"
        "pushl 4(%[frame])\n\t"
        "pushl (%[frame])\n\t"
        "call *16(%[frame])\n\t"
        "movl %%esp, %%edi\n\t"
        "subl %%esi, %%edi\n\t"
        "movl %%esi, %%esp\n\t"
        : "=a"(answer), "=D"(stackChange)
        : [frame] "b"(frame)
        : "esi", "ecx", "edx", "memory", "cc");
    // Only AL carries the bool, so 0x100 in EAX counts as false.
    return CallOutcome{(answer & 0xFF) != 0, stackChange};
}
