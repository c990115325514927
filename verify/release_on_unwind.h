/* The one platform operation that the POSIX build writes in C: the frame
 * that releases a call's resources while an exception unwinds past it
 * (windows/unwind_windows_x86.cpp, windows/unwind_windows_x64.cpp,
 * unwind_posix.c), picked by the build. A C name, so that both languages
 * declare it alike. */
#ifndef ZELKO_VERIFY_RELEASE_ON_UNWIND_H
#define ZELKO_VERIFY_RELEASE_ON_UNWIND_H

#ifdef __cplusplus
extern "C" {
#endif

/* Runs body(context). Should an exception raised inside it (a structured
 * exception on Windows, a C++ exception elsewhere) unwind the stack past
 * this call, release(resources) runs during the unwinding and the exception
 * goes on unchanged: nothing is caught. */
void RunReleasingOnUnwind(void (*body)(void *), void *context, void (*release)(void *), void *resources);

#ifdef __cplusplus
}
#endif

#endif
