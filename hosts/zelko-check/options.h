// zelko-check's command line, read as getopt_long reads md5sum's: long
// options by any unambiguous abbreviation, short options clustered, options
// and operands in any order (with POSIXLY_CORRECT set, the first operand
// ends the options), "--" ending the options.
#ifndef ZELKO_HOSTS_ZELKO_CHECK_OPTIONS_H
#define ZELKO_HOSTS_ZELKO_CHECK_OPTIONS_H

#include <string>
#include <vector>

#include "program.h"

struct Options {
    bool check = false;
    bool quiet = false;
    bool status = false;
    bool warn = false;
    bool strict = false;
    bool ignoreMissing = false;
    int progress = -1; // -1: when standard error is a terminal
    unsigned jobs = 0; // 0: the default, from the number of processors
    std::string library;
    std::vector<std::string> operands;
};

// What the arguments call for: the run, or nothing more once help or the
// version (Finished) or a usage error (Wrong) has been printed.
enum class Parsed { Run, Finished, Wrong };
Parsed ParseOptions(const std::vector<std::string> &arguments, Options *options);

#endif
