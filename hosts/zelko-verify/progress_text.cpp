/*
 * Turns raw counts into the words shown for a run's progress. ListProgressText puts a file count
 * before ProgressText, which starts from PercentText and adds amounts, a rate and a time left as
 * far as its inputs allow. Byte counts and the rate go through ByteCountText. Nothing is kept
 * between calls, so the caller passes the whole state each time.
 */
#include "progress_text.h"

#include <wchar.h>

#include "number_text.h"

namespace {

// Below this the rate is mostly start-up and the estimate would jump about.
constexpr uint64_t SteadyAfter = 300; // milliseconds

const wchar_t Separator[] = L"  \u00b7  ";

// Estimates this short jump about; and "0 s" would read as done.
constexpr long long FewSeconds = 5;

std::wstring TimeLeftText(double seconds)
{
    // Rounded before the unit is chosen, so 59.6 s reads "1 min 0 s left", not "60 s left"; 3725 s
    // gives "1 h 2 min left".
    const long long whole = static_cast<long long>(seconds + 0.5);
    wchar_t text[64];
    if (whole < FewSeconds)
        swprintf(text, 64, L"less than %d s left", static_cast<int>(FewSeconds));
    else if (whole < 60)
        swprintf(text, 64, L"%d s left", static_cast<int>(whole));
    else if (whole < 3600)
        swprintf(text, 64, L"%d min %d s left", static_cast<int>(whole / 60), static_cast<int>(whole % 60));
    else
        swprintf(text, 64, L"%d h %d min left", static_cast<int>(whole / 3600), static_cast<int>(whole / 60 % 60));
    return text;
}

} // namespace

std::wstring ByteCountText(double bytes)
{
    if (bytes < 1024)
        return CountText(static_cast<uint64_t>(bytes + 0.5)) + L" bytes";
    if (bytes < 1024.0 * 1024)
        return DecimalText(bytes / 1024, 1) + L" KB";
    if (bytes < 1024.0 * 1024 * 1024)
        return DecimalText(bytes / (1024.0 * 1024), 1) + L" MB";
    return DecimalText(bytes / (1024.0 * 1024 * 1024), 2) + L" GB";
}

std::wstring PercentText(int32_t perMille)
{
    return std::to_wstring(perMille < 0 ? 0 : perMille / 10) + L" %";
}

std::wstring ProgressText(int32_t perMille, int64_t size, uint64_t elapsedMilliseconds)
{
    std::wstring text = PercentText(perMille);
    if (size < 0)
        return text;
    // Nothing yet (-1) has read nothing, as PercentText says 0 %.
    const double done = perMille > 0 ? static_cast<double>(size) * perMille / 1000 : 0;
    text += Separator + ByteCountText(done) + L" of " + ByteCountText(static_cast<double>(size));
    // Past this point elapsed time and perMille are both above zero, which the divisions below
    // rely on.
    if (elapsedMilliseconds < SteadyAfter || perMille <= 0)
        return text;
    const double seconds = static_cast<double>(elapsedMilliseconds) / 1000;
    const double rate = done / seconds;
    text += Separator + ByteCountText(rate) + L"/s";
    // Assumes the rest goes at the average pace so far: 2 s at 250 per mille gives 2 * 750 / 250 =
    // 6 s left.
    if (perMille < 1000)
        text += Separator + TimeLeftText(seconds * (1000 - perMille) / perMille);
    return text;
}

std::wstring ListProgressText(size_t endedFiles, size_t files, int32_t perMille, int64_t size,
                              uint64_t elapsedMilliseconds)
{
    return CountText(endedFiles) + L" of " + CountText(files) + (files == 1 ? L" file" : L" files") +
           Separator + ProgressText(perMille, size, elapsedMilliseconds);
}
