#include "app/progress/progress_line.h"

#include <algorithm>
#include <charconv>

namespace tarvelle {

ProgressLine::ProgressLine(std::FILE* out, bool enabled, std::string label)
    : line_(out), enabled_(enabled), label_(std::move(label))
{
}

void ProgressLine::Show(float percent)
{
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    stage_.clear();
    Draw();
}

void ProgressLine::ShowStage(LoadStage stage, std::size_t done, std::size_t total)
{
    // A model of many groups would redraw once per surface: once per whole
    // percent of the stage is enough to watch.
    if (total > 100 && done != total && done * 100 / total == (done - 1) * 100 / total)
        return;
    stage_ = std::string(" (") + LoadStageText(stage) + " " + std::to_string(done) + "/" + std::to_string(total) + ")";
    Draw();
}

void ProgressLine::Finish()
{
    percent_ = 100.0f;
    stage_.clear();
    Draw();
}

void ProgressLine::Draw()
{
    if (!enabled_)
        return;
    // "%0.2f %%" as the progress dialog shows it, without the locale.
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, percent_, std::chars_format::fixed, 2);
    line_.Show(label_ + std::string(digits, result.ptr) + " %" + stage_);
}

}  // namespace tarvelle
