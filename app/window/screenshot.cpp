#include "app/window/screenshot.h"

#include <QApplication>
#include <QImage>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/scale_search.h"
#include "app/report/model_summary.h"
#include "app/report/refusal_warning.h"
#include "app/report/terminal_text.h"
#include "app/window/display_check.h"
#include "app/window/screenshot_options.h"
#include "formats/load_worker.h"
#include "formats/model_load.h"
#include "model/model.h"
#include "view/gl_view.h"
#include "view/textures/picture_decoder.h"
#include "view/textures/texture_errors.h"

namespace tarvelle {

namespace {

// The moment the screenshot makes its view: once the load has passed its
// peak of memory, or has ended.
class ContextMoment {
public:
    void Arrive()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        arrived_ = true;
        arrival_.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        arrival_.wait(lock, [this] { return arrived_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable arrival_;
    bool arrived_ = false;
};

}  // namespace

int RunScreenshot(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ScreenshotParse parsed = ParseScreenshotOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "tarvelle: %s\n", parsed.error.c_str());
        return 2;
    }
    const ScreenshotOptions& o = parsed.options;
    const DisplayCheck display;
    if (!display.Reachable()) {
        std::fprintf(stderr, "tarvelle: --screenshot needs a display: set DISPLAY, or run it under xvfb-run\n");
        return 1;
    }
    QApplication application(argc, argv);

    // Textures that cannot be opened are gathered into one message, as the
    // window shows them; other warnings are printed as they come.
    const QtTextureDecoder decoder;
    TextureErrors textureErrors;
    LoadRequest request;
    request.path = o.input;
    request.scale = o.autoScale ? 1.0 : o.scale;
    request.textures = &decoder;
    // The picture is all that is made of the model.
    request.analysis = AnalysisScope::Picture;
    request.warnings = [&textureErrors](const LoadWarning& warning) {
        if (warning.kind == LoadWarning::Kind::TextureNotOpened || warning.kind == LoadWarning::Kind::TextureNotDecoded)
            textureErrors.Add(warning.path, warning.reason);
        else
            std::fprintf(stderr, "tarvelle: warning: %s\n", EscapeControls(warning.Text()).c_str());
    };
    // The load runs on a worker while this thread makes the view and its
    // context, from the moment the analysis has oriented the last surface:
    // its largest tables are gone then, so the context's memory does not
    // add to the load's peak.
    ContextMoment moment;
    request.stages = [&moment](LoadStage stage, std::size_t done, std::size_t total) {
        if (stage == LoadStage::Orientation && done == total)
            moment.Arrive();
    };
    // A scale searched, or chosen for a model drawn in small units, is
    // settled by loading again on the worker.
    const ScaleRule rule =
        o.autoScale ? ScaleRule::Search : (o.scaleGiven ? ScaleRule::Given : ScaleRule::SmallUnits);
    RuleOutcome outcome;  // the worker's until the result is taken
    AfterLoad follow = [rule, again = request, &outcome](LoadResult& result, const std::atomic<bool>& cancel) {
        outcome = FollowScaleRule(rule, again, result, cancel);
    };
    LoadWorker worker(std::move(request), std::move(follow), [&moment] { moment.Arrive(); });
    moment.Wait();
    // A load that has failed already needs no view.
    std::optional<LoadResult> ended;
    if (worker.Done())
        ended = worker.Take();
    const auto failedLoad = [&o](const LoadResult& result) {
        if (result.report.Succeeded())
            return false;
        std::fprintf(stderr, "tarvelle: %s\n", EscapeControls(result.report.FailureText(o.input)).c_str());
        return true;
    };
    if (ended && failedLoad(*ended))
        return 1;

    // The window's state after a load: lights on, the default flags, the
    // camera framed (or fixed), the light background.
    GLView view;
    bool failed = false;
    view.SetErrorReporter([&failed](const QString& text, const QString& caption) {
        std::fprintf(stderr, "tarvelle: %s: %s\n", caption.toStdString().c_str(), text.toStdString().c_str());
        failed = true;
    });
    view.SetLightsOn(true);
    view.SetClearColour(0.3f, 0.3f, 0.3f);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.Create(nullptr, 0, 0, o.width, o.height, 1000);

    const LoadResult loaded = ended ? std::move(*ended) : worker.Take();
    if (failedLoad(loaded))
        return 1;
    Model& model = *loaded.model;
    const std::string path = EscapeControls(o.input);
    const LoadReport& report = loaded.report;
    if (rule == ScaleRule::Search)
        std::fprintf(stderr, "tarvelle: --scale auto chose %.0f\n", outcome.scale);
    if (outcome.rescaled)
        std::fprintf(stderr, "tarvelle: %s\n",
                     SmallUnitsText(path, outcome.smallAtOne, outcome.readAtOne, outcome.scale).c_str());
    // The picture's load makes no tree to count the triangles in.
    ModelSummary summary = SummarizeModel(model, loaded.tree);
    summary.triangles = KeptTriangles(model);
    if (NoFacesRead(report, summary))
        std::fprintf(stderr, "tarvelle: warning: %s\n", NoFacesText(path).c_str());
    if (report.refusedTriangles > 0) {
        const long long forSize = rule == ScaleRule::Search ? 0 : report.refusedForSize;
        std::fprintf(stderr, "tarvelle: warning: %s\n",
                     RefusedTrianglesText(path, report.refusedTriangles, forSize).c_str());
        if (summary.triangles == 0)
            std::fprintf(stderr, "tarvelle: warning: %s\n", NothingToDrawText(path, report.refusedTriangles).c_str());
    }
    if (!textureErrors.Empty())
        std::fprintf(stderr, "tarvelle: warning: %s: %s\n", TextureErrorCaption,
                     textureErrors.Text().toStdString().c_str());

    // One frame is drawn: straight from the model, with no buffers kept.
    view.SetStreamedDrawing(true);
    view.SetModel(&model);
    view.ShowLoadedModel(o.fit);
    view.SetClearColour(0.75f, 0.85f, 0.95f);
    QImage frame = view.grabFramebuffer();
    if (failed || frame.isNull()) {
        std::fprintf(stderr, "tarvelle: no frame could be drawn\n");
        return 1;
    }
    if (frame.size() != QSize(o.width, o.height))
        frame = frame.scaled(o.width, o.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!frame.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(o.output), "PNG")) {
        std::fprintf(stderr, "tarvelle: %s: cannot write\n", o.output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace tarvelle
