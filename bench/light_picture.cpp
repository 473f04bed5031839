// The light picture against the full one: loads FILE as the window does,
// with the view at 800x600, the default options and the light picture a
// load makes, and draws both at the same cameras (framed, then turned).
// Prints the time the light picture took to make, its triangles, and per
// camera, then the worst: the model's coverage difference, the share of its
// pixels that differ by more than 64 levels, and the difference of its mean
// grey (bench/picture_agreement.h). The window's aim: at most 1%, 3% and
// 5%. With OUT, each pair is written to OUT-<n>-full.png and
// OUT-<n>-light.png, to be looked at. Needs a display: run it under
// xvfb-run (bench/light_picture/run does).
//   bench_light_picture FILE [OUT]

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/picture_agreement.h"
#include "formats/model_load.h"
#include "model/model.h"
#include "view/gl_view.h"
#include "view/light_picture/light_picture_data.h"
#include "view/textures/picture_decoder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv)
{
    using namespace tarvelle;
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_light_picture FILE [OUT]\n");
        return 2;
    }
    QApplication application(argc, argv);
    const QtTextureDecoder decoder;
    LoadRequest request;
    request.path = argv[1];
    request.read.textures = &decoder;
    LoadResult loaded = LoadModel(request);
    if (!loaded.report.Succeeded() || !loaded.model) {
        std::fprintf(stderr, "bench_light_picture: %s does not load\n", argv[1]);
        return 1;
    }
    Model& model = *loaded.model;
    const DrawPasses passes = PassesFor(model.display, false);
    const auto start = Clock::now();
    DrawData lightPicture = PrepareLightPictureData(model, FirstLightPictureTriangles);
    const double lightPictureSeconds = Since(start);
    const std::size_t lightPictureTriangles = DrawnTriangles(lightPicture);

    GLView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.SetLightsOn(true);
    view.SetClearColour(0.75f, 0.85f, 0.95f);
    view.Create(nullptr, 0, 0, 800, 600, 1000);
    EditSettings(view, [](FrameSettings& s) { s.lightPicture = true; });
    view.SetModel(&model, PrepareDrawData(model, passes), std::move(lightPicture));
    view.ShowLoadedModel(true);
    // No full frame fits: moving, the light picture draws.
    view.LightPicture().Budget().SetSeconds(0.0);

    std::printf("light picture: %zu triangles of %zu, made in %.3f s\n", lightPictureTriangles, ModelTriangles(model),
                lightPictureSeconds);
    const float turns[][2] = {{0.0f, 0.0f}, {35.0f, 40.0f}, {-70.0f, 15.0f}, {90.0f, 0.0f}};
    PictureAgreement worst;
    int n = 0;
    for (const auto& turn : turns) {
        Camera camera = view.ViewCamera();
        camera.rotX = turn[0];
        camera.rotY = turn[1];
        view.SetCamera(camera);
        view.RestNow();
        const QImage full = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const bool wasFull = view.LastFrameKind() == GLView::FrameKind::Full;
        view.CameraMoved();
        const QImage light = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const bool wasLight = view.LastFrameKind() == GLView::FrameKind::LightPicture;
        if (!wasFull || !wasLight) {
            std::fprintf(stderr, "bench_light_picture: the view did not draw the full and the light picture\n");
            return 1;
        }
        if (argc > 2) {
            full.save(QString("%1-%2-full.png").arg(argv[2]).arg(n));
            light.save(QString("%1-%2-light.png").arg(argv[2]).arg(n));
        }
        const PictureAgreement d = ComparePictures(full, light, qRgb(191, 217, 242));
        std::printf("turn %5.0f %5.0f: coverage_diff_pct %.3f differ_pct %.3f grey_full %.2f grey_light %.2f "
                    "grey_diff_pct %.3f\n",
                    turn[0], turn[1], d.coverageDiffPct, d.differPct, d.greyA, d.greyB, d.greyDiffPct);
        worst.coverageDiffPct = std::max(worst.coverageDiffPct, d.coverageDiffPct);
        worst.differPct = std::max(worst.differPct, d.differPct);
        worst.greyDiffPct = std::max(worst.greyDiffPct, d.greyDiffPct);
        ++n;
    }
    std::printf("worst: coverage_diff_pct %.3f differ_pct %.3f grey_diff_pct %.3f (aim: 1, 3, 5)\n",
                worst.coverageDiffPct, worst.differPct, worst.greyDiffPct);
    return 0;
}
