#pragma once
// LineCount: the number of lines of a model file, counted on a thread of its
// own beside the reading when asked to. The count only serves the progress
// percentages, yet it reads the whole file: a large file need not wait for it.

#include <future>

namespace tarvelle {

class LineReader;

class LineCount {
public:
    // lines must outlive the count. Counted here unless beside is set and a
    // thread can be started.
    LineCount(const LineReader& lines, bool beside);
    LineCount(const LineCount&) = delete;
    LineCount& operator=(const LineCount&) = delete;
    // Waits for a count that is still running.
    ~LineCount() = default;

    // The count, when it is known; false while it runs.
    bool TryGet(long long& total);
    // The count, once it is known.
    long long Get();

private:
    std::future<long long> running_;
    long long total_ = 0;
};

}  // namespace tarvelle
