#include "list_check.h"

#include <string>

#include "host_platform.h"
#include "list_text.h"
#include "output.h"
#include "quoting.h"

namespace {

void Warn(const Verifier &verifier, uintmax_t count, const char *one, const char *many)
{
    if (count != 0 && !verifier.status)
        Report("WARNING: " + std::to_string(count) + " " + (count == 1 ? one : many));
}

// Where a list's lines come from. Before each read, which may wait, the
// pipeline's workers get the entries added so far.
struct ListSource {
    ListHandle list;
    bool mayWait;
    CheckPipeline *pipeline;
    std::string reason; // md5sum gives none for a list it cannot read
};

// A line cut short by Ctrl-C is not checked: the read counts as failed.
ptrdiff_t ReadListBlock(void *object, char *buffer, size_t size)
{
    ListSource *source = static_cast<ListSource *>(object);
    if (source->mayWait)
        source->pipeline->Publish();
    const ptrdiff_t got = ReadList(source->list, buffer, size, &source->reason);
    return got == 0 && InterruptRequested() ? -1 : got;
}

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
    entry.verdict = JudgeFile(*run->delivery->verifier, entry.name, digest, nullptr, nullptr);
    DeliverEntry(run->delivery, entry);
}

} // namespace

void DeliverEntry(void *context, const PipelineEntry &entry)
{
    ListDelivery *run = static_cast<ListDelivery *>(context);
    run->progress->EraseAround([run, &entry] {
        if (entry.isFile)
            ReportVerdict(*run->verifier, entry.name, entry.verdict);
        else
            Report(entry.message);
    });
    if (!entry.isFile)
        return;
    switch (entry.verdict.state) {
    case FileState::Matches: run->counts.matched = true; break;
    case FileState::DoesNotMatch: run->counts.mismatched++; break;
    case FileState::Unreadable: run->counts.unreadable++; break;
    case FileState::Missing: case FileState::Stopped: break;
    }
}

void EntriesDelivered(void *)
{
    FlushOutput();
}

bool CheckList(CheckRun *run, const std::string &listName)
{
    const Options &options = run->options;
    const bool fromStandardInput = listName == "-";
    const std::string shownName = QuotedName(fromStandardInput ? "standard input" : listName);
    run->readStandardInput |= fromStandardInput;
    ListHandle list;
    std::string reason;
    const bool opened = !InterruptRequested() && OpenList(listName, &list, &reason);
    // Ctrl-C while a FIFO's writer was awaited ends the run, not the list.
    if (InterruptRequested()) {
        if (opened)
            CloseList(list);
        return false;
    }
    if (!opened) {
        Report(shownName + ": " + reason);
        return false;
    }

    run->delivery->counts = EntryCounts();
    EntryCounts &counts = run->delivery->counts;
    ListSource source{list, ListReadsMayWait(list), run->pipeline, std::string()};
    ListLines reader(ReadListBlock, &source);
    std::string line;
    for (uintmax_t lineNumber = 1; !InterruptRequested() && reader.Next(&line); lineNumber++) {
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
    run->delivery->progress->Erase();
    // Ctrl-C inside a file, between files, or while the list was arriving.
    if (InterruptRequested())
        return false;
    if (reader.failed()) {
        // md5sum says only "read error" for a list it opened but could not read.
        Report(shownName + ": read error");
        return false;
    }

    const Verifier &verifier = *run->delivery->verifier;
    if (!counts.properLines) {
        Report(shownName + ": no properly formatted checksum lines found");
        return false;
    }
    Warn(verifier, counts.improper, "line is improperly formatted", "lines are improperly formatted");
    Warn(verifier, counts.unreadable, "listed file could not be read", "listed files could not be read");
    Warn(verifier, counts.mismatched, "computed checksum did NOT match", "computed checksums did NOT match");
    if (options.ignoreMissing && !counts.matched && !verifier.status)
        Report(shownName + ": no file was verified");
    return counts.matched && counts.mismatched == 0 && counts.unreadable == 0 &&
           (!options.strict || counts.improper == 0);
}
