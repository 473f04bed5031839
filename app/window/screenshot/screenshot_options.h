#pragma once
// The arguments of the screenshot command: where the pictures go, the
// models, and how they are drawn. The defaults give the window's picture
// after a load.

#include <string>
#include <string_view>
#include <vector>

#include "app/shared_options.h"
#include "app/window/screenshot/picture_look.h"

namespace tarvelle {

// Of the shared options: the jobs load models at once for a folder of
// pictures; without "--scale" the window's rule applies (a model drawn in
// small units is loaded at a larger scale); force lets a picture replace a
// file a model of the run read.
struct ScreenshotOptions : SharedOptions {
    // A PNG file, or with a name ending in '/' a folder for one PNG per model.
    std::string output;
    std::vector<std::string> inputs;
    int width = 800;
    int height = 600;
    // The fixed camera instead of framing the model.
    bool fit = true;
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
