// Verifies the files of check lists on up to N threads at once while the
// lists are still being read, and hands every entry back in list order as
// soon as all before it are back, so that the output is that of one file
// after another. At most ReadAhead entries wait at any time.
#ifndef ZELKO_TOOLS_CHECK_PIPELINE_H
#define ZELKO_TOOLS_CHECK_PIPELINE_H

#include <stdint.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "list_progress.h"
#include "outcome.h"

struct PipelineEntry {
    bool isFile = false;
    std::string name, digest; // a file's
    std::string message;      // a diagnostic's, to be reported in its place
    int64_t size = 0;
    Verdict verdict;
    enum class State { Queued, Running, Done, NotStarted } state = State::Queued;
};

class CheckPipeline {
public:
    // Called with each entry in list order, on whichever thread completed
    // the entry that was holding it back; never for a file that Ctrl-C kept
    // from starting, nor for a diagnostic once Ctrl-C has come.
    typedef void (*Deliver)(void *context, const PipelineEntry &entry);

    CheckPipeline(const Verifier &verifier, unsigned jobs, ListProgress *progress, Deliver deliver, void *context);
    ~CheckPipeline();
    void AddFile(const std::string &name, const std::string &digest);
    void AddMessage(const std::string &message);
    // Returns once every entry added so far has been handed back.
    void Drain();

private:
    void Add(PipelineEntry entry);
    void Work();
    void DeliverReady(); // with mutex_ held

    const Verifier verifier_;
    ListProgress *const progress_;
    const Deliver deliver_;
    void *const context_;
    std::mutex mutex_;
    std::condition_variable queued_, delivered_;
    std::deque<PipelineEntry> entries_;
    uint64_t firstNumber_ = 0; // the number of entries_.front() in the run
    uint64_t nextToStart_ = 0;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

#endif
