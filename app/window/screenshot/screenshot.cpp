#include "app/window/screenshot/screenshot.h"

#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/batch_loads.h"
#include "app/commands/collected_files.h"
#include "app/commands/model_collection.h"
#include "app/output/held_pictures.h"
#include "app/output/interruption.h"
#include "app/output/run_inputs.h"
#include "app/report/terminal_text.h"
#include "app/window/screenshot/picture_canvas.h"
#include "app/window/screenshot/picture_file.h"
#include "app/window/screenshot/picture_load.h"
#include "app/window/screenshot/picture_look.h"
#include "app/window/screenshot/screenshot_options.h"
#include "formats/files/disk_file_source.h"
#include "formats/files/replay_file_source.h"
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
std::string PictureBelow(const std::string& below)
{
    std::string name = below;
    if (name.size() > 4 && QString::fromStdString(name.substr(name.size() - 4)).toLower() == ".obj")
        name.resize(name.size() - 4);
    return name + ".png";
}

// Something is at the picture's name already (a link too).
bool Occupied(const PlaceBelow& place)
{
    struct stat status;
    return place.Ok() && fstatat(place.folder.Fd(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// The encoded pictures a run holds back at most; past it, the models whose
// pictures wait are drawn again at the end instead.
constexpr std::size_t HeldByteBound = std::size_t{256} << 20;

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
    // The size asked for is more than the GL can draw.
    bool SizeRefused() const { return sizeRefused_; }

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
        if (!loaded)
            return false;
        RunInputs inputs;
        inputs.Add(loaded->report.filesRead);
        return MayWrite(inputs, picture) && DrawAndSave(*loaded->model, PictureTarget{picture, nullptr, {}});
    }

    // False, after saying so, when the picture would replace a file read.
    bool MayWrite(const RunInputs& inputs, const std::string& picture) const
    {
        if (options_.force)
            return true;
        const ExportConflict conflict = inputs.Check(picture);
        if (conflict.kind == ExportConflictKind::None)
            return true;
        std::fprintf(stderr, "tarvelle: %s (--force allows it)\n", EscapeControls(conflict.Text()).c_str());
        return false;
    }

    // False when the model is not drawn, after saying why on stderr. With
    // held, a picture that would replace a file already there is held in
    // it instead of written.
    bool DrawAndSave(Model& model, const PictureTarget& target, HeldPictures* held = nullptr, std::size_t index = 0)
    {
        if (!CanDraw())
            return false;
        // A place refused is told before the frame is drawn for nothing.
        PlaceBelow place;
        if (target.folder) {
            place = target.folder->PlaceOf(target.below);
            if (!place.Ok()) {
                std::fprintf(stderr, "tarvelle: %s\n", EscapeControls(place.error).c_str());
                return false;
            }
        }
        SetFlags(options_.look, model.display);
        const QImage frame =
            canvas_->Draw(model, FrameLookOf(options_.look, options_.fit, model), options_.width, options_.height);
        if (frame.isNull())
            return false;
        if (!held || !Occupied(place))
            return WritePicture(frame, target, place);
        const QByteArray bytes = PngBytes(frame);
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "tarvelle: %s: cannot encode the picture\n", EscapeControls(target.shown).c_str());
            return false;
        }
        held->Hold({index, target.shown, target.below, bytes.toStdString()});
        return true;
    }

    // Makes the canvas at the first call; says once why it cannot draw.
    bool CanDraw()
    {
        if (!canvas_) {
            canvas_ = std::make_unique<PictureCanvas>(argc_, argv_);
            if (!canvas_->Ready())
                std::fprintf(stderr, "tarvelle: %s\n", canvas_->Problem().c_str());
            if (canvas_->Ready() && !canvas_->CanHold(options_.width, options_.height)) {
                std::fprintf(stderr, "tarvelle: --size %dx%d is larger than the GL here can draw\n", options_.width,
                             options_.height);
                sizeRefused_ = true;
            }
        }
        return canvas_->Ready() && !sizeRefused_;
    }

private:
    const ScreenshotOptions& options_;
    const PictureScale scale_ = ScaleOf(options_);
    int& argc_;
    char** argv_;
    const QtTextureDecoder decoder_;
    std::unique_ptr<PictureCanvas> canvas_;
    bool sizeRefused_ = false;
};

// A model's load done on a worker, with the warnings of textures it could
// not open or decode and how its scale was settled.
struct FolderLoad {
    std::unique_ptr<TextureWarnings> textureWarnings = std::make_unique<TextureWarnings>();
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
    OutputFolder pictures(options.output);
    if (std::string error; !collection.models.empty() && !pictures.Open(error)) {
        std::fprintf(stderr, "tarvelle: %s\n", EscapeControls(error).c_str());
        return false;
    }
    // Every model of the run is an input before it is loaded, so that no
    // picture replaces a model still to come; each model's libraries and
    // textures join as it is loaded, and a picture that would replace a
    // file already there waits until all have (--force lets it through).
    RunInputs inputs;
    for (const CollectedModel& model : collection.models)
        inputs.Add(model.path);
    BatchOptions batch;
    batch.jobs = options.jobs > 0 ? options.jobs : CoreCount();
    batch.byteBudget = DefaultByteBudget(collection.models);
    std::set<std::string> written;
    HeldPictures held(HeldByteBound);
    HeldPictures* holding = options.force ? nullptr : &held;
    bool drawingAgain = false;
    const auto take = [&](std::span<const CollectedModel> models) {
        LoadInOrder<FolderLoad>(
            models, batch,
            [&](const CollectedModel& model) {
                FolderLoad load;
                const DiskFileSource disk;
                const CollectedFiles collected(disk, model);
                // A pipe given is read once, also by the load at another scale.
                const ReplayFileSource files(collected);
                LoadRequest request = PictureRequest(model.path, options.look, screenshots.Scale(),
                                                     screenshots.Decoder(), *load.textureWarnings);
                request.read.files = &files;
                load.loaded = LoadModel(request);
                const std::atomic<bool> running{false};
                FollowScale(screenshots.Scale(), request, load.outcome)(load.loaded, running);
                return load;
            },
            [&](const CollectedModel& model, FolderLoad& load) {
                inputs.Add(load.loaded.report.filesRead);
                std::optional<LoadResult> loaded = EndPictureLoad(std::move(load.loaded), model.path,
                                                                  screenshots.Scale(), load.outcome,
                                                                  *load.textureWarnings);
                const PictureTarget target{options.output + PictureBelow(model.below), &pictures,
                                           PictureBelow(model.below)};
                // Two models of one name, given as files from two folders
                // (a model drawn again was counted the first time).
                if (loaded && !drawingAgain && !written.insert(target.shown).second) {
                    std::fprintf(stderr, "tarvelle: %s: its picture %s is another model's\n",
                                 EscapeControls(model.path).c_str(), EscapeControls(target.shown).c_str());
                    loaded.reset();
                }
                if (loaded && !screenshots.MayWrite(inputs, target.shown))
                    loaded.reset();
                const std::size_t index = static_cast<std::size_t>(&model - collection.models.data());
                if (!loaded || !screenshots.DrawAndSave(*loaded->model, target, holding, index))
                    failed = true;
                // Nothing to draw with stops the run.
                return !loaded || screenshots.CanDraw();
            });
    };
    take(collection.models);
    // Every model has loaded: the files the run read are all known.
    std::vector<CollectedModel> again;
    for (const HeldPicture& picture : held.All()) {
        if (!screenshots.MayWrite(inputs, picture.shown)) {
            failed = true;
        } else if (picture.bytes.empty()) {
            again.push_back(collection.models[picture.model]);
        } else {
            const PictureTarget target{picture.shown, &pictures, picture.below};
            const PlaceBelow place = pictures.PlaceOf(picture.below);
            if (!place.Ok())
                std::fprintf(stderr, "tarvelle: %s\n", EscapeControls(place.error).c_str());
            if (!place.Ok() || !WritePng(QByteArray::fromStdString(picture.bytes), target, place))
                failed = true;
        }
    }
    holding = nullptr;
    drawingAgain = true;
    take(again);
    return !failed;
}

}  // namespace

int RunScreenshot(int argc, char** argv)
{
    const std::optional<ScreenshotOptions> options = Parse(argc, argv);
    if (!options)
        return 2;
    CatchInterruptions();
    Screenshots screenshots(*options, argc, argv);
    const bool written = options->ToFolder() ? TakeFolder(*options, screenshots)
                                             : screenshots.TakeOne(options->inputs.front(), options->output);
    if (screenshots.SizeRefused())
        return 2;
    return written ? 0 : 1;
}

}  // namespace tarvelle
