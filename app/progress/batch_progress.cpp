/*
 * Counts finished models and, when enabled, redraws one terminal line through TerminalLine with
 * the text built by Text. start_ is set at construction, so the rate covers everything since the
 * object was made.
 */
#include "app/progress/batch_progress.h"

#include <charconv>

namespace tarvelle {

BatchProgress::BatchProgress(std::FILE* out, bool enabled, std::size_t total)
    : line_(out), enabled_(enabled), total_(total)
{
}

std::string BatchProgress::Text(std::size_t done, std::size_t total, std::size_t failed, double seconds)
{
    // The rate without the locale, one decimal.
    char rate[64];
    // With no time elapsed the rate shows as 0.0 rather than dividing by zero; e.g. 120 done in
    // 2.5 s gives 48.0.
    const double perSecond = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
    const auto result = std::to_chars(rate, rate + sizeof rate, perSecond, std::chars_format::fixed, 1);
    return std::to_string(done) + "/" + std::to_string(total) + " models, " + std::to_string(failed) + " failed, " +
           std::string(rate, result.ptr) + " models/s";
}

void BatchProgress::Done(bool failed)
{
    ++done_;
    failed_ += failed ? 1 : 0;
    // Counts are kept even when drawing is off, so they stay right if read later.
    if (!enabled_)
        return;
    const Clock::time_point now = Clock::now();
    // The last model draws even within 100 ms of the previous draw, so the final count is never
    // left stale.
    if (done_ != total_ && now - drawn_ < std::chrono::milliseconds(100))
        return;
    drawn_ = now;
    line_.Show("tarvelle: " + Text(done_, total_, failed_, std::chrono::duration<double>(now - start_).count()));
}

}  // namespace tarvelle
