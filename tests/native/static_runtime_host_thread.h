/* A thread of the host's whose method ends it part-way through the file. */
#ifndef ZELKO_TESTS_STATIC_RUNTIME_HOST_THREAD_H
#define ZELKO_TESTS_STATIC_RUNTIME_HOST_THREAD_H

#include <zelko/zelko.h>

#ifdef __cplusplus
extern "C" {
#endif

struct EndedThread {
    ZelkoCheckMD5Function check;
    const char *path;
    const char *digest;
    int atCall;                             /* the progress call (from 1) that ends the thread */
    int (*descriptorsOn)(const char *path); /* the test's count of the descriptors open on path */
    int calls;
    int openWhenLeaving; /* descriptors on the file as the method ends the thread */
    bool returned;       /* CheckMD5 returned: the thread was not ended */
};

/* The body of a thread: CheckMD5 of run's file, whose method calls
 * pthread_exit at run's call. */
void *CheckOnThreadItsMethodEnds(void *run);

#ifdef __cplusplus
}
#endif

#endif
