// One CheckMD5 call on a small cached file, in this process, beside the same
// job done with OpenSSL: open the file, read it to its end, digest it,
// compare with the expected digest's text. OpenSSL is linked into this
// benchmark only, and given the best of its habits: the digest fetched once
// and one context reused.
// Usage: small_file_benchmark FILE DIGEST [--benchmark_... options]
//   prints one line per benchmark: "<name> <microseconds per call>"
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <zelko/zelko.h>

namespace {

const char *file;
const char *expectedText;

void Zelko(benchmark::State &state)
{
    for (auto _ : state) {
        if (!CheckMD5(file, expectedText, nullptr, nullptr))
            state.SkipWithError("CheckMD5 did not verify the file");
    }
}

int HexValue(char digit)
{
    return digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
}

bool OpenSSLCheck(EVP_MD_CTX *context, const EVP_MD *md5)
{
    unsigned char expected[16];
    for (int i = 0; i < 16; i++)
        expected[i] = static_cast<unsigned char>(HexValue(expectedText[2 * i]) << 4 | HexValue(expectedText[2 * i + 1]));
    const int fd = open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    EVP_DigestInit_ex(context, md5, nullptr);
    unsigned char buffer[1 << 16];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        EVP_DigestUpdate(context, buffer, static_cast<size_t>(got));
    close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    return got == 0 && length == 16 && memcmp(digest, expected, 16) == 0;
}

void OpenSSL(benchmark::State &state)
{
    EVP_MD *md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    for (auto _ : state) {
        if (!OpenSSLCheck(context, md5))
            state.SkipWithError("OpenSSL did not verify the file");
    }
    EVP_MD_CTX_free(context);
    EVP_MD_free(md5);
}

BENCHMARK(Zelko)->Name("SmallFile/zelko")->UseRealTime();
// The same call again: how far apart two runs of one code come out.
BENCHMARK(Zelko)->Name("SmallFile/zelko-again")->UseRealTime();
BENCHMARK(OpenSSL)->Name("SmallFile/openssl")->UseRealTime();

// One line per run: its name and its time per call.
class TimeReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                printf("%s %.4f\n", run.run_name.function_name.c_str(),
                       run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (count != 3) {
        fprintf(stderr, "usage: small_file_benchmark FILE DIGEST [--benchmark_... options]\n");
        return 2;
    }
    file = arguments[1];
    expectedText = arguments[2];
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
