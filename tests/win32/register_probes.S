# See register_probes.h. 32-bit x86, AT&T syntax, mingw's leading underscore.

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
        movl    %ebx, 28(%ecx)
        movl    %esi, 32(%ecx)
        movl    %edi, 36(%ecx)
        movl    %ebp, 40(%ecx)
        movl    checkedEsp, %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret

# The host's progress method: object in EAX, value in EDX, answer in AL.
        .globl  _ProbeMethod
_ProbeMethod:
        movl    %eax, _probeEntry
        movl    %edx, _probeEntry+4
        movl    (%esp), %ecx
        movl    %ecx, _probeEntry+8
        movl    4(%esp), %ecx
        movl    %ecx, _probeEntry+12
        movl    8(%esp), %ecx
        movl    %ecx, _probeEntry+16
        movl    12(%esp), %ecx
        movl    %ecx, _probeEntry+20
        movl    16(%esp), %ecx
        movl    %ecx, _probeEntry+24
        call    _ProbeRecordEntry
        cmpl    $0, _probeClobber
        je      1f
        movl    $0xdeadbeef, %ebx
        movl    $0xbaadf00d, %ebp
1:      ret

        .bss
        .balign 4
checkedCall:    .space 4
checkedEsp:     .space 4
        .globl  _probeEntry
_probeEntry:    .space 28
        .globl  _probeClobber
_probeClobber:  .space 4
