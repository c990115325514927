// Stack protection without a C runtime. GCC's -fstack-protector-strong
// checks a guard word before each protected function returns; the guard is
// this image's security cookie, which the load configuration names, so the
// system's loader sets it to a random value when it maps the image (it
// replaces only this default value) and the DLL still runs nothing when it
// is loaded. The cookie is the image's one writable word: the library's own
// code only reads it. A check that fails ends the process at once with the
// system's fast fail for a broken stack cookie (interrupt 0x29, code 2):
// nothing on a smashed stack is trusted to unwind.
#include <stdint.h>

extern "C" {

uintptr_t __stack_chk_guard = sizeof(uintptr_t) == 4 ? static_cast<uintptr_t>(0xBB40E64Eu)
                                                     : static_cast<uintptr_t>(0x00002B992DDFA232ull);

[[noreturn]] void __stack_chk_fail()
{
    __asm__ __volatile__("int $0x29" : : "c"(2));
    __builtin_unreachable();
}
}
