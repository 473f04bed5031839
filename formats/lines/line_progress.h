#pragma once
// LineProgress: tells a progress callback each time the share of lines read
// passes a whole percent. The total may come after the first lines: those
// are told once it is known, with the very values they would have had.

#include <functional>

namespace tarvelle {

class LineProgress {
public:
    explicit LineProgress(const std::function<void(float)>& progress) : progress_(progress) {}

    bool KnowsTotal() const { return total_ >= 0; }
    void SetTotal(long long total) { total_ = total; }

    // Tells what the lines up to linesRead (counted from 1) pass, once the
    // total is known; nothing for a total of 0.
    void Tell(long long linesRead)
    {
        if (total_ < 0)
            return;
        if (total_ == 0) {
            told_ = linesRead;
            return;
        }
        while (told_ < linesRead) {
            ++told_;
            const float percent = static_cast<float>(told_) * 100.0f / static_cast<float>(total_);
            if (percent >= static_cast<float>(largestPercent_) + 1.0f) {
                largestPercent_ = percent < 2.0e9f ? static_cast<int>(percent) : 2000000000;
                if (progress_)
                    progress_(percent);
            }
        }
    }

private:
    const std::function<void(float)>& progress_;
    long long total_ = -1;  // not known yet
    long long told_ = 0;
    int largestPercent_ = 0;
};

}  // namespace tarvelle
