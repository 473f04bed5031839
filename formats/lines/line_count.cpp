/*
 * Counts a reader's lines either on a std::async thread or at once in the constructor. Get takes
 * the future's result into total_ the first time; after that running_ is no longer valid and
 * total_ is simply returned.
 */
#include "formats/lines/line_count.h"

#include <chrono>
#include <system_error>

#include "core/text/line_reader.h"

namespace tarvelle {

LineCount::LineCount(const LineReader& lines, bool beside)
{
    if (beside) {
        try {
            running_ = std::async(std::launch::async, [&lines] { return lines.CountLines(); });
            return;
        } catch (const std::system_error&) {
            // No thread to spare: counted here.
        }
    }
    total_ = lines.CountLines();
}

bool LineCount::TryGet(long long& total)
{
    // A zero wait checks the future without blocking.
    if (running_.valid() && running_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    total = Get();
    return true;
}

long long LineCount::Get()
{
    if (running_.valid())
        total_ = running_.get();
    return total_;
}

}  // namespace tarvelle
