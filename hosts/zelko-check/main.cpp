// zelko-check: verifies files against their MD5 digests through CheckMD5,
// loaded like any host loads it, with md5sum's check lists and habits.
#include <string.h>

#include <string>
#include <vector>

#include "check_list.h"
#include "check_pipeline.h"
#include "default_jobs.h"
#include "host_platform.h"
#include "library_loading.h"
#include "list_progress.h"
#include "options.h"
#include "outcome.h"
#include "output.h"
#include "quoting.h"

namespace {

const char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t ListBlockSize = 1 << 16;

void Warn(const Verifier &verifier, uintmax_t count, const char *one, const char *many)
{
    if (count != 0 && !verifier.status)
        Report("WARNING: " + std::to_string(count) + " " + (count == 1 ? one : many));
}

struct ListCounts {
    uintmax_t improper = 0, unreadable = 0, mismatched = 0;
    bool properLines = false, matched = false;
};

// Splits what arrives from a list into lines, as md5sum reads them: each
// ends at a line feed; the last one may have none. Before each read, which
// may wait, the pipeline's workers get the entries added so far.
class LineReader {
public:
    LineReader(ListHandle list, CheckPipeline *pipeline) : list_(list), pipeline_(pipeline), block_(ListBlockSize) {}

    // False at the end, or on a read error (then failed()).
    bool Next(std::string *line)
    {
        line->clear();
        for (;;) {
            const char *start = block_.data() + at_, *end = block_.data() + filled_;
            const char *feed = static_cast<const char *>(memchr(start, '\n', static_cast<size_t>(end - start)));
            if (feed != nullptr) {
                line->append(start, feed);
                at_ += static_cast<size_t>(feed - start) + 1;
                return true;
            }
            line->append(start, end);
            at_ = filled_ = 0;
            if (ended_)
                return !line->empty();
            pipeline_->Publish();
            const ptrdiff_t got = ReadList(list_, block_.data(), block_.size(), &reason_);
            if (got < 0)
                failed_ = true;
            if (got <= 0) {
                ended_ = true;
                return !failed_ && !InterruptRequested() && !line->empty();
            }
            filled_ = static_cast<size_t>(got);
        }
    }
    bool failed() const { return failed_; }

private:
    ListHandle list_;
    CheckPipeline *pipeline_;
    std::vector<char> block_;
    size_t at_ = 0, filled_ = 0;
    bool ended_ = false, failed_ = false;
    std::string reason_; // md5sum gives none for a list it cannot read
};

// What the entries of one list came to, counted in list order.
struct ListRun {
    const Verifier *verifier;
    ListProgress *progress;
    ListCounts counts;
};

void DeliverEntry(void *context, const PipelineEntry &entry)
{
    ListRun *run = static_cast<ListRun *>(context);
    run->progress->EraseAround([run, &entry] {
        if (entry.isFile)
            ReportOutcome(*run->verifier, entry.name, entry.verdict);
        else
            Report(entry.message);
    });
    if (!entry.isFile)
        return;
    switch (entry.verdict.outcome) {
    case Outcome::Ok: run->counts.matched = true; break;
    case Outcome::Failed: run->counts.mismatched++; break;
    case Outcome::Unreadable: run->counts.unreadable++; break;
    case Outcome::Missing: case Outcome::Interrupted: break;
    }
}

void EntriesDelivered(void *)
{
    FlushOutput();
}

// The parts of a run that every list shares.
struct CheckRun {
    const Options &options;
    CheckPipeline *pipeline;
    ListRun *listRun;
    CheckListParser parser;
    bool readStandardInput = false;
};

// Standard input as an entry reads on from where the entries before it
// left it, as md5sum reads it: it is verified here, once every entry
// before it is back, and reported in its place.
void CheckStandardInput(CheckRun *run, const std::string &digest)
{
    run->readStandardInput = true;
    run->pipeline->Drain();
    if (InterruptRequested())
        return;
    PipelineEntry entry;
    entry.isFile = true;
    entry.name = "-";
    entry.verdict = DecideOutcome(*run->listRun->verifier, entry.name, digest, nullptr, nullptr);
    DeliverEntry(run->listRun, entry);
}

// Checks one list; ExitOk only when every entry was verified OK.
int CheckList(CheckRun *run, const std::string &listName)
{
    const Options &options = run->options;
    const bool fromStandardInput = listName == "-";
    const std::string shownName = QuotedName(fromStandardInput ? "standard input" : listName);
    run->readStandardInput |= fromStandardInput;
    ListHandle list;
    std::string reason;
    if (!OpenList(listName, &list, &reason)) {
        Report(shownName + ": " + reason);
        return ExitFailed;
    }

    run->listRun->counts = ListCounts();
    ListCounts &counts = run->listRun->counts;
    LineReader reader(list, run->pipeline);
    std::string line;
    for (uintmax_t lineNumber = 1; !InterruptRequested() && reader.Next(&line); lineNumber++) {
        if (lineNumber == 1 && line.compare(0, 3, ByteOrderMark) == 0)
            line.erase(0, 3);
        ListEntry entry;
        const LineKind kind = run->parser.Parse(line, &entry);
        if (kind == LineKind::Skipped)
            continue;
        if (kind == LineKind::Improper || (fromStandardInput && entry.path == "-")) {
            counts.improper++;
            if (options.warn)
                run->pipeline->AddMessage(shownName + ": " + std::to_string(lineNumber) +
                                          ": improperly formatted MD5 checksum line");
            continue;
        }
        counts.properLines = true;
        if (entry.path == "-")
            CheckStandardInput(run, entry.digest);
        else
            run->pipeline->AddFile(entry.path, entry.digest);
    }
    CloseList(list);
    run->pipeline->Drain();
    run->listRun->progress->Erase();
    // Ctrl-C inside a file, between files, or while the list was arriving.
    if (InterruptRequested())
        return ExitInterrupted;
    if (reader.failed()) {
        // md5sum says only "read error" for a list it opened but could not read.
        Report(shownName + ": read error");
        return ExitFailed;
    }

    const Verifier &verifier = *run->listRun->verifier;
    if (!counts.properLines) {
        Report(shownName + ": no properly formatted checksum lines found");
        return ExitFailed;
    }
    Warn(verifier, counts.improper, "line is improperly formatted", "lines are improperly formatted");
    Warn(verifier, counts.unreadable, "listed file could not be read", "listed files could not be read");
    Warn(verifier, counts.mismatched, "computed checksum did NOT match", "computed checksums did NOT match");
    if (options.ignoreMissing && !counts.matched && !verifier.status)
        Report(shownName + ": no file was verified");
    const bool allOk = counts.matched && counts.mismatched == 0 && counts.unreadable == 0 &&
                       (!options.strict || counts.improper == 0);
    return allOk ? ExitOk : ExitFailed;
}

bool IsDigest(const std::string &text)
{
    return text.size() == 32 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

int Run(const Options &options, bool *readStandardInput)
{
    if (!options.check) {
        if (options.operands.size() != 2)
            return UsageError(options.operands.empty() ? "missing FILE and DIGEST, or -c LIST"
                                                       : "expected FILE and DIGEST, or -c LIST");
        if (!IsDigest(options.operands[1]))
            return UsageError(QuotedName(options.operands[1]) +
                              " is not an MD5 digest: expected 32 hexadecimal digits");
    }

    const std::string libraryPath = options.library.empty() ? DefaultLibraryPath() : options.library;
    std::string reason;
    const ZelkoCheckMD5Function checkMD5 = LoadCheckMD5(libraryPath, &reason);
    if (checkMD5 == nullptr) {
        Report("cannot load the ZELKO library: " + reason);
        return ExitFailed;
    }

    CatchInterrupt();
    const bool drawProgress =
        !options.status && (options.progress == 1 || (options.progress == -1 && StandardErrorIsTerminal()));
    const Verifier verifier{checkMD5, drawProgress, options.quiet, options.status, options.ignoreMissing};

    if (!options.check) {
        *readStandardInput = options.operands[0] == "-";
        switch (VerifyFile(verifier, options.operands[0], options.operands[1])) {
        case Outcome::Ok: return ExitOk;
        case Outcome::Interrupted: return ExitInterrupted;
        default: return ExitFailed;
        }
    }

    const std::vector<std::string> lists = options.operands.empty() ? std::vector<std::string>{"-"} : options.operands;
    ListProgress progress(drawProgress, TerminalColumns());
    ListRun listRun{&verifier, &progress, ListCounts()};
    // Without a progress line to keep in step, the lines handed back at
    // once are written at once.
    if (!drawProgress)
        HoldOutput();
    CheckPipeline pipeline(verifier, options.jobs != 0 ? options.jobs : DefaultJobs(), &progress, DeliverEntry,
                           EntriesDelivered, &listRun);
    CheckRun run{options, &pipeline, &listRun, CheckListParser(), false};
    int status = ExitOk;
    for (const std::string &list : lists) {
        const int listStatus = CheckList(&run, list);
        if (listStatus == ExitInterrupted) {
            status = ExitInterrupted;
            break;
        }
        if (listStatus != ExitOk)
            status = ExitFailed;
    }
    *readStandardInput = run.readStandardInput;
    return status;
}

} // namespace

int RunTool(const std::vector<std::string> &arguments)
{
    Options options;
    int status = ParseOptions(arguments, &options);
    bool readStandardInput = false;
    if (status < 0)
        status = Run(options, &readStandardInput);

    std::string reason;
    if (readStandardInput && !CloseStandardInput(&reason)) {
        Report("standard input: " + reason);
        status = status == ExitInterrupted ? status : ExitFailed;
    }
    if (!FinishStandardOutput() && status != ExitInterrupted)
        status = ExitFailed;
    return status;
}
