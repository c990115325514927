#include "check_pipeline.h"

#include "host_platform.h"
#include "system_locale.h"

#include <system_error>

namespace {

// Workers that wait for entries have taken the numbers up to taken_; they
// are woken together once the reader has added this many more for each
// worker, or is about to wait itself. A worker woken for every entry
// costs the reader a system call for each and, sharing a processor with
// it, takes its turn from it: the reader falls further behind and every
// entry has a worker waiting for it.
constexpr uint64_t WakeAheadPerWorker = 8;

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
                             Delivered delivered, void *context)
    : verifier_(verifier), progress_(progress), deliver_(deliver), delivered_entries_(delivered), context_(context),
      jobs_(jobs), wakeAhead_(WakeAheadPerWorker * jobs)
{
}

bool CheckPipeline::StartWorkers()
{
    // One per entry waiting, up to jobs_: a list of one file needs no
    // thread at all, and no more threads than entries are made.
    const uint64_t waiting = added_.load() - taken_.load();
    if (workers_.empty() && waiting > 0)
        TakeTheLocale(); // while this is the only thread
    while (!threadsRefused_ && workers_.size() < jobs_ && workers_.size() < waiting) {
        try {
            workers_.emplace_back(&CheckPipeline::Work, this);
        } catch (const std::system_error &) {
            threadsRefused_ = true; // those made do the work; with none, the reader
        }
    }
    return !workers_.empty();
}

void CheckPipeline::CheckHere(uint64_t count)
{
    while (taken_.load() < count)
        CheckEntry(taken_.fetch_add(1));
}

CheckPipeline::~CheckPipeline()
{
    closing_.store(true);
    entryAdded_.Notify();
    for (std::thread &worker : workers_)
        worker.join();
    const uint64_t made = added_.load() < ReadAhead ? added_.load() : ReadAhead;
    for (uint64_t number = 0; number < made; number++)
        SlotOf(number).~Slot();
    for (Slot *block : blocks_) // null for blocks never reached, which deletes nothing
        ::operator delete(block, std::align_val_t(alignof(Slot)));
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
    // The slot's last entry has been handed back, or it has had none: no
    // other thread looks at it until the count below includes it.
    if (number < ReadAhead) {
        if (number % BlockSlots == 0)
            blocks_[number / BlockSlots] =
                static_cast<Slot *>(::operator new(sizeof(Slot) * BlockSlots, std::align_val_t(alignof(Slot))));
        new (&SlotOf(number)) Slot;
    }
    Slot &slot = SlotOf(number);
    slot.entry = std::move(entry);
    slot.state.store(state);
    added_.store(number + 1);
    // A second entry waiting: the reader may have more to read, and
    // workers check while it does.
    if (workers_.size() < jobs_ && number + 1 - taken_.load() >= 2)
        StartWorkers();
    if (number + 1 >= taken_.load() + wakeAhead_)
        entryAdded_.Notify();
}

void CheckPipeline::Publish()
{
    if (!StartWorkers())
        CheckHere(added_.load());
    entryAdded_.Notify();
}

void CheckPipeline::Drain()
{
    WaitUntilDelivered(added_.load());
}

void CheckPipeline::WaitUntilDelivered(uint64_t count)
{
    if (workers_.empty()) {
        CheckHere(count);
        return;
    }
    entryAdded_.Notify();
    awaited_.store(count);
    entriesDelivered_.WaitUntil([this, count] { return delivered_.load() >= count; });
}

void CheckPipeline::Work()
{
    // Ctrl-C must reach the thread that reads the lists, to cut its read short.
    KeepInterruptFromThisThread();
    KeepFilesToThisThread();
    for (;;) {
        const uint64_t number = taken_.fetch_add(1);
        entryAdded_.WaitUntil([this, number] { return added_.load() > number || closing_.load(); });
        if (added_.load() <= number)
            return;
        CheckEntry(number);
    }
}

void CheckPipeline::CheckEntry(uint64_t number)
{
    // Until its state says it is back, the entry is this thread's alone.
    Slot &slot = SlotOf(number);
    if (slot.state.load() != State::Queued)
        return; // a diagnostic, back from the start
    PipelineEntry &entry = slot.entry;
    if (InterruptRequested()) {
        slot.state.store(State::NotStarted);
    } else {
        slot.state.store(State::Running);
        FileProgress file{progress_, progress_->Begin(entry.name, entry.size)};
        entry.verdict = JudgeFile(verifier_, entry.name, entry.digest, OnFileProgress, &file);
        progress_->End(file.slot);
        slot.state.store(State::Done);
    }
    DeliverReady();
}

bool CheckPipeline::IsBack(uint64_t number) const
{
    if (number >= added_.load())
        return false;
    const State state = SlotOf(number).state.load();
    return state == State::Done || state == State::NotStarted;
}

void CheckPipeline::DeliverReady()
{
    // One thread at a time hands back; one that finds another doing it
    // leaves its entry to that one, which looks again after it is done.
    while (IsBack(delivered_.load()) && !delivering_.exchange(true)) {
        uint64_t oldest = delivered_.load();
        for (; IsBack(oldest); delivered_.store(++oldest)) {
            const Slot &slot = SlotOf(oldest);
            const PipelineEntry &front = slot.entry;
            // A diagnostic still held back after Ctrl-C waits behind a file
            // that was in progress: one file after another would never reach
            // its line.
            const bool reported =
                front.isFile ? slot.state.load() != State::NotStarted : !InterruptRequested();
            if (reported)
                deliver_(context_, front);
            if (!IsBack(oldest + 1))
                delivered_entries_(context_);
        }
        delivering_.store(false);
        if (oldest >= awaited_.load())
            entriesDelivered_.Notify();
    }
}
