/* A C++ exception from the host's method unwinds through the run (whose
 * frames carry unwind tables) to this frame, which has a personality
 * routine of its own, ReleaseWhileUnwinding: the unwinder calls it for this
 * frame in both phases; it does nothing while the unwinder searches for a
 * handler, and releases the call's resources when the unwinding passes the
 * frame, then lets it go on. Nothing is caught, and the routine asks
 * nothing of the unwinder that calls it, so the library needs no unwinder
 * of its own (libgcc_s) and works with whichever one the host has. The
 * frame finds its resources in a per-thread chain of the calls under way,
 * innermost first: a method may call CheckMD5 again, and the unwinding
 * passes the innermost frame first. */
#include "release_on_unwind.h"

#include <stddef.h>
#include <unwind.h>

struct ReleaseOnUnwind {
    void (*release)(void *);
    void *resources;
    struct ReleaseOnUnwind *outer;
};

static _Thread_local struct ReleaseOnUnwind *innermost;

/* Named by the frame's unwind information, below; not called from C. */
__attribute__((used, visibility("hidden"))) _Unwind_Reason_Code
ReleaseWhileUnwinding(int version, _Unwind_Action actions, _Unwind_Exception_Class exceptionClass,
                      struct _Unwind_Exception *exception, struct _Unwind_Context *context)
{
    (void)exceptionClass;
    (void)exception;
    (void)context;
    if (version == 1 && (actions & _UA_CLEANUP_PHASE) != 0 && innermost != NULL) {
        struct ReleaseOnUnwind *call = innermost;
        innermost = call->outer;
        call->release(call->resources);
    }
    return _URC_CONTINUE_UNWIND;
}

/* Never inlined: the personality is that of this frame alone. */
__attribute__((noinline)) void RunReleasingOnUnwind(void (*body)(void *), void *context, void (*release)(void *),
                                                    void *resources)
{
    /* This frame's personality, in its unwind information; 0x1b: the
     * routine's address as a 4-byte offset from where it is written. */
    __asm__(".cfi_personality 0x1b, ReleaseWhileUnwinding");
    struct ReleaseOnUnwind call = {release, resources, innermost};
    innermost = &call;
    body(context);
    innermost = call.outer;
}
