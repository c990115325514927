#include "check_pipeline.h"

#include "host_platform.h"

namespace {

// Entries read ahead of the oldest one not yet handed back: enough for the
// whole of most lists, so that the progress line knows their totals.
constexpr uint64_t ReadAhead = 4096;
// A reader that has filled the ring sleeps until this many slots are free
// again, rather than waking for every entry handed back.
constexpr uint64_t RefillSlots = ReadAhead / 2;

struct FileProgress {
    ListProgress *progress;
    size_t slot;
};

bool ZELKO_PROGRESS_CONVENTION OnFileProgress(void *object, int32_t perMille)
{
    const FileProgress *file = static_cast<const FileProgress *>(object);
    file->progress->Advance(file->slot, perMille);
    return true;
}

} // namespace

CheckPipeline::CheckPipeline(const Verifier &verifier, unsigned jobs, ListProgress *progress, Deliver deliver,
                             void *context)
    : verifier_(verifier), progress_(progress), deliver_(deliver), context_(context), slots_(new Slot[ReadAhead])
{
    for (unsigned i = 0; i < jobs; i++)
        workers_.emplace_back(&CheckPipeline::Work, this);
}

CheckPipeline::~CheckPipeline()
{
    closing_.store(true);
    entryAdded_.Notify();
    for (std::thread &worker : workers_)
        worker.join();
}

void CheckPipeline::AddFile(const std::string &name, const std::string &digest)
{
    PipelineEntry entry;
    entry.isFile = true;
    entry.name = name;
    entry.digest = digest;
    if (progress_->enabled()) {
        entry.size = FileSizeOf(name);
        progress_->Expect(entry.size);
    }
    Add(std::move(entry), State::Queued);
}

void CheckPipeline::AddMessage(const std::string &message)
{
    PipelineEntry entry;
    entry.message = message;
    Add(std::move(entry), State::Done);
    DeliverReady();
}

void CheckPipeline::Add(PipelineEntry entry, State state)
{
    const uint64_t number = added_.load();
    if (number - delivered_.load() == ReadAhead)
        WaitUntilDelivered(number - ReadAhead + RefillSlots);
    // The slot's last entry has been handed back: no other thread looks at
    // it until the count below includes it.
    Slot &slot = slots_[number % ReadAhead];
    slot.entry = std::move(entry);
    slot.state.store(state);
    added_.store(number + 1);
    entryAdded_.Notify();
}

void CheckPipeline::Drain()
{
    WaitUntilDelivered(added_.load());
}

void CheckPipeline::WaitUntilDelivered(uint64_t count)
{
    awaited_.store(count);
    entriesDelivered_.WaitUntil([this, count] { return delivered_.load() >= count; });
}

void CheckPipeline::Work()
{
    // Ctrl-C must reach the thread that reads the lists, to cut its read short.
    KeepInterruptFromThisThread();
    for (;;) {
        const uint64_t number = taken_.fetch_add(1);
        entryAdded_.WaitUntil([this, number] { return added_.load() > number || closing_.load(); });
        if (added_.load() <= number)
            return;
        // Until its state says it is back, the entry is this thread's alone.
        Slot &slot = slots_[number % ReadAhead];
        if (slot.state.load() != State::Queued)
            continue; // a diagnostic, back from the start
        if (InterruptRequested()) {
            slot.state.store(State::NotStarted);
        } else {
            slot.state.store(State::Running);
            const PipelineEntry &entry = slot.entry;
            FileProgress file{progress_, progress_->Begin(entry.name, entry.size)};
            slot.entry.verdict = DecideOutcome(verifier_, entry.name, entry.digest, OnFileProgress, &file);
            progress_->End(file.slot);
            slot.state.store(State::Done);
        }
        DeliverReady();
    }
}

bool CheckPipeline::OldestIsBack() const
{
    const uint64_t oldest = delivered_.load();
    if (oldest == added_.load())
        return false;
    const State state = slots_[oldest % ReadAhead].state.load();
    return state == State::Done || state == State::NotStarted;
}

void CheckPipeline::DeliverReady()
{
    // One thread at a time hands back; one that finds another doing it
    // leaves its entry to that one, which looks again after it is done.
    while (OldestIsBack() && !delivering_.exchange(true)) {
        uint64_t oldest = delivered_.load();
        for (; OldestIsBack(); delivered_.store(++oldest)) {
            const Slot &slot = slots_[oldest % ReadAhead];
            const PipelineEntry &front = slot.entry;
            // A diagnostic still held back after Ctrl-C waits behind a file
            // that was in progress: one file after another would never reach
            // its line.
            const bool reported =
                front.isFile ? slot.state.load() != State::NotStarted : !InterruptRequested();
            if (reported)
                deliver_(context_, front);
        }
        delivering_.store(false);
        if (oldest >= awaited_.load())
            entriesDelivered_.Notify();
    }
}
