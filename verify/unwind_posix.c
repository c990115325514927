/* A C++ exception from the host's method unwinds through the run (whose
 * frames carry unwind tables) to this frame, whose cleanup releases the
 * call's resources on the way: the unwinder's search phase passes this frame
 * by, and its cleanup phase runs the cleanup. Written in C and built with
 * -fexceptions, the frame's cleanup goes through libgcc's C personality
 * (__gcc_personality_v0), so the library needs no C++ runtime; nothing is
 * caught. */
#include "release_on_unwind.h"

#include <stdbool.h>

struct ReleaseOnUnwind {
    void (*release)(void *);
    void *resources;
    bool armed;
};

static void ReleaseIfArmed(struct ReleaseOnUnwind *guard)
{
    if (guard->armed)
        guard->release(guard->resources);
}

void RunReleasingOnUnwind(void (*body)(void *), void *context, void (*release)(void *), void *resources)
{
    struct ReleaseOnUnwind guard __attribute__((cleanup(ReleaseIfArmed))) = {release, resources, true};
    body(context);
    guard.armed = false;
}
