/* ZELKO: verify that a file has an expected MD5 digest.
 *
 * One call does the whole job: CheckMD5 reads the file once, from start to
 * end, hashes it, reports progress after every chunk, and answers true exactly
 * when the file could be opened, the progress method never asked to stop, and
 * the file's MD5 digest equals the expected one. Usable from C99 and later
 * (MSVC's C included) and from C++; C89 has no bool and is refused.
 */
#ifndef ZELKO_H
#define ZELKO_H

#if !defined(__cplusplus) && !defined(_MSC_VER) && (!defined(__STDC_VERSION__) || __STDC_VERSION__ < 199901L)
#error "zelko.h needs C99 or later, or C++: it uses bool, int32_t and inline functions"
#endif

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
 * method's code has a type that only ZELKO_PROGRESS_ADAPTER's functions have.
 * Elsewhere the method is the platform's plain C function.
 *
 * ZELKO_PROGRESS_ADAPTER(AdapterName, PlainFunction);  written at file scope
 * after PlainFunction's declaration and ended with a semicolon, defines
 * AdapterName: a ZelkoProgressMethod to pass to CheckMD5 that calls the
 * host's plain C function  bool PlainFunction(void *object, int32_t perMille)
 * with the method's object and value and answers what it answers. It is the
 * one spelling that works with every compiler and processor:
 *
 *   static bool OnProgress(void *object, int32_t perMille) { ... }
 *   ZELKO_PROGRESS_ADAPTER(OnProgressMethod, OnProgress);
 *   ... CheckMD5(path, digest, OnProgressMethod, &window) ...
 *
 * ZELKO_NO_PROGRESS is the method to pass for no progress calls. */
#if defined(_MSC_VER) && defined(_M_IX86)
struct ZelkoRegisterForm;
typedef void(__cdecl *ZelkoProgressCode)(struct ZelkoRegisterForm *onlyTheAdapterHasThisType);
/* Two functions. AdapterName##Call is C, so the compiler itself calls
 * PlainFunction, whatever its convention (/Gd, /Gz, /Gr, /Gv or its own
 * keyword), and refuses one that cannot be called with those arguments.
 * AdapterName##Code is naked: the compiler adds no prologue or epilogue, and
 * the assembly passes EAX and EDX on as the two stack arguments of the
 * __cdecl AdapterName##Call. Its declared type has no return value and no
 * used parameter, so no optimisation level gives the compiler a reason to
 * touch the frame. EBP keeps the adapter's own stack pointer; EBX, ESI, EDI
 * and EBP are kept by the C functions, as every C function keeps them. The
 * unused parameter is named, as C requires, with warning C4100
 * (unreferenced parameter) off for the adapter alone. */
#define ZELKO_PROGRESS_ADAPTER_CODE(AdapterName, PlainFunction)                              \
    static bool __cdecl AdapterName##Call(void *object, int32_t perMille)                  \
    {                                                                                        \
        return PlainFunction(object, ZELKO_PROGRESS_VALUE(perMille));                        \
    }                                                                                        \
    __pragma(warning(push)) __pragma(warning(disable : 4100))                                \
    static __declspec(naked) void __cdecl AdapterName##Code(struct ZelkoRegisterForm *unused) \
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
typedef bool(ZELKO_PROGRESS_CONVENTION *ZelkoProgressCode)(void *object, int32_t perMille);
#define ZELKO_PROGRESS_ADAPTER_CODE(AdapterName, PlainFunction)                              \
    static bool ZELKO_PROGRESS_CONVENTION AdapterName##Code(void *object, int32_t perMille) \
    {                                                                                        \
        return PlainFunction(object, ZELKO_PROGRESS_VALUE(perMille));                        \
    }
#endif

/* C converts between function pointers of any two types with no more than a
 * warning, so a C host's plain function passed where the register form is
 * due would compile and be called with garbage. In C on x86 the method is
 * therefore a record of one pointer: only the adapter and ZELKO_NO_PROGRESS
 * make one as it must be. Every ABI that the DLL is built for passes such a
 * record exactly as the pointer it holds (a 4-byte stack word for stdcall),
 * so C and C++ hosts call the same export. C++ refuses a function of the
 * wrong type itself, and elsewhere a plain function is the right form, so
 * there the method is the pointer. */
#if !defined(__cplusplus) && (defined(__i386__) || defined(_M_IX86))
typedef struct ZelkoProgressMethod {
    ZelkoProgressCode code;
} ZelkoProgressMethod;
#define ZELKO_NO_PROGRESS ((ZelkoProgressMethod){0})
#else
typedef ZelkoProgressCode ZelkoProgressMethod;
#ifdef __cplusplus
#define ZELKO_NO_PROGRESS (ZelkoProgressMethod())
#else
#define ZELKO_NO_PROGRESS ((ZelkoProgressMethod)0)
#endif
#endif

/* A record can still be filled by hand with a function of another form,
 * (ZelkoProgressMethod){OnProgress}, and a host's own pointer type for
 * CheckMD5 can lack its calling convention: C warns of both and goes on to
 * corrupt the stack. So from here to the end of a C translation unit, an
 * incompatible function pointer conversion is an error, as newer compilers
 * make it by default. A host that needs the old rule back writes, after the
 * #include,  #pragma GCC diagnostic warning "-Wincompatible-pointer-types"
 * (Clang: "-Wincompatible-function-pointer-types"). */
#if !defined(__cplusplus)
#if defined(__clang__)
#pragma GCC diagnostic error "-Wincompatible-function-pointer-types"
#elif defined(__GNUC__)
#pragma GCC diagnostic error "-Wincompatible-pointer-types"
#elif defined(_MSC_VER)
/* C4113: differs in parameter lists; C4133: incompatible types. */
#pragma warning(error : 4113 4133)
#endif
#endif

/* The adapter's call of the plain function must not change the object or the
 * value. C passes the object to an integer parameter, or the value to a
 * pointer or a narrower one (1000 arriving as 232 in a uint8_t), with a
 * warning at most; around the adapter those conversions are errors. A
 * conversion of sign alone changes no progress value and stays allowed. */
#if (defined(__GNUC__) || defined(__clang__)) && defined(__cplusplus)
#define ZELKO_ADAPTER_CHECKS_BEGIN                                                           \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic error \"-Wconversion\"")         \
    _Pragma("GCC diagnostic ignored \"-Wsign-conversion\"")
#define ZELKO_ADAPTER_CHECKS_END _Pragma("GCC diagnostic pop")
#elif defined(__GNUC__) || defined(__clang__)
/* In C also the object passed to an integer parameter, which C++ refuses
 * itself. */
#define ZELKO_ADAPTER_CHECKS_BEGIN                                                           \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic error \"-Wconversion\"")         \
    _Pragma("GCC diagnostic ignored \"-Wsign-conversion\"")                                  \
    _Pragma("GCC diagnostic error \"-Wint-conversion\"")
#define ZELKO_ADAPTER_CHECKS_END _Pragma("GCC diagnostic pop")
#elif defined(_MSC_VER)
/* C4047: differs in levels of indirection; C4024: different types for
 * formal and actual parameter; C4242, C4244: possible loss of data. */
#define ZELKO_ADAPTER_CHECKS_BEGIN                                                           \
    __pragma(warning(push)) __pragma(warning(error : 4047 4024 4242 4244))
#define ZELKO_ADAPTER_CHECKS_END __pragma(warning(pop))
#else
#define ZELKO_ADAPTER_CHECKS_BEGIN
#define ZELKO_ADAPTER_CHECKS_END
#endif

/* No compiler warns when the value goes to a bool parameter (1000 arriving as
 * true). In C++ the adapter hands the plain function a value that converts to
 * every type but bool, through the checked conversion above; C has no such
 * means, and a bool parameter stays the host's to avoid. */
#ifdef __cplusplus
ZELKO_ADAPTER_CHECKS_BEGIN
struct ZelkoProgressValue {
    int32_t perMille;
    template <typename Parameter> operator Parameter() const { return perMille; }

private:
    operator bool() const;
};
ZELKO_ADAPTER_CHECKS_END
#define ZELKO_PROGRESS_VALUE(perMille) ZelkoProgressValue{perMille}
#else
#define ZELKO_PROGRESS_VALUE(perMille) perMille
#endif

/* The last declaration is the host's to end, so the macro takes the
 * semicolon that a declaration takes. A scalar in braces initialises the
 * pointer as it does the record. */
#define ZELKO_PROGRESS_ADAPTER(AdapterName, PlainFunction)                                   \
    ZELKO_ADAPTER_CHECKS_BEGIN                                                               \
    ZELKO_PROGRESS_ADAPTER_CODE(AdapterName, PlainFunction)                                  \
    ZELKO_ADAPTER_CHECKS_END                                                                 \
    static const ZelkoProgressMethod AdapterName = {AdapterName##Code}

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
 * passes through CheckMD5 to the caller unchanged; the call has released
 * everything it held before the caller's __except block or catch body runs
 * (not yet while a filter runs).
 *
 * FileName: the file's full path (on Windows, in the ANSI code page, with a
 *   drive letter or a UNC form; relative paths are not resolved). Only files
 *   on disk are verified: devices, consoles and pipes answer false.
 * ExpectedText: the expected digest as 32 hexadecimal digits, in either case.
 *   The library reads it leniently and refuses no text: it takes the first
 *   32 characters two at a time and ignores the rest, so some texts that are
 *   no digest at all still match a file. Check the text with
 *   ZelkoIsDigestText before the call.
 * ProgressCode, ProgressObject: the progress method and its object;
 *   ZELKO_NO_PROGRESS means no progress calls.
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

#if defined(_MSC_VER) && !defined(__cplusplus)
#define ZELKO_INLINE static __inline
#else
#define ZELKO_INLINE static inline
#endif

/* True exactly when text is a digest as written: 32 hexadecimal digits, in
 * either case, and nothing else; false for a null text. Trim what surrounds
 * the digest (a line end, the rest of an md5sum line) first. It is stricter
 * than the library on purpose: a longer run of digits (a SHA-1, say) is no
 * MD5 digest although CheckMD5 would compare its first 32. */
ZELKO_INLINE bool ZelkoIsDigestText(const char *text)
{
    int length = 0;
    if (!text)
        return false;
    for (; text[length] != '\0'; length++) {
        const char c = text[length];
        if (length == 32 || !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return length == 32;
}

#endif
