# See checked_call.h. 32-bit x86, AT&T syntax, mingw's leading underscore.

        .text

# void CallCheckMD5Checked(CheckedCall *call)   (cdecl)
        .globl  _CallCheckMD5Checked
_CallCheckMD5Checked:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    20(%esp), %eax
        movl    %eax, checkedCall
        movl    %esp, checkedEsp
        movl    $0x11111111, %ebx
        movl    $0x22222222, %esi
        movl    $0x33333333, %edi
        movl    $0x44444444, %ebp
        pushl   12(%eax)
        pushl   8(%eax)
        pushl   4(%eax)
        pushl   (%eax)
        call    *16(%eax)
        movl    checkedCall, %ecx
        movl    %eax, 20(%ecx)
        movl    %esp, %edx
        subl    checkedEsp, %edx
        movl    %edx, 24(%ecx)
        movl    $0, 28(%ecx)
        xorl    %edx, %edx
        cmpl    $0x11111111, %ebx
        setne   %dl
        addl    %edx, 28(%ecx)
        cmpl    $0x22222222, %esi
        setne   %dl
        addl    %edx, 28(%ecx)
        cmpl    $0x33333333, %edi
        setne   %dl
        addl    %edx, 28(%ecx)
        cmpl    $0x44444444, %ebp
        setne   %dl
        addl    %edx, 28(%ecx)
        movl    checkedEsp, %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret

        .bss
        .balign 4
checkedCall:    .space 4
checkedEsp:     .space 4
