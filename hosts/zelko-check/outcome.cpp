#include "outcome.h"

#include "output.h"
#include "progress_bar.h"
#include "quoting.h"

namespace {

// Stands between the library and the caller's method: stops the run on
// Ctrl-C and remembers that it did.
struct CallProgress {
    ZelkoProgressMethod method;
    void *object;
    bool stopped;
};

bool ZELKO_PROGRESS_CONVENTION OnCallProgress(void *object, int32_t perMille)
{
    CallProgress *call = static_cast<CallProgress *>(object);
    if (InterruptRequested()) {
        call->stopped = true;
        return false;
    }
    return call->method == nullptr || call->method(call->object, perMille);
}

bool ZELKO_PROGRESS_CONVENTION OnBarProgress(void *object, int32_t perMille)
{
    DrawProgressBar(static_cast<ProgressBar *>(object), perMille);
    return true;
}

// CheckMD5 answers false for a mismatch and for a file it could not open
// or read alike. Only then is the file read once more, here, to tell them
// apart: a file that reads to its end did not match.
Outcome Diagnose(const std::string &name, std::string *reason)
{
    switch (ReadToEnd(name, reason)) {
    case FileRead::Complete: return Outcome::Failed;
    case FileRead::Missing: return Outcome::Missing;
    case FileRead::Failed: return Outcome::Unreadable;
    case FileRead::Interrupted: return Outcome::Interrupted;
    }
    return Outcome::Unreadable;
}

void PrintLine(const Verifier &verifier, const std::string &name, const char *result)
{
    if (!verifier.status)
        Print(ResultName(name) + ": " + result + "\n");
}

} // namespace

Verdict DecideOutcome(const Verifier &verifier, const std::string &name, const std::string &digest,
                      ZelkoProgressMethod method, void *object)
{
    Verdict verdict;
    std::string fileName;
    if (LibraryFileName(name, &fileName, &verdict.reason)) {
        CallProgress call{method, object, false};
        const bool matches = verifier.checkMD5(fileName.c_str(), digest.c_str(), OnCallProgress, &call);
        if (call.stopped)
            verdict.outcome = Outcome::Interrupted;
        else if (matches)
            verdict.outcome = Outcome::Ok;
        else
            verdict.outcome = Diagnose(name, &verdict.reason);
    }
    if (verdict.outcome == Outcome::Missing && !verifier.ignoreMissing)
        verdict.outcome = Outcome::Unreadable;
    return verdict;
}

void ReportOutcome(const Verifier &verifier, const std::string &name, const Verdict &verdict)
{
    switch (verdict.outcome) {
    case Outcome::Ok:
        if (!verifier.quiet)
            PrintLine(verifier, name, "OK");
        break;
    case Outcome::Failed:
        PrintLine(verifier, name, "FAILED");
        break;
    case Outcome::Unreadable:
        Report(QuotedName(name) + ": " + verdict.reason);
        PrintLine(verifier, name, "FAILED open or read");
        break;
    case Outcome::Missing:
        break;
    case Outcome::Interrupted:
        PrintLine(verifier, name, "interrupted");
        break;
    }
}

Outcome VerifyFile(const Verifier &verifier, const std::string &name, const std::string &digest)
{
    ProgressBar bar;
    StartProgressBar(&bar, verifier.drawProgress, name, verifier.drawProgress ? FileSizeOf(name) : 0,
                     TerminalColumns());
    const Verdict verdict = DecideOutcome(verifier, name, digest, OnBarProgress, &bar);
    EraseProgressBar(&bar);
    ReportOutcome(verifier, name, verdict);
    return verdict.outcome;
}
