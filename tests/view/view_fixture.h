#pragma once
// A view as the window sets it up after loading a sample: lights on, the
// default flags and camera, the light background; drawn off screen at a
// small fixed size.

#include <QColor>
#include <QImage>

#include <memory>
#include <string>

#include "formats/model_load.h"
#include "model/model.h"
#include "view/gl_view.h"

namespace tarvelle {

struct ViewScene {
    LoadResult loaded;
    Model& model;
    std::unique_ptr<GLView> view;

    // Loads samples/<name> (with its textures), or tests/data/<name> when
    // the name holds a folder, or the absolute path, into a shown view with
    // the fixed camera.
    explicit ViewScene(const std::string& sample, int width = 160, int height = 120);
    // As the window does after a load: scaled to fill the view, unturned.
    void Frame();
    QImage Grab();
};

// Whether a pixel is the view's light background (0.75, 0.85, 0.95), give
// or take one level.
bool IsBackground(QColor c);

// A view with a live context and no model, for direct GL calls.
std::unique_ptr<GLView> MakeCurrentView();

// How far two images are apart: the largest difference of any channel, and
// the number of pixels that differ by more than `tolerance` in any channel.
struct ImageDifference {
    int largest = 0;
    int pixelsOver = 0;
};
ImageDifference CompareImages(const QImage& a, const QImage& b, int tolerance);

// Compares with tests/data/view/<name>.png; with TARVELLE_UPDATE_BASELINES
// set, writes the baseline instead.
void ExpectMatchesBaseline(const QImage& image, const std::string& name);

}  // namespace tarvelle
