#pragma once
// MainDialog: the window. The 3D view takes the room; beside it the
// recent-files list with "Open", the object tree with the measurements, the
// display check boxes, "Info", the link and the picture. The window is idle
// or loading: a load runs on its worker behind a modeless progress box, and
// the shown model, the tree, the title and the status bar change together
// only when it ends.

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window/settings/recent_files.h"
#include "model/display_settings.h"
#include "model/inspection/model_inspection.h"
#include "model/tree/object_tree.h"
#include "view/camera/camera.h"
#include "view/flaws/flaw_kinds.h"
#include "view/textures/picture_decoder.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;

namespace tarvelle {

class FlawLegend;
class GLView;
class InspectorPanel;
class Model;
class ModelLoader;
class ObjectTreeView;
struct DrawPasses;
struct LoadBundle;
struct LoadRequest;
class ProgressDialog;
class ScaleBar;
class WarningsList;
enum class ScaleRule;

class MainDialog : public QMainWindow {
public:
    // settingsFile empty: the user's own settings (recent files, layout).
    explicit MainDialog(QString settingsFile = {});
    ~MainDialog() override;

    // How messages reach the user: a message box unless replaced.
    std::function<void(const QString& caption, const QString& text)> messageReporter;
    // How questions reach the user: the index of the answer chosen among
    // answers, or -1 when the box was closed. A message box unless replaced.
    std::function<int(const QString& caption, const QString& text, const QStringList& answers)> questioner;

    GLView& View() { return *view_; }
    ObjectTreeView& Tree() { return *tree_; }
    InspectorPanel& Inspector() { return *inspector_; }
    FlawLegend& Legend() { return *flawLegend_; }
    // The inspection of the model shown, empty when its load did not inspect.
    const ModelInspection& Inspection() const { return inspection_; }
    QComboBox& RecentList() { return *recentList_; }
    ScaleBar& ScaleOffer() { return *scaleBar_; }
    WarningsList& Warnings() { return *warningsList_; }
    QPushButton& WarningsButton() { return *warningsButton_; }
    QLabel& ModelStatus() { return *modelStatus_; }
    const Model& CurrentModel() const { return *model_; }
    Model& CurrentModel() { return *model_; }
    // The progress box while a load runs, else null.
    ProgressDialog* Progress() { return progressDialog_; }
    bool Loading() const;
    // Whether the last load that ended showed its model.
    bool LastLoadShown() const { return lastLoadShown_; }
    void CancelLoad();

    // Asks for a model file and opens it.
    void OpenFile();
    // Puts path at the top of the recent list and starts loading it; a path
    // whose file is gone is dropped from the list, with a message. False
    // when no load started.
    bool OpenPath(const QString& path);
    // Starts loading path at scale; a load that runs is cancelled first.
    // Unless a scale is given, a model drawn in small units is loaded at the
    // scale that keeps its triangles.
    void LoadModel(const QString& path, double scale = 1.0);
    void LoadModel(const QString& path, double scale, ScaleRule rule);

    void FillTree(const GroupEntry& root);

    // The commands of the menus, each asking for its file first; the To
    // forms check the file, ask before replacing one, write it and say
    // whether they did.
    void ExportObj();
    void ExportPoints();
    void SaveViewAsPng();
    bool ExportObjTo(const QString& path);
    bool ExportPointsTo(const QString& path);
    bool SaveViewTo(const QString& path);
    void ShowAbout();
    // Show Flaws on: the flaws of the model shown are drawn when its
    // inspection kept their places; else Inspect Models is turned on and
    // the model loaded again, keeping the camera. Off: none drawn.
    void ShowFlawsChanged(bool on);
    // Frames the next flaw (the previous when backward) of the shown
    // groups, of kind only when given, and highlights it; said in the
    // status bar when there is none.
    void StepToFlaw(bool backward, std::optional<FlawKind> only = std::nullopt);
    // A kind chosen in the inspector for item: its flaw after the one
    // highlighted, starting at item's first.
    void GoToKind(const GeometryItem* item, FlawKind kind);
    // The file an export offers: beside the model, named after it, with
    // suffix ("-export.obj", ".txt", ".png").
    QString SuggestedPath(const char* suffix) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildSidePanel();
    void BuildMenus();
    void BuildStatusBar();
    void RestoreLayout();
    void SaveLayout();
    void FillRecentList();
    void SavedRecent(bool saved);
    void SetFlag(std::uint8_t DisplaySettings::*flag, bool on);
    LoadRequest MakeRequest(const QString& path);
    void ShowProgress();
    void CloseProgress();
    void LoadEnded();
    void ShowModel(LoadBundle bundle, bool incomplete);
    void SetWarnings(const LoadBundle& bundle);
    DrawPasses WantedPasses() const;
    void ApplyCheckBoxes(DisplaySettings& display) const;
    // The flaws drawn and the legend, after the model, the groups shown or
    // Show Flaws changed.
    void RefreshFlaws();
    void OpenLater(const QString& path);
    // Every file the command would write, checked against what the load read
    // and against one another, then each that exists offered for replacing.
    bool MayWrite(const QString& caption, const std::vector<std::string>& outputs);
    bool WriteModelFile(const QString& path, bool obj);
    void Report(const QString& caption, const QString& text);
    int Ask(const QString& caption, const QString& text, const QStringList& answers);
    QString ModelFolder() const;

    QString settingsFile_;
    GLView* view_;
    ScaleBar* scaleBar_;
    QSplitter* splitter_;
    ObjectTreeView* tree_;
    InspectorPanel* inspector_;
    QComboBox* recentList_;
    QCheckBox* faceEdges_;
    QCheckBox* normals_;
    QCheckBox* lights_;
    QCheckBox* triangleEdges_;
    QCheckBox* openEdges_;
    QAction* frameOnLoad_;
    QAction* vertexColours_;
    QAction* smoothShading_;
    QAction* inspectModels_;  // loads inspect their models for the inspector
    QAction* showFlaws_;
    FlawLegend* flawLegend_;
    QLabel* modelStatus_;
    QPushButton* warningsButton_;
    WarningsList* warningsList_;
    std::vector<QAction*> modelActions_;  // enabled only while a loaded model is shown
    ProgressDialog* progressDialog_ = nullptr;
    ModelLoader* loader_;

    std::unique_ptr<Model> model_;
    GroupEntry shownTree_;  // the model's entries, which the tree lists
    ModelInspection inspection_;  // of the model shown, by its items
    double shownScale_ = 1.0;  // the scale the model shown was loaded at
    std::optional<Camera> keptCamera_;  // restored after a load that inspects the model shown again
    QString modelPath_;  // the model shown, after a load that showed one
    std::vector<std::string> filesRead_;  // what that load read: no command writes over them
    bool lastLoadShown_ = false;
    RecentFiles recent_;
    QString lastFolder_;
    bool recentSaveReported_ = false;  // a settings file that cannot be written is told once
    QtTextureDecoder decoder_;
    QString pendingOpen_;  // a path chosen, opened once the event that chose it is handled
};

}  // namespace tarvelle
