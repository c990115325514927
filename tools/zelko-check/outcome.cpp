#include "outcome.h"

#include "output.h"
#include "progress_bar.h"
#include "quoting.h"

namespace {

bool OnProgress(ProgressBar *bar, int32_t perMille)
{
    if (InterruptRequested())
        return false;
    DrawProgressBar(bar, perMille);
    return true;
}

// The library calls this form; it hands over to the bar above.
bool ZELKO_PROGRESS_CONVENTION ProgressMethod(void *object, int32_t perMille)
{
    return OnProgress(static_cast<ProgressBar *>(object), perMille);
}

// CheckMD5's answer, interrupted or not.
Outcome CallLibrary(const Verifier &verifier, const std::string &name, const std::string &fileName,
                    const std::string &digest)
{
    ProgressBar bar;
    StartProgressBar(&bar, verifier.drawProgress, name, verifier.drawProgress ? FileSizeOf(name) : 0,
                     TerminalColumns());
    const bool matches = verifier.checkMD5(fileName.c_str(), digest.c_str(), ProgressMethod, &bar);
    EraseProgressBar(&bar);
    if (InterruptRequested())
        return Outcome::Interrupted;
    return matches ? Outcome::Ok : Outcome::Failed;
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

Outcome VerifyFile(const Verifier &verifier, const std::string &name, const std::string &digest)
{
    std::string fileName, reason;
    Outcome outcome = Outcome::Unreadable;
    if (LibraryFileName(name, &fileName, &reason)) {
        outcome = CallLibrary(verifier, name, fileName, digest);
        if (outcome == Outcome::Failed)
            outcome = Diagnose(name, &reason);
    }
    if (outcome == Outcome::Missing && !verifier.ignoreMissing)
        outcome = Outcome::Unreadable;

    switch (outcome) {
    case Outcome::Ok:
        if (!verifier.quiet)
            PrintLine(verifier, name, "OK");
        break;
    case Outcome::Failed:
        PrintLine(verifier, name, "FAILED");
        break;
    case Outcome::Unreadable:
        Report(QuotedName(name) + ": " + reason);
        PrintLine(verifier, name, "FAILED open or read");
        break;
    case Outcome::Missing:
        break;
    case Outcome::Interrupted:
        PrintLine(verifier, name, "interrupted");
        break;
    }
    return outcome;
}
