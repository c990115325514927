// CheckMD5: the library's one export and the run of one verification.
// Everything a call obtains is held in one record and released by one
// procedure, in one order: progress stub, read buffer, file, path. The stub
// goes first although it was obtained before the buffer: its region is
// writable and executable, the one thing a host least wants left about. That
// procedure runs when the call returns, and also when an exception from the
// host's progress method unwinds through the call.
#include <zelko/zelko.h>

#include "expected_digest.h"
#include "md5/md5.h"
#include "platform.h"
#include "progress.h"
#include "progress_value.h"

namespace {

constexpr uint32_t SmallChunkSize = 0x80000;        // 524,288 bytes
constexpr uint32_t LargeChunkSize = 0x400000;       // 4,194,304 bytes
constexpr int64_t LargeFileThreshold = 0x2000000;   // 33,554,432 bytes

// Everything one call holds: what it has obtained so far, the expected
// digest and, once the file has been read, its answer.
struct CallState {
    bool pathHeld;
    SystemPath path;
    PlatformFile file;
    bool stubHeld;
    ProgressStub stub;
    unsigned char *readBuffer;
    uint32_t chunkSize;
    uint32_t pieceSize; // the most that one read asks for, and the read buffer's size
    int64_t size;
    MD5Digest expected;
    bool matches;
};

void ReleaseCallResources(void *state)
{
    CallState *held = static_cast<CallState *>(state);
    if (held->stubHeld)
        ReleaseProgressStub(&held->stub);
    if (held->readBuffer != nullptr)
        ReleaseReadBuffer(held->readBuffer, held->pieceSize);
    if (held->file != InvalidFile)
        CloseFile(held->file);
    if (held->pathHeld)
        ReleaseSystemPath(&held->path);
    held->stubHeld = false;
    held->readBuffer = nullptr;
    held->file = InvalidFile;
    held->pathHeld = false;
}

// Reads one chunk of request bytes in pieces of at most pieceSize, each into
// the start of the read buffer, and hashes each piece as it arrives. A short
// or failed piece ends the chunk: nothing is read again, and the next chunk
// goes on from where the file position stands.
void ReadAndHashChunk(const CallState *held, MD5_CTX *context, uint32_t request)
{
    uint32_t remaining = request;
    do {
        const uint32_t piece = remaining < held->pieceSize ? remaining : held->pieceSize;
        const uint32_t delivered = ReadFromFile(held->file, held->readBuffer, piece);
        MD5Update(context, held->readBuffer, delivered);
        if (delivered != piece)
            return;
        remaining -= piece;
    } while (remaining != 0);
}

// Reads the file from its start, size bytes in chunks of chunkSize, hashing
// what the reads deliver and reporting progress after every chunk. The digest
// covers only the bytes delivered, and counts only for a file that ends
// where it was measured to end.
void HashAndCompare(void *run)
{
    CallState *held = static_cast<CallState *>(run);
    const int64_t size = held->size;

    MD5_CTX context;
    MD5Init(&context);

    int64_t remaining = size;
    int64_t requested = 0;
    do {
        const uint32_t request = static_cast<int64_t>(held->chunkSize) > remaining
                                     ? static_cast<uint32_t>(remaining)
                                     : held->chunkSize;
        ReadAndHashChunk(held, &context, request);
        requested += request;

        if (!ReportProgress(&held->stub, PerMilleRequested(requested, size)))
            return;
        remaining -= request;
    } while (remaining != 0);

    // A file that goes on past its measured size was not read to its end.
    if (!FileHasEnded(held->file))
        return;
    MD5Digest computed;
    MD5Final(&computed, &context);
    held->matches = DigestsEqual(computed, held->expected);
}

// Obtains what the reads of the open file need and runs them.
bool VerifyOpenFile(CallState *held, const ProgressCallback &callback)
{
    // A size that cannot be measured is no size: a negative one would ask
    // for reads larger than the buffer.
    const int64_t size = held->size;
    if (size < 0)
        return false;
    held->chunkSize = size > LargeFileThreshold ? LargeChunkSize : SmallChunkSize;
    const uint32_t platformPiece = ReadPieceSize();
    held->pieceSize = platformPiece < held->chunkSize ? platformPiece : held->chunkSize;

    ObtainProgressStub(&held->stub, callback.ProgressCode);
    held->stubHeld = true;
    held->readBuffer = static_cast<unsigned char *>(AllocateReadBuffer(held->pieceSize));
    if (held->readBuffer == nullptr)
        return false;

    RewindFile(held->file);
    FillProgressStub(&held->stub, callback);
    RunReleasingOnUnwind(HashAndCompare, held, ReleaseCallResources, held);
    return held->matches;
}

} // namespace

extern "C" bool ZELKO_API CheckMD5(const char *FileName, const char *ExpectedText,
                                   ZelkoProgressMethod ProgressCode, void *ProgressObject)
{
    CallState held = {};
    held.expected = ParseExpectedDigest(ExpectedText);
    held.file = InvalidFile;
    bool matches = false;
    if (PrepareSystemPath(FileName, &held.path)) {
        held.pathHeld = true;
        held.size = -1;
        held.file = OpenForReading(&held.path, &held.size);
        if (held.file != InvalidFile)
            matches = VerifyOpenFile(&held, ProgressCallback{ProgressCode, ProgressObject});
    }

    ReleaseCallResources(&held);
    return matches;
}
