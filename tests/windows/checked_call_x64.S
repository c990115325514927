# See checked_call.h. x64, AT&T syntax, the Windows x64 calling convention.
# The kept registers are the eight general ones below and XMM6 to XMM15; the
# n-th general one holds n times 0x1111111111111111 across the call, every
# XMM register xmmSentinel. The host's own values wait in the frame.

        .text

# void CallCheckMD5Checked(CheckedCall *call)   (call in RCX)
        .globl  CallCheckMD5Checked
        .def    CallCheckMD5Checked; .scl 2; .type 32; .endef
CallCheckMD5Checked:
        .seh_proc CallCheckMD5Checked
        .irp    register, rbx, rbp, rdi, rsi, r12, r13, r14, r15
        pushq   %\register
        .seh_pushreg %\register
        .endr
        subq    $200, %rsp                  # home space, the host's XMM6-15, alignment
        .seh_stackalloc 200
        .irp    n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
        movdqu  %xmm\n, 32 + 16 * (\n - 6)(%rsp)
        .seh_savexmm %xmm\n, 32 + 16 * (\n - 6)
        .endr
        .seh_endprologue
        movq    %rcx, checkedCall(%rip)
        movq    %rsp, checkedRsp(%rip)
        .set    sentinel, 0
        .irp    register, rbx, rbp, rdi, rsi, r12, r13, r14, r15
        .set    sentinel, sentinel + 0x1111111111111111
        movabsq $sentinel, %\register
        .endr
        .irp    n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
        movdqu  xmmSentinel(%rip), %xmm\n
        .endr
        movq    %rcx, %r10
        movq    8(%r10), %rdx
        movq    16(%r10), %r8
        movq    24(%r10), %r9
        movq    (%r10), %rcx
        call    *32(%r10)
        movq    checkedCall(%rip), %rcx
        movq    %rax, 40(%rcx)              # returned
        movq    %rsp, %rdx
        subq    checkedRsp(%rip), %rdx
        movq    %rdx, 48(%rcx)              # stackChange
        movl    $0, 56(%rcx)                # changedRegisters
        .set    sentinel, 0
        .irp    register, rbx, rbp, rdi, rsi, r12, r13, r14, r15
        .set    sentinel, sentinel + 0x1111111111111111
        movabsq $sentinel, %rax
        xorl    %edx, %edx
        cmpq    %rax, %\register
        setne   %dl
        addl    %edx, 56(%rcx)
        .endr
        .irp    n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
        pcmpeqb xmmSentinel(%rip), %xmm\n
        pmovmskb %xmm\n, %eax
        xorl    %edx, %edx
        cmpl    $0xFFFF, %eax               # all 16 bytes equal
        setne   %dl
        addl    %edx, 56(%rcx)
        .endr
        movq    checkedRsp(%rip), %rsp
        .irp    n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
        movdqu  32 + 16 * (\n - 6)(%rsp), %xmm\n
        .endr
        addq    $200, %rsp
        .irp    register, r15, r14, r13, r12, rsi, rdi, rbp, rbx
        popq    %\register
        .endr
        ret
        .seh_endproc

        .section .rdata, "dr"
        .balign 16
xmmSentinel:
        .quad   0x99aabbccddeeff00, 0x0123456789abcdef

        .bss
        .balign 8
checkedCall:    .space 8
checkedRsp:     .space 8
