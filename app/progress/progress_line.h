#pragma once
// The progress of a load as one line on a terminal, redrawn in place: the
// percentage of lines read, then the analysis stage running after it.

#include <cstddef>
#include <cstdio>
#include <string>

#include "app/progress/terminal_line.h"
#include "model/analysis/load_stage.h"

namespace tarvelle {

class ProgressLine {
public:
    // Draws on out only when enabled (out is a terminal).
    ProgressLine(std::FILE* out, bool enabled, std::string label);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { Clear(); }

    // The reader's percentage, which may pass 100 on a last line without a
    // line feed: shown as at most 100.00 %.
    void Show(float percent);
    // A stage after the reading, done of total pieces.
    void ShowStage(LoadStage stage, std::size_t done, std::size_t total);
    // The load has ended: 100.00 %.
    void Finish();
    // Removes the line, so that a message can take its place.
    void Clear() { line_.Clear(); }

private:
    void Draw();

    TerminalLine line_;
    bool enabled_;
    std::string label_;
    float percent_ = 0.0f;
    std::string stage_;
};

}  // namespace tarvelle
