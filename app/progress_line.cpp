/*
 * Writes the label and percentage after a carriage return and ends with the erase-to-end escape,
 * so each Show overwrites the last. shown_ lets Clear, and so the destructor, erase only a line
 * actually drawn.
 */
#include "app/progress_line.h"

#include <charconv>

namespace tarvelle {

ProgressLine::ProgressLine(std::FILE* out, bool enabled, std::string label)
    : out_(out), enabled_(enabled), label_(std::move(label))
{
}

void ProgressLine::Show(float percent)
{
    if (!enabled_)
        return;
    // "%0.2f %%" as the progress dialog shows it, without the locale.
    char digits[64];
    // Two fixed decimals, e.g. 37.5 becomes 37.50.
    const auto result = std::to_chars(digits, digits + sizeof digits, percent, std::chars_format::fixed, 2);
    std::string line = "\r" + label_;
    line.append(digits, result.ptr);
    line += " %\x1b[K";
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
    shown_ = true;
}

void ProgressLine::Clear()
{
    if (!shown_)
        return;
    std::fputs("\r\x1b[K", out_);
    std::fflush(out_);
    shown_ = false;
}

}  // namespace tarvelle
