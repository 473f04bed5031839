#include "app/window/main_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <future>
#include <set>

#include "app/window/about_box.h"
#include "app/window/object_tree_view.h"
#include "app/window/product_picture.h"
#include "app/window/progress_dialog.h"
#include "formats/export/export_guard.h"
#include "formats/export/obj_writer.h"
#include "formats/export/points_writer.h"
#include "model/model.h"
#include "model/object_tree.h"
#include "view/gl_view.h"
#include "view/texture_errors.h"

namespace tarvelle {

namespace {

constexpr const char* Caption = "Tarvelle";

QString LoadFailureText(const QString& path, const LoadReport& report)
{
    const QString reason = QString::fromStdString(report.reason);
    if (report.status == ObjStatus::CannotOpen)
        return QString("%1: %2 (status 0)").arg(path, reason);
    return QString("%1:%2: %3 (status %4)").arg(path).arg(report.line).arg(reason).arg(Code(report.status));
}

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// The first local file of a drag, when it names an OBJ file.
QString DraggedObjFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty() || !mime->urls().first().isLocalFile())
        return {};
    const QString path = mime->urls().first().toLocalFile();
    return path.endsWith(".obj", Qt::CaseInsensitive) ? path : QString();
}

}  // namespace

MainDialog::MainDialog(QString settingsFile) : model_(std::make_unique<Model>()), recent_(std::move(settingsFile))
{
    setWindowTitle(Caption);
    // The open dialog starts where the last model opened lives.
    if (!recent_.Paths().isEmpty())
        lastFolder_ = QFileInfo(recent_.Paths().first()).absolutePath();
    setWindowIcon(QIcon(ProductPicture(64)));
    setAcceptDrops(true);

    auto* splitter = new QSplitter(this);
    view_ = new GLView;
    view_->lightsOn = true;
    view_->depthTest = true;
    view_->SetClearColour(0.3f, 0.3f, 0.3f);
    view_->Create(splitter, 0, 0, 640, 480, 1000);
    view_->setMinimumSize(200, 150);
    view_->SetModel(model_.get());
    splitter->addWidget(view_);
    splitter->addWidget(BuildSidePanel());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setCollapsible(0, false);
    setCentralWidget(splitter);
    BuildMenus();
    statusBar()->showMessage("Open a model with \"Open\" (Ctrl+O), or drop an OBJ file on the window.");
    resize(1000, 640);
    splitter->setSizes({680, 320});

    messageReporter = [this](const QString& caption, const QString& text) {
        QMessageBox::warning(this, caption, text);
    };
    questioner = [this](const QString& caption, const QString& text, const QStringList& answers) {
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
    // Arrow keys pan the view wherever the focus is in the window.
    qApp->installEventFilter(this);
    view_->DrawFrame();
}

MainDialog::~MainDialog()
{
    qApp->removeEventFilter(this);
    tree_->Clear();
    view_->SetModel(nullptr);
}

QWidget* MainDialog::BuildSidePanel()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);

    auto* openRow = new QHBoxLayout;
    recentList_ = new QComboBox(panel);
    recentList_->setEditable(true);
    recentList_->setInsertPolicy(QComboBox::NoInsert);
    recentList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    recentList_->setMinimumContentsLength(12);
    recentList_->lineEdit()->setPlaceholderText("Recent files");
    recentList_->setToolTip("Recent files: choose one to open it again, or type a path and press Enter");
    FillRecentList();
    connect(recentList_, &QComboBox::activated, this, [this](int index) { OpenLater(recentList_->itemText(index)); });
    connect(recentList_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString text = recentList_->currentText().trimmed();
        if (!text.isEmpty())
            OpenLater(text);
    });
    auto* open = new QPushButton("Open", panel);
    connect(open, &QPushButton::clicked, this, [this] { OpenFile(); });
    openRow->addWidget(recentList_, 1);
    openRow->addWidget(open);
    layout->addLayout(openRow);

    tree_ = new ObjectTreeView(panel);
    tree_->visibilityChanged = [this] { view_->DrawFrame(); };
    layout->addWidget(tree_, 1);

    auto* boxes = new QGridLayout;
    faceEdges_ = new QCheckBox("Draw Face Edges", panel);
    normals_ = new QCheckBox("Draw Normals", panel);
    lights_ = new QCheckBox("Lights on", panel);
    triangleEdges_ = new QCheckBox("Draw Triangle Edges", panel);
    faceEdges_->setChecked(model_->display.drawFaceEdges == 1);
    normals_->setChecked(model_->display.drawNormals == 1);
    triangleEdges_->setChecked(model_->display.drawTriangleEdges == 1);
    lights_->setChecked(view_->lightsOn);
    connect(faceEdges_, &QCheckBox::toggled, this,
            [this](bool on) { SetFlag(&DisplaySettings::drawFaceEdges, on); });
    connect(normals_, &QCheckBox::toggled, this, [this](bool on) { SetFlag(&DisplaySettings::drawNormals, on); });
    connect(triangleEdges_, &QCheckBox::toggled, this,
            [this](bool on) { SetFlag(&DisplaySettings::drawTriangleEdges, on); });
    connect(lights_, &QCheckBox::toggled, this, [this](bool on) {
        view_->lightsOn = on;
        view_->DrawFrame();
    });
    boxes->addWidget(faceEdges_, 0, 0);
    boxes->addWidget(normals_, 0, 1);
    boxes->addWidget(lights_, 1, 0);
    boxes->addWidget(triangleEdges_, 1, 1);
    layout->addLayout(boxes);

    auto* infoRow = new QHBoxLayout;
    auto* info = new QPushButton("Info", panel);
    connect(info, &QPushButton::clicked, this, [this] { ShowAbout(); });
    infoRow->addWidget(info);
    infoRow->addWidget(MakeLinkLabel("The Tarvelle developers", ProjectWebSite, 16, panel), 1, Qt::AlignRight);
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
    modelActions_.push_back(file->addAction("Export OBJ…", this, [this] { ExportObj(); }));
    modelActions_.push_back(file->addAction("Export Points…", this, [this] { ExportPoints(); }));
    file->addAction("Save View as PNG…", this, [this] { SaveViewAsPng(); });
    file->addSeparator();
    file->addAction("&Quit", QKeySequence::Quit, this, [this] { close(); });
    for (QAction* action : modelActions_)
        action->setEnabled(false);

    QMenu* viewMenu = menuBar()->addMenu("&View");
    viewMenu->addAction("Zoom &In", QKeySequence::ZoomIn, this, [this] {
        view_->camera.distance -= 1.0f;
        view_->DrawFrame();
    });
    viewMenu->addAction("Zoom &Out", QKeySequence::ZoomOut, this, [this] {
        view_->camera.distance += 1.0f;
        view_->DrawFrame();
    });
    viewMenu->addAction("&Reset View", QKeySequence(Qt::CTRL | Qt::Key_0), this, [this] {
        view_->ResetView();
        view_->DrawFrame();
    });

    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction("&About Dravon...", this, [this] { ShowAbout(); });
}

void MainDialog::FillRecentList()
{
    const QString typed = recentList_->currentText();
    recentList_->clear();
    recentList_->addItems(recent_.Paths());
    recentList_->setCurrentIndex(recent_.Paths().isEmpty() ? -1 : 0);
    if (recent_.Paths().isEmpty())
        recentList_->setEditText(typed);
}

void MainDialog::SavedRecent(bool saved)
{
    if (saved || recentSaveReported_)
        return;
    recentSaveReported_ = true;
    Report(Caption, QString("%1: cannot be written: the recent files are kept only until the window closes")
                        .arg(recent_.SettingsPath()));
}

void MainDialog::SetFlag(std::uint8_t DisplaySettings::*flag, bool on)
{
    model_->display.*flag = on ? 1 : 0;
    view_->DrawFrame();
}

void MainDialog::ApplyCheckBoxes(Model& model) const
{
    model.display.drawFaceEdges = faceEdges_->isChecked() ? 1 : 0;
    model.display.drawNormals = normals_->isChecked() ? 1 : 0;
    model.display.drawTriangleEdges = triangleEdges_->isChecked() ? 1 : 0;
}

void MainDialog::Report(const QString& caption, const QString& text)
{
    if (messageReporter)
        messageReporter(caption, text);
}

int MainDialog::Ask(const QString& caption, const QString& text, const QStringList& answers)
{
    return questioner ? questioner(caption, text, answers) : -1;
}

QString MainDialog::ModelFolder() const
{
    if (!modelPath_.isEmpty())
        return QFileInfo(modelPath_).absolutePath();
    return lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_;
}

void MainDialog::OpenFile()
{
    if (loading_)
        return;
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
    if (loading_)
        return false;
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
    SavedRecent(recent_.Add(path));
    FillRecentList();
    return LoadModel(path);
}

LoadRequest MainDialog::MakeRequest(const QString& path, double scale)
{
    LoadRequest request;
    request.path = path.toStdString();
    request.scale = scale;
    request.textures = &decoder_;
    return request;
}

bool MainDialog::LoadModel(const QString& path, double scale)
{
    if (loading_)
        return false;
    lastFolder_ = QFileInfo(path).absolutePath();
    ScaledLoad loaded{scale, {}};
    RunInBackground([&loaded](const LoadRequest& r) { loaded.result = tarvelle::LoadModel(r); },
                    MakeRequest(path, scale));
    const bool ok = loaded.result.report.Succeeded();
    ShowLoaded(std::move(loaded), path, true);
    return ok;
}

void MainDialog::RunInBackground(const std::function<void(const LoadRequest&)>& work, const LoadRequest& request,
                                 const QString& note)
{
    loading_ = true;
    cancel_.store(false);
    percent_.store(0.0f);
    stage_.store(-1);
    LoadRequest running = request;
    running.cancel = &cancel_;
    running.progress = [this](float percent) { percent_.store(percent, std::memory_order_relaxed); };
    running.stages = [this](LoadStage stage, std::size_t done, std::size_t total) {
        stageDone_.store(done, std::memory_order_relaxed);
        stageTotal_.store(total, std::memory_order_relaxed);
        stage_.store(static_cast<int>(stage), std::memory_order_release);
    };
    ShowProgress();
    std::future<void> result = std::async(std::launch::async, [&work, &running] { work(running); });

    QEventLoop loop;
    QTimer poll;
    float shownPercent = 0.0f;
    const auto update = [this, &shownPercent, &note] {
        if (!note.isEmpty()) {
            if (progressDialog_)
                progressDialog_->SetNote(note);
            return;
        }
        const int stage = stage_.load(std::memory_order_acquire);
        if (stage >= 0 && stage < LoadStageCount && progressDialog_) {
            progressDialog_->SetStage(static_cast<LoadStage>(stage), stageDone_.load(), stageTotal_.load());
            return;
        }
        // A search of scales reads the file more than once: the box never
        // runs backwards.
        shownPercent = std::max(shownPercent, percent_.load(std::memory_order_relaxed));
        ReportProgress(shownPercent);
    };
    connect(&poll, &QTimer::timeout, &loop, [&] {
        update();
        if (result.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            loop.quit();
    });
    poll.start(25);
    loop.exec();
    update();
    // Let the box show where the load ended before it goes.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    result.get();
    CloseProgress();
    loading_ = false;
}

void MainDialog::ShowProgress()
{
    progressDialog_ = new ProgressDialog(this);
    progressDialog_->cancelled = [this] { CancelLoad(); };
    progressDialog_->setWindowModality(Qt::WindowModal);
    progressDialog_->show();
    ReportProgress(0.0f);
}

void MainDialog::ReportProgress(float percent)
{
    if (progressDialog_)
        progressDialog_->SetPercent(percent);
}

void MainDialog::CloseProgress()
{
    view_->setFocus();
    delete progressDialog_;
    progressDialog_ = nullptr;
}

void MainDialog::FillTree(const GroupEntry& root)
{
    tree_->Fill(root);
}

void MainDialog::ShowLoaded(ScaledLoad loaded, const QString& path, bool offerScale)
{
    LoadResult& result = loaded.result;
    const LoadReport& report = result.report;
    if (report.status == ObjStatus::Cancelled) {
        statusBar()->showMessage("Load cancelled: the model shown is unchanged", 5000);
        return;
    }
    // The tree refers into the old model: it goes first.
    tree_->Clear();
    view_->SetModel(nullptr);
    std::unique_ptr<Model> old = std::move(model_);
    model_ = result.model ? std::move(result.model) : std::make_unique<Model>();
    ApplyCheckBoxes(*model_);

    if (!report.Succeeded()) {
        // What was read before the failure stays drawn, to be inspected.
        view_->SetModel(model_.get());
        view_->DrawFrame();
        modelPath_.clear();
        filesRead_.clear();
        for (QAction* action : modelActions_)
            action->setEnabled(false);
        Report(Caption, LoadFailureText(path, report));
        return;
    }

    FillTree(result.tree);
    // The measurements show now: the first frame of a big model may take
    // long to draw, and the tree need not wait for it.
    tree_->repaint();
    view_->SetModel(model_.get());
    view_->camera.rotX = view_->camera.rotY = view_->camera.rotZ = 0.0f;
    view_->SetClearColour(0.75f, 0.85f, 0.95f);
    view_->DrawFrame();
    setWindowTitle(QString("Tarvelle:  ") + path);
    modelPath_ = path;
    filesRead_ = report.filesRead;
    for (QAction* action : modelActions_)
        action->setEnabled(true);
    QStringList status;
    if (loaded.scale != 1.0)
        status << QString("Loaded at scale %1").arg(loaded.scale);
    if (report.refusedTriangles > 0)
        status << QString("%1 degenerate triangle%2 refused")
                      .arg(report.refusedTriangles)
                      .arg(report.refusedTriangles == 1 ? "" : "s");
    statusBar()->showMessage(status.join("; "));
    old.reset();

    TextureErrors textureErrors;
    QStringList otherWarnings;
    std::set<std::string> seen;
    for (const LoadWarning& warning : report.warnings) {
        if (warning.kind == LoadWarning::Kind::TextureNotOpened)
            textureErrors.Add(warning.path, warning.reason);
        else if (seen.insert(warning.Text()).second)
            otherWarnings << QString::fromStdString(warning.Text());
    }
    if (!textureErrors.Empty())
        Report(TextureErrorCaption, textureErrors.Text());
    if (!otherWarnings.isEmpty())
        Report(Caption, otherWarnings.join('\n'));
    if (report.refusedTriangles <= 0)
        return;
    if (!offerScale)
        return;
    // Only triangles refused for being small are saved by a larger scale.
    const LoadRequest request = MakeRequest(path, loaded.scale);
    long long forSize = 0;
    RunInBackground([&forSize, refused = report.refusedTriangles](
                        const LoadRequest& r) { forSize = RefusedForSize(r, refused); },
                    request, "Checking the refused triangles");
    if (forSize > 0 && !cancel_.load())
        OfferScale(request, report.refusedTriangles, forSize);
}

void MainDialog::OfferScale(const LoadRequest& request, long long refused, long long forSize)
{
    const QString path = QString::fromStdString(request.path);
    const QString text =
        QString("%1 of the %2 triangle%3 refused as degenerate at scale %4 %5 refused only for being smaller "
                "than the tolerance of 0.0001, which is absolute: at a larger scale they are kept.")
            .arg(forSize)
            .arg(refused)
            .arg(refused == 1 ? "" : "s")
            .arg(request.scale)
            .arg(forSize == 1 ? "was" : "were");
    const int answer = Ask(Caption, text, {"Find a Scale", "Enter a Scale…"});
    if (answer == 1) {
        bool ok = false;
        const double scale = QInputDialog::getDouble(this, "Load at Scale", "Scale:", request.scale * 1000.0, 1e-9,
                                                     1e12, 6, &ok);
        if (ok && scale > 0.0)
            LoadModel(path, scale);
        return;
    }
    if (answer != 0)
        return;
    LoadRequest search = request;
    search.scale = 1.0;
    ScaledLoad found;
    RunInBackground([&found](const LoadRequest& r) { found = LoadAtAutoScale(r); }, search);
    const LoadReport& report = found.result.report;
    if (report.status == ObjStatus::Cancelled)
        return;
    if (!report.Succeeded() || found.scale == request.scale) {
        if (report.Succeeded())
            Report(Caption, QString("No scale keeps more triangles than %1 does.").arg(request.scale));
        else
            Report(Caption, LoadFailureText(path, report));
        return;
    }
    const QString question = QString("At scale %1, %2 triangle%3 refused. Load again at scale %1?")
                                 .arg(found.scale)
                                 .arg(report.refusedTriangles)
                                 .arg(report.refusedTriangles == 1 ? " is" : "s are");
    if (Ask(Caption, question, {QString("Load at Scale %1").arg(found.scale)}) == 0)
        ShowLoaded(std::move(found), path, false);
}

void MainDialog::ExportObj()
{
    const QString path = QFileDialog::getSaveFileName(this, "Export OBJ…", QDir(ModelFolder()).filePath("points.OBJ"),
                                                      "OBJ Wavefront File (*.obj *.OBJ);;All Files(*.*) (*)");
    if (path.isEmpty())
        return;
    const QString library = QString::fromStdString(ObjLibraryPath(path.toStdString().c_str()));
    if (library != path && QFileInfo::exists(library)) {
        const QString text = QString("%1 already exists. The export writes only the name and the ambient and "
                                     "diffuse colours of each material. Replace it?")
                                 .arg(library);
        if (Ask("Export OBJ…", text, {"Replace"}) != 0)
            return;
    }
    ExportObjTo(path);
}

void MainDialog::ExportPoints()
{
    const QString path = QFileDialog::getSaveFileName(this, "Export Points…",
                                                      QDir(ModelFolder()).filePath("points.txt"),
                                                      "Point List (*.txt);;All Files(*.*) (*)");
    if (!path.isEmpty())
        ExportPointsTo(path);
}

bool MainDialog::ExportObjTo(const QString& path)
{
    return WriteModelFile(path, true);
}

bool MainDialog::ExportPointsTo(const QString& path)
{
    return WriteModelFile(path, false);
}

bool MainDialog::WriteModelFile(const QString& path, bool obj)
{
    const char* caption = obj ? "Export OBJ…" : "Export Points…";
    if (modelPath_.isEmpty()) {
        Report(caption, "No model is loaded.");
        return false;
    }
    const std::string target = path.toStdString();
    std::vector<std::string> outputs{target};
    if (obj && ObjLibraryPath(target.c_str()) != target)
        outputs.push_back(ObjLibraryPath(target.c_str()));
    const ExportConflict conflict = FindExportConflict(outputs, filesRead_, false);
    if (conflict.kind == ExportConflictKind::OverwritesInput) {
        Report(caption, QString("%1: refusing to write over %2, which the model was read from")
                            .arg(QString::fromStdString(conflict.output), QString::fromStdString(conflict.other)));
        return false;
    }
    if (conflict.kind == ExportConflictKind::OutputsCoincide) {
        Report(caption, QString("%1: is the same file as %2, which this export also writes")
                            .arg(QString::fromStdString(conflict.output), QString::fromStdString(conflict.other)));
        return false;
    }
    std::string error;
    const int written = obj ? WriteObj(target.c_str(), *model_, &error) : WritePoints(target.c_str(), *model_, &error);
    if (written != 1) {
        Report(caption, QString::fromStdString(error));
        return false;
    }
    statusBar()->showMessage(QString("Wrote %1").arg(path), 5000);
    return true;
}

void MainDialog::SaveViewAsPng()
{
    const QString path = QFileDialog::getSaveFileName(this, "Save View as PNG…",
                                                      QDir(ModelFolder()).filePath("view.png"), "PNG Image (*.png)");
    if (!path.isEmpty())
        SaveViewTo(path);
}

bool MainDialog::SaveViewTo(const QString& path)
{
    const QImage frame = view_->grabFramebuffer();
    QSaveFile file(path);
    if (frame.isNull() || !file.open(QIODevice::WriteOnly)) {
        Report("Save View as PNG…", QString("%1: %2").arg(path, frame.isNull() ? "no frame could be drawn"
                                                                               : file.errorString()));
        return false;
    }
    // Written whole or not at all: the old file stays until the new one is.
    if (!frame.convertToFormat(QImage::Format_RGB888).save(&file, "PNG") || !file.commit()) {
        Report("Save View as PNG…", QString("%1: %2").arg(path, file.errorString()));
        return false;
    }
    statusBar()->showMessage(QString("Wrote %1").arg(path), 5000);
    return true;
}

void MainDialog::ShowAbout()
{
    AboutBox about(this);
    about.exec();
}

bool MainDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!widget || widget == view_ || widget->window() != this || !IsArrow(key->key()))
        return QMainWindow::eventFilter(watched, event);
    // A path being typed keeps its cursor keys.
    if (qobject_cast<QLineEdit*>(widget))
        return QMainWindow::eventFilter(watched, event);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(view_, &copy);
    return true;
}

void MainDialog::dragEnterEvent(QDragEnterEvent* event)
{
    if (!loading_ && !DraggedObjFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainDialog::dropEvent(QDropEvent* event)
{
    const QString path = DraggedObjFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    OpenLater(path);
}

void MainDialog::closeEvent(QCloseEvent* event)
{
    // The load's thread must end before the window goes.
    if (loading_) {
        CancelLoad();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

}  // namespace tarvelle
