#pragma once
// The progress of a run over many models as one line on a terminal, redrawn
// in place: models done of all, how many failed, and the rate so far.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

#include "app/progress/terminal_line.h"

namespace tarvelle {

class BatchProgress {
public:
    // Draws on out only when enabled (out is a terminal).
    BatchProgress(std::FILE* out, bool enabled, std::size_t total);
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;
    ~BatchProgress() { Clear(); }

    // One more model done; redrawn at most ten times a second, and for the last.
    void Done(bool failed);
    // Removes the line, so that a message can take its place.
    void Clear() { line_.Clear(); }

    // "120/1000 models, 3 failed, 45.2 models/s"
    static std::string Text(std::size_t done, std::size_t total, std::size_t failed, double seconds);

private:
    using Clock = std::chrono::steady_clock;

    TerminalLine line_;
    bool enabled_;
    std::size_t total_;
    std::size_t done_ = 0;
    std::size_t failed_ = 0;
    Clock::time_point start_ = Clock::now();
    Clock::time_point drawn_{};
};

}  // namespace tarvelle
