// What became of a file, in md5sum's words: OK, FAILED (read to its end,
// and its digest differs), FAILED open or read (with the reason), or
// interrupted (Ctrl-C). The host kit's rule decides it.
#ifndef ZELKO_TOOLS_OUTCOME_H
#define ZELKO_TOOLS_OUTCOME_H

#include <string>

#include <zelko/zelko.h>

enum class Outcome { Ok, Failed, Unreadable, Missing, Interrupted };

struct Verifier {
    ZelkoCheckMD5Function checkMD5;
    bool drawProgress;
    bool quiet;
    bool status;
    bool ignoreMissing; // a missing file is Missing, and nothing is printed
};

struct Verdict {
    Outcome outcome = Outcome::Unreadable;
    std::string reason; // why the file could not be opened or read
};

// Decides what became of the file named `name` ("-" for standard input)
// against `digest`. The library's progress calls reach `method` with
// `object` (none when method is null) until Ctrl-C stops the run. Safe to
// call on several threads at once.
Verdict DecideOutcome(const Verifier &verifier, const std::string &name, const std::string &digest,
                      ZelkoProgressMethod method, void *object);

// Prints the verdict's lines as md5sum does.
void ReportOutcome(const Verifier &verifier, const std::string &name, const Verdict &verdict);

// Decides with a progress bar for the one file, and reports.
Outcome VerifyFile(const Verifier &verifier, const std::string &name, const std::string &digest);

#endif
