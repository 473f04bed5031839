// The window's commands that write files: the two exports and the view as
// PNG. Each goes through the export guard before anything else, so a file
// the model was read from is refused before the user is asked to replace it.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QStatusBar>

#include "app/window/dialogs/about_box.h"
#include "app/window/dialogs/save_path.h"
#include "app/window/main_dialog.h"
#include "app/window/screenshot/picture_file.h"
#include "formats/export/export_guard.h"
#include "formats/export/obj_writer.h"
#include "formats/export/points_writer.h"
#include "formats/files/text_file_writer.h"
#include "view/gl_view.h"

namespace tarvelle {

namespace {

constexpr const char* ExportObjCaption = "Export OBJ…";
constexpr const char* ExportPointsCaption = "Export Points…";
constexpr const char* SavePngCaption = "Save View as PNG…";

// What the OBJ export's dialog says it leaves out, once, below the files.
constexpr const char* ObjExportLeavesOut =
    "Written: the shown surfaces as triangles, with their texture coordinates, and each material's colours "
    "and texture. Not kept: normals, which are never read.";

// The file dialog's own question would come before the guard's answer.
// suffix: given to a name typed without one ("obj"). note: a line under the
// dialog's own controls, when given.
QString AskForOutput(QWidget* parent, const char* caption, const QString& suggested, const char* filter,
                     const char* suffix, const char* note = nullptr)
{
    QFileDialog dialog(parent, caption, QFileInfo(suggested).absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (note) {
        // A dialog of the system's own has no room for it.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* label = new QLabel(note, &dialog);
            label->setWordWrap(true);
            grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // A dialog of the system's own may not add it.
    return WithDefaultSuffix(dialog.selectedFiles().first(), suffix);
}

}  // namespace

QString MainDialog::SuggestedPath(const char* suffix) const
{
    const QString base = modelPath_.isEmpty() ? QString("model") : QFileInfo(modelPath_).completeBaseName();
    return QDir(ModelFolder()).filePath(base + suffix);
}

void MainDialog::ExportObj()
{
    const QString path = AskForOutput(this, ExportObjCaption, SuggestedPath("-export.obj"),
                                      "OBJ Wavefront File (*.obj *.OBJ);;All Files(*.*) (*)", "obj", ObjExportLeavesOut);
    if (!path.isEmpty())
        ExportObjTo(path);
}

void MainDialog::ExportPoints()
{
    const QString path =
        AskForOutput(this, ExportPointsCaption, SuggestedPath(".txt"), "Point List (*.txt);;All Files(*.*) (*)",
                     "txt");
    if (!path.isEmpty())
        ExportPointsTo(path);
}

void MainDialog::SaveViewAsPng()
{
    const QString path = AskForOutput(this, SavePngCaption, SuggestedPath(".png"), "PNG Image (*.png)", "png");
    if (!path.isEmpty())
        SaveViewTo(path);
}

bool MainDialog::ExportObjTo(const QString& path)
{
    return WriteModelFile(path, true);
}

bool MainDialog::ExportPointsTo(const QString& path)
{
    return WriteModelFile(path, false);
}

bool MainDialog::MayWrite(const QString& caption, const std::vector<std::string>& outputs)
{
    const ExportConflict conflict = FindExportConflict(outputs, filesRead_, false);
    if (conflict.kind != ExportConflictKind::None) {
        Report(caption, QString::fromStdString(conflict.Text()));
        return false;
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const QString output = QString::fromStdString(outputs[i]);
        if (!QFileInfo::exists(output))
            continue;
        // Only the OBJ export writes a second file: its material library.
        const QString text = i == 0 ? QString("%1 already exists. Replace it?").arg(output)
                                    : QString("%1 already exists. The export writes each material's name, its "
                                              "ambient and diffuse colours and its texture. Replace it?")
                                          .arg(output);
        if (Ask(caption, text, {"Replace"}) != 0)
            return false;
    }
    return true;
}

bool MainDialog::WriteModelFile(const QString& path, bool obj)
{
    const char* caption = obj ? ExportObjCaption : ExportPointsCaption;
    if (modelPath_.isEmpty()) {
        Report(caption, "No model is loaded.");
        return false;
    }
    const std::string target = path.toStdString();
    if (!MayWrite(caption, ExportOutputs(target, obj)))
        return false;
    std::string error;
    // The model goes out in its file's units and place, whatever scale it
    // was loaded at.
    const int written = obj ? WriteObj(target.c_str(), *model_, &error) : WritePoints(target.c_str(), *model_, &error);
    if (written != 1) {
        Report(caption, QString::fromStdString(error));
        return false;
    }
    statusBar()->showMessage(QString("Wrote %1").arg(path), 5000);
    return true;
}

bool MainDialog::SaveViewTo(const QString& path)
{
    if (!MayWrite(SavePngCaption, {path.toStdString()}))
        return false;
    const QImage frame = view_->GrabFullFrame();
    const QByteArray bytes = frame.isNull() ? QByteArray() : PngBytes(frame);
    if (bytes.isEmpty()) {
        Report(SavePngCaption, QString("%1: %2").arg(path, frame.isNull() ? "no frame could be drawn"
                                                                           : "cannot encode the picture"));
        return false;
    }
    // Written as the exports are: the old file stays until the new one is
    // whole and synced.
    TextFileWriter file;
    if (file.Create(path.toStdString().c_str()))
        file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!file.Commit()) {
        Report(SavePngCaption, QString("%1: %2").arg(path, QString::fromStdString(file.Error())));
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

}  // namespace tarvelle
