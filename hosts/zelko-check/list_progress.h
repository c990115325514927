// One line on standard error for a whole run of check lists, redrawn in
// place from the threads that verify files and erased before every result
// line:
//   3/10 files  150.0/800.0 MB  95.2 MB/s  0:07 left  installer.iso
// The totals count the entries read so far, which is the whole list for any
// but the longest lists.
#ifndef ZELKO_HOSTS_ZELKO_CHECK_LIST_PROGRESS_H
#define ZELKO_HOSTS_ZELKO_CHECK_LIST_PROGRESS_H

#include <stdint.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

class ListProgress {
public:
    ListProgress(bool enabled, int columns) : enabled_(enabled), columns_(columns) {}

    bool enabled() const { return enabled_; }
    // A file of this size is to come.
    void Expect(int64_t size);
    // A file starts; the answer names its slot for Advance and End.
    size_t Begin(const std::string &name, int64_t size);
    void Advance(size_t slot, int32_t perMille);
    void End(size_t slot);
    void Erase();
    // Erases the line and calls print, which writes result lines, before
    // any thread may draw it again: a file still in progress would
    // otherwise draw it between the erasing and the result.
    template <typename Print> void EraseAround(Print print)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        EraseLine();
        print();
    }

private:
    struct Running {
        std::string name;
        int64_t size = 0;
        int32_t perMille = 0;
        bool active = false;
    };
    void Draw();      // with mutex_ held
    void EraseLine(); // with mutex_ held
    std::string Line(double seconds) const;

    std::mutex mutex_;
    const bool enabled_;
    const int columns_;
    int64_t filesTotal_ = 0, filesDone_ = 0, bytesTotal_ = 0, bytesDone_ = 0;
    std::vector<Running> slots_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastDrawn_;
    bool drawn_ = false;
};

#endif
