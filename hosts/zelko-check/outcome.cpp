/*
 * Checks single files and turns the results into outcomes and printed lines. PrepareFile opens a
 * file, DecideOutcome checks it and yields a Verdict without printing, and ReportOutcome prints
 * that verdict, so opening, checking and reporting can happen at different times. VerifyFile runs
 * the whole path for one file with a progress bar.
 */
#include "outcome.h"

#include "file_check.h"
#include "host_platform.h"
#include "output.h"
#include "progress_bar.h"
#include "quoting.h"

namespace {

// Returns true whatever happens; an interrupt is noticed through StopOnInterrupt instead.
bool ZELKO_PROGRESS_CONVENTION OnBarProgress(void *object, int32_t perMille)
{
    DrawProgressBar(static_cast<ProgressBar *>(object), perMille);
    return true;
}

bool StopOnInterrupt(void *)
{
    return InterruptRequested();
}

Outcome OutcomeOf(FileState state)
{
    switch (state) {
    case FileState::Matches: return Outcome::Ok;
    case FileState::DoesNotMatch: return Outcome::Failed;
    case FileState::Unreadable: return Outcome::Unreadable;
    case FileState::Missing: return Outcome::Missing;
    case FileState::Stopped: return Outcome::Interrupted;
    }
    // Reached only by a value outside the enumerators, which then cannot pass as OK.
    return Outcome::Unreadable;
}

void PrintLine(const Verifier &verifier, const std::string &name, const char *result)
{
    if (!verifier.status)
        Print(ResultName(name) + ": " + result + "\n");
}

} // namespace

void PrepareFile(const std::string &name, PreparedFile *prepared)
{
    prepared->named = LibraryFileName(name, &prepared->libraryName, &prepared->reason, &prepared->missing);
    if (prepared->named)
        OpenFileToCheck(prepared->libraryName, &prepared->file);
}

void ReleasePreparedFile(PreparedFile *prepared)
{
    CloseFileToCheck(&prepared->file);
}

Verdict DecideOutcome(const Verifier &verifier, const std::string &name, const std::string &digest,
                      ZelkoProgressMethod method, void *object, PreparedFile *prepared)
{
    // Used only when the caller prepared nothing; prepared then points to it, so the rest has one
    // path.
    PreparedFile own;
    if (prepared == nullptr) {
        PrepareFile(name, &own);
        prepared = &own;
    }
    Verdict verdict;
    verdict.reason = prepared->reason;
    FileCheck check;
    if (!prepared->named) {
        // A Verdict starts as Unreadable, so a name that fails for another reason keeps that
        // outcome.
        if (prepared->missing)
            verdict.outcome = Outcome::Missing;
    } else {
        // Moving the name out means a PreparedFile serves for one decision only.
        check.libraryName = std::move(prepared->libraryName);
        check.checkMD5 = verifier.checkMD5;
        check.expected = digest;
        check.method = method;
        check.object = object;
        check.stopRequested = StopOnInterrupt;
        const FileVerdict fileVerdict = CheckOpenedFile(check, &prepared->file);
        verdict.outcome = OutcomeOf(fileVerdict.state);
        verdict.reason = fileVerdict.reason;
    }
    // A file the caller prepared stays open until ReleasePreparedFile.
    if (prepared == &own)
        CloseFileToCheck(&own.file);
    // Covers a file found missing by name or during the check. The reason is kept, so
    // ReportOutcome can print it.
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
        // Report is called even under --status, where PrintLine prints nothing.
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
    // The size is looked up only when a bar will show it.
    StartProgressBar(&bar, verifier.drawProgress, name, verifier.drawProgress ? FileSizeOf(name) : 0,
                     TerminalColumns());
    const Verdict verdict = DecideOutcome(verifier, name, digest, OnBarProgress, &bar);
    // The bar must go before the result is printed, or both would share a line.
    EraseProgressBar(&bar);
    ReportOutcome(verifier, name, verdict);
    return verdict.outcome;
}
