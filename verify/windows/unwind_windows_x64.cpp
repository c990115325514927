// x64 Windows keeps no chain of registration records: the system finds the
// handler of a frame in the unwind tables (.pdata, .xdata) of the function
// that owns it. ZelkoRunInReleaseFrame is written in assembly so that its
// frame has a layout of our own and a handler registered for the unwind
// phase only (UNW_FLAG_UHANDLER). The dispatcher never calls that handler
// while it searches for one that takes the exception, so the search sees no
// frame of ours; when the taker has the stack unwound to itself (an __except
// or a C++ catch alike, through RtlUnwindEx), the handler is called as the
// unwinding passes this frame, releases the call's resources and lets the
// unwinding go on. GCC's cleanups would not do: libgcc's personality passes
// by exceptions that are not C++ ones.
#include "platform.h"

#include <windows.h>

namespace {

// The frame below the return address: 32 bytes of home space for the body's
// call, then what the handler needs, then 8 bytes that keep RSP 16-aligned
// at the call. The establisher frame is RSP after the prologue.
constexpr unsigned ReleaseFrameOffset = 32;

struct ReleaseFrame {
    void (*release)(void *);
    void *resources;
};

} // namespace

extern "C" {

// Runs body(context) in the frame described above; release and resources
// are stored where the handler finds them.
void ZelkoRunInReleaseFrame(void (*body)(void *), void *context, void (*release)(void *), void *resources);

EXCEPTION_DISPOSITION ZelkoReleaseWhileUnwinding(EXCEPTION_RECORD *record, void *establisherFrame, CONTEXT *,
                                                 DISPATCHER_CONTEXT *)
{
    // Registered for the unwind phase alone, so the flag is always there;
    // it is checked all the same, as a handler's contract says.
    if ((record->ExceptionFlags & EXCEPTION_UNWIND) != 0) {
        const ReleaseFrame *frame =
            reinterpret_cast<const ReleaseFrame *>(static_cast<unsigned char *>(establisherFrame) + ReleaseFrameOffset);
        frame->release(frame->resources);
    }
    return ExceptionContinueSearch;
}
}

// The nop keeps the return address out of the epilogue, where the unwinder
// would take the frame as already taken down.
__asm__(".text\n"
        ".p2align 4\n"
        ".globl ZelkoRunInReleaseFrame\n"
        ".def ZelkoRunInReleaseFrame; .scl 2; .type 32; .endef\n"
        "ZelkoRunInReleaseFrame:\n"
        ".seh_proc ZelkoRunInReleaseFrame\n"
        ".seh_handler ZelkoReleaseWhileUnwinding, @unwind\n"
        "    subq  $56, %rsp\n"
        ".seh_stackalloc 56\n"
        ".seh_endprologue\n"
        "    movq  %r8, 32(%rsp)\n"  // ReleaseFrame::release
        "    movq  %r9, 40(%rsp)\n"  // ReleaseFrame::resources
        "    movq  %rcx, %rax\n"
        "    movq  %rdx, %rcx\n"
        "    call  *%rax\n"
        "    nop\n"
        "    addq  $56, %rsp\n"
        "    ret\n"
        ".seh_endproc\n");

void RunReleasingOnUnwind(void (*body)(void *), void *context, void (*release)(void *), void *resources)
{
    ZelkoRunInReleaseFrame(body, context, release, resources);
}
