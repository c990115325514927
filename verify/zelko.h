/* ZELKO: verify that a file has an expected MD5 digest.
 *
 * One call does the whole job: CheckMD5 reads the file once, from start to
 * end, hashes it, reports progress after every chunk, and answers true exactly
 * when the file could be opened, the progress method never asked to stop, and
 * the file's MD5 digest equals the expected one. Usable from C and C++.
 */
#ifndef ZELKO_H
#define ZELKO_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

/* On 32-bit x86 the progress method is called in a register form: the object
 * in EAX, the progress value in EDX, nothing on the stack, the answer in AL.
 * GCC and Clang declare that form with regparm(2). Elsewhere it is the plain
 * C form of the platform. */
#if defined(__i386__)
#define ZELKO_PROGRESS_CONVENTION __attribute__((regparm(2)))
#else
#define ZELKO_PROGRESS_CONVENTION
#endif

#if defined(_WIN32)
#define ZELKO_API __stdcall
#define ZELKO_EXPORT
#else
#define ZELKO_API
#define ZELKO_EXPORT __attribute__((visibility("default")))
#endif

/* The host's progress method. It receives the object that the host passed to
 * CheckMD5, unchanged, and the progress in thousandths of the file's size
 * (0 to 1000, never decreasing, the last call of a completed run 1000). It
 * answers false to stop the run; CheckMD5 then answers false. It is called
 * synchronously, on the thread that called CheckMD5, once after every chunk. */
typedef bool(ZELKO_PROGRESS_CONVENTION *ZelkoProgressMethod)(void *object, int32_t perMille);

#ifdef __cplusplus
extern "C" {
#endif

/* Calls from several threads at the same time are supported: a call keeps
 * all it needs in its own storage and the library shares nothing between
 * calls. An exception that the progress method raises (a structured
 * exception on Windows, a C++ exception on Linux) passes through CheckMD5 to
 * the caller unchanged, after the call has released everything it held.
 *
 * FileName: the file's full path (on Windows, in the ANSI code page, with a
 *   drive letter or a UNC form; relative paths are not resolved). Only files
 *   on disk are verified: devices, consoles and pipes answer false.
 * ExpectedText: the expected digest as 32 hexadecimal digits, in either case.
 * ProgressCode, ProgressObject: the progress method and its object; a null
 *   ProgressCode means no progress calls.
 * Null texts read as empty. The call keeps nothing once it has returned. */
ZELKO_EXPORT bool ZELKO_API CheckMD5(const char *FileName, const char *ExpectedText,
                                     ZelkoProgressMethod ProgressCode, void *ProgressObject);

#ifdef __cplusplus
}
#endif

#endif
