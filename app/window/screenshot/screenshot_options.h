#pragma once
// The arguments of the screenshot command: where the pictures go, the
// models, and how they are drawn. The defaults give the window's picture
// after a load.

#include <string>
#include <string_view>
#include <vector>

#include "app/window/screenshot/picture_look.h"

namespace tarvelle {

struct ScreenshotOptions {
    // A PNG file, or with a name ending in '/' a folder for one PNG per model.
    std::string output;
    std::vector<std::string> inputs;
    int width = 800;
    int height = 600;
    // The fixed camera instead of framing the model.
    bool fit = true;
    // Models loaded at once for a folder of pictures; 0: the number of cores.
    int jobs = 0;
    // "--scale F" or "--scale auto"; without either the window's rule
    // applies (a model drawn in small units is loaded at a larger scale).
    double scale = 1.0;
    bool scaleGiven = false;
    bool autoScale = false;
    // A picture may replace a file a model of the run read.
    bool force = false;
    PictureLook look;

    bool ToFolder() const { return output.ends_with('/'); }
};

struct ScreenshotParse {
    bool ok = false;
    std::string error;
    ScreenshotOptions options;
};

ScreenshotParse ParseScreenshotOptions(const std::vector<std::string_view>& args);

}  // namespace tarvelle
