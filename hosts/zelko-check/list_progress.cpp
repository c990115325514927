/*
 * Keeps the counts and the running files behind one status line and draws that line on standard
 * error. Expect raises the totals, Begin claims a slot, Advance updates the slot and redraws when
 * enough time has passed, and End turns the file's size into finished bytes. These methods take
 * the mutex themselves, while Draw, EraseLine and Line count on a caller that holds it.
 */
#include "list_progress.h"

#include <stdio.h>

#include "host_platform.h"
#include "progress_bar.h"

namespace {

constexpr std::chrono::milliseconds RedrawInterval(100);

} // namespace

void ListProgress::Expect(int64_t size)
{
    std::lock_guard<std::mutex> lock(mutex_);
    filesTotal_++;
    bytesTotal_ += size;
}

size_t ListProgress::Begin(const std::string &name, int64_t size)
{
    // Without a line to draw, the workers need not meet here for every file.
    if (!enabled_)
        return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    // The first idle slot is reused, so the vector grows only to the largest number of files
    // running at once. Callers get an index because emplace_back may move the elements.
    size_t slot = 0;
    while (slot < slots_.size() && slots_[slot].active)
        slot++;
    if (slot == slots_.size())
        slots_.emplace_back();
    slots_[slot].name = name;
    slots_[slot].size = size;
    slots_[slot].perMille = 0;
    slots_[slot].active = true;
    return slot;
}

void ListProgress::Advance(size_t slot, int32_t perMille)
{
    if (!enabled_)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    slots_[slot].perMille = perMille;
    const auto now = std::chrono::steady_clock::now();
    // After an erasure drawn_ is false, so the line comes back at the next call without waiting
    // out the interval.
    if (!drawn_ || now - lastDrawn_ >= RedrawInterval)
        Draw();
}

void ListProgress::End(size_t slot)
{
    if (!enabled_)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    // The size stays readable until the slot is reused. Both changes happen under one lock, so no
    // drawing counts the file twice or misses it.
    slots_[slot].active = false;
    filesDone_++;
    bytesDone_ += slots_[slot].size;
}

void ListProgress::Erase()
{
    std::lock_guard<std::mutex> lock(mutex_);
    EraseLine();
}

void ListProgress::EraseLine()
{
    if (!drawn_)
        return;
    // One column stays free, because filling the last one can wrap the line on some terminals.
    WriteText(Stream::Error, "\r" + std::string(static_cast<size_t>(columns_ > 1 ? columns_ - 1 : 0), ' ') + "\r");
    drawn_ = false;
}

void ListProgress::Draw()
{
    const auto now = std::chrono::steady_clock::now();
    const std::string line = Line(std::chrono::duration<double>(now - start_).count());
    WriteText(Stream::Error, "\r" + line);
    lastDrawn_ = now;
    drawn_ = true;
}

std::string ListProgress::Line(double seconds) const
{
    int64_t done = bytesDone_;
    size_t running = 0;
    const Running *current = nullptr;
    for (const Running &file : slots_) {
        if (!file.active)
            continue;
        done += BytesDone(file.size, file.perMille);
        running++;
        current = &file;
    }
    std::string line = std::to_string(filesDone_) + "/" + std::to_string(filesTotal_) + " files  " +
                       Megabytes(done) + "/" + Megabytes(bytesTotal_) + " MB";
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    if (rate > 0) {
        // Adding 0.5 rounds to whole seconds: 650 MB left at 95.2 MB/s is 6.8 s, shown as 0:07.
        const int64_t left = static_cast<int64_t>(static_cast<double>(bytesTotal_ - done) / rate + 0.5);
        char figures[64];
        snprintf(figures, sizeof figures, "  %.1f MB/s  %d:%02d left", rate / 1e6, static_cast<int>(left / 60),
                 static_cast<int>(left % 60));
        line += figures;
    }
    // The figures are ASCII, cut anywhere; the name takes what room they
    // leave, counted in characters.
    const size_t room = static_cast<size_t>(columns_ > 1 ? columns_ - 1 : 0);
    if (line.size() > room)
        line.resize(room);
    if (running == 1) {
        size_t shownWidth = 0;
        // The 2 is for the separating spaces, so the name gets at least one column.
        if (line.size() + 2 < room)
            line += "  " + ShortenedName(current->name, room - line.size() - 2, &shownWidth);
    } else if (running > 1) {
        line += "  (" + std::to_string(running) + " in progress)";
    }
    return line;
}
