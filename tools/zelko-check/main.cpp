// zelko-check: verifies files against their MD5 digests through CheckMD5,
// loaded like any host loads it, with md5sum's check lists and habits.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "check_list.h"
#include "host_platform.h"
#include "progress_bar.h"

namespace {

const char Tool[] = "zelko-check";
const char Version[] = ZELKO_VERSION_STRING;
// 130 follows the shell convention of 128 plus the signal number, 2 for SIGINT.
constexpr int ExitOk = 0, ExitFailed = 1, ExitUsage = 2, ExitInterrupted = 130;

void PrintHelp()
{
    printf("Usage: %s [OPTION]... FILE DIGEST\n"
           "  or:  %s [OPTION]... -c [LIST]...\n"
           "Verify that files have the MD5 digests they should have.\n"
           "\n"
           "With FILE and DIGEST, check one file against 32 hexadecimal digits.\n"
           "With -c, check every file of each LIST, as md5sum writes them:\n"
           "  <digest>  <path>, <digest> *<path> or MD5 (<path>) = <digest>.\n"
           "Paths in a list are relative to the working directory. With no LIST,\n"
           "or when LIST is -, read standard input.\n"
           "\n"
           "  -c, --check       read digests and paths from the LISTs and check them\n"
           "      --quiet       don't print OK for each file that is verified\n"
           "      --status      print nothing; the exit status tells the result\n"
           "      --strict      exit non-zero for improperly formatted list lines\n"
           "      --progress    draw a progress bar on standard error\n"
           "      --no-progress don't (the default when standard error is no terminal)\n"
           "      --library PATH  the ZELKO library to use (default: the one beside\n"
           "                    this program)\n"
           "      --help        show this help and exit\n"
           "      --version     show the version and exit\n"
           "\n"
           "Exit status: 0 when every file is OK, 1 when any failed or could not be\n"
           "read, 2 for a usage error, 130 when interrupted by Ctrl-C.\n",
           Tool, Tool);
}

int UsageError(const std::string &message)
{
    fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", Tool, message.c_str(), Tool);
    return ExitUsage;
}

struct Options {
    bool check = false;
    bool quiet = false;
    bool status = false;
    bool strict = false;
    int progress = -1; // -1: when standard error is a terminal
    std::string library;
    std::vector<std::string> operands;
};

// Failed and Unreadable both lead to exit status 1, but CheckList counts them apart for its
// warnings.
enum class Outcome { Ok, Failed, Unreadable, Interrupted };

struct Verifier {
    CheckMD5Function checkMD5;
    bool drawProgress;
    bool quiet;
    bool status;
};

// Runs inside checkMD5, between chunks of the file. False makes the library stop and answer false,
// so Ctrl-C takes effect at the next report and not in the middle of a chunk.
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

void PrintResult(const Verifier &verifier, const std::string &path, const char *result)
{
    // --status silences every result, --quiet only OK; an interrupted file is still named under
    // --quiet.
    if (verifier.status || (verifier.quiet && strcmp(result, "OK") == 0))
        return;
    printf("%s: %s\n", path.c_str(), result);
    // Flushed at once so that results keep their place among the messages on standard error when
    // output goes to a file or pipe.
    fflush(stdout);
}

// Probes the file first, because checkMD5 answers only true or false and can't give the reason for
// a failed open. The library gets the full path, while messages keep the path as the user or the
// list wrote it.
Outcome Verify(const Verifier &verifier, const std::string &path, const std::string &digest)
{
    int64_t size = 0;
    std::string fullPath, reason;
    if (!ProbeReadable(path, &size, &reason) || !MakeFullPath(path, &fullPath, &reason)) {
        fprintf(stderr, "%s: %s: %s\n", Tool, path.c_str(), reason.c_str());
        PrintResult(verifier, path, "FAILED open or read");
        return Outcome::Unreadable;
    }

    ProgressBar bar;
    StartProgressBar(&bar, verifier.drawProgress, path, size, TerminalColumns());
    const bool matches = verifier.checkMD5(fullPath.c_str(), digest.c_str(), ProgressMethod, &bar);
    // The bar goes before any result is printed, or the two could share a line on the terminal.
    EraseProgressBar(&bar);

    // Asked before matches is used: a run stopped by Ctrl-C also answers false and would otherwise
    // be printed as FAILED. A Ctrl-C after the last report counts as an interruption too, even
    // when the digest matched.
    if (InterruptRequested()) {
        PrintResult(verifier, path, "interrupted");
        return Outcome::Interrupted;
    }
    PrintResult(verifier, path, matches ? "OK" : "FAILED");
    return matches ? Outcome::Ok : Outcome::Failed;
}

void Warn(const Verifier &verifier, int count, const char *one, const char *many)
{
    if (count == 0 || verifier.status)
        return;
    fprintf(stderr, "%s: WARNING: %d %s\n", Tool, count, count == 1 ? one : many);
}

// Checks one list; ExitOk only when every entry was verified OK.
int CheckList(const Verifier &verifier, const std::string &listName, bool strict)
{
    const bool fromStandardInput = listName == "-";
    const std::string shownName = fromStandardInput ? "standard input" : listName;
    std::ifstream file;
    if (!fromStandardInput) {
        // Binary mode keeps line ends as they are in the file, so on Windows a carriage return
        // reaches the parser.
        file.open(listName, std::ios::binary);
        if (!file) {
            fprintf(stderr, "%s: %s: %s\n", Tool, shownName.c_str(), strerror(errno));
            return ExitFailed;
        }
    }
    std::istream &list = fromStandardInput ? std::cin : file;

    CheckListParser parser;
    int entries = 0, improper = 0, unreadable = 0, mismatched = 0;
    std::string line;
    while (std::getline(list, line)) {
        ListEntry entry;
        const LineKind kind = parser.Parse(line, &entry);
        if (kind == LineKind::Skipped)
            continue;
        // Standard input is already being read as the list, so an entry for - can't be checked
        // from it and counts as improper.
        if (kind == LineKind::Improper || (fromStandardInput && entry.path == "-")) {
            improper++;
            continue;
        }
        entries++;
        switch (Verify(verifier, entry.path, entry.digest)) {
        case Outcome::Ok:
            break;
        case Outcome::Failed:
            mismatched++;
            break;
        case Outcome::Unreadable:
            unreadable++;
            break;
        case Outcome::Interrupted:
            return ExitInterrupted;
        }
    }

    // A list without a single usable entry fails even without --strict, and this message appears
    // under --status too. An empty list ends here as well.
    if (entries == 0) {
        fprintf(stderr, "%s: %s: no properly formatted checksum lines found\n", Tool, shownName.c_str());
        return ExitFailed;
    }
    Warn(verifier, improper, "line is improperly formatted", "lines are improperly formatted");
    Warn(verifier, unreadable, "listed file could not be read", "listed files could not be read");
    Warn(verifier, mismatched, "computed checksum did NOT match", "computed checksums did NOT match");
    // Improper lines count only when strict is set: 5 entries OK and 1 improper line give ExitOk,
    // but ExitFailed with --strict.
    return unreadable == 0 && mismatched == 0 && (!strict || improper == 0) ? ExitOk : ExitFailed;
}

// The library's own parse takes whatever text it gets, so a mistyped digest has to be stopped here
// or it would show up as a mismatch.
bool IsDigest(const std::string &text)
{
    return text.size() == 32 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// Parses the command line; returns -1 to go on, or the exit status.
int ParseOptions(int argc, char **argv, Options *options)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        const std::string argument = argv[i];
        // A lone - is an operand, which CheckList takes as standard input. The test for an empty
        // argument comes before its first character is looked at, and after -- even --quiet is an
        // operand.
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            options->operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-c" || argument == "--check") {
            options->check = true;
        } else if (argument == "--quiet") {
            options->quiet = true;
        } else if (argument == "--status") {
            options->status = true;
        } else if (argument == "--strict") {
            options->strict = true;
        } else if (argument == "--progress") {
            options->progress = 1;
        } else if (argument == "--no-progress") {
            options->progress = 0;
        } else if (argument == "--library" || argument.rfind("--library=", 0) == 0) {
            // Checked before argv[++i] below, which would otherwise pass on the null pointer at
            // argv[argc].
            if (argument == "--library" && i + 1 == argc)
                return UsageError("option '--library' needs a PATH");
            // The next argument is taken whatever it looks like, even with a leading dash. An
            // empty PATH leaves library empty, and main then uses the default.
            options->library = argument == "--library" ? argv[++i] : argument.substr(strlen("--library="));
        } else if (argument == "--help") {
            // Help and version end the parse where they stand: an unknown option before them is
            // reported instead, one after them is never seen.
            PrintHelp();
            return ExitOk;
        } else if (argument == "--version") {
            printf("%s (ZELKO) %s\n", Tool, Version);
            return ExitOk;
        } else {
            return UsageError("unrecognized option '" + argument + "'");
        }
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    const int parsed = ParseOptions(argc, argv, &options);
    if (parsed >= 0)
        return parsed;

    // Usage is settled before the library is loaded, so a wrong command line gives exit status 2
    // even where no library can be found.
    if (!options.check) {
        if (options.operands.size() != 2)
            return UsageError(options.operands.empty() ? "missing FILE and DIGEST, or -c LIST"
                                                       : "expected FILE and DIGEST, or -c LIST");
        if (!IsDigest(options.operands[1]))
            return UsageError("'" + options.operands[1] + "' is not an MD5 digest: expected 32 hexadecimal digits");
    }
    if (options.check && options.operands.empty())
        options.operands.push_back("-");

    const std::string libraryPath = options.library.empty() ? DefaultLibraryPath() : options.library;
    std::string reason;
    const CheckMD5Function checkMD5 = LoadCheckMD5(libraryPath, &reason);
    if (checkMD5 == nullptr) {
        fprintf(stderr, "%s: cannot load the ZELKO library: %s\n", Tool, reason.c_str());
        return ExitFailed;
    }

    // From here on Ctrl-C only sets a flag, which the progress method and Verify look at.
    CatchInterrupt();
    const bool drawProgress = options.progress == 1 || (options.progress == -1 && StandardErrorIsTerminal());
    // --status wins over --progress: no bar is drawn then.
    const Verifier verifier{checkMD5, drawProgress && !options.status, options.quiet, options.status};

    if (!options.check) {
        switch (Verify(verifier, options.operands[0], options.operands[1])) {
        case Outcome::Ok:
            return ExitOk;
        case Outcome::Interrupted:
            return ExitInterrupted;
        default:
            return ExitFailed;
        }
    }

    int status = ExitOk;
    // A failed list doesn't stop the later ones, and a later good list doesn't clear the failure:
    // statuses 1 then 0 give 1. Only an interruption ends the loop early.
    for (const std::string &list : options.operands) {
        const int listStatus = CheckList(verifier, list, options.strict);
        if (listStatus == ExitInterrupted)
            return ExitInterrupted;
        if (listStatus != ExitOk)
            status = ExitFailed;
    }
    return status;
}
