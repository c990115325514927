# See checked_call.h. 32-bit x86, AT&T syntax, mingw's leading underscore.
# The n-th kept register holds n times 0x11111111 across the call.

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
        .set    sentinel, 0
        .irp    register, ebx, esi, edi, ebp
        .set    sentinel, sentinel + 0x11111111
        movl    $sentinel, %\register
        .endr
        pushl   12(%eax)
        pushl   8(%eax)
        pushl   4(%eax)
        pushl   (%eax)
        call    *16(%eax)
        movl    checkedCall, %ecx
        movl    %eax, 20(%ecx)              # returned
        movl    %esp, %edx
        subl    checkedEsp, %edx
        movl    %edx, 24(%ecx)              # stackChange
        movl    $0, 28(%ecx)                # changedRegisters
        .set    sentinel, 0
        .irp    register, ebx, esi, edi, ebp
        .set    sentinel, sentinel + 0x11111111
        xorl    %edx, %edx
        cmpl    $sentinel, %\register
        setne   %dl
        addl    %edx, 28(%ecx)
        .endr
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
