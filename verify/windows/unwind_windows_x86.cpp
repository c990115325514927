// An exception registration record of the run's own in the thread's SEH
// chain, around the read loop. The system calls its handler twice for an
// exception that a host's handler further up catches: once while it
// searches, when the handler declines, and once while it unwinds, when the
// handler releases the call's resources. Either way the search goes on, so
// the host sees its exception unchanged.
//
// The image's load configuration registers that handler as its one safe
// exception handler (SafeSEH): a system that enforces SafeSEH calls only
// registered handlers, and with the table in place a /SAFESEH relink has no
// reason to mark the image NO_SEH. The DLL links no runtime that would
// provide the configuration, so it is written here; the linker points the
// image's load-configuration directory at __load_config_used.
#include "platform.h"

#include <windows.h>

namespace {

struct ReleaseFrame {
    EXCEPTION_REGISTRATION_RECORD registration; // first: the system hands back its address
    void (*release)(void *);
    void *resources;
};

} // namespace

// The system's dispatcher keeps its own stack pointer across the call, so
// the handler can take the form that the SDK's EXCEPTION_ROUTINE declares.
// A C name, for the table of safe handlers below.
extern "C" EXCEPTION_DISPOSITION NTAPI ZelkoReleaseWhileUnwinding(EXCEPTION_RECORD *record, void *establisherFrame,
                                                                  CONTEXT *, void *)
{
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) {
        ReleaseFrame *frame = static_cast<ReleaseFrame *>(establisherFrame);
        frame->release(frame->resources);
    }
    return ExceptionContinueSearch;
}

// IMAGE_LOAD_CONFIG_DIRECTORY32 up to SEHandlerCount (0x48 bytes), all zero
// but its size, the security cookie (stack_protection_windows.cpp) and the
// table of safe handlers: the RVA of the one handler.
__asm__(".section .rdata,\"dr\"\n"
        ".balign 4\n"
        ".globl __load_config_used\n"
        "__load_config_used:\n"
        "    .long 0x48\n"                             // Size
        "    .fill 14, 4, 0\n"                         // TimeDateStamp to EditList
        "    .long ___stack_chk_guard\n"               // SecurityCookie
        "    .long _ZelkoSafeExceptionHandlers\n"      // SEHandlerTable
        "    .long 1\n"                                // SEHandlerCount
        "_ZelkoSafeExceptionHandlers:\n"
        "    .rva _ZelkoReleaseWhileUnwinding@16\n"
        ".text\n");

namespace {

// The head of the chain is the first word of the thread's information
// block, which FS addresses on 32-bit x86.
EXCEPTION_REGISTRATION_RECORD *ChainHead()
{
    EXCEPTION_REGISTRATION_RECORD *head;
    __asm__ __volatile__("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void SetChainHead(EXCEPTION_REGISTRATION_RECORD *head)
{
    __asm__ __volatile__("movl %0, %%fs:0" : : "r"(head) : "memory");
}

} // namespace

void RunReleasingOnUnwind(void (*body)(void *), void *context, void (*release)(void *), void *resources)
{
    ReleaseFrame frame;
    frame.registration.Next = ChainHead();
    frame.registration.Handler = ZelkoReleaseWhileUnwinding;
    frame.release = release;
    frame.resources = resources;
    SetChainHead(&frame.registration);
    body(context);
    SetChainHead(frame.registration.Next);
}
