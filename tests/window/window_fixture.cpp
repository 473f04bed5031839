/*
 * Builds a MainDialog on a settings file inside the fixture's temporary folder, records its
 * message and question callbacks as strings instead of showing boxes, and shows it before any test
 * step. Tests then drive it: Load starts a model load and polls until the dialog stops loading,
 * the tree helpers walk the dialog's tree model depth first to find or print rows, and ClickItem
 * clicks inside a row. WriteBigModel writes a large OBJ file into the same folder. Restart
 * replaces the window, while the folder and its settings file stay.
 */
#include "tests/window/window_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include <functional>

#include "app/window/tree/object_tree_view.h"

namespace tarvelle {

WindowFixture::WindowFixture()
{
    Restart();
}

void WindowFixture::Restart()
{
    // The old window is destroyed before the new one is built on the same settings file.
    dialog.reset();
    dialog = std::make_unique<MainDialog>(SettingsFile());
    // The callbacks capture this, so they record into the fixture's lists; answer is read at each
    // question, so a test may change it between questions.
    dialog->messageReporter = [this](const QString& caption, const QString& text) {
        messages << caption + "|" + text;
    };
    dialog->questioner = [this](const QString& caption, const QString& text, const QStringList& answers) {
        questions << caption + "|" + text + "|" + answers.join(',');
        return answer;
    };
    dialog->show();
    // A window that is never exposed is recorded as a failure without aborting, so construction
    // still completes.
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        ADD_FAILURE() << "the window was never shown";
}

QString WindowFixture::Sample(const char* name)
{
    return QString(TARVELLE_SAMPLES_DIR "/") + name;
}

bool WindowFixture::Load(const QString& path, double scale)
{
    dialog->LoadModel(path, scale);
    // LastLoadShown is only consulted once loading has ended; on a timeout the short circuit
    // returns false.
    return WaitIdle() && dialog->LastLoadShown();
}

bool WindowFixture::WaitIdle(int timeoutMs)
{
    // qWaitFor keeps processing events while polling, which lets the load's completion reach the
    // dialog.
    return QTest::qWaitFor([this] { return !dialog->Loading(); }, timeoutMs);
}

namespace {

// Each row below parent, depth first, with its depth.
void Walk(const QAbstractItemModel& rows, const QModelIndex& parent, int depth,
          const std::function<void(const QModelIndex&, int)>& visit)
{
    // Only column 0 is visited, and children are walked before the next sibling.
    for (int row = 0; row < rows.rowCount(parent); ++row) {
        const QModelIndex index = rows.index(row, 0, parent);
        visit(index, depth);
        Walk(rows, index, depth + 1, visit);
    }
}

}  // namespace

QModelIndex WindowFixture::Item(const QString& text) const
{
    QModelIndex found;
    Walk(dialog->Tree().Rows(), {}, 0, [&](const QModelIndex& index, int) {
        // The validity check keeps the first match, even though the walk goes on through the whole
        // tree.
        if (!found.isValid() && index.data().toString() == text)
            found = index;
    });
    return found;
}

QStringList WindowFixture::TreeLines() const
{
    QStringList lines;
    Walk(dialog->Tree().Rows(), {}, 0, [&](const QModelIndex& index, int depth) {
        // For example, a row "Cube" at depth 2 becomes four blanks followed by "Cube".
        lines << QString(2 * depth, ' ') + index.data().toString();
    });
    return lines;
}

void WindowFixture::ClickItem(const QModelIndex& item, int x)
{
    ObjectTreeView& tree = dialog->Tree();
    // The row is scrolled into view first, so that its visual rect lies within the viewport where
    // the click lands; the y coordinate is the row's vertical centre.
    tree.scrollTo(item);
    const QRect rect = tree.visualRect(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + x, rect.center().y()));
}

QAction* WindowFixture::Action(const QString& text) const
{
    // findChildren searches recursively, and the first action whose text matches wins.
    for (QAction* action : dialog->findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QString WindowFixture::WriteBigModel(int faces) const
{
    const QString path = folder.filePath("big.obj");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < faces; ++i) {
        const double x = i * 0.01;
        // Each face gets its own three vertices, and OBJ indices start at 1. For example, face i =
        // 2 sits at x = 0.02 and uses vertices 7, 8 and 9.
        file.write(QString("v %1 0 0\nv %1 1 0\nv %2 0 1\nf %3 %4 %5\n")
                       .arg(x)
                       .arg(x + 0.005)
                       .arg(3 * i + 1)
                       .arg(3 * i + 2)
                       .arg(3 * i + 3)
                       .toLatin1());
    }
    file.close();
    return path;
}

}  // namespace tarvelle
