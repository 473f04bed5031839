// The window decodes textures through the same sized path as the picture
// command: a bomb is a warning in the list, and the model still opens.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>

#include "app/window/loading/warnings_list.h"
#include "tests/support/picture_bombs.h"
#include "tests/window/window_fixture.h"
#include "view/gl_view.h"

namespace tarvelle {
namespace {

void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

TEST(WindowTextures, ABombIsListedAndTheModelOpensUntextured)
{
    WindowFixture w;
    WriteFile(w.folder.filePath("bomb.png"), picture_bombs::BlackPng(30000, 30000));
    WriteFile(w.folder.filePath("bomb.mtl"), "newmtl picture\nmap_Kd bomb.png\n");
    const QString path = w.folder.filePath("bomb.obj");
    WriteFile(path, "mtllib bomb.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl picture\nf 1/1 2/2 3/3\n");
    ASSERT_TRUE(w.Load(path));
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('\n').toStdString();
    EXPECT_EQ(w.dialog->WarningsButton().text(), "1 warning");
    const QStringList warnings = w.dialog->Warnings().Warnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0], "texture " + w.folder.filePath("bomb.png") +
                               " is 30000 x 30000 pixels, larger than the 8192 x 8192 this view can hold");
    EXPECT_EQ(w.dialog->View().TextureCount(), 0u);
}

}  // namespace
}  // namespace tarvelle
