// Views of the test process that show what a call of CheckMD5 left behind,
// and a way to make one of ZELKO.dll's imports behave otherwise.
#ifndef ZELKO_TESTS_WIN32_PROCESS_MEMORY_H
#define ZELKO_TESTS_WIN32_PROCESS_MEMORY_H

#include <windows.h>

#include <stdint.h>

// Committed private regions of the process whose protection allows execution.
int CountPrivateExecutableRegions();

// Bytes of committed private memory in the process.
uint64_t CommittedPrivateBytes();

// True when address lies in the loaded image of module.
bool InsideModule(HMODULE module, uintptr_t address);

// Points module's import of dll!function at replacement while it lives.
class ImportPatch {
public:
    ImportPatch(HMODULE module, const char *dll, const char *function, void *replacement);
    ~ImportPatch();
    ImportPatch(const ImportPatch &) = delete;
    ImportPatch &operator=(const ImportPatch &) = delete;
    bool applied() const { return slot_ != nullptr; }

private:
    void Write(void *value);
    void **slot_ = nullptr;
    void *original_ = nullptr;
};

#endif
