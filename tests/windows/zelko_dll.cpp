/*
 * Gives the tests their files and their way into the library. Paths start from the folder of the
 * running program and not from the working directory, so a test can be started from anywhere. A
 * call goes from CallCheckMD5 through the address found by LoadedCheckMD5 into the checking
 * assembly, whose measurements become a CallOutcome.
 */
#include "zelko_dll.h"

#include "checked_call.h"

#include <fstream>

std::string ProgramFolder()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string Fixture(const std::string &name)
{
    return ProgramFolder() + "fixtures\\" + name;
}

std::string FixtureDigest(const std::string &name)
{
    std::ifstream list(Fixture("MD5SUMS"));
    std::string digest, file;
    while (list >> digest >> file) {
        if (file == name)
            return digest;
    }
    // This text is no digest, so a fixture missing from the list fails its check instead of
    // passing unnoticed.
    return "no digest for " + name;
}

std::string PrivateCopy(const std::string &fixture, const std::string &name)
{
    const std::string copy = Fixture(name);
    // FALSE lets the copy replace one left by an earlier run.
    CopyFileA(Fixture(fixture).c_str(), copy.c_str(), FALSE);
    return copy;
}

bool FileOpensForWriting(const std::string &path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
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
    CheckedCall call = {{fileName, expectedText, reinterpret_cast<const void *>(code), object},
                        reinterpret_cast<const void *>(LoadedCheckMD5()), 0, 0, 0};
    CallCheckMD5Checked(&call);
    // Only the low byte holds the bool; the rest of the register may be anything.
    return CallOutcome{(call.returned & 0xFF) != 0, call.stackChange, call.changedRegisters == 0};
}
