// The MD5 engine beside OpenSSL's MD5, and beside itself, on the same 256 MiB
// buffer, in one process, repetitions interleaved; prints the throughputs and
// the ratio of the medians. OpenSSL is linked into this benchmark only.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "md5/md5.h"
#include "pattern.h"

namespace {

constexpr size_t BufferSize = 256u << 20;

const std::vector<unsigned char> &Buffer()
{
    static const std::vector<unsigned char> buffer = PatternBytes(BufferSize);
    return buffer;
}

void Zelko(benchmark::State &state)
{
    const std::vector<unsigned char> &buffer = Buffer();
    for (auto _ : state) {
        MD5_CTX context;
        MD5Init(&context);
        MD5Update(&context, buffer.data(), static_cast<uint32_t>(buffer.size()));
        MD5Digest digest;
        MD5Final(&digest, &context);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}

void OpenSSL(benchmark::State &state)
{
    const std::vector<unsigned char> &buffer = Buffer();
    for (auto _ : state) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(buffer.data(), buffer.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}

BENCHMARK(Zelko)->Name("MD5/zelko")->Unit(benchmark::kMillisecond)->UseRealTime();
// The same engine again: how far apart two runs of one code come out.
BENCHMARK(Zelko)->Name("MD5/zelko-again")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenSSL)->Name("MD5/openssl")->Unit(benchmark::kMillisecond)->UseRealTime();

// Remembers the median throughput of each benchmark.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.counters.at("bytes_per_second");
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char **argv)
{
    // Interleaved repetitions unless the command line says otherwise.
    std::vector<char *> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {repetitions, interleave, aggregates});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    Buffer();

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const auto &median : reporter.medians)
        printf("median %s %.1f MB/s\n", median.first.c_str(), median.second / 1e6);
    const auto ours = reporter.medians.find("MD5/zelko");
    const auto peer = reporter.medians.find("MD5/openssl");
    if (ours != reporter.medians.end() && peer != reporter.medians.end())
        printf("zelko/openssl %.3f\n", ours->second / peer->second);
    return 0;
}
