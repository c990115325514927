// The progress value that the host's method is told after every chunk.
#ifndef ZELKO_VERIFY_PROGRESS_VALUE_H
#define ZELKO_VERIFY_PROGRESS_VALUE_H

#include <stdint.h>

constexpr uint32_t ProgressScale = 1000; // progress in thousandths

// floor(requested * 1000 / size), exact for 0 <= requested <= size <= 2^63 - 1,
// so that the values of one run never decrease and the last pass gives 1000.
// An empty file is read to its end by its one pass: 1000.
int32_t PerMilleRequested(int64_t requested, int64_t size);

#endif
