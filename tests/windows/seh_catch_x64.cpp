// See seh_catch.h. On x64 the catching frame is CallCatchingStructuredException
// below, whose unwind entry names CatchingHandler as its exception handler
// (search phase only). The frame is 32 bytes of home space for the call,
// then the caller's CaughtException; the establisher frame is RSP after the
// prologue. The handler has the system unwind everything above that frame
// and resume at CaughtResume with RAX = 1.
#include "seh_catch.h"

#include <windows.h>

namespace {

constexpr unsigned CaughtSlotOffset = 32;

} // namespace

extern "C" {

extern char CaughtResume[];

EXCEPTION_DISPOSITION CatchingHandler(EXCEPTION_RECORD *record, void *establisherFrame, CONTEXT *context,
                                      DISPATCHER_CONTEXT *dispatcher)
{
    if ((record->ExceptionFlags & EXCEPTION_UNWIND) != 0)
        return ExceptionContinueSearch;
    CaughtException *caught =
        *reinterpret_cast<CaughtException **>(static_cast<unsigned char *>(establisherFrame) + CaughtSlotOffset);
    caught->code = record->ExceptionCode;
    caught->flags = record->ExceptionFlags;
    caught->parameterCount = record->NumberParameters;
    for (unsigned i = 0; i < 4; i++)
        caught->parameters[i] = record->ExceptionInformation[i];
    RtlUnwindEx(establisherFrame, CaughtResume, record, reinterpret_cast<void *>(1), context,
                dispatcher->HistoryTable);
    return ExceptionContinueSearch; // not reached: the unwinding resumes in the catching frame
}
}

__asm__(".text\n"
        ".p2align 4\n"
        ".globl CallCatchingStructuredException\n"
        ".def CallCatchingStructuredException; .scl 2; .type 32; .endef\n"
        "CallCatchingStructuredException:\n"
        ".seh_proc CallCatchingStructuredException\n"
        ".seh_handler CatchingHandler, @except\n"
        "    subq  $40, %rsp\n"
        ".seh_stackalloc 40\n"
        ".seh_endprologue\n"
        "    movq  %r8, 32(%rsp)\n" // the caller's CaughtException
        "    movq  %rcx, %rax\n"
        "    movq  %rdx, %rcx\n"
        "    call  *%rax\n"
        "    xorl  %eax, %eax\n"
        ".globl CaughtResume\n"
        "CaughtResume:\n"
        "    nop\n"
        "    addq  $40, %rsp\n"
        "    ret\n"
        ".seh_endproc\n");
