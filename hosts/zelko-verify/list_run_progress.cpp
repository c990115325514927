/*
 * Adds up the bytes read, then scales them to thousandths, falling back to ended files when the
 * list has no bytes.
 */
#include "list_run_progress.h"

RunShare RunShareOf(const std::vector<FileShare> &files, int64_t totalBytes)
{
    RunShare share;
    for (const FileShare &file : files) {
        // A size of -1 must not subtract from the sum.
        const int64_t size = file.size > 0 ? file.size : 0;
        if (file.ended) {
            share.endedFiles++;
            share.bytesRead += size;
        } else if (file.perMille > 0) {
            share.bytesRead += size * file.perMille / 1000;
        }
    }
    if (totalBytes > 0)
        share.perMille = static_cast<int32_t>(share.bytesRead * 1000 / totalBytes);
    else if (!files.empty())
        share.perMille = static_cast<int32_t>(share.endedFiles * 1000 / files.size());
    return share;
}
