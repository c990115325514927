/* The thread of the host with libgcc linked in statically whose method ends
 * it with pthread_exit. The C library's forced unwinding goes through
 * libgcc_s, and the host's own libgcc cannot write libgcc_s's context: a
 * cleanup in one of the host's frames on the thread would abort in the
 * host's personality (a C++ frame built for ThreadSanitizer has one in every
 * function). So these frames are C, built without -fexceptions: they have no
 * cleanup, and only the library's frames take part. */
#include "static_runtime_host_thread.h"

#include <pthread.h>
#include <stddef.h>

static bool EndThread(void *object, int32_t perMille)
{
    struct EndedThread *run = object;
    (void)perMille;
    if (++run->calls < run->atCall)
        return true;
    run->openWhenLeaving = run->descriptorsOn(run->path);
    pthread_exit(NULL);
}
ZELKO_PROGRESS_ADAPTER(EndThreadMethod, EndThread);

void *CheckOnThreadItsMethodEnds(void *object)
{
    struct EndedThread *run = object;
    run->check(run->path, run->digest, EndThreadMethod, run);
    run->returned = true;
    return NULL;
}
