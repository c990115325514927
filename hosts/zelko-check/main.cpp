// zelko-check: verifies files against their MD5 digests through CheckMD5,
// loaded like any host loads it, with md5sum's check lists and habits.
// The run the options call for and its exit status; a list's own run is
// list_check.cpp's.
#include <string>
#include <vector>

#include <zelko/zelko.h>

#include "check_pipeline.h"
#include "default_jobs.h"
#include "host_platform.h"
#include "judged_file.h"
#include "library_loading.h"
#include "list_check.h"
#include "list_progress.h"
#include "options.h"
#include "output.h"
#include "system_locale.h"

namespace {

// The run the options call for; true only when every file was verified OK.
bool Run(const Options &options, bool *readStandardInput)
{
    const std::string libraryPath = options.library.empty() ? DefaultLibraryPath() : options.library;
    std::string reason;
    const ZelkoCheckMD5Function checkMD5 = LoadCheckMD5(libraryPath, &reason);
    if (checkMD5 == nullptr) {
        Report("cannot load the ZELKO library: " + reason);
        return false;
    }

    CatchInterrupt();
    const bool drawProgress =
        !options.status && (options.progress == 1 || (options.progress == -1 && StandardErrorIsTerminal()));
    if (drawProgress)
        TakeTheLocale(); // for the progress line's figures
    const Verifier verifier{checkMD5, drawProgress, options.quiet, options.status, options.ignoreMissing};

    if (!options.check) {
        *readStandardInput = options.operands[0] == "-";
        return CheckNamedFile(verifier, options.operands[0], options.operands[1]) == FileState::Matches;
    }

    const std::vector<std::string> lists = options.operands.empty() ? std::vector<std::string>{"-"} : options.operands;
    ListProgress progress(drawProgress, TerminalColumns());
    ListDelivery delivery{&verifier, &progress, EntryCounts()};
    // Without a progress line to keep in step, the lines handed back at
    // once are written at once.
    if (!drawProgress)
        HoldOutput();
    CheckPipeline pipeline(verifier, options.jobs != 0 ? options.jobs : DefaultJobs(), &progress, DeliverEntry,
                           EntriesDelivered, &delivery);
    CheckRun run{options, &pipeline, &delivery, CheckListParser(), false};
    bool allOk = true;
    for (const std::string &list : lists) {
        allOk = CheckList(&run, list) && allOk;
        if (InterruptRequested())
            break;
    }
    *readStandardInput = run.readStandardInput;
    return allOk;
}

// The exit status, by one rule: once Ctrl-C came the run was interrupted,
// whatever it had come to; otherwise anything that failed fails it.
int ExitStatus(bool failed)
{
    if (InterruptRequested())
        return ExitInterrupted;
    return failed ? ExitFailed : ExitOk;
}

} // namespace

int RunTool(const std::vector<std::string> &arguments)
{
    Options options;
    const Parsed parsed = ParseOptions(arguments, &options);
    bool readStandardInput = false;
    bool failed = parsed == Parsed::Wrong || (parsed == Parsed::Run && !Run(options, &readStandardInput));

    std::string reason;
    if (readStandardInput && !CloseStandardInput(&reason)) {
        Report("standard input: " + reason);
        failed = true;
    }
    if (!FinishStandardOutput())
        failed = true;
    return ExitStatus(failed);
}
