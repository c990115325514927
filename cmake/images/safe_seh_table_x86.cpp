// An x86 program's SafeSEH table, empty: the program registers no handler
// of its own in the thread's SEH chain (its C++ exceptions unwind by DWARF
// tables), so a system that enforces SafeSEH calls none inside it. Its
// load configuration is written here, as ZELKO.dll writes its own, since
// the runtime that the program links provides none; the link
// (cmake/link_windows_image.sh) points the image's load-configuration
// directory at __load_config_used.
__asm__(".section .rdata,\"dr\"\n"
        ".balign 4\n"
        ".globl __load_config_used\n"
        "__load_config_used:\n"
        "    .long 0x48\n"                         // Size
        "    .fill 15, 4, 0\n"                     // TimeDateStamp to SecurityCookie
        "    .long _ZelkoNoSafeExceptionHandlers\n" // SEHandlerTable
        "    .long 0\n"                            // SEHandlerCount
        "_ZelkoNoSafeExceptionHandlers:\n"
        ".text\n");
