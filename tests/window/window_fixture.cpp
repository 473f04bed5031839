#include "tests/window/window_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include "app/window/object_tree_view.h"

namespace tarvelle {

WindowFixture::WindowFixture()
{
    Restart();
}

void WindowFixture::Restart()
{
    dialog.reset();
    dialog = std::make_unique<MainDialog>(SettingsFile());
    dialog->messageReporter = [this](const QString& caption, const QString& text) {
        messages << caption + "|" + text;
    };
    dialog->questioner = [this](const QString& caption, const QString& text, const QStringList& answers) {
        questions << caption + "|" + text + "|" + answers.join(',');
        return answer;
    };
    dialog->show();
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
    return WaitIdle() && dialog->LastLoadShown();
}

bool WindowFixture::WaitIdle(int timeoutMs)
{
    return QTest::qWaitFor([this] { return !dialog->Loading(); }, timeoutMs);
}

QTreeWidgetItem* WindowFixture::Item(const QString& text) const
{
    for (QTreeWidgetItemIterator it(&dialog->Tree()); *it; ++it) {
        if ((*it)->text(0) == text)
            return *it;
    }
    return nullptr;
}

QStringList WindowFixture::TreeLines() const
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(&dialog->Tree()); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        lines << QString(2 * depth, ' ') + (*it)->text(0);
    }
    return lines;
}

void WindowFixture::ClickItem(QTreeWidgetItem* item, int x)
{
    ObjectTreeView& tree = dialog->Tree();
    tree.scrollToItem(item);
    const QRect rect = tree.visualItemRect(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + x, rect.center().y()));
}

QString WindowFixture::WriteBigModel(int faces) const
{
    const QString path = folder.filePath("big.obj");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < faces; ++i) {
        const double x = i * 0.01;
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
