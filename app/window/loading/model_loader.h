#pragma once
// ModelLoader: the window's load, one at a time, on the load API's worker.
// The worker's progress and stages reach the GUI thread as signals; finished
// comes once the bundle is ready to take. Starting a load cancels the one
// that runs, whose late signals are dropped; nothing waits on the GUI thread.

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

#include "app/commands/scale_search.h"
#include "app/report/model_summary.h"
#include "formats/load_worker.h"
#include "view/drawing/draw_data.h"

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
};

// The window's steps after the load's own, as the progress box names them.
enum class ViewStep { DrawArrays, LightPicture };
const char* ViewStepText(ViewStep step);

class ModelLoader : public QObject {
    Q_OBJECT

public:
    explicit ModelLoader(QObject* parent = nullptr);
    ~ModelLoader() override;

    // Starts loading request at scale (its progress, stages and cancel are
    // the loader's own), following rule (see FollowScaleRule: its loads at
    // scale 1 only), then preparing the view's arrays for passes; a load
    // that runs is cancelled.
    void Start(const QString& path, LoadRequest request, double scale, ScaleRule rule, const DrawPasses& passes);
    void Cancel();
    bool Loading() const { return running_ != nullptr; }
    // The bundle of the load that finished; once, after finished.
    LoadBundle Take();

signals:
    void progress(float percent);
    void stage(int stage, qulonglong done, qulonglong total);
    // A ViewStep starts.
    void viewStep(int step);
    void finished();

private:
    struct Running;

    void Retire();
    void Ended(Running* which);

    std::unique_ptr<Running> running_;
    // Cancelled loads whose threads still run; each goes when it ends.
    std::vector<std::unique_ptr<Running>> retired_;
    LoadBundle done_;
};

}  // namespace tarvelle
