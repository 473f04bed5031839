#pragma once
// MainDialog: the window. The 3D view takes the room; beside it the
// recent-files list with "Open", the object tree with the measurements, the
// display check boxes, "Info", the link and the picture. Loads run on a
// worker thread behind a modal progress box; the shown model and the tree
// change only when a load ends.

#include <QMainWindow>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scale_search.h"
#include "model/display_settings.h"
#include "app/window/recent_files.h"
#include "app/window/view_options.h"
#include "view/draw_data.h"
#include "view/picture_decoder.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace tarvelle {

class GLView;
class Model;
class ObjectTreeView;
class ProgressDialog;
struct GroupEntry;

class MainDialog : public QMainWindow {
public:
    // settingsFile empty: the user's own settings (the recent files).
    explicit MainDialog(QString settingsFile = {});
    ~MainDialog() override;

    // How messages reach the user: a message box unless replaced.
    std::function<void(const QString& caption, const QString& text)> messageReporter;
    // How questions reach the user: the index of the answer chosen among
    // answers, or -1 when the box was closed. A message box unless replaced.
    std::function<int(const QString& caption, const QString& text, const QStringList& answers)> questioner;

    GLView& View() { return *view_; }
    ObjectTreeView& Tree() { return *tree_; }
    QComboBox& RecentList() { return *recentList_; }
    const Model& CurrentModel() const { return *model_; }
    Model& CurrentModel() { return *model_; }
    // The progress box while a load runs, else null.
    ProgressDialog* Progress() { return progressDialog_; }
    // Raised by the progress box's "Cancel".
    void CancelLoad() { cancel_.store(true); }

    // Asks for a model file and opens it.
    void OpenFile();
    // Puts path at the top of the recent list and loads it; a path whose
    // file is gone is dropped from the list, with a message.
    bool OpenPath(const QString& path);
    // Loads path on a worker thread while the progress box runs; true when
    // the model loaded and is now shown.
    bool LoadModel(const QString& path, double scale = 1.0);

    void ShowProgress();
    void ReportProgress(float percent);
    void CloseProgress();
    void FillTree(const GroupEntry& root);

    // The commands of the menus, each asking for its file first; the To
    // forms write to a chosen file and say whether they did.
    void ExportObj();
    void ExportPoints();
    void SaveViewAsPng();
    bool ExportObjTo(const QString& path);
    bool ExportPointsTo(const QString& path);
    bool SaveViewTo(const QString& path);
    void ShowAbout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildSidePanel();
    void BuildMenus();
    void FillRecentList();
    void SavedRecent(bool saved);
    void SetFlag(std::uint8_t DisplaySettings::*flag, bool on);
    // Runs work on a thread of its own behind the progress box, which shows
    // the work's progress, or note when there is one. Returns once it ends.
    void RunInBackground(const std::function<void(const LoadRequest&)>& work, const LoadRequest& request,
                         const QString& note = {});
    LoadRequest MakeRequest(const QString& path, double scale);
    bool WriteModelFile(const QString& path, bool obj);
    void ShowLoaded(ScaledLoad loaded, const QString& path, bool offerScale, DrawData prepared = {});
    DrawPasses WantedPasses() const;
    void ApplyCheckBoxes(Model& model) const;
    void OpenLater(const QString& path);
    void OfferScale(const LoadRequest& request, long long refused, long long forSize);
    void Report(const QString& caption, const QString& text);
    int Ask(const QString& caption, const QString& text, const QStringList& answers);
    QString ModelFolder() const;

    GLView* view_;
    ObjectTreeView* tree_;
    QComboBox* recentList_;
    QCheckBox* faceEdges_;
    QCheckBox* normals_;
    QCheckBox* lights_;
    QCheckBox* triangleEdges_;
    QCheckBox* openEdges_;
    std::vector<QAction*> modelActions_;  // enabled only while a loaded model is shown
    ProgressDialog* progressDialog_ = nullptr;

    std::unique_ptr<Model> model_;
    QString modelPath_;  // the model shown, after a successful load
    std::vector<std::string> filesRead_;  // what that load read: exports never overwrite them
    RecentFiles recent_;
    ViewOptions viewOptions_;
    QString lastFolder_;
    bool recentSaveReported_ = false;  // a settings file that cannot be written is told once
    QtTextureDecoder decoder_;

    // Written by the loading thread, read by the window's poll.
    std::atomic<float> percent_{0.0f};
    std::atomic<int> stage_{-1};
    std::atomic<std::size_t> stageDone_{0};
    std::atomic<std::size_t> stageTotal_{0};
    std::atomic<bool> cancel_{false};
    bool loading_ = false;
    QString pendingOpen_;  // a path chosen, opened once the event that chose it is handled
};

}  // namespace tarvelle
