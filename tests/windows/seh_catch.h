// What a host's __try/__except does, for a compiler that has neither: calls
// a function in a frame whose handler catches any structured exception, has
// the system unwind the frames above it (their handlers run with the
// unwinding flag), and returns to the caller. On x86 the frame is an
// exception registration record (seh_catch.S), on x64 a function with an
// exception handler in its unwind entry (seh_catch_x64.cpp).
#ifndef ZELKO_TESTS_WIN32_SEH_CATCH_H
#define ZELKO_TESTS_WIN32_SEH_CATCH_H

#include <stdint.h>

extern "C" {

struct CaughtException {
    uint32_t code;
    uint32_t flags;
    uint32_t parameterCount;
    uintptr_t parameters[4];
};

// Calls function(argument). Answers 0 when it returns, or 1 when a
// structured exception left it, with the exception's record in *caught.
uint32_t CallCatchingStructuredException(void (*function)(void *), void *argument, CaughtException *caught);
}

#endif
