# See register_probes_x86.h. 32-bit x86, AT&T syntax, mingw's leading underscore.

        .text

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
        .globl  _probeEntry
_probeEntry:    .space 28
        .globl  _probeClobber
_probeClobber:  .space 4
