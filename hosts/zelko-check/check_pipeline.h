// Verifies the files of check lists on up to N threads at once while the
// lists are still being read (on the reader's own thread where there is one
// file, or where the system makes no thread), and hands every entry back in list order as
// soon as all before it are back, so that the output is that of one file
// after another. At most ReadAhead entries wait at any time.
//
// Entries are numbered in list order and held in a ring of ReadAhead slots.
// A worker takes the next number from one atomic counter; whichever thread
// finds the oldest entry back hands back all that are ready. No thread
// sleeps while there is work for it, so a list of small files costs no
// hand-over between threads per file. A worker opens an entry's file only
// when it takes the entry, so that the file judged is the one its name
// designates at its turn, and keeps what it opens apart from the other
// threads' (KeepFilesToThisThread).
#ifndef ZELKO_HOSTS_ZELKO_CHECK_CHECK_PIPELINE_H
#define ZELKO_HOSTS_ZELKO_CHECK_CHECK_PIPELINE_H

#include <stdint.h>

#include <atomic>
#include <condition_variable>
#include <new>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "list_progress.h"
#include "judged_file.h"

struct PipelineEntry {
    bool isFile = false;
    std::string name, digest; // a file's
    std::string message;      // a diagnostic's, to be reported in its place
    int64_t size = 0;
    FileVerdict verdict;
};

// Lets a thread sleep until a condition on atomics holds, and costs those
// who change them one atomic load while no one sleeps.
class WakeUp {
public:
    template <typename Condition> void WaitUntil(Condition holds)
    {
        if (holds())
            return;
        std::unique_lock<std::mutex> lock(mutex_);
        sleepers_++;
        changed_.wait(lock, holds);
        sleepers_--;
    }
    // After a change that may make a sleeper's condition hold.
    void Notify()
    {
        if (sleepers_.load() == 0)
            return;
        { std::lock_guard<std::mutex> lock(mutex_); }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<int> sleepers_{0};
};

class CheckPipeline {
public:
    // Called with each entry in list order, on whichever thread found it
    // ready, by one thread at a time; never for a file that Ctrl-C kept from
    // starting, nor for a diagnostic once Ctrl-C has come.
    typedef void (*Deliver)(void *context, const PipelineEntry &entry);
    // Called after the last of a run of entries handed back at once, before
    // it counts as handed back.
    typedef void (*Delivered)(void *context);

    CheckPipeline(const Verifier &verifier, unsigned jobs, ListProgress *progress, Deliver deliver,
                  Delivered delivered, void *context);
    ~CheckPipeline();
    // AddFile, AddMessage and Drain are called by one thread, the reader's.
    void AddFile(const std::string &name, const std::string &digest);
    void AddMessage(const std::string &message);
    // Returns once every entry added so far has been handed back.
    void Drain();
    // Lets workers have every entry added so far (or, where no thread can
    // be made, checks them): the reader calls it before a read of a list
    // that may wait.
    void Publish();

private:
    static constexpr size_t CacheLine = 64;
    enum class State { Queued, Running, Done, NotStarted };
    struct alignas(CacheLine) Slot {
        PipelineEntry entry;
        std::atomic<State> state{State::Queued};
    };
    // Entries read ahead of the oldest one not yet handed back: enough for
    // the whole of most lists, so that the progress line knows their totals.
    static constexpr uint64_t ReadAhead = 4096;
    // A reader that has filled the ring sleeps until this many slots are
    // free again, rather than waking for every entry handed back.
    static constexpr uint64_t RefillSlots = ReadAhead / 2;
    // Slots come in blocks, each made when the first entry reaches it, so
    // that a short list makes only the few it uses.
    static constexpr uint64_t BlockSlots = 64;
    Slot &SlotOf(uint64_t number) const
    {
        const uint64_t at = number % ReadAhead;
        return blocks_[at / BlockSlots][at % BlockSlots];
    }
    void Add(PipelineEntry entry, State state);
    bool StartWorkers();
    void Work();
    void CheckEntry(uint64_t number);
    void CheckHere(uint64_t count);
    void DeliverReady();
    bool IsBack(uint64_t number) const;
    void WaitUntilDelivered(uint64_t count);

    const Verifier verifier_;
    ListProgress *const progress_;
    const Deliver deliver_;
    const Delivered delivered_entries_;
    void *const context_;
    // The ring of ReadAhead slots. A block is made by the reader before the
    // count of entries added includes its first, and is not changed again
    // until the pipeline ends.
    Slot *blocks_[ReadAhead / BlockSlots] = {};
    const unsigned jobs_;      // the most workers
    bool threadsRefused_ = false; // the reader's: the system made no more
    const uint64_t wakeAhead_; // how far past taken_ the entries added reach before waiting workers wake
    // Each counter on a cache line of its own: the reader, the workers and
    // the deliverer each write one of them for every entry.
    alignas(CacheLine) std::atomic<uint64_t> added_{0}; // entries added; written by the reader
    alignas(CacheLine) std::atomic<uint64_t> taken_{0}; // the next number for a worker
    alignas(CacheLine) std::atomic<uint64_t> delivered_{0}; // entries handed back; written by the deliverer
    std::atomic<bool> delivering_{false};
    alignas(CacheLine) std::atomic<uint64_t> awaited_{0}; // what the reader waits for delivered_ to reach
    std::atomic<bool> closing_{false};
    WakeUp entryAdded_, entriesDelivered_;
    std::vector<std::thread> workers_;
};

#endif
