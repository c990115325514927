// The x64 DLL is compatible with the shadow stack of Control-flow
// Enforcement Technology: its code calls and returns in pairs, and what
// unwinds through it is the system's RtlUnwindEx. So are the x64 programs
// that link zelko_image_hardening (cmake/ZelkoImageHardening.cmake): GCC's
// x64 Windows runtime unwinds C++ exceptions through RtlUnwindEx too.
// Windows reads that promise from an entry of the image's debug directory
// (type IMAGE_DEBUG_TYPE_EX_DLLCHARACTERISTICS, flag CET_COMPAT), which
// ld 2.40 cannot write; this is the directory, and
// cmake/fill_image_directories.sh points the image at it and fills in the
// one field that only the linked file knows.
__asm__(".section .rdata,\"dr\"\n"
        ".balign 4\n"
        ".globl ZelkoDebugDirectory\n"
        "ZelkoDebugDirectory:\n"
        "    .long 0, 0\n"                      // Characteristics, TimeDateStamp
        "    .short 0, 0\n"                     // MajorVersion, MinorVersion
        "    .long 20\n"                        // Type: EX_DLLCHARACTERISTICS
        "    .long 4\n"                         // SizeOfData
        "    .rva ZelkoExDllCharacteristics\n"  // AddressOfRawData
        "    .long 0\n"                         // PointerToRawData: the file offset
        ".globl ZelkoExDllCharacteristics\n"
        "ZelkoExDllCharacteristics:\n"
        "    .long 1\n"                         // IMAGE_DLLCHARACTERISTICS_EX_CET_COMPAT
        ".text\n");
