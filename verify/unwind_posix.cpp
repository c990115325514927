// A C++ exception from the host's method unwinds through the run (whose
// frames carry unwind tables) to this frame, whose destructor releases the
// call's resources on the way: the unwinder's search phase passes this
// frame by, and its cleanup phase runs the destructor. Built with
// -fexceptions; nothing is caught.
#include "platform.h"

namespace {

struct ReleaseOnUnwind {
    void (*release)(void *);
    void *resources;
    bool armed;
    ~ReleaseOnUnwind()
    {
        if (armed)
            release(resources);
    }
};

} // namespace

void RunReleasingOnUnwind(void (*body)(void *), void *context, void (*release)(void *), void *resources)
{
    ReleaseOnUnwind guard = {release, resources, true};
    body(context);
    guard.armed = false;
}
