#include "app/window/screenshot/screenshot.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/batch_loads.h"
#include "app/commands/model_collection.h"
#include "app/report/terminal_text.h"
#include "app/window/screenshot/picture_canvas.h"
#include "app/window/screenshot/picture_load.h"
#include "app/window/screenshot/picture_look.h"
#include "app/window/screenshot/screenshot_options.h"
#include "model/model.h"
#include "view/textures/picture_decoder.h"

namespace tarvelle {

namespace {

std::optional<ScreenshotOptions> Parse(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    ScreenshotParse parsed = ParseScreenshotOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "tarvelle: %s\n", parsed.error.c_str());
        return std::nullopt;
    }
    return std::move(parsed.options);
}

// The picture of a model below the folder given: its path there, ".obj"
// replaced by ".png".
std::string PictureNameOf(const std::string& folder, const std::string& below)
{
    std::string name = below;
    if (name.size() > 4 && QString::fromStdString(name.substr(name.size() - 4)).toLower() == ".obj")
        name.resize(name.size() - 4);
    return folder + name + ".png";
}

// Without --scale, a model drawn in small units is loaded larger, as the
// window loads it.
PictureScale ScaleOf(const ScreenshotOptions& o)
{
    if (o.autoScale)
        return {1.0, ScaleRule::Search};
    return {o.scale, o.scaleGiven ? ScaleRule::Given : ScaleRule::SmallUnits};
}

// The one canvas of the run, made at the first picture; loads, draws and
// saves each model's.
class Screenshots {
public:
    Screenshots(const ScreenshotOptions& options, int& argc, char** argv)
        : options_(options), argc_(argc), argv_(argv)
    {
    }

    const QtTextureDecoder& Decoder() const { return decoder_; }
    const PictureScale& Scale() const { return scale_; }

    // One picture: the canvas is made once the load has passed its peak of
    // memory (not at all when it fails first), so that its context's memory
    // does not add to the load's peak.
    bool TakeOne(const std::string& model, const std::string& picture)
    {
        PictureLoad load(model, options_.look, scale_, decoder_);
        load.WaitPastPeak();
        if (!load.Failed() && !CanDraw())
            return false;
        std::optional<LoadResult> loaded = load.Finish();
        return loaded && DrawAndSave(*loaded->model, picture);
    }

    // False when the model is not drawn, after saying why on stderr.
    bool DrawAndSave(Model& model, const std::string& picture)
    {
        if (!CanDraw())
            return false;
        SetFlags(options_.look, model.display);
        const QImage frame =
            canvas_->Draw(model, FrameLookOf(options_.look, options_.fit, model), options_.width, options_.height);
        return !frame.isNull() && Save(frame, picture);
    }

    // Makes the canvas at the first call; says once why it cannot draw.
    bool CanDraw()
    {
        if (!canvas_) {
            canvas_ = std::make_unique<PictureCanvas>(argc_, argv_);
            if (!canvas_->Ready())
                std::fprintf(stderr, "tarvelle: %s\n", canvas_->Problem().c_str());
        }
        return canvas_->Ready();
    }

private:
    static bool Save(const QImage& frame, const std::string& path)
    {
        const QString file = QString::fromStdString(path);
        if (QDir().mkpath(QFileInfo(file).absolutePath()) &&
            frame.convertToFormat(QImage::Format_RGB888).save(file, "PNG"))
            return true;
        std::fprintf(stderr, "tarvelle: %s: cannot write\n", EscapeControls(path).c_str());
        return false;
    }

    const ScreenshotOptions& options_;
    const PictureScale scale_ = ScaleOf(options_);
    int& argc_;
    char** argv_;
    const QtTextureDecoder decoder_;
    std::unique_ptr<PictureCanvas> canvas_;
};

// A model's load done on a worker, with the textures it could not decode
// and how its scale was settled.
struct FolderLoad {
    std::unique_ptr<TextureErrors> textureErrors = std::make_unique<TextureErrors>();
    LoadResult loaded;
    RuleOutcome outcome;
};

// The pictures of the models of the files and folders given, below the
// folder given, in the collection's order; loads run side by side under
// the byte budget, each model drawn on this thread as its turn comes.
bool TakeFolder(const ScreenshotOptions& options, Screenshots& screenshots)
{
    const ModelCollection collection = CollectModels(options.inputs);
    for (const std::string& folder : collection.emptyFolders)
        std::fprintf(stderr, "tarvelle: %s: no *.obj model in this folder\n", EscapeControls(folder).c_str());
    bool failed = !collection.emptyFolders.empty();
    BatchOptions batch;
    batch.jobs = options.jobs > 0 ? options.jobs : CoreCount();
    batch.byteBudget = DefaultByteBudget(collection.models);
    std::set<std::string> written;
    LoadInOrder<FolderLoad>(
        collection.models, batch,
        [&](const CollectedModel& model) {
            FolderLoad load;
            const LoadRequest request = PictureRequest(model.path, options.look, screenshots.Scale(),
                                                       screenshots.Decoder(), *load.textureErrors);
            load.loaded = LoadModel(request);
            const std::atomic<bool> running{false};
            FollowScale(screenshots.Scale(), request, load.outcome)(load.loaded, running);
            return load;
        },
        [&](const CollectedModel& model, FolderLoad& load) {
            std::optional<LoadResult> loaded = EndPictureLoad(std::move(load.loaded), model.path, screenshots.Scale(),
                                                              load.outcome, *load.textureErrors);
            const std::string picture = PictureNameOf(options.output, model.below);
            // Two models of one name, given as files from two folders.
            if (loaded && !written.insert(picture).second) {
                std::fprintf(stderr, "tarvelle: %s: its picture %s is another model's\n",
                             EscapeControls(model.path).c_str(), EscapeControls(picture).c_str());
                loaded.reset();
            }
            if (!loaded || !screenshots.DrawAndSave(*loaded->model, picture))
                failed = true;
            // Nothing to draw with stops the run.
            return !loaded || screenshots.CanDraw();
        });
    return !failed;
}

}  // namespace

int RunScreenshot(int argc, char** argv)
{
    const std::optional<ScreenshotOptions> options = Parse(argc, argv);
    if (!options)
        return 2;
    Screenshots screenshots(*options, argc, argv);
    const bool written = options->ToFolder() ? TakeFolder(*options, screenshots)
                                             : screenshots.TakeOne(options->inputs.front(), options->output);
    return written ? 0 : 1;
}

}  // namespace tarvelle
