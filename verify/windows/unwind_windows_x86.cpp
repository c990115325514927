// An exception registration record of the run's own in the thread's SEH
// chain, around the read loop. The system calls its handler twice for an
// exception that a host's handler further up catches: once while it
// searches, when the handler declines, and once while it unwinds, when the
// handler releases the call's resources. Either way the search goes on, so
// the host sees its exception unchanged.
#include "platform.h"

#include <windows.h>

namespace {

struct ReleaseFrame {
    EXCEPTION_REGISTRATION_RECORD registration; // first: the system hands back its address
    void (*release)(void *);
    void *resources;
};

// The system's dispatcher keeps its own stack pointer across the call, so
// the handler can take the form that the SDK's EXCEPTION_ROUTINE declares.
EXCEPTION_DISPOSITION NTAPI ReleaseWhileUnwinding(EXCEPTION_RECORD *record, void *establisherFrame, CONTEXT *, void *)
{
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) {
        ReleaseFrame *frame = static_cast<ReleaseFrame *>(establisherFrame);
        frame->release(frame->resources);
    }
    return ExceptionContinueSearch;
}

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
    frame.registration.Handler = ReleaseWhileUnwinding;
    frame.release = release;
    frame.resources = resources;
    SetChainHead(&frame.registration);
    body(context);
    SetChainHead(frame.registration.Next);
}
