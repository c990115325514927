# See seh_catch.h. 32-bit x86, AT&T syntax, mingw's leading underscore.

        .text

# uint32_t CallCatchingStructuredException(function, argument, caught)  (cdecl)
# The registration record on the stack: next, handler, then this frame's
# EBP and ESP to resume with, and the caller's CaughtException.
        .globl  _CallCatchingStructuredException
_CallCatchingStructuredException:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        subl    $20, %esp
        movl    %fs:0, %eax
        movl    %eax, (%esp)
        movl    $_CatchingHandler, 4(%esp)
        movl    %ebp, 8(%esp)
        movl    %esp, 12(%esp)
        movl    16(%ebp), %eax
        movl    %eax, 16(%esp)
        movl    %esp, %fs:0
        pushl   12(%ebp)
        call    *8(%ebp)
        addl    $4, %esp
        movl    (%esp), %eax
        movl    %eax, %fs:0
        xorl    %eax, %eax
        jmp     2f
1:      # resumed here by the handler, ESP and EBP as they were above
        movl    (%esp), %eax
        movl    %eax, %fs:0
        movl    $1, %eax
2:      addl    $20, %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret

# The handler: record, establisher frame, context, dispatcher context.
_CatchingHandler:
        movl    4(%esp), %eax
        testl   $6, 4(%eax)                 # EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND
        jnz     3f
        movl    8(%esp), %edx
        movl    16(%edx), %ecx              # the caller's CaughtException
        movl    (%eax), %ebx
        movl    %ebx, (%ecx)                # ExceptionCode
        movl    4(%eax), %ebx
        movl    %ebx, 4(%ecx)               # ExceptionFlags
        movl    16(%eax), %ebx
        movl    %ebx, 8(%ecx)               # NumberParameters
        movl    20(%eax), %ebx
        movl    %ebx, 12(%ecx)              # ExceptionInformation[0..3]
        movl    24(%eax), %ebx
        movl    %ebx, 16(%ecx)
        movl    28(%eax), %ebx
        movl    %ebx, 20(%ecx)
        movl    32(%eax), %ebx
        movl    %ebx, 24(%ecx)
        # Unwind every frame above ours; their handlers release what they hold.
        pushl   $0
        pushl   %eax
        pushl   $1b
        pushl   %edx
        call    _RtlUnwind@16
        movl    8(%esp), %edx
        movl    8(%edx), %ebp
        movl    12(%edx), %esp
        jmp     1b
3:      movl    $1, %eax                    # ExceptionContinueSearch
        ret
