#pragma once
// The arguments of the screenshot command.

#include <string>
#include <string_view>
#include <vector>

namespace tarvelle {

struct ScreenshotOptions {
    std::string output;
    std::string input;
    int width = 800;
    int height = 600;
    // The fixed camera instead of framing the model.
    bool fit = true;
};

struct ScreenshotParse {
    bool ok = false;
    std::string error;
    ScreenshotOptions options;
};

ScreenshotParse ParseScreenshotOptions(const std::vector<std::string_view>& args);

}  // namespace tarvelle
