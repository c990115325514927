// ZELKO.dll as a host sees it: loaded from beside the test program with
// LoadLibraryA, CheckMD5 found with GetProcAddress, called through a few
// lines of assembly that also measure the stack and the caller's registers
// across the call.
#ifndef ZELKO_TESTS_WIN32_ZELKO_DLL_H
#define ZELKO_TESTS_WIN32_ZELKO_DLL_H

#include <windows.h>

#include <string>

#include <zelko/zelko.h>

typedef bool(__stdcall *CheckMD5Function)(const char *, const char *, ZelkoProgressMethod, void *);

// The folder of the running test program, with a trailing backslash.
std::string ProgramFolder();

// A file made by make_fixtures.sh, and its digest by md5sum.
std::string Fixture(const std::string &name);
std::string FixtureDigest(const std::string &name);
// A copy of a fixture under a name of the test's own, for tests that hold,
// write or delete their file while other test programs read the fixtures.
std::string PrivateCopy(const std::string &fixture, const std::string &name);

// True when the file can be opened for writing with no sharing: nothing,
// the library included, holds it open.
bool FileOpensForWriting(const std::string &path);

// The DLL beside the program, loaded once for the whole test program.
HMODULE ZelkoModule();
CheckMD5Function LoadedCheckMD5();

// What one call of CheckMD5 gave back to its caller.
struct CallOutcome {
    bool answer;                // AL
    intptr_t stackChange;       // bytes by which the stack pointer moved across the arguments and the call
    bool keptCallerRegisters;   // every register the caller may expect kept (checked_call.h)
};

CallOutcome CallCheckMD5(const char *fileName, const char *expectedText, ZelkoProgressMethod code, void *object);

#endif
