/*
 * Formats and draws the progress line for one file. A ProgressBar is filled by StartProgressBar,
 * which must come first, then redrawn by DrawProgressBar at most about ten times a second and
 * blanked by EraseProgressBar. The text comes from FormatProgressLine, which gives the figures
 * their space first and divides what is left between the shortened name and the bar.
 */
#include "progress_bar.h"

#include <stdio.h>

#include <vector>

#include "host_platform.h"
#include "quoting.h"

namespace {

constexpr std::chrono::milliseconds RedrawInterval(100);

// Where each character of text starts.
std::vector<size_t> CharacterStarts(const std::string &text)
{
    std::vector<size_t> starts;
    bool printable;
    for (size_t at = 0; at < text.size(); at += CharacterLength(text, at, &printable))
        starts.push_back(at);
    return starts;
}

} // namespace

std::string ShortenedName(const std::string &name, size_t width, size_t *shownWidth)
{
    const std::string shown = TerminalName(name);
    const std::vector<size_t> starts = CharacterStarts(shown);
    if (starts.size() <= width) {
        *shownWidth = starts.size();
        return shown;
    }
    *shownWidth = width;
    // Dots would fill so narrow a space, so the last characters stand alone.
    if (width <= 3)
        return shown.substr(starts[starts.size() - width]);
    return "..." + shown.substr(starts[starts.size() - (width - 3)]); // the end of a path tells most
}

std::string Megabytes(int64_t bytes)
{
    char text[32];
    snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
    return text;
}

std::string FormatProgressLine(const std::string &name, int32_t perMille, int64_t size, double seconds,
                               int columns)
{
    const int64_t done = BytesDone(size, perMille);
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    char figures[96];
    if (rate > 0) {
        // A rate above 0 means that time has passed and bytes are done, so this division is sound;
        // 0.5 rounds to the nearest second.
        const int64_t left = static_cast<int64_t>(static_cast<double>(size - done) / rate + 0.5);
        snprintf(figures, sizeof figures, " %5.1f%%  %s/%s MB  %.1f MB/s  %d:%02d left", perMille / 10.0,
                 Megabytes(done).c_str(), Megabytes(size).c_str(), rate / 1e6, static_cast<int>(left / 60),
                 static_cast<int>(left % 60));
    } else {
        snprintf(figures, sizeof figures, " %5.1f%%  %s/%s MB", perMille / 10.0, Megabytes(done).c_str(),
                 Megabytes(size).c_str());
    }

    // With 80 columns and 43 characters of figures, room is 36: 12 for the name, 21 for the bar
    // and 3 for the blank and brackets. Below 24 the bar stays at 9 and the name takes the rest.
    const int room = columns - 1 - static_cast<int>(std::string(figures).size());
    const int nameWidth = room >= 24 ? room / 3 : room - 12;
    const int barWidth = room - nameWidth - 3;
    // Too narrow for a name and a bar: the figures go alone, without their leading blank.
    if (nameWidth < 1 || barWidth < 4)
        return std::string(figures).substr(1, static_cast<size_t>(columns > 1 ? columns - 1 : 0));
    const int filled = barWidth * perMille / 1000;
    size_t shownWidth = 0;
    const std::string shown = ShortenedName(name, static_cast<size_t>(nameWidth), &shownWidth);
    return shown + std::string(static_cast<size_t>(nameWidth) - shownWidth, ' ') + " [" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(barWidth - filled), '.') + "]" + figures;
}

void StartProgressBar(ProgressBar *bar, bool enabled, const std::string &name, int64_t size, int columns)
{
    bar->enabled = enabled;
    bar->name = name;
    bar->size = size;
    bar->columns = columns;
    bar->start = std::chrono::steady_clock::now();
    bar->lastDrawn = bar->start;
    bar->drawn = false;
}

void DrawProgressBar(ProgressBar *bar, int32_t perMille)
{
    if (!bar->enabled || perMille >= 1000)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The first draw does not wait for the interval, as drawn is still false.
    if (bar->drawn && now - bar->lastDrawn < RedrawInterval)
        return;
    const double seconds = std::chrono::duration<double>(now - bar->start).count();
    WriteText(Stream::Error, "\r" + FormatProgressLine(bar->name, perMille, bar->size, seconds, bar->columns));
    bar->lastDrawn = now;
    bar->drawn = true;
}

void EraseProgressBar(ProgressBar *bar)
{
    if (!bar->drawn)
        return;
    // Blanks cover the widest line that FormatProgressLine makes; the last "\r" leaves the cursor
    // at the start for the next output.
    WriteText(Stream::Error, "\r" + std::string(static_cast<size_t>(bar->columns - 1), ' ') + "\r");
    bar->drawn = false;
}
