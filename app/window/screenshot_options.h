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
    // "--scale F" or "--scale auto"; without either the window's rule
    // applies (a model drawn in small units is loaded at a larger scale).
    double scale = 1.0;
    bool scaleGiven = false;
    bool autoScale = false;
};

struct ScreenshotParse {
    bool ok = false;
    std::string error;
    ScreenshotOptions options;
};

ScreenshotParse ParseScreenshotOptions(const std::vector<std::string_view>& args);

}  // namespace tarvelle
