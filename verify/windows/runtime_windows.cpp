// The DLL links no C runtime; the compiler still emits calls to these two
// for block copies and fills. The build keeps it from turning these loops
// back into calls to themselves (-fno-tree-loop-distribute-patterns).
#include <stddef.h>

extern "C" void *memcpy(void *destination, const void *source, size_t count)
{
    unsigned char *to = static_cast<unsigned char *>(destination);
    const unsigned char *from = static_cast<const unsigned char *>(source);
    while (count-- != 0)
        *to++ = *from++;
    return destination;
}

extern "C" void *memset(void *destination, int value, size_t count)
{
    unsigned char *to = static_cast<unsigned char *>(destination);
    while (count-- != 0)
        *to++ = static_cast<unsigned char>(value);
    return destination;
}
