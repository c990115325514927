// On 32-bit x86 Windows the run reaches the host's method through a
// CallbackTrampoline: a copy of TrampolineTemplate in an executable region of
// the call's own, holding the method's object and code as immediates. To the
// run it is a stdcall function of the progress value; to the method it is a
// call with the object in EAX and the value in EDX. The method may change
// EBX and EBP: the trampoline restores them. Where no region is granted,
// CallThroughProgressThunk, fixed code of the library's own, makes the same
// call with the same promises.
#include "progress.h"

#include <windows.h>

namespace {

constexpr SIZE_T TrampolineRegionSize = 0x100;
constexpr unsigned ObjectPatchOffset = 5;
constexpr unsigned CodePatchOffset = 10;

const unsigned char TrampolineTemplate[24] = {
    0x55,                         // push ebp
    0x8B, 0xEC,                   // mov  ebp, esp
    0x53,                         // push ebx
    0xB8, 0x00, 0x00, 0x00, 0x00, // mov  eax, ProgressObject
    0xBB, 0x00, 0x00, 0x00, 0x00, // mov  ebx, ProgressCode
    0x8B, 0x55, 0x08,             // mov  edx, [ebp+8]   ; the progress value
    0xFF, 0xD3,                   // call ebx
    0x5B,                         // pop  ebx
    0x5D,                         // pop  ebp
    0xC2, 0x04, 0x00,             // ret  4
};

// The method's answer is AL of the EAX that comes back.
typedef uint32_t(__stdcall *CallbackTrampoline)(int32_t perMille);

// The trampoline's instructions with the two words taken from the stack
// instead of immediates: the region-free form of the same call.
extern "C" uint32_t __stdcall CallThroughProgressThunk(void *object, ZelkoProgressMethod code, int32_t perMille);
__asm__(".text\n"
        ".balign 16\n"
        "_CallThroughProgressThunk@12:\n"
        "    pushl %ebp\n"
        "    movl  %esp, %ebp\n"
        "    pushl %ebx\n"
        "    movl  8(%ebp), %eax\n"  // ProgressObject
        "    movl  12(%ebp), %ebx\n" // ProgressCode
        "    movl  16(%ebp), %edx\n" // the progress value
        "    call  *%ebx\n"
        "    popl  %ebx\n"            // the method left ESP as it found it
        "    popl  %ebp\n"
        "    ret   $12\n");

void PatchWord(unsigned char *at, const void *word)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(word);
    for (unsigned i = 0; i < 4; i++)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

void ObtainProgressStub(ProgressStub *stub, ZelkoProgressMethod ProgressCode)
{
    // A process that forbids dynamic code grants no region; the run then
    // calls the method through the thunk, in the same register form.
    stub->region = ProgressCode != nullptr
                       ? VirtualAlloc(nullptr, TrampolineRegionSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE)
                       : nullptr;
}

void FillProgressStub(ProgressStub *stub, const ProgressCallback &callback)
{
    stub->callback = callback;
    if (stub->region == nullptr)
        return;
    // x86 keeps instruction fetch coherent with these stores: no flush needed.
    unsigned char *code = static_cast<unsigned char *>(stub->region);
    __builtin_memcpy(code, TrampolineTemplate, sizeof TrampolineTemplate);
    PatchWord(code + ObjectPatchOffset, callback.ProgressObject);
    PatchWord(code + CodePatchOffset, reinterpret_cast<const void *>(callback.ProgressCode));
}

bool ReportProgress(const ProgressStub *stub, int32_t perMille)
{
    if (stub->callback.ProgressCode == nullptr)
        return true;
    if (stub->region == nullptr)
        return (CallThroughProgressThunk(stub->callback.ProgressObject, stub->callback.ProgressCode, perMille) &
                0xFF) != 0;
    const CallbackTrampoline trampoline = reinterpret_cast<CallbackTrampoline>(stub->region);
    return (trampoline(perMille) & 0xFF) != 0;
}

void ReleaseProgressStub(ProgressStub *stub)
{
    if (stub->region != nullptr)
        VirtualFree(stub->region, 0, MEM_RELEASE);
}
