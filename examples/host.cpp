// A C++ host whose method stops the call by throwing a C++ exception, which
// main catches: it shows what the host authors' guide says of exceptions (in
// the 64-bit DLL the exception reaches the catch; in the 32-bit DLL the
// program ends in std::terminate).
// Usage: host FILE DIGEST   (FILE a full path; "caught: ..." and exit 0 when
//   the exception arrived, exit 1 when the call returned)
#include <cstdio>
#include <stdexcept>
#include <string>

#include <zelko/zelko.h>

static bool Throwing(void *, int32_t perMille)
{
    throw std::runtime_error("thrown at " + std::to_string(perMille));
}
ZELKO_PROGRESS_ADAPTER(ThrowingMethod, Throwing);

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    try {
        CheckMD5(argv[1], argv[2], ThrowingMethod, nullptr);
    } catch (const std::exception &exception) {
        std::printf("caught: %s\n", exception.what());
        return 0;
    }
    std::puts("the call returned");
    return 1;
}
