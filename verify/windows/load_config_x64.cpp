// The x64 image's load configuration, for its security cookie alone
// (stack_protection_windows.cpp): IMAGE_LOAD_CONFIG_DIRECTORY64 up to
// SEHandlerCount (0x70 bytes), all zero but its size and SecurityCookie.
// The DLL links no runtime that would provide it; cmake/fill_image_directories.sh
// points the image's load-configuration directory at __load_config_used.
__asm__(".section .rdata,\"dr\"\n"
        ".balign 8\n"
        ".globl __load_config_used\n"
        "__load_config_used:\n"
        "    .long 0x70\n"               // Size
        "    .fill 21, 4, 0\n"           // TimeDateStamp to EditList
        "    .quad __stack_chk_guard\n"  // SecurityCookie
        "    .quad 0, 0\n"               // SEHandlerTable, SEHandlerCount: none on x64
        ".text\n");
