// CheckMD5: the library's one export and the run of one verification.
// Everything a call obtains is released before it returns, in the reverse
// order of obtaining: progress stub, read buffer, file, path.
#include "zelko.h"

#include "expected_digest.h"
#include "md5/md5.h"
#include "platform.h"
#include "progress.h"

namespace {

constexpr uint32_t SmallChunkSize = 0x80000;        // 524,288 bytes
constexpr uint32_t LargeChunkSize = 0x400000;       // 4,194,304 bytes
constexpr int64_t LargeFileThreshold = 0x2000000;   // 33,554,432 bytes
constexpr int64_t ProgressScale = 1000;             // progress in thousandths

// Reads the file from its start, size bytes in chunks of chunkSize, hashing
// what every read delivers and reporting progress after every chunk. A short
// or failed read is not retried: the next read goes on from where the file
// position stands, and the digest covers only the bytes delivered.
bool HashAndCompare(PlatformFile file, int64_t size, uint32_t chunkSize, unsigned char *readBuffer,
                    const ProgressStub *stub, const MD5Digest &expected)
{
    MD5_CTX context;
    MD5Init(&context);

    int64_t remaining = size;
    int64_t requested = 0;
    do {
        const uint32_t request =
            static_cast<int64_t>(chunkSize) > remaining ? static_cast<uint32_t>(remaining) : chunkSize;
        const uint32_t delivered = ReadFromFile(file, readBuffer, request);
        MD5Update(&context, readBuffer, delivered);
        requested += request;

        // An empty file is read to its end by its one pass.
        const int64_t perMille = size == 0 ? ProgressScale : requested * ProgressScale / size;
        if (!ReportProgress(stub, static_cast<int32_t>(perMille)))
            return false;
        remaining -= request;
    } while (remaining != 0);

    MD5Digest computed;
    MD5Final(&computed, &context);
    return DigestsEqual(computed, expected);
}

// Measures the open file, obtains what the reads need and runs them.
bool VerifyOpenFile(PlatformFile file, const MD5Digest &expected, const ProgressCallback &callback)
{
    // A size that cannot be measured is no size: a negative one would ask
    // for reads larger than the buffer.
    const int64_t size = FileSeek64(file, 0, SeekFromEnd);
    if (size < 0)
        return false;
    const uint32_t chunkSize = size > LargeFileThreshold ? LargeChunkSize : SmallChunkSize;

    ProgressStub stub;
    ObtainProgressStub(&stub, callback.ProgressCode);
    unsigned char *readBuffer = static_cast<unsigned char *>(AllocatePages(chunkSize));

    bool matches = false;
    if (readBuffer != nullptr) {
        FileSeek64(file, 0, SeekFromStart);
        FillProgressStub(&stub, callback);
        matches = HashAndCompare(file, size, chunkSize, readBuffer, &stub, expected);
    }

    ReleaseProgressStub(&stub);
    if (readBuffer != nullptr)
        ReleasePages(readBuffer, chunkSize);
    return matches;
}

} // namespace

extern "C" bool ZELKO_API CheckMD5(const char *FileName, const char *ExpectedText,
                                   ZelkoProgressMethod ProgressCode, void *ProgressObject)
{
    const MD5Digest expected = ParseExpectedDigest(ExpectedText);

    SystemPath path;
    if (!PrepareSystemPath(FileName, &path))
        return false;

    bool matches = false;
    const PlatformFile file = OpenForReading(&path);
    if (file != InvalidFile) {
        matches = VerifyOpenFile(file, expected, ProgressCallback{ProgressCode, ProgressObject});
        CloseFile(file);
    }

    ReleaseSystemPath(&path);
    return matches;
}
