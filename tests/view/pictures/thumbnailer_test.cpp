#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QMap>
#include <QTemporaryDir>

namespace tarvelle {
namespace {

// Installed, the thumbnailer entry runs as a file manager runs it: its Exec
// line split at blanks, with no shell, %i the model, %o the PNG to write,
// %s the size, and no display to draw on.
TEST(Thumbnailer, InstalledEntryDrawsTheThumbnail)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QProcess install;
    install.start(CMAKE_COMMAND, {"--install", TARVELLE_BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    QFile entryFile(prefix.filePath("share/thumbnailers/tarvelle.thumbnailer"));
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> entry;
    const QStringList lines = QString::fromUtf8(entryFile.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), "[Thumbnailer Entry]");
    for (const QString& line : lines.mid(1))
        entry.insert(line.section('=', 0, 0), line.section('=', 1));
    EXPECT_EQ(entry.value("MimeType"), "model/obj;");
    // The installed program by its full path: a file manager's PATH need not
    // hold the prefix's bin.
    const QString program = QDir(prefix.filePath("bin")).filePath("tarvelle");
    EXPECT_EQ(entry.value("TryExec"), program);
    const QStringList exec = entry.value("Exec").split(' ', Qt::SkipEmptyParts);
    ASSERT_FALSE(exec.isEmpty());
    EXPECT_EQ(exec.front(), program);

    // A name with a blank, which only a shell would split.
    const QString model = prefix.filePath("my model.obj");
    ASSERT_TRUE(QFile::copy(QString(TARVELLE_SAMPLES_DIR) + "/unit_cube.obj", model));
    const QString out = prefix.filePath("thumbnail-1234.png");
    QStringList args;
    for (QString field : exec.mid(1)) {
        field.replace("%i", model).replace("%o", out).replace("%s", "128");
        args << field;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    QProcess thumbnailer;
    thumbnailer.setProcessEnvironment(environment);
    thumbnailer.start(exec.front(), args);
    ASSERT_TRUE(thumbnailer.waitForFinished(60000));
    EXPECT_EQ(thumbnailer.exitCode(), 0) << thumbnailer.readAllStandardError().toStdString();

    const QImage thumbnail(out);
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.size(), QSize(128, 128));
    // Framed: the model in the middle, the background at the corner.
    EXPECT_EQ(thumbnail.pixelColor(0, 0), QColor(191, 217, 242));
    EXPECT_NE(thumbnail.pixelColor(64, 64), QColor(191, 217, 242));
}

}  // namespace
}  // namespace tarvelle
