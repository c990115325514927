// One line on standard error, redrawn in place while a file is verified and
// erased when it is done, so that the OK and FAILED lines stay clean.
#ifndef ZELKO_HOSTS_ZELKO_CHECK_PROGRESS_BAR_H
#define ZELKO_HOSTS_ZELKO_CHECK_PROGRESS_BAR_H

#include <stdint.h>

#include <chrono>
#include <string>

struct ProgressBar {
    bool enabled = false;
    std::string name;
    int64_t size = 0;
    int columns = 80;
    std::chrono::steady_clock::time_point start, lastDrawn;
    bool drawn = false;
};

// Bytes in megabytes with one decimal, as the progress lines show them.
std::string Megabytes(int64_t bytes);

// The bytes that perMille (0 to 1000) of size stand for, rounded down. The
// product size * perMille would overflow above about 8 PiB; split at 1000,
// no term exceeds size.
inline int64_t BytesDone(int64_t size, int32_t perMille)
{
    return size / 1000 * perMille + size % 1000 * perMille / 1000;
}

// The name as the progress lines show it (TerminalName), at most width
// characters wide: when it is wider, "..." and its end, never cut inside a
// character. shownWidth is set to its width in characters.
std::string ShortenedName(const std::string &name, size_t width, size_t *shownWidth);

void StartProgressBar(ProgressBar *bar, bool enabled, const std::string &name, int64_t size, int columns);
void DrawProgressBar(ProgressBar *bar, int32_t perMille);
void EraseProgressBar(ProgressBar *bar);

// The line itself, at most columns - 1 characters wide:
//   name [#########.........]  47.3%  15.9/33.6 MB  88.1 MB/s  0:01 left
std::string FormatProgressLine(const std::string &name, int32_t perMille, int64_t size, double seconds,
                               int columns);

#endif
