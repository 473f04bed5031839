#pragma once
// The percentage of a load as one line on a terminal, redrawn in place.

#include <cstdio>
#include <string>

namespace tarvelle {

class ProgressLine {
public:
    // Draws on out only when enabled (out is a terminal).
    ProgressLine(std::FILE* out, bool enabled, std::string label);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { Clear(); }

    void Show(float percent);
    // Removes the line, so that a message can take its place.
    void Clear();

private:
    std::FILE* out_;
    bool enabled_;
    bool shown_ = false;
    std::string label_;
};

}  // namespace tarvelle
