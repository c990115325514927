# See checked_call.h. x64, AT&T syntax, the Windows x64 calling convention.

        .text

# The kept registers that the call must give back: eight general ones and
# XMM6 to XMM15. The host's own values are saved in the frame meanwhile.
        .macro  COUNT_CHANGED_GPR register, sentinel
        movabsq $\sentinel, %rax
        xorl    %edx, %edx
        cmpq    %rax, \register
        setne   %dl
        addl    %edx, 56(%rcx)
        .endm
        .macro  COUNT_CHANGED_XMM register
        pcmpeqb xmmSentinel(%rip), \register
        pmovmskb \register, %eax
        xorl    %edx, %edx
        cmpl    $0xFFFF, %eax
        setne   %dl
        addl    %edx, 56(%rcx)
        .endm

# void CallCheckMD5Checked(CheckedCall *call)   (call in RCX)
        .globl  CallCheckMD5Checked
        .def    CallCheckMD5Checked; .scl 2; .type 32; .endef
CallCheckMD5Checked:
        .seh_proc CallCheckMD5Checked
        pushq   %rbx
        .seh_pushreg %rbx
        pushq   %rbp
        .seh_pushreg %rbp
        pushq   %rdi
        .seh_pushreg %rdi
        pushq   %rsi
        .seh_pushreg %rsi
        pushq   %r12
        .seh_pushreg %r12
        pushq   %r13
        .seh_pushreg %r13
        pushq   %r14
        .seh_pushreg %r14
        pushq   %r15
        .seh_pushreg %r15
        subq    $200, %rsp                  # home space, the host's XMM6-15, alignment
        .seh_stackalloc 200
        movdqu  %xmm6, 32(%rsp)
        .seh_savexmm %xmm6, 32
        movdqu  %xmm7, 48(%rsp)
        .seh_savexmm %xmm7, 48
        movdqu  %xmm8, 64(%rsp)
        .seh_savexmm %xmm8, 64
        movdqu  %xmm9, 80(%rsp)
        .seh_savexmm %xmm9, 80
        movdqu  %xmm10, 96(%rsp)
        .seh_savexmm %xmm10, 96
        movdqu  %xmm11, 112(%rsp)
        .seh_savexmm %xmm11, 112
        movdqu  %xmm12, 128(%rsp)
        .seh_savexmm %xmm12, 128
        movdqu  %xmm13, 144(%rsp)
        .seh_savexmm %xmm13, 144
        movdqu  %xmm14, 160(%rsp)
        .seh_savexmm %xmm14, 160
        movdqu  %xmm15, 176(%rsp)
        .seh_savexmm %xmm15, 176
        .seh_endprologue
        movq    %rcx, checkedCall(%rip)
        movq    %rsp, checkedRsp(%rip)
        movabsq $0x1111111111111111, %rbx
        movabsq $0x2222222222222222, %rbp
        movabsq $0x3333333333333333, %rdi
        movabsq $0x4444444444444444, %rsi
        movabsq $0x5555555555555555, %r12
        movabsq $0x6666666666666666, %r13
        movabsq $0x7777777777777777, %r14
        movabsq $0x8888888888888888, %r15
        movdqu  xmmSentinel(%rip), %xmm6
        movdqa  %xmm6, %xmm7
        movdqa  %xmm6, %xmm8
        movdqa  %xmm6, %xmm9
        movdqa  %xmm6, %xmm10
        movdqa  %xmm6, %xmm11
        movdqa  %xmm6, %xmm12
        movdqa  %xmm6, %xmm13
        movdqa  %xmm6, %xmm14
        movdqa  %xmm6, %xmm15
        movq    %rcx, %r10
        movq    8(%r10), %rdx
        movq    16(%r10), %r8
        movq    24(%r10), %r9
        movq    (%r10), %rcx
        call    *32(%r10)
        movq    checkedCall(%rip), %rcx
        movq    %rax, 40(%rcx)
        movq    %rsp, %rdx
        subq    checkedRsp(%rip), %rdx
        movq    %rdx, 48(%rcx)
        movl    $0, 56(%rcx)
        COUNT_CHANGED_GPR %rbx, 0x1111111111111111
        COUNT_CHANGED_GPR %rbp, 0x2222222222222222
        COUNT_CHANGED_GPR %rdi, 0x3333333333333333
        COUNT_CHANGED_GPR %rsi, 0x4444444444444444
        COUNT_CHANGED_GPR %r12, 0x5555555555555555
        COUNT_CHANGED_GPR %r13, 0x6666666666666666
        COUNT_CHANGED_GPR %r14, 0x7777777777777777
        COUNT_CHANGED_GPR %r15, 0x8888888888888888
        COUNT_CHANGED_XMM %xmm6
        COUNT_CHANGED_XMM %xmm7
        COUNT_CHANGED_XMM %xmm8
        COUNT_CHANGED_XMM %xmm9
        COUNT_CHANGED_XMM %xmm10
        COUNT_CHANGED_XMM %xmm11
        COUNT_CHANGED_XMM %xmm12
        COUNT_CHANGED_XMM %xmm13
        COUNT_CHANGED_XMM %xmm14
        COUNT_CHANGED_XMM %xmm15
        movq    checkedRsp(%rip), %rsp
        movdqu  32(%rsp), %xmm6
        movdqu  48(%rsp), %xmm7
        movdqu  64(%rsp), %xmm8
        movdqu  80(%rsp), %xmm9
        movdqu  96(%rsp), %xmm10
        movdqu  112(%rsp), %xmm11
        movdqu  128(%rsp), %xmm12
        movdqu  144(%rsp), %xmm13
        movdqu  160(%rsp), %xmm14
        movdqu  176(%rsp), %xmm15
        addq    $200, %rsp
        popq    %r15
        popq    %r14
        popq    %r13
        popq    %r12
        popq    %rsi
        popq    %rdi
        popq    %rbp
        popq    %rbx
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
