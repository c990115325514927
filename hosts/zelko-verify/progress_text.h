// The line under the progress bar: "42 %  ·  84.0 MB of 200.0 MB  ·
// 120.5 MB/s  ·  2 s left".
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_PROGRESS_TEXT_H
#define ZELKO_HOSTS_ZELKO_VERIFY_PROGRESS_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include <string>

// "42 %": whole per cent, rounded down, so that 100 % means done; the title
// and the line under the bar both show it. Nothing yet (-1) is 0 %.
std::wstring PercentText(int32_t perMille);

// size is -1 when unknown; elapsed is since the run started.
std::wstring ProgressText(int32_t perMille, int64_t size, uint64_t elapsedMilliseconds);

// A list run's line: "3 of 12 files  ·  " and the run's ProgressText.
std::wstring ListProgressText(size_t endedFiles, size_t files, int32_t perMille, int64_t size,
                              uint64_t elapsedMilliseconds);

// "512 bytes", "1.5 KB", "84.0 MB", "4.70 GB" (units of 1024, as Explorer).
std::wstring ByteCountText(double bytes);

#endif
