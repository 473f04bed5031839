#pragma once
// One line on a terminal, redrawn in place: each text replaces the one
// before, and Clear leaves the line empty for a message to take its place.

#include <cstdio>
#include <string>

namespace tarvelle {

class TerminalLine {
public:
    explicit TerminalLine(std::FILE* out) : out_(out) {}

    void Show(const std::string& text)
    {
        const std::string line = "\r" + text + "\x1b[K";
        std::fputs(line.c_str(), out_);
        std::fflush(out_);
        shown_ = true;
    }

    void Clear()
    {
        if (!shown_)
            return;
        std::fputs("\r\x1b[K", out_);
        std::fflush(out_);
        shown_ = false;
    }

private:
    std::FILE* out_;
    bool shown_ = false;
};

}  // namespace tarvelle
