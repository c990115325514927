// The engine of ZELKO.dll (i686 or x64), built with the DLL's own options,
// timed with QueryPerformanceCounter over the same 256 MiB buffer as the
// native benchmark. Prints the median of the rounds in MB/s.
// Usage: dll_engine_benchmark.exe [ROUNDS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "md5/md5.h"
#include "pattern.h"

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? atoi(argv[1]) : 9;
    if (rounds < 1) {
        fprintf(stderr, "usage: dll_engine_benchmark.exe [ROUNDS]\n");
        return 2;
    }
    const std::vector<unsigned char> buffer = PatternBytes(256u << 20);

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> seconds;
    for (int round = 0; round < rounds; round++) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        MD5_CTX context;
        MD5Init(&context);
        MD5Update(&context, buffer.data(), static_cast<uint32_t>(buffer.size()));
        MD5Digest digest;
        MD5Final(&digest, &context);
        QueryPerformanceCounter(&end);
        seconds.push_back(static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
    }
    std::sort(seconds.begin(), seconds.end());
    printf("%.1f\n", static_cast<double>(buffer.size()) / seconds[seconds.size() / 2] / 1e6);
    return 0;
}
