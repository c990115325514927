#include "file_check.h"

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
        const int32_t perMille =
            read.size > 0 ? static_cast<int32_t>((bytesRead < read.size ? bytesRead : read.size) * 1000 / read.size) : 0;
        read.check->readProgress(read.check->object, perMille);
    }
    return StopRequested(*read.check);
}

std::string HexDigits(const MD5Digest &digest)
{
    const char hex[] = "0123456789abcdef";
    std::string digits;
    for (unsigned char byte : digest.bytes) {
        digits += hex[byte >> 4];
        digits += hex[byte & 15];
    }
    return digits;
}

// Stands between the library and the host's method: stops the call when
// the host asks or its method answers false, and remembers that it did.
struct CallProgress {
    const FileCheck *check;
    bool stopped;
};

bool ZELKO_PROGRESS_CONVENTION OnCallProgress(void *object, int32_t perMille)
{
    CallProgress *call = static_cast<CallProgress *>(object);
    const FileCheck &check = *call->check;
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
    if (DigestsEqual(digest, ParseExpectedDigest(check.expected.c_str()))) {
        verdict.state = FileState::Unreadable;
        verdict.reason = ReadInFullOrChangedReason;
    } else {
        verdict.state = FileState::DoesNotMatch;
        verdict.digest = HexDigits(digest);
    }
    return verdict;
}

} // namespace

FileVerdict CheckFile(const FileCheck &check)
{
    FileVerdict verdict;
    HeldFile file;
    switch (OpenHeldFile(check.libraryName, &file, &verdict.reason)) {
    case HeldOpen::Missing:
        verdict.state = FileState::Missing;
        return verdict;
    case HeldOpen::Refused:
        verdict.state = FileState::Unreadable;
        return verdict;
    case HeldOpen::Opened:
        break;
    }
    if (check.size != nullptr)
        *check.size = HeldFileSize(file);

    CallProgress call{&check, false};
    const bool matches = check.checkMD5(check.libraryName.c_str(), check.expected.c_str(), OnCallProgress, &call);
    if (call.stopped)
        verdict.state = FileState::Stopped;
    else if (matches)
        verdict.state = FileState::Matches;
    else
        verdict = ExplainFalseAnswer(check, file);
    CloseHeldFile(file);
    return verdict;
}
