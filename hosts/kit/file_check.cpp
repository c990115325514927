#include "file_check.h"

#include <condition_variable>
#include <mutex>

#include "md5/md5.h"
#include "verify/expected_digest.h"

const char ReadInFullOrChangedReason[] = "the file could not be read in full or changed while it was verified";

namespace {

bool StopRequested(const FileCheck &check)
{
    return check.stopRequested != nullptr && check.stopRequested(check.stopObject);
}

// The host's own read: its progress, and whether to stop.
struct OwnRead {
    const FileCheck *check;
    int64_t size;
};

bool OwnReadGoesOn(const void *object, int64_t bytesRead)
{
    const OwnRead &read = *static_cast<const OwnRead *>(object);
    if (read.check->readProgress != nullptr) {
        // The count is capped at the size taken before the read, so a file that grows meanwhile
        // stays at 1000: with size 2000, 1500 bytes give 750 and 2500 give 1000. An empty file
        // reports 0, which also avoids dividing by zero.
        const int32_t perMille =
            read.size > 0 ? static_cast<int32_t>((bytesRead < read.size ? bytesRead : read.size) * 1000 / read.size) : 0;
        read.check->readProgress(read.check->object, perMille);
    }
    return StopRequested(*read.check);
}

// Stands between the library and the host's method: stops the call when
// the host asks or its method answers false, and remembers that it did.
struct CallProgress {
    const FileCheck *check;
    bool stopped;
    int32_t lastPerMille; // -1 before the first progress call
};

bool ZELKO_PROGRESS_CONVENTION OnCallProgress(void *object, int32_t perMille)
{
    CallProgress *call = static_cast<CallProgress *>(object);
    const FileCheck &check = *call->check;
    call->lastPerMille = perMille;
    if (StopRequested(check) ||
        (check.method != nullptr && !check.method(check.object, perMille))) {
        call->stopped = true;
        return false;
    }
    return true;
}

// After a false answer: what the held file holds, against the expected
// digest parsed as the library parses it.
FileVerdict ExplainFalseAnswer(const FileCheck &check, const HeldFile &file)
{
    FileVerdict verdict;
    MD5_CTX context;
    MD5Init(&context);
    const OwnRead read{&check, HeldFileSize(file)};
    switch (ReadHeldFile(file, &context, OwnReadGoesOn, &read, &verdict.reason)) {
    case HeldRead::Stopped:
        verdict.state = FileState::Stopped;
        return verdict;
    case HeldRead::Failed:
        verdict.state = FileState::Unreadable;
        return verdict;
    case HeldRead::Complete:
        break;
    }
    MD5Digest digest;
    MD5Final(&digest, &context);
    // The held file has the expected digest although checkMD5 said no, so calling it a mismatch
    // would be wrong; the verdict blames the reading instead.
    if (DigestsEqual(digest, ParseExpectedDigest(check.expected.c_str()))) {
        verdict.state = FileState::Unreadable;
        verdict.reason = ReadInFullOrChangedReason;
    } else {
        verdict.state = FileState::DoesNotMatch;
        verdict.digest = HexDigits(digest);
    }
    return verdict;
}

// The library's answer; *stopped when the host stopped the call,
// *readToTheEnd when its last progress call was at the file's end.
bool AskLibrary(const FileCheck &check, bool *stopped, bool *readToTheEnd)
{
    CallProgress call{&check, false, -1};
    const bool matches = check.checkMD5(check.libraryName.c_str(), check.expected.c_str(), OnCallProgress, &call);
    *stopped = call.stopped;
    *readToTheEnd = call.lastPerMille == 1000;
    return matches;
}

// Opens, checks and lets go of the file; *shortOfDescriptors when it could
// not be read because the process was at its limit of open files.
FileVerdict CheckOnce(const FileCheck &check, bool *shortOfDescriptors)
{
    FileVerdict verdict;
    HeldFile file;
    HeldOpen opened = OpenHeldFile(check.libraryName, &file, &verdict.reason);
    if (opened == HeldOpen::Missing || opened == HeldOpen::Refused) {
        verdict.state = opened == HeldOpen::Missing ? FileState::Missing : FileState::Unreadable;
        return verdict;
    }
    bool held = opened == HeldOpen::Opened;
    const HeldStamp before = held ? file.opened : HeldStamp();
    if (check.size != nullptr)
        *check.size = held ? before.size : -1;

    uint64_t deliveredBefore = 0, deliveredAfter = 0;
    const bool counted = held && BytesDeliveredSoFar(&deliveredBefore);
    bool stopped = false, readToTheEnd = false;
    bool matches = AskLibrary(check, &stopped, &readToTheEnd);
    // Counted again only where a false answer asks for it: a matching file,
    // the common case, pays one look at the figure, not two.
    const bool deliveredInFull = !matches && counted && BytesDeliveredSoFar(&deliveredAfter) &&
                                 deliveredAfter - deliveredBefore == static_cast<uint64_t>(before.size);
    // A process at its limit of open files may have left the library no
    // descriptor beside the held file: it is asked again without it.
    if (held && !matches && !stopped && HeldFileTookTheLastDescriptor(file)) {
        CloseHeldFile(file);
        held = false;
        matches = AskLibrary(check, &stopped, &readToTheEnd);
    }
    if (stopped) {
        verdict.state = FileState::Stopped;
    } else if (matches) {
        verdict.state = FileState::Matches;
    } else if (held && readToTheEnd && deliveredInFull && before.size > 0 &&
               HeldFileUnchangedSince(file, check.libraryName, before)) {
        // Read to its end with no stop, every byte delivered, the same
        // file, unchanged: the digest of what the library read was not the
        // expected one. An empty file is read again, which costs nothing: a
        // file whose status says empty may still hold bytes (those of /proc).
        verdict.state = FileState::DoesNotMatch;
    } else if (!held && (opened = OpenHeldFile(check.libraryName, &file, &verdict.reason)) != HeldOpen::Opened) {
        // Asked without holding the file, and it cannot be held now to tell
        // why: the library could not read it either.
        verdict.state = FileState::Unreadable;
        *shortOfDescriptors = opened == HeldOpen::NoDescriptor;
    } else {
        held = true;
        verdict = ExplainFalseAnswer(check, file);
        // What the library could not read, the host read to the expected
        // digest: with the process near its limit, the library may have
        // found no descriptor that another thread had not taken.
        *shortOfDescriptors = verdict.reason == ReadInFullOrChangedReason && DescriptorsNearTheirLimit();
    }
    if (held)
        CloseHeldFile(file);
    return verdict;
}

// Checks under way in the process (not waiting to try again), and how many
// have started and ended: a check that found the process at its limit of
// open files while others held theirs waits for one of them to end, and
// tries again.
std::mutex checksLock;
std::condition_variable checkEnded;
unsigned checksHolding = 0;
uint64_t checksStarted = 0, checksEnded = 0;

} // namespace

std::string HexDigits(const MD5Digest &digest)
{
    const char hex[] = "0123456789abcdef";
    std::string digits;
    // High half first, so a byte of 10 becomes "0a" and the text always has two digits per byte.
    for (unsigned char byte : digest.bytes) {
        digits += hex[byte >> 4];
        digits += hex[byte & 15];
    }
    return digits;
}

FileVerdict CheckFile(const FileCheck &check)
{
    std::unique_lock<std::mutex> lock(checksLock);
    for (;;) {
        const uint64_t startedBefore = checksStarted++, endedBefore = checksEnded;
        const bool othersHeld = checksHolding++ > 0;
        lock.unlock();
        bool shortOfDescriptors = false;
        const FileVerdict verdict = CheckOnce(check, &shortOfDescriptors);
        lock.lock();
        checksHolding--;
        // Short of descriptors with no other check under way from start to
        // end, the process has none to spare: that is the answer.
        const bool alone = !othersHeld && checksStarted == startedBefore + 1 && checksEnded == endedBefore;
        if (!shortOfDescriptors || alone) {
            checksEnded++;
            checkEnded.notify_all();
            return verdict;
        }
        const uint64_t ended = checksEnded;
        checkEnded.wait(lock, [ended] { return checksEnded != ended || checksHolding == 0; });
    }
}
