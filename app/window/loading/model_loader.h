#pragma once
// ModelLoader: the window's load, one at a time, as a background job. The
// load's progress and stages reach the GUI thread as signals, the latest
// of them when it reports faster than the window repaints; finished comes
// once the bundle is ready to take. Starting a load cancels the one that
// runs, whose late signals are dropped; nothing waits on the GUI thread.

#include <QObject>
#include <QString>

#include <cstddef>
#include <optional>
#include <variant>

#include "app/commands/scale_search.h"
#include "app/report/model_summary.h"
#include "formats/model_load.h"
#include "view/camera/view_framing.h"
#include "view/drawing/draw_data.h"
#include "view/jobs/background_job.h"

namespace tarvelle {

// Everything one load hands the window. The worker prepares all of it: the
// GUI thread only swaps it in.
struct LoadBundle {
    QString path;
    double scale = 1.0;  // the one result was loaded at
    // How scale was come to: rescaled when a model drawn in small units
    // was loaded again at a larger scale.
    RuleOutcome scaling;
    LoadResult result;
    ModelSummary summary;
    // A failed load whose partial model was analysed and measured (into
    // result.tree) so that it can be shown.
    bool partialShowable = false;
    // The load's last stage: the view's arrays of a small model, or the
    // light picture of a large one (see light_picture_data.h), which shows first
    // while the view makes the arrays.
    DrawData drawData;
    DrawData lightPictureData;
    // The shown groups framed as the view frames them, found beside the
    // light picture: a scan of every vertex the first frame need not make.
    std::optional<Framing> framing;
};

// The window's steps after the load's own, as the progress box names them.
enum class ViewStep { DrawArrays, LightPicture };
const char* ViewStepText(ViewStep step);

class ModelLoader : public QObject {
    Q_OBJECT

public:
    explicit ModelLoader(QObject* parent = nullptr);

    // Starts loading request at scale (its progress, stages and cancel are
    // the loader's own), following rule (see FollowScaleRule: its loads at
    // scale 1 only), then preparing the view's arrays for passes; a load
    // that runs is cancelled.
    void Start(const QString& path, LoadRequest request, double scale, ScaleRule rule, const DrawPasses& passes);
    // The load ends early, as Cancelled, and finished still comes.
    void Cancel() { job_.RaiseCancel(); }
    bool Loading() const { return job_.Pending(); }
    // The bundle of the load that finished; once, after finished.
    LoadBundle Take();

    struct StageReport {
        LoadStage stage = LoadStage::Reading;
        std::size_t done = 0;
        std::size_t total = 0;
    };
    // What a load reported last: a percentage read, a stage, a ViewStep.
    using Progress = std::variant<std::monostate, float, StageReport, ViewStep>;

signals:
    void progress(float percent);
    void stage(int stage, qulonglong done, qulonglong total);
    // A ViewStep starts.
    void viewStep(int step);
    void finished();

private:
    void Reported();
    void Ended();

    LoadBundle done_;
    // Goes first, cancelling a load that runs and waiting for it.
    BackgroundJob<LoadBundle, Progress> job_;
};

}  // namespace tarvelle
