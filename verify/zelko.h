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

/* The library's version. CMakeLists.txt takes the project's version from
 * these lines, so that the build, the version resources and the tools all
 * carry this one. */
#define ZELKO_VERSION_MAJOR 0
#define ZELKO_VERSION_MINOR 1
#define ZELKO_VERSION_PATCH 0
#define ZELKO_VERSION_STRING "0.1.0"

/* The host's progress method. It receives the object that the host passed to
 * CheckMD5, unchanged, and the progress in thousandths of the file's size
 * (0 to 1000, never decreasing, the last call of a completed run 1000). It
 * answers false to stop the run; CheckMD5 then answers false. It is called
 * synchronously, on the thread that called CheckMD5, once after every chunk.
 *
 * On 32-bit x86 it is called in a register form: the object in EAX, the
 * progress value in EDX, nothing on the stack, the answer in AL, and EBX,
 * ESI, EDI and EBP unchanged. GCC and Clang declare that form with
 * regparm(2). Microsoft's compiler cannot declare it at all, so there the
 * method's type is one that only ZELKO_PROGRESS_ADAPTER's functions have: a
 * plain C function in its place fails to compile instead of receiving
 * garbage. Elsewhere the method is the platform's plain C function.
 *
 * ZELKO_PROGRESS_ADAPTER(AdapterName, PlainFunction), written at file scope
 * after PlainFunction's declaration, defines AdapterName: a
 * ZelkoProgressMethod to pass to CheckMD5 that calls the host's plain C
 * function  bool PlainFunction(void *object, int32_t perMille)  with the
 * method's object and value and answers what it answers. It is the one
 * spelling that works with every compiler and processor:
 *
 *   static bool OnProgress(void *object, int32_t perMille) { ... }
 *   ZELKO_PROGRESS_ADAPTER(OnProgressAdapter, OnProgress)
 *   ... CheckMD5(path, digest, OnProgressAdapter, &window) ...
 */
#if defined(_MSC_VER) && defined(_M_IX86)
struct ZelkoRegisterForm;
typedef void(__cdecl *ZelkoProgressMethod)(struct ZelkoRegisterForm *onlyTheAdapterHasThisType);
/* Two functions. AdapterName##Call is C, so the compiler itself calls
 * PlainFunction, whatever its convention (/Gd, /Gz, /Gr, /Gv or its own
 * keyword), and refuses one that cannot be called with those arguments.
 * AdapterName is naked: the compiler adds no prologue or epilogue, and the
 * assembly passes EAX and EDX on as the two stack arguments of the __cdecl
 * AdapterName##Call. Its declared type has no return value and no used
 * parameter, so no optimisation level gives the compiler a reason to touch
 * the frame. EBP keeps the adapter's own stack pointer; EBX, ESI, EDI and
 * EBP are kept by the C functions, as every C function keeps them. The
 * unused parameter is named, as C requires, with warning C4100
 * (unreferenced parameter) off for the adapter alone. */
#define ZELKO_PROGRESS_ADAPTER(AdapterName, PlainFunction)                                   \
    static bool __cdecl AdapterName##Call(void *object, int32_t perMille)                  \
    {                                                                                        \
        return PlainFunction(object, perMille);                                              \
    }                                                                                        \
    __pragma(warning(push)) __pragma(warning(disable : 4100))                                \
    static __declspec(naked) void __cdecl AdapterName(struct ZelkoRegisterForm *unused)     \
    {                                                                                        \
        __asm { __asm push ebp __asm mov ebp, esp __asm push edx __asm push eax              \
                __asm call AdapterName##Call __asm mov esp, ebp __asm pop ebp __asm ret }    \
    }                                                                                        \
    __pragma(warning(pop))
#elif defined(__GNUC__) && defined(__i386__)
#define ZELKO_PROGRESS_CONVENTION __attribute__((regparm(2)))
#elif defined(__i386__) || defined(__i386) || defined(_M_IX86) || defined(_X86_)
#error "zelko.h: this compiler has no way known to zelko.h to declare the register form of the 32-bit x86 progress method (object in EAX, value in EDX, answer in AL); use GCC, Clang, clang-cl or MSVC"
#else
#define ZELKO_PROGRESS_CONVENTION
#endif

#ifdef ZELKO_PROGRESS_CONVENTION
typedef bool(ZELKO_PROGRESS_CONVENTION *ZelkoProgressMethod)(void *object, int32_t perMille);
#define ZELKO_PROGRESS_ADAPTER(AdapterName, PlainFunction)                                   \
    static bool ZELKO_PROGRESS_CONVENTION AdapterName(void *object, int32_t perMille)       \
    {                                                                                        \
        return PlainFunction(object, perMille);                                              \
    }
#endif

#if defined(_WIN32)
#define ZELKO_API __stdcall
#define ZELKO_EXPORT
#else
#define ZELKO_API
#define ZELKO_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Calls from several threads at the same time are supported: a call keeps
 * all it needs in its own storage and the library shares nothing between
 * calls. An exception that the progress method raises (a structured
 * exception on Windows; a C++ exception on Linux and in the 64-bit DLL)
 * passes through CheckMD5 to the caller unchanged, after the call has
 * released everything it held.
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

/* CheckMD5's type, for a host that loads the library at run time
 * (GetProcAddress, dlsym). */
typedef bool(ZELKO_API *ZelkoCheckMD5Function)(const char *FileName, const char *ExpectedText,
                                               ZelkoProgressMethod ProgressCode, void *ProgressObject);

#ifdef __cplusplus
}
#endif

#endif
