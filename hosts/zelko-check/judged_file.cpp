/*
 * Checks one file against an expected digest and turns the outcome into printed lines. JudgeFile
 * resolves the name, runs the check and returns a verdict without printing, so judging can happen
 * apart from reporting; ReportVerdict does the printing. CheckNamedFile joins the two for a single
 * file, with a progress bar drawn in between.
 */
#include "judged_file.h"

#include "host_platform.h"
#include "output.h"
#include "progress_bar.h"
#include "quoting.h"

namespace {

// The result is the same on every call: Ctrl-C reaches the check through StopOnInterrupt instead.
bool ZELKO_PROGRESS_CONVENTION OnBarProgress(void *object, int32_t perMille)
{
    DrawProgressBar(static_cast<ProgressBar *>(object), perMille);
    return true;
}

bool StopOnInterrupt(void *)
{
    return InterruptRequested();
}

void PrintLine(const Verifier &verifier, const std::string &name, const char *result)
{
    if (!verifier.status)
        Print(ResultName(name) + ": " + result + "\n");
}

} // namespace

FileVerdict JudgeFile(const Verifier &verifier, const std::string &name, const std::string &digest,
                      ZelkoProgressMethod method, void *object)
{
    FileVerdict verdict;
    FileCheck check;
    bool missing = false;
    // The flag missing starts out false because an implementation may leave it untouched, as the
    // POSIX one does; a failure there counts as Unreadable.
    if (!LibraryFileName(name, &check.libraryName, &verdict.reason, &missing)) {
        // Ctrl-C while standard input was copied stops the file.
        verdict.state = InterruptRequested() ? FileState::Stopped
                        : missing             ? FileState::Missing
                                              : FileState::Unreadable;
    } else {
        check.checkMD5 = verifier.checkMD5;
        check.expected = digest;
        check.method = method;
        check.object = object;
        check.stopRequested = StopOnInterrupt;
        verdict = CheckFile(check);
    }
    // Applies to both branches above, so Missing leaves this function only when missing files are
    // ignored, and ReportVerdict can pass over it in silence.
    if (verdict.state == FileState::Missing && !verifier.ignoreMissing)
        verdict.state = FileState::Unreadable;
    return verdict;
}

void ReportVerdict(const Verifier &verifier, const std::string &name, const FileVerdict &verdict)
{
    switch (verdict.state) {
    case FileState::Matches:
        if (!verifier.quiet)
            PrintLine(verifier, name, "OK");
        break;
    case FileState::DoesNotMatch:
        PrintLine(verifier, name, "FAILED");
        break;
    case FileState::Unreadable:
        // The reason is reported even when status is set, which silences only what goes through
        // PrintLine.
        Report(QuotedName(name) + ": " + verdict.reason);
        PrintLine(verifier, name, "FAILED open or read");
        break;
    case FileState::Missing:
        break;
    case FileState::Stopped:
        PrintLine(verifier, name, "interrupted");
        break;
    }
}

FileState CheckNamedFile(const Verifier &verifier, const std::string &name, const std::string &digest)
{
    ProgressBar bar;
    // The size is looked up only when the bar is drawn; 0 also stands for a size that cannot be
    // learnt.
    StartProgressBar(&bar, verifier.drawProgress, name, verifier.drawProgress ? FileSizeOf(name) : 0,
                     TerminalColumns());
    const FileVerdict verdict = JudgeFile(verifier, name, digest, OnBarProgress, &bar);
    // The bar goes first, so that the verdict's lines do not run into it.
    EraseProgressBar(&bar);
    ReportVerdict(verifier, name, verdict);
    return verdict.state;
}
