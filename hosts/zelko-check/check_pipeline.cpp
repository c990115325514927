#include "check_pipeline.h"

#include "host_platform.h"

namespace {

// Entries read ahead of the oldest one not yet handed back: enough for the
// whole of most lists, so that the progress line knows their totals.
constexpr size_t ReadAhead = 4096;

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
    : verifier_(verifier), progress_(progress), deliver_(deliver), context_(context)
{
    for (unsigned i = 0; i < jobs; i++)
        workers_.emplace_back(&CheckPipeline::Work, this);
}

CheckPipeline::~CheckPipeline()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    queued_.notify_all();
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
    Add(std::move(entry));
    queued_.notify_one();
}

void CheckPipeline::AddMessage(const std::string &message)
{
    PipelineEntry entry;
    entry.message = message;
    Add(std::move(entry));
}

void CheckPipeline::Add(PipelineEntry entry)
{
    std::unique_lock<std::mutex> lock(mutex_);
    delivered_.wait(lock, [this] { return entries_.size() < ReadAhead; });
    entries_.push_back(std::move(entry));
    DeliverReady();
}

void CheckPipeline::Drain()
{
    std::unique_lock<std::mutex> lock(mutex_);
    delivered_.wait(lock, [this] { return entries_.empty(); });
}

void CheckPipeline::Work()
{
    // Ctrl-C must reach the thread that reads the lists, to cut its read short.
    KeepInterruptFromThisThread();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The next file in list order that no thread has taken; entries
        // before it may have been handed back already.
        if (nextToStart_ < firstNumber_)
            nextToStart_ = firstNumber_;
        while (nextToStart_ < firstNumber_ + entries_.size() && !entries_[nextToStart_ - firstNumber_].isFile)
            nextToStart_++;
        if (nextToStart_ == firstNumber_ + entries_.size()) {
            if (closing_)
                return;
            queued_.wait(lock);
            continue;
        }
        // Other threads only remove entries that are back, so this one stays.
        PipelineEntry &entry = entries_[nextToStart_++ - firstNumber_];
        if (InterruptRequested()) {
            entry.state = PipelineEntry::State::NotStarted;
            DeliverReady();
            continue;
        }
        entry.state = PipelineEntry::State::Running;
        const std::string name = entry.name, digest = entry.digest;
        const int64_t size = entry.size;
        lock.unlock();

        FileProgress file{progress_, progress_->Begin(name, size)};
        const Verdict verdict = DecideOutcome(verifier_, name, digest, OnFileProgress, &file);
        progress_->End(file.slot);

        lock.lock();
        entry.verdict = verdict;
        entry.state = PipelineEntry::State::Done;
        DeliverReady();
    }
}

void CheckPipeline::DeliverReady()
{
    bool any = false;
    while (!entries_.empty()) {
        const PipelineEntry &front = entries_.front();
        const bool back = !front.isFile || front.state == PipelineEntry::State::Done ||
                          front.state == PipelineEntry::State::NotStarted;
        if (!back)
            break;
        // A diagnostic still held back after Ctrl-C waits behind a file that
        // was in progress: one file after another would never reach its line.
        const bool reported = front.isFile ? front.state != PipelineEntry::State::NotStarted : !InterruptRequested();
        if (reported)
            deliver_(context_, front);
        entries_.pop_front();
        firstNumber_++;
        any = true;
    }
    if (any)
        delivered_.notify_all();
}
