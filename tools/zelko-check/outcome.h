// The one place that decides and reports what became of a file: OK, FAILED
// (read to its end, and its digest differs), FAILED open or read (with the
// system's reason), or interrupted (Ctrl-C).
#ifndef ZELKO_TOOLS_OUTCOME_H
#define ZELKO_TOOLS_OUTCOME_H

#include <string>

#include "host_platform.h"

enum class Outcome { Ok, Failed, Unreadable, Missing, Interrupted };

struct Verifier {
    CheckMD5Function checkMD5;
    bool drawProgress;
    bool quiet;
    bool status;
    bool ignoreMissing; // a missing file is Missing, and nothing is printed
};

// Verifies the file named `name` ("-" for standard input) against `digest`
// and prints its line as md5sum does.
Outcome VerifyFile(const Verifier &verifier, const std::string &name, const std::string &digest);

#endif
