/*
 * Builds the main window: the view with the scale bar above it, a side panel (recent files, object
 * tree, inspector, display boxes), menus and a status bar. A chosen path goes through OpenPath to
 * LoadModel, which starts the ModelLoader and shows a progress dialog. The loader's finished
 * signal reaches LoadEnded, which reports the result, asks what to do, or calls ShowModel.
 * ShowModel swaps in the new model, tree, inspection and draw data, then fills the status bar,
 * warnings and scale offer. The check boxes are the source of the display flags: each new model
 * takes them through ApplyCheckBoxes. The layout is restored at construction and saved on close.
 */
#include "app/window/main_dialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/report/model_summary.h"
#include "app/window/dialogs/about_box.h"
#include "app/window/inspector/flaw_legend.h"
#include "app/window/inspector/inspector_panel.h"
#include "app/window/dialogs/product_picture.h"
#include "app/window/dialogs/progress_dialog.h"
#include "app/window/loading/model_loader.h"
#include "app/window/loading/scale_bar.h"
#include "app/window/loading/warnings_list.h"
#include "app/window/settings/recent_entry.h"
#include "app/window/settings/window_settings.h"
#include "app/window/tree/object_tree_view.h"
#include "model/display_passes.h"
#include "model/model.h"
#include "model/tree/object_tree.h"
#include "view/gl_view.h"

namespace tarvelle {

namespace {

// The window's title until a model is shown, and the caption of every report and question.
constexpr const char* Caption = "Tarvelle";
// The view's background: dark grey while empty, light blue behind a model.
constexpr ClearRgb EmptyBackground{0.3f, 0.3f, 0.3f};
constexpr ClearRgb ModelBackground{0.75f, 0.85f, 0.95f};

// The first local file of a drag, when it names an OBJ file.
QString DraggedObjFile(const QMimeData* mime)
{
    // Only the first URL of a drag is looked at. A null mime, no URLs, or a first URL that is not
    // local yields an empty string, which callers read as no file.
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty() || !mime->urls().first().isLocalFile())
        return {};
    const QString path = mime->urls().first().toLocalFile();
    // The suffix test ignores case, so "part.OBJ" passes and "part.stl" gives an empty string.
    return path.endsWith(".obj", Qt::CaseInsensitive) ? path : QString();
}

QString ScaleText(double scale)
{
    return "scale " + ScaleNumber(scale);
}

}  // namespace

// One settings file serves both the recent list (recent_) and the window layout that RestoreLayout
// and SaveLayout read and write.
MainDialog::MainDialog(QString settingsFile)
    : settingsFile_(settingsFile), model_(std::make_unique<Model>()), recent_(std::move(settingsFile))
{
    setWindowTitle(Caption);
    // The open dialog starts where the last model opened lives.
    if (!recent_.Paths().isEmpty())
        lastFolder_ = QFileInfo(recent_.Paths().first()).absolutePath();
    setWindowIcon(QIcon(ProductPicture(64)));
    setAcceptDrops(true);

    loader_ = new ModelLoader(this);
    // progressDialog_ is null between CloseProgress and the next ShowProgress, and these checks
    // drop any report that arrives then.
    connect(loader_, &ModelLoader::progress, this, [this](float percent) {
        if (progressDialog_)
            progressDialog_->SetPercent(percent);
    });
    connect(loader_, &ModelLoader::stage, this, [this](int stage, qulonglong done, qulonglong total) {
        if (progressDialog_)
            progressDialog_->SetStage(static_cast<LoadStage>(stage), done, total);
    });
    connect(loader_, &ModelLoader::viewStep, this, [this](int step) {
        if (progressDialog_)
            progressDialog_->SetStep(ViewStepText(static_cast<ViewStep>(step)));
    });
    // LoadEnded takes the bundle. Take is called once for each finished signal.
    connect(loader_, &ModelLoader::finished, this, [this] { LoadEnded(); });

    splitter_ = new QSplitter(this);
    auto* viewArea = new QWidget(splitter_);
    auto* viewLayout = new QVBoxLayout(viewArea);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->setSpacing(0);
    scaleBar_ = new ScaleBar(viewArea);
    // The scale bar's button loads with ScaleRule::Given, so its scale is kept as chosen. Plain
    // LoadModel(path, scale) uses SmallUnits instead.
    scaleBar_->loadAtScale = [this](const QString& path, double scale) { LoadModel(path, scale, ScaleRule::Given); };
    viewLayout->addWidget(scaleBar_);
    view_ = new GLView;
    view_->SetLightsOn(true);
    view_->SetClearColour(EmptyBackground.red, EmptyBackground.green, EmptyBackground.blue);
    view_->Create(viewArea, 0, 0, 640, 480, 1000);
    flawLegend_ = new FlawLegend(view_);
    view_->setMinimumSize(200, 150);
    view_->setFocusPolicy(Qt::StrongFocus);
    // The window answers input while a costly full frame is drawn.
    EditSettings(*view_, [](FrameSettings& s) {
        s.slicedFrames = true;
        s.lightPicture = true;
    });
    // The view draws this empty model until the first load swaps one in.
    view_->SetModel(model_.get());
    viewLayout->addWidget(view_, 1);
    splitter_->addWidget(viewArea);
    splitter_->addWidget(BuildSidePanel());
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    splitter_->setCollapsible(0, false);
    setCentralWidget(splitter_);
    BuildMenus();
    BuildStatusBar();
    // The first window: 1000 by 640, within the screen it opens on at any
    // scale factor (the sizes are in its scaled pixels), the view taking
    // two thirds.
    const QSize first = QSize(1000, 640).boundedTo(screen()->availableGeometry().size() * 0.9);
    resize(first);
    splitter_->setSizes({first.width() * 68 / 100, first.width() * 32 / 100});
    // Runs after the defaults so that a saved geometry, splitter state and check boxes replace
    // them.
    RestoreLayout();

    // Report and Ask go through these two hooks, and do nothing or return -1 when a hook is unset.
    messageReporter = [this](const QString& caption, const QString& text) {
        QMessageBox::warning(this, caption, text);
    };
    questioner = [this](const QString& caption, const QString& text, const QStringList& answers) {
        // Each answer becomes an accept button, with Cancel added. The result is the clicked
        // answer's index, for example 0 for the only answer, or -1 for Cancel or closing the box.
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, this);
        std::vector<QAbstractButton*> buttons;
        for (const QString& answer : answers)
            buttons.push_back(box.addButton(answer, QMessageBox::AcceptRole));
        box.addButton(QMessageBox::Cancel);
        box.exec();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (box.clickedButton() == buttons[i])
                return static_cast<int>(i);
        }
        return -1;
    };
    // The first frame shows the empty grey background.
    view_->DrawFrame();
}

MainDialog::~MainDialog()
{
    // A load that runs is cancelled and waited for before the model goes.
    delete loader_;
    // The tree and inspector are emptied and the view detached before the model member is
    // destroyed with the window.
    tree_->Clear();
    inspector_->Empty();
    view_->SetModel(nullptr);
}

bool MainDialog::Loading() const
{
    return loader_->Loading();
}

void MainDialog::CancelLoad()
{
    loader_->Cancel();
}

QWidget* MainDialog::BuildSidePanel()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);

    auto* openRow = new QHBoxLayout;
    recentList_ = new QComboBox(panel);
    recentList_->setEditable(true);
    // Typed paths are not added as items. Enter opens them through returnPressed.
    recentList_->setInsertPolicy(QComboBox::NoInsert);
    recentList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    recentList_->setMinimumContentsLength(12);
    recentList_->lineEdit()->setPlaceholderText("Recent files");
    recentList_->setToolTip("Recent files: choose one to open it again, or type a path and press Enter");
    recentList_->setItemDelegate(new RecentEntryDelegate(recentList_));
    recentList_->view()->setTextElideMode(Qt::ElideRight);
    FillRecentList();
    // Both the list's choice and Enter go through OpenLater, which opens one path once even when
    // both fire.
    connect(recentList_, &QComboBox::activated, this, [this](int index) { OpenLater(recentList_->itemText(index)); });
    connect(recentList_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString text = recentList_->currentText().trimmed();
        if (!text.isEmpty())
            OpenLater(text);
    });
    auto* open = new QPushButton("&Open", panel);
    connect(open, &QPushButton::clicked, this, [this] { OpenFile(); });
    openRow->addWidget(recentList_, 1);
    openRow->addWidget(open);
    layout->addLayout(openRow);

    tree_ = new ObjectTreeView(panel);
    // The model's list of shown items follows the groups' visibility here,
    // where it changes: the view only reads the model as it paints.
    tree_->visibilityChanged = [this] {
        model_->RebuildShownItems();
        RefreshFlaws();
        view_->DrawFrame();
    };
    layout->addWidget(tree_, 1);
    inspector_ = new InspectorPanel(panel);
    // A flaw kind picked in the inspector moves the view to it through GoToKind.
    inspector_->kindChosen = [this](const GeometryItem* item, FlawKind kind) { GoToKind(item, kind); };
    layout->addWidget(inspector_);

    // Mnemonics clear of the menus' (File, View, Help) and the buttons'.
    auto* boxes = new QGridLayout;
    faceEdges_ = new QCheckBox("Draw Face &Edges", panel);
    normals_ = new QCheckBox("Draw &Normals", panel);
    lights_ = new QCheckBox("&Lights on", panel);
    triangleEdges_ = new QCheckBox("Draw T&riangle Edges", panel);
    // These start from the model's defaults. RestoreLayout later sets the saved values, and each
    // change reaches the model through SetFlag.
    faceEdges_->setChecked(model_->display.drawFaceEdges == 1);
    normals_->setChecked(model_->display.drawNormals == 1);
    triangleEdges_->setChecked(model_->display.drawTriangleEdges == 1);
    lights_->setChecked(view_->LightsOn());
    connect(faceEdges_, &QCheckBox::toggled, this,
            [this](bool on) { SetFlag(&DisplaySettings::drawFaceEdges, on); });
    connect(normals_, &QCheckBox::toggled, this, [this](bool on) { SetFlag(&DisplaySettings::drawNormals, on); });
    connect(triangleEdges_, &QCheckBox::toggled, this,
            [this](bool on) { SetFlag(&DisplaySettings::drawTriangleEdges, on); });
    // Lights and open edges belong to the view, not the model's display, so they carry over when a
    // model is swapped without ApplyCheckBoxes.
    connect(lights_, &QCheckBox::toggled, this, [this](bool on) {
        view_->SetLightsOn(on);
        view_->DrawFrame();
    });
    openEdges_ = new QCheckBox("Draw O&pen Edges", panel);
    openEdges_->setToolTip("Red: edges of one triangle only, or of more than two");
    openEdges_->setChecked(view_->DrawsOpenEdges());
    connect(openEdges_, &QCheckBox::toggled, this, [this](bool on) {
        view_->SetDrawOpenEdges(on);
        view_->DrawFrame();
    });
    boxes->addWidget(faceEdges_, 0, 0);
    boxes->addWidget(normals_, 0, 1);
    boxes->addWidget(lights_, 1, 0);
    boxes->addWidget(triangleEdges_, 1, 1);
    boxes->addWidget(openEdges_, 2, 0);
    layout->addLayout(boxes);

    auto* infoRow = new QHBoxLayout;
    auto* info = new QPushButton("&Info", panel);
    connect(info, &QPushButton::clicked, this, [this] { ShowAbout(); });
    infoRow->addWidget(info);
    infoRow->addWidget(MakeReadmeLabel(16, panel), 1, Qt::AlignRight);
    auto* picture = new QLabel(panel);
    picture->setPixmap(ProductPicture(48));
    infoRow->addWidget(picture);
    layout->addLayout(infoRow);
    return panel;
}

void MainDialog::BuildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Open…", QKeySequence::Open, this, [this] { OpenFile(); });
    file->addSeparator();
    // Export actions stay disabled until ShowModel enables them for a shown model.
    modelActions_.push_back(file->addAction("Export &OBJ…", this, [this] { ExportObj(); }));
    modelActions_.push_back(file->addAction("Export &Points…", this, [this] { ExportPoints(); }));
    file->addAction("&Save View as PNG…", this, [this] { SaveViewAsPng(); });
    file->addSeparator();
    file->addAction("&Quit", QKeySequence::Quit, this, [this] { close(); });
    for (QAction* action : modelActions_)
        action->setEnabled(false);

    QMenu* viewMenu = menuBar()->addMenu("&View");
    QAction* zoomIn = viewMenu->addAction("Zoom &In", this, [this] { view_->Zoom(1.0f); });
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    viewMenu->addAction("Zoom &Out", QKeySequence::ZoomOut, this, [this] { view_->Zoom(-1.0f); });
    viewMenu->addAction("&Fit Model", QKeySequence(Qt::Key_F), this, [this] { view_->FitModel(); });
    viewMenu->addAction("&Reset View", QKeySequence(Qt::CTRL | Qt::Key_0), this, [this] {
        view_->ResetView();
        view_->DrawFrame();
    });
    frameOnLoad_ = viewMenu->addAction("Frame Models on &Load");
    frameOnLoad_->setCheckable(true);
    // Defaults come from DisplayOptions until RestoreLayout sets the saved state.
    frameOnLoad_->setChecked(DisplayOptions{}.frameOnLoad);
    vertexColours_ = viewMenu->addAction("&Vertex Colours");
    vertexColours_->setCheckable(true);
    vertexColours_->setChecked(DisplayOptions{}.vertexColours);
    connect(vertexColours_, &QAction::toggled, this,
            [this](bool on) { SetFlag(&DisplaySettings::drawVertexColours, on); });
    smoothShading_ = viewMenu->addAction("&Smooth Shading");
    smoothShading_->setCheckable(true);
    smoothShading_->setChecked(DisplayOptions{}.smoothShading);
    connect(smoothShading_, &QAction::toggled, this,
            [this](bool on) { SetFlag(&DisplaySettings::drawSmoothNormals, on); });
    // Off unless asked for: the inspection adds to every load's time.
    inspectModels_ = viewMenu->addAction("&Inspect Models");
    // Read by MakeRequest only when a load starts, so toggling this does not reload the model
    // shown.
    inspectModels_->setCheckable(true);
    showFlaws_ = viewMenu->addAction("Show Fla&ws");
    showFlaws_->setCheckable(true);
    connect(showFlaws_, &QAction::toggled, this, [this](bool on) { ShowFlawsChanged(on); });
    // In the view only: elsewhere N is typed.
    QAction* next = viewMenu->addAction("Ne&xt Flaw", this, [this] { StepToFlaw(false); });
    QAction* previous = viewMenu->addAction("&Previous Flaw", this, [this] { StepToFlaw(true); });
    next->setShortcut(QKeySequence(Qt::Key_N));
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_N));
    // Added to the view with this context, N and Shift+N step flaws only while focus is in the
    // view.
    for (QAction* action : {next, previous}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        view_->addAction(action);
    }

    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction("&About Tarvelle…", this, [this] { ShowAbout(); });
}

void MainDialog::BuildStatusBar()
{
    // Parented to the window and hidden until the warnings button is clicked.
    warningsList_ = new WarningsList(this);
    warningsButton_ = new QPushButton(this);
    warningsButton_->setFlat(true);
    warningsButton_->setToolTip("Show the warnings of the last load");
    // Shown by SetWarnings only when a load left warnings.
    warningsButton_->hide();
    connect(warningsButton_, &QPushButton::clicked, this, [this] {
        warningsList_->show();
        warningsList_->raise();
    });
    modelStatus_ = new QLabel(this);
    statusBar()->addPermanentWidget(modelStatus_);
    statusBar()->addPermanentWidget(warningsButton_);
    statusBar()->showMessage("Open a model with \"Open\" (Ctrl+O), or drop an OBJ file on the window.");
}

void MainDialog::RestoreLayout()
{
    const WindowLayout layout = ReadWindowLayout(settingsFile_);
    // An empty saved value, as when nothing was saved yet, keeps the constructor's size and split.
    if (!layout.geometry.isEmpty())
        restoreGeometry(layout.geometry);
    if (!layout.splitter.isEmpty())
        splitter_->restoreState(layout.splitter);
    // setChecked emits toggled when the value changes, so each restored box reaches the model or
    // the view through its connection.
    faceEdges_->setChecked(layout.display.faceEdges);
    normals_->setChecked(layout.display.normals);
    lights_->setChecked(layout.display.lights);
    triangleEdges_->setChecked(layout.display.triangleEdges);
    openEdges_->setChecked(layout.display.openEdges);
    frameOnLoad_->setChecked(layout.display.frameOnLoad);
    vertexColours_->setChecked(layout.display.vertexColours);
    smoothShading_->setChecked(layout.display.smoothShading);
}

void MainDialog::SaveLayout()
{
    WindowLayout layout;
    layout.geometry = saveGeometry();
    layout.splitter = splitter_->saveState();
    layout.display = {faceEdges_->isChecked(),     normals_->isChecked(),   lights_->isChecked(),
                      triangleEdges_->isChecked(), openEdges_->isChecked(), frameOnLoad_->isChecked(),
                      vertexColours_->isChecked(),  smoothShading_->isChecked()};
    // A failed write is reported once, through SavedRecent.
    SavedRecent(WriteWindowLayout(settingsFile_, layout));
}

void MainDialog::FillRecentList()
{
    // clear() also wipes the edit text. What was typed is restored only when the list is empty,
    // since otherwise the first entry becomes current.
    const QString typed = recentList_->currentText();
    recentList_->clear();
    recentList_->addItems(recent_.Paths());
    // The list opens wide enough for its longest entry, within the screen.
    int widest = 0;
    for (int i = 0; i < recentList_->count(); ++i) {
        recentList_->setItemData(i, recent_.Paths()[i], Qt::ToolTipRole);
        // Measured on the entry as drawn (RecentEntryText); the tooltip holds the full path.
        widest = std::max(widest, recentList_->view()->fontMetrics().horizontalAdvance(
                                      RecentEntryText(recent_.Paths()[i])));
    }
    const int room = screen()->availableGeometry().width() * 9 / 10;
    const int margin = 4 * recentList_->view()->fontMetrics().averageCharWidth();
    // Example: widest 900 and an average char of 7 give 928. On a 1280-wide screen the room is
    // 1152, so the minimum width is 928.
    recentList_->view()->setMinimumWidth(std::min(widest + margin, room));
    recentList_->setCurrentIndex(recent_.Paths().isEmpty() ? -1 : 0);
    if (recent_.Paths().isEmpty())
        recentList_->setEditText(typed);
}

void MainDialog::SavedRecent(bool saved)
{
    // Only the first failure is reported; recentSaveReported_ stays set afterwards.
    if (saved || recentSaveReported_)
        return;
    recentSaveReported_ = true;
    Report(Caption, QString("%1: cannot be written: the recent files and the window's layout are kept only "
                            "until the window closes")
                        .arg(recent_.SettingsPath()));
}

void MainDialog::SetFlag(std::uint8_t DisplaySettings::*flag, bool on)
{
    // A pointer to a member picks which byte of the current model's display becomes 1 or 0.
    model_->display.*flag = on ? 1 : 0;
    view_->DrawFrame();
}

void MainDialog::ApplyCheckBoxes(DisplaySettings& display) const
{
    // Lights and open edges are left out here: the view holds them.
    display.drawFaceEdges = faceEdges_->isChecked() ? 1 : 0;
    display.drawNormals = normals_->isChecked() ? 1 : 0;
    display.drawTriangleEdges = triangleEdges_->isChecked() ? 1 : 0;
    display.drawVertexColours = vertexColours_->isChecked() ? 1 : 0;
    display.drawSmoothNormals = smoothShading_->isChecked() ? 1 : 0;
}

void MainDialog::Report(const QString& caption, const QString& text)
{
    if (messageReporter)
        messageReporter(caption, text);
}

int MainDialog::Ask(const QString& caption, const QString& text, const QStringList& answers)
{
    // With no questioner, -1 is returned, which LoadEnded treats like Cancel.
    return questioner ? questioner(caption, text, answers) : -1;
}

QString MainDialog::ModelFolder() const
{
    // The shown model's folder first, then the last load's folder, then the process's current
    // folder.
    if (!modelPath_.isEmpty())
        return QFileInfo(modelPath_).absolutePath();
    return lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_;
}

void MainDialog::OpenFile()
{
    // lastFolder_ is set by LoadModel when a load starts, so it follows even a failed load.
    const QString start = lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_;
    const QString path = QFileDialog::getOpenFileName(this, "Open", start,
                                                      "OBJ Wavefront File (*.obj *.OBJ);;All Files(*.*) (*)");
    if (!path.isEmpty())
        OpenPath(path);
}

void MainDialog::OpenLater(const QString& path)
{
    // The list or the drop that chose the path is still handling its event,
    // and may report one choice twice: open once, after it.
    const bool queued = !pendingOpen_.isEmpty();
    pendingOpen_ = path;
    if (queued)
        return;
    QTimer::singleShot(0, this, [this] {
        const QString path = pendingOpen_;
        pendingOpen_.clear();
        OpenPath(path);
    });
}

bool MainDialog::OpenPath(const QString& chosen)
{
    // The list outlives the folder the program was started in.
    const QString path = QFileInfo(chosen).isFile() ? QFileInfo(chosen).absoluteFilePath() : chosen;
    if (!QFileInfo(path).isFile()) {
        const bool listed = recent_.Paths().contains(path);
        SavedRecent(recent_.Remove(path));
        FillRecentList();
        const QString what = QFileInfo::exists(path) ? "not a file" : "no such file";
        Report(Caption, listed ? QString("%1: %2; it is removed from the recent files").arg(path, what)
                               : QString("%1: %2").arg(path, what));
        return false;
    }
    // Added before loading, so a path whose load fails stays listed.
    SavedRecent(recent_.Add(path));
    FillRecentList();
    LoadModel(path);
    return true;
}

LoadRequest MainDialog::MakeRequest(const QString& path)
{
    LoadRequest request;
    request.path = path.toStdString();
    // Once the view's context exists, pictures are decoded no larger than
    // it uploads them.
    decoder_.SetTextureLimit(view_->TextureLimit());
    request.read.textures = &decoder_;
    // Showing flaws needs the inspection, so it turns inspection on too.
    request.inspect = inspectModels_->isChecked() || showFlaws_->isChecked();
    request.inspectPlaces = showFlaws_->isChecked();
    return request;
}

void MainDialog::LoadModel(const QString& path, double scale)
{
    LoadModel(path, scale, ScaleRule::SmallUnits);
}

void MainDialog::LoadModel(const QString& path, double scale, ScaleRule rule)
{
    lastFolder_ = QFileInfo(path).absolutePath();
    // The view shows the background a model is shown on while it loads.
    view_->SetClearColour(ModelBackground.red, ModelBackground.green, ModelBackground.blue);
    view_->DrawFrame();
    // The previous load's offer goes before the new load starts.
    scaleBar_->Dismiss();
    // Start cancels any load still running. An open progress dialog is reused and reset to 0
    // percent.
    loader_->Start(path, MakeRequest(path), scale, rule, WantedPasses());
    if (!progressDialog_)
        ShowProgress();
    progressDialog_->SetPercent(0.0f);
}

void MainDialog::ShowProgress()
{
    progressDialog_ = new ProgressDialog(this);
    // A cancel still ends with finished, and LoadEnded closes the dialog.
    progressDialog_->cancelled = [this] { CancelLoad(); };
    progressDialog_->show();
}

void MainDialog::CloseProgress()
{
    // Deleting a null pointer does nothing, so a second call (closeEvent, then LoadEnded) is
    // harmless.
    view_->setFocus();
    delete progressDialog_;
    progressDialog_ = nullptr;
}

void MainDialog::FillTree(const GroupEntry& root)
{
    tree_->Fill(root);
}

DrawPasses MainDialog::WantedPasses() const
{
    DisplaySettings display;
    ApplyCheckBoxes(display);
    // Passes follow the boxes so the worker prepares arrays for the display the model gets from
    // ApplyCheckBoxes in ShowModel.
    return PassesFor(display, openEdges_->isChecked());
}

void MainDialog::LoadEnded()
{
    CloseProgress();
    // The kept camera is cleared at every end and reapplied only after a successful load.
    const std::optional<Camera> kept = std::exchange(keptCamera_, std::nullopt);
    LoadBundle bundle = loader_->Take();
    const LoadReport& report = bundle.result.report;
    // Set true only after a full load is shown. A partial model shown on request leaves it false.
    lastLoadShown_ = false;
    // Back to the empty view's background when no model came.
    if (!report.Succeeded() && modelPath_.isEmpty()) {
        view_->SetClearColour(EmptyBackground.red, EmptyBackground.green, EmptyBackground.blue);
        view_->DrawFrame();
    }
    if (report.status == ObjStatus::Cancelled) {
        statusBar()->showMessage("Load cancelled: the model shown is unchanged", 5000);
        return;
    }
    if (!report.Succeeded()) {
        // The model shown stays, as after a cancel; what was read can be
        // looked at on request.
        const QString text = QString::fromStdString(report.FailureText(bundle.path.toStdString()));
        // With nothing worth showing, the failure is only reported.
        if (!bundle.partialShowable) {
            Report(Caption, text);
            return;
        }
        // 0 is the only answer's index. Cancel (-1) leaves the shown model as it is.
        if (Ask(Caption, text + "\n\nThe model shown is unchanged.", {"Show What Was Read"}) == 0)
            ShowModel(std::move(bundle), true);
        return;
    }
    ShowModel(std::move(bundle), false);
    lastLoadShown_ = true;
    // The kept camera replaces the framing that ShowModel applied.
    if (kept)
        view_->SetCamera(*kept);
}

void MainDialog::ShowModel(LoadBundle bundle, bool incomplete)
{
    LoadResult& result = bundle.result;
    // The tree refers into the old model: it goes first.
    tree_->Clear();
    // The view is detached before model_ is moved out, so it never reads a model in transition.
    view_->SetModel(nullptr);
    // The old model and inspection are held until the tree, inspector and view refer to the new
    // ones, then released at the end.
    std::unique_ptr<Model> old = std::move(model_);
    ModelInspection oldInspection = std::move(inspection_);
    inspection_ = std::move(result.inspection);
    shownScale_ = bundle.scale;
    model_ = std::move(result.model);
    // The new model takes the current boxes, not its own defaults.
    ApplyCheckBoxes(model_->display);

    shownTree_ = std::move(result.tree);
    FillTree(shownTree_);
    inspector_->Fill(shownTree_, inspection_);
    // The measures are the file's own, but welds and refusals are those of
    // the scale.
    QString rootSuffix;
    // An exact comparison with 1.0: scale 1000 gives " (at scale 1000)".
    if (bundle.scale != 1.0)
        rootSuffix += QString(" (at %1)").arg(ScaleText(bundle.scale));
    if (incomplete)
        rootSuffix += " (incomplete)";
    tree_->SetRootSuffix(rootSuffix);
    // The measurements show now: the first frame of a big model may take
    // long to draw, and the tree need not wait for it.
    tree_->repaint();
    // The draw data are moved into the view. bundle.framing stays in the bundle for the next call.
    view_->SetModel(model_.get(), std::move(bundle.drawData), std::move(bundle.lightPictureData));
    view_->ShowLoadedModel(frameOnLoad_->isChecked(), bundle.framing);
    RefreshFlaws();
    view_->SetClearColour(ModelBackground.red, ModelBackground.green, ModelBackground.blue);
    view_->DrawFrame();
    setWindowTitle(QString("Tarvelle:  ") + bundle.path + (incomplete ? " (incomplete)" : ""));
    modelPath_ = bundle.path;
    filesRead_ = result.report.filesRead;
    for (QAction* action : modelActions_)
        action->setEnabled(true);

    QStringList status;
    if (bundle.scale != 1.0)
        status << "Loaded at " + ScaleText(bundle.scale);
    // 1 gives "1 triangle"; 12 gives "12 triangles".
    status << QString("%1 triangle%2").arg(bundle.summary.triangles).arg(bundle.summary.triangles == 1 ? "" : "s");
    status << "size " + QString::fromStdString(SizeText(bundle.summary.size));
    if (incomplete)
        status << "incomplete";
    modelStatus_->setText(status.join("  ·  "));
    statusBar()->clearMessage();
    SetWarnings(bundle);
    // Released only after everything refers to the new model: the inspection first, then the
    // model.
    oldInspection.clear();
    old.reset();

    // A model with no faces gets the no-faces report instead of a scale offer, and an incomplete
    // load gets no offer.
    if (NoFacesRead(result.report, bundle.summary))
        Report(Caption, QString::fromStdString(NoFacesText(bundle.path.toStdString(), bundle.summary.points)));
    else if (!incomplete)
        scaleBar_->Offer(bundle);
}

void MainDialog::SetWarnings(const LoadBundle& bundle)
{
    const LoadReport& report = bundle.result.report;
    QStringList warnings;
    for (const LoadWarning& warning : report.warnings)
        warnings << QString::fromStdString(warning.Text());
    // The count of refused degenerate triangles becomes one more warning after the loader's own.
    if (report.refusedTriangles > 0)
        warnings << QString("%1 degenerate triangle%2 refused: corners that coincide or lie on one line within the "
                            "tolerance of 0.0001")
                        .arg(report.refusedTriangles)
                        .arg(report.refusedTriangles == 1 ? "" : "s");
    warningsList_->SetWarnings(warnings);
    warningsButton_->setText(WarningCountText(static_cast<int>(warnings.size())));
    warningsButton_->setVisible(!warnings.isEmpty());
    // With no warnings, an open box from the previous load is hidden too.
    if (warnings.isEmpty())
        warningsList_->hide();
}

void MainDialog::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag naming an OBJ file is accepted, so other drops show as refused.
    if (!DraggedObjFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainDialog::dropEvent(QDropEvent* event)
{
    const QString path = DraggedObjFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Deferred so the drop event finishes before the load starts.
    OpenLater(path);
}

void MainDialog::closeEvent(QCloseEvent* event)
{
    // Closing always closes: a load that runs is cancelled, and its thread
    // is not waited for here.
    loader_->Cancel();
    CloseProgress();
    SaveLayout();
    warningsList_->hide();
    QMainWindow::closeEvent(event);
}

}  // namespace tarvelle
