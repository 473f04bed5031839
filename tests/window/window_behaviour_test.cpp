// The window as a user meets it: what it refuses to write, how it closes
// and loads, what it says of odd files, the keyboard, and what it keeps.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

#include <array>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "app/window/dialogs/progress_dialog.h"
#include "app/window/dialogs/save_path.h"
#include "app/window/loading/scale_bar.h"
#include "app/window/loading/warnings_list.h"
#include "app/window/tree/object_tree_view.h"
#include "app/window/tree/tree_images.h"
#include "geom/vector3d.h"
#include "model/model.h"
#include "tests/window/window_fixture.h"
#include "view/gl_view.h"

namespace tarvelle {
namespace {

const QString TownSample = WindowFixture::Sample("groups_and_materials.obj");
const QString CubeSample = WindowFixture::Sample("textured_cube.obj");

// Returns an empty array when the file cannot be opened, so a before/after comparison of an
// unreadable file still compares equal.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Finds a check box by its text with the '&' marks stripped; gives nullptr when none matches.
QCheckBox* Box(MainDialog& dialog, const QString& text)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (QString(box->text()).remove('&') == text)
            return box;
    }
    return nullptr;
}

// Starts loading a model slow enough to act on while it loads, and waits
// until its reading is under way.
void StartSlowLoad(WindowFixture& w)
{
    // 60000 sets the size of the written model; the wait ends once the progress text has moved off
    // "0.00 %", which shows that reading has begun.
    w.dialog->LoadModel(w.WriteBigModel(60000));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        ProgressDialog* progress = w.dialog->Progress();
        return progress && progress->Text() != "0.00 %";
    }));
    ASSERT_TRUE(w.dialog->Loading());
}

TEST(WindowWrites, NoCommandWritesOverAFileTheModelWasReadFrom)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(CubeSample));
    w.answer = 0;  // every "Replace it?" would be answered yes
    const QString inputs[] = {CubeSample, WindowFixture::Sample("textured_cube.mtl"),
                              WindowFixture::Sample("textured_cube.bmp")};
    for (const QString& input : inputs) {
        const QByteArray before = Contents(input);
        w.messages.clear();
        EXPECT_FALSE(w.dialog->SaveViewTo(input)) << input.toStdString();
        EXPECT_FALSE(w.dialog->ExportPointsTo(input)) << input.toStdString();
        EXPECT_FALSE(w.dialog->ExportObjTo(input)) << input.toStdString();
        EXPECT_EQ(Contents(input), before) << input.toStdString();
        // Exactly one message is expected for each of the three commands.
        ASSERT_EQ(w.messages.size(), 3);
        for (const QString& message : w.messages)
            EXPECT_TRUE(message.contains("refusing to write over")) << message.toStdString();
    }
    // The guard answered: nobody was asked to replace anything.
    EXPECT_TRUE(w.questions.isEmpty()) << w.questions.join('\n').toStdString();
}

TEST(WindowWrites, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    const QString png = w.folder.filePath("view.png");
    {
        QFile file(png);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // With no answer set, the question is recorded and declined: the save returns false and the
    // file keeps its bytes.
    EXPECT_FALSE(w.dialog->SaveViewTo(png));
    ASSERT_EQ(w.questions.size(), 1);
    // Questions are recorded as title, text and button joined by '|'.
    EXPECT_EQ(w.questions[0], "Save View as PNG…|" + png + " already exists. Replace it?|Replace");
    EXPECT_EQ(Contents(png), "keep me");
    w.answer = 0;
    // Once the first button is chosen the PNG is written over "keep me" and reads back as an
    // image.
    EXPECT_TRUE(w.dialog->SaveViewTo(png));
    EXPECT_FALSE(QImage(png).isNull());
}

TEST(WindowWrites, ExportsSuggestNamesFromTheModelsFile)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    const QString folder = QFileInfo(TownSample).absolutePath();
    // The suggestion is the model file's base name plus the given ending, in the model's own
    // folder.
    EXPECT_EQ(w.dialog->SuggestedPath("-export.obj"), folder + "/groups_and_materials-export.obj");
    EXPECT_EQ(w.dialog->SuggestedPath(".png"), folder + "/groups_and_materials.png");
}

// A name typed without a suffix gets the file kind's; any other is kept.
TEST(WindowWrites, SaveDialogsAddTheSuffixToABareName)
{
    const struct {
        const char* typed;
        const char* suffix;
        const char* written;
    } cases[] = {
        {"/tmp/model", "obj", "/tmp/model.obj"},
        {"/tmp/points", "txt", "/tmp/points.txt"},
        {"/tmp/view", "png", "/tmp/view.png"},
        {"/tmp/model.OBJ", "obj", "/tmp/model.OBJ"},
        {"/tmp/my.model", "obj", "/tmp/my.model"},
        {"/tmp/dotted.dir/model", "obj", "/tmp/dotted.dir/model.obj"},
        {"", "obj", ""},
    };
    // Any existing suffix is kept, even one that is not the kind's ("my.model") or differs in case
    // (".OBJ"). A dot in a folder name does not count as a suffix, and an empty name stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(WithDefaultSuffix(c.typed, c.suffix), QString(c.written)) << c.typed;
}

TEST(WindowClose, ClosingOrQuittingDuringALoadCancelsItAndCloses)
{
    for (const bool byKey : {false, true}) {
        WindowFixture w;
        // A first model is loaded so the window has a title to keep when the slow load is
        // cancelled.
        ASSERT_TRUE(w.Load(TownSample));
        StartSlowLoad(w);
        QElapsedTimer clock;
        clock.start();
        if (byKey) {
            w.dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.dialog.get()));
            QTest::keyClick(w.dialog.get(), Qt::Key_Q, Qt::ControlModifier);
        } else {
            w.dialog->close();
        }
        EXPECT_FALSE(w.dialog->isVisible()) << byKey;
        ASSERT_TRUE(w.WaitIdle(1000)) << byKey;
        // Cancelling must not wait for the reading to finish: closing and going idle take under a
        // second.
        EXPECT_LT(clock.elapsed(), 1000) << byKey;
        // The cancelled model never showed, and no recent file was added.
        EXPECT_FALSE(w.dialog->LastLoadShown());
        // The title still names the model loaded before the cancelled one.
        EXPECT_EQ(w.dialog->windowTitle(), "Tarvelle:  " + TownSample);
        // Nothing was written but the window's settings.
        EXPECT_EQ(QDir(w.folder.path()).entryList(QDir::Files), QStringList({"big.obj", "settings.ini"}));
    }
}

// The second LoadModel is called while the slow load is still reading, and must take its place.
TEST(WindowClose, OpeningAnotherFileDuringALoadCancelsTheFirst)
{
    WindowFixture w;
    StartSlowLoad(w);
    w.dialog->LoadModel(TownSample);
    ASSERT_TRUE(w.WaitIdle());
    EXPECT_TRUE(w.dialog->LastLoadShown());
    EXPECT_EQ(w.dialog->windowTitle(), "Tarvelle:  " + TownSample);
    // Nothing of the first load arrives later.
    QTest::qWait(200);
    EXPECT_EQ(w.dialog->windowTitle(), "Tarvelle:  " + TownSample);
    EXPECT_EQ(w.dialog->Progress(), nullptr);
}

TEST(WindowLoads, FilesWithoutFacesSaySoAndShowTheEmptyModel)
{
    // The four files differ only in why no faces are found; each must still load and show an empty
    // model.
    for (const char* name : {"no_faces_empty.obj", "no_faces_binary.obj", "no_faces_other_format.obj",
                             "no_faces_points_only.obj"}) {
        WindowFixture w;
        const QString path = QString(TARVELLE_TEST_DATA_DIR "/window/") + name;
        // Load returns true even with no faces: the empty model is shown, with exactly one
        // message.
        EXPECT_TRUE(w.Load(path)) << name;
        ASSERT_EQ(w.messages.size(), 1) << name;
        EXPECT_EQ(w.dialog->windowTitle(), "Tarvelle:  " + path);
        if (QString(name) == "no_faces_points_only.obj") {
            // Points were read: the message counts them, the status bar gives their box.
            EXPECT_EQ(w.messages[0], "Tarvelle|3 points and no faces were read from " + path);
            EXPECT_EQ(w.dialog->ModelStatus().text(), "0 triangles  ·  size 1 x 1 x 0");
            // The points-only file gets its own message, so it skips the generic check below.
            continue;
        }
        EXPECT_EQ(w.messages[0], "Tarvelle|no faces were read from " + path + ": is it an OBJ file?");
        EXPECT_TRUE(w.dialog->ModelStatus().text().startsWith("0 triangles")) << name;
    }
}

TEST(WindowLoads, WarningsAreListedOutOfTheWayAndTheStatusBarCountsThem)
{
    WindowFixture w;
    const QString path = w.folder.filePath("warned.obj");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The missing library is named twice, and the second face uses (0,0,0), (1,0,0) and
        // (2,0,0), which lie on one line. This gives the two warnings expected below.
        file.write("mtllib gone.mtl\nmtllib gone.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 2 0 0\nf 1 2 3\nf 1 2 4\n");
    }
    ASSERT_TRUE(w.Load(path));
    // No box stops the user.
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('\n').toStdString();
    QPushButton& button = w.dialog->WarningsButton();
    EXPECT_TRUE(button.isVisible());
    // The duplicate mtllib line adds no warning of its own: two warnings, not three.
    EXPECT_EQ(button.text(), "2 warnings");
    QTest::mouseClick(&button, Qt::LeftButton);
    WarningsList& list = w.dialog->Warnings();
    EXPECT_TRUE(list.isVisible());
    // The list does not block the window, unlike a message box.
    EXPECT_FALSE(list.isModal());
    const QStringList warnings = list.Warnings();
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].startsWith("cannot open material library " + w.folder.filePath("gone.mtl")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].startsWith("1 degenerate triangle refused")) << warnings[1].toStdString();

    // A clean load clears them.
    ASSERT_TRUE(w.Load(TownSample));
    // The button and the list both hide when the next load has no warnings.
    EXPECT_FALSE(button.isVisible());
    EXPECT_FALSE(list.isVisible());
}

// A "g" without a name is a group with an empty name; the tree shows it
// as "(unnamed)" rather than a blank row.
TEST(WindowLoads, GroupWithoutANameShowsAsUnnamed)
{
    WindowFixture w;
    const QString path = w.folder.filePath("unnamed.obj");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A bare "g" line before the face starts the group with an empty name.
        file.write("v 0 0 0\nv 1 0 0\nv 0 1 0\ng\nf 1 2 3\n");
    }
    ASSERT_TRUE(w.Load(path));
    const QStringList lines = w.TreeLines();
    ASSERT_GE(lines.size(), 2);
    // The first line is the file's base name; group rows follow, indented by two spaces.
    EXPECT_EQ(lines[0], "unnamed");
    EXPECT_EQ(lines[1], "  (unnamed)");
}

TEST(WindowLoads, StatusBarGivesTheSizeAndTriangles)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(WindowFixture::Sample("unit_cube.obj")));
    // A unit cube's six faces are two triangles each, so 12.
    EXPECT_EQ(w.dialog->ModelStatus().text(), "12 triangles  ·  size 1 x 1 x 1");
}

TEST(ScaleOffer, AppearsWhenASmallModelLosesAShareOfItsTrianglesAndLoadsAtTheScale)
{
    WindowFixture w;
    const QString tiny = TARVELLE_TEST_DATA_DIR "/window/small_triangle_among_three.obj";
    ASSERT_TRUE(w.Load(tiny));
    ScaleBar& bar = w.dialog->ScaleOffer();
    // One triangle of three lost for size is enough for an offer, but less than half, so the model
    // opens at scale 1.
    ASSERT_TRUE(bar.Offered());
    EXPECT_EQ(bar.Text(), "1 of the 3 triangles were refused for being smaller than the tolerance of 0.0001 at "
                          "scale 1. At scale 10 they are kept.");
    EXPECT_EQ(bar.LoadButton().text(), "Load at Scale 10");
    // Nothing waits on it.
    EXPECT_TRUE(w.questions.isEmpty());
    EXPECT_TRUE(w.messages.isEmpty());

    QTest::mouseClick(&bar.LoadButton(), Qt::LeftButton);
    ASSERT_TRUE(w.WaitIdle());
    EXPECT_TRUE(w.dialog->LastLoadShown());
    EXPECT_FALSE(bar.Offered());
    // The measures stay in the file's units.
    EXPECT_EQ(w.TreeLines().mid(0, 3), QStringList({"small_triangle_among_three (at scale 10)",
                                                    "  Type: surface3d", "  No Triangles: 3"}));
    EXPECT_TRUE(w.TreeLines().contains("  Surface Area: 1.0000")) << w.TreeLines().join('\n').toStdString();
    // The size is 5 × 5 × 5 in the file's units even though the load was at scale 10.
    EXPECT_EQ(w.dialog->ModelStatus().text(), "Loaded at scale 10  ·  3 triangles  ·  size 5 x 5 x 5");

    ASSERT_TRUE(w.Load(tiny));
    ASSERT_TRUE(bar.Offered());
    QTest::mouseClick(&bar.DismissButton(), Qt::LeftButton);
    EXPECT_FALSE(bar.Offered());
    // Dismissing keeps the scale-1 load, in which one of the three triangles is still refused.
    EXPECT_TRUE(w.TreeLines().contains("  No Triangles: 2"));
}

// Half the triangles or more lost for being small: the window loads at the
// scale it would offer at once, says so, and offers scale 1 instead.
TEST(ScaleOffer, HalfLostForSizeLoadsAtTheScaleAtOnce)
{
    WindowFixture w;
    const QString tiny = TARVELLE_TEST_DATA_DIR "/window/triangle_smaller_than_tolerance.obj";
    // 1 of 2 is half, which is enough to load at scale 10 at once instead of offering it.
    ASSERT_TRUE(w.Load(tiny));
    ScaleBar& bar = w.dialog->ScaleOffer();
    ASSERT_TRUE(bar.Offered());
    EXPECT_EQ(bar.Text(), "Loaded at scale 10: 1 of the 2 triangles were refused for being smaller than the "
                          "tolerance of 0.0001 at scale 1. The measures are in the file's units.");
    EXPECT_EQ(bar.LoadButton().text(), "Load at Scale 1");
    EXPECT_EQ(w.TreeLines().mid(0, 3), QStringList({"triangle_smaller_than_tolerance (at scale 10)",
                                                    "  Type: surface3d", "  No Triangles: 2"}));
    EXPECT_TRUE(w.dialog->ModelStatus().text().startsWith("Loaded at scale 10  ·  2 triangles"))
        << w.dialog->ModelStatus().text().toStdString();

    // Scale 1 is loaded as asked, and the usual offer comes back.
    QTest::mouseClick(&bar.LoadButton(), Qt::LeftButton);
    ASSERT_TRUE(w.WaitIdle());
    // At scale 1 the small triangle is refused again, leaving 1, and the usual offer of scale 10
    // returns.
    EXPECT_TRUE(w.TreeLines().contains("  No Triangles: 1"));
    ASSERT_TRUE(bar.Offered());
    EXPECT_EQ(bar.LoadButton().text(), "Load at Scale 10");
    EXPECT_TRUE(w.dialog->ModelStatus().text().startsWith("1 triangle  ·  "))
        << w.dialog->ModelStatus().text().toStdString();
}

// A model given as a pipe can be read once: the load at the scale chosen
// after the first comes from the bytes the first one read.
TEST(ScaleOffer, PipedModelLoadsAtTheScaleFromWhatWasRead)
{
    WindowFixture w;
    QFile source(TARVELLE_TEST_DATA_DIR "/window/triangle_smaller_than_tolerance.obj");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString pipe = QDir::tempPath() + "/tarvelle_window_piped.obj";
    QFile::remove(pipe);
    // A named pipe can be read only once, so the scale-10 load must come from the bytes already
    // read.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Opening a pipe for writing blocks until a reader opens it, so the writer runs on its own
    // thread while Load reads.
    std::thread writer([&] {
        QFile out(pipe);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    });
    const bool shown = w.Load(pipe);
    // The writer is joined before the pipe is removed, whether or not the load succeeded.
    writer.join();
    QFile::remove(pipe);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(w.dialog->ModelStatus().text().startsWith("Loaded at scale 10  ·  2 triangles"))
        << w.dialog->ModelStatus().text().toStdString();
}

// A sphere 0.15 units across, as finely cut as a scan: twice the area of
// every triangle is below the tolerance, yet none is a sliver. It opens
// whole at scale 1, with nothing offered.
TEST(ScaleOffer, ScannedSphereInMetresOpensWholeAsItIs)
{
    WindowFixture w;
    // Worked numbers: 24 rings give 23 inner rings of 48 points plus two poles, 1106 points. Each
    // of the 48 columns gives 2 cap triangles plus 2 × 22 between rings, so 46 × 48 = 2208
    // triangles.
    const double radius = 0.075;
    const int around = 48;
    const int rings = 24;
    std::vector<Vector3D> points{{0, 0, radius}};
    for (int ring = 1; ring < rings; ++ring) {
        const double polar = M_PI * ring / rings;
        for (int i = 0; i < around; ++i) {
            const double azimuth = 2 * M_PI * i / around;
            points.push_back({radius * std::sin(polar) * std::cos(azimuth), radius * std::sin(polar) * std::sin(azimuth),
                              radius * std::cos(polar)});
        }
    }
    points.push_back({0, 0, -radius});
    // south is the last point's one-based index, 1106, because the south pole was pushed last.
    const int south = static_cast<int>(points.size());
    // Point i of a ring is 2 + (ring − 1) × 48 + i, the north pole being index 1. i % around
    // closes each ring: at(1, 48) wraps to at(1, 0) = 2.
    auto at = [](int ring, int i) { return 2 + (ring - 1) * around + (i % around); };  // one-based
    std::vector<std::array<int, 3>> faces;
    for (int i = 0; i < around; ++i) {
        faces.push_back({1, at(1, i), at(1, i + 1)});
        for (int ring = 1; ring + 1 < rings; ++ring) {
            faces.push_back({at(ring, i), at(ring + 1, i), at(ring + 1, i + 1)});
            faces.push_back({at(ring, i), at(ring + 1, i + 1), at(ring, i + 1)});
        }
        faces.push_back({south, at(rings - 1, i + 1), at(rings - 1, i)});
    }
    QString text;
    for (const Vector3D& p : points)
        text += QString::asprintf("v %.9f %.9f %.9f\n", p.x, p.y, p.z);
    double area = 0;
    double volume = 0;
    for (const auto& f : faces) {
        text += QString::asprintf("f %d %d %d\n", f[0], f[1], f[2]);
        const Vector3D& a = points[f[0] - 1];
        // Half the cross product's length is the triangle's area. Its dot with a, divided by 6, is
        // the signed volume of the tetrahedron with the origin, and these sum to the enclosed
        // volume.
        const Vector3D normal = Cross(Difference(a, points[f[1] - 1]), Difference(a, points[f[2] - 1]));
        area += 0.5 * normal.Length();
        volume += (a.x * normal.x + a.y * normal.y + a.z * normal.z) / 6;
    }
    const QString path = w.folder.filePath("scanned_sphere.obj");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toLatin1());
    file.close();

    ASSERT_TRUE(w.Load(path));
    EXPECT_FALSE(w.dialog->ScaleOffer().Offered());
    EXPECT_FALSE(w.dialog->WarningsButton().isVisible());
    const QString triangles = QString::number(faces.size());
    EXPECT_EQ(w.dialog->ModelStatus().text(), triangles + " triangles  ·  size 0.15 x 0.15 x 0.15");
    const QStringList lines = w.TreeLines();
    EXPECT_TRUE(lines.contains("  No Triangles: " + triangles)) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("  Closed: Yes"));
    // The expected lines use the same four-decimal format the tree shows.
    EXPECT_TRUE(lines.contains(QString::asprintf("  Surface Area: %0.4f", area))) << lines.join('\n').toStdString();
    // The volume's sign follows the faces' winding, so its absolute value is compared.
    EXPECT_TRUE(lines.contains(QString::asprintf("  Volume: %0.4f", std::abs(volume)))) << lines.join('\n').toStdString();

    // Its points go out as the file gave them.
    const QString exported = w.folder.filePath("points.txt");
    ASSERT_TRUE(w.dialog->ExportPointsTo(exported));
    QFile written(exported);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    double largest = 0;
    for (const QByteArray& line : written.readAll().split('\n'))
        for (const QByteArray& word : line.split(' '))
            if (!word.isEmpty())
                largest = std::max(largest, std::abs(word.toDouble()));
    // Every exported number is at most the radius: the points are written at the file's own scale,
    // not enlarged.
    EXPECT_NEAR(largest, radius, 1e-6);
}

TEST(ScaleOffer, StaysAwayWhenNoScaleHelpsOrFewTrianglesAreLost)
{
    WindowFixture w;
    // A collinear triangle is kept at no scale.
    ASSERT_TRUE(w.Load(TARVELLE_TEST_DATA_DIR "/window/collinear_triangle.obj"));
    // No scale makes a collinear triangle nonzero, so only a warning is given and no offer.
    EXPECT_FALSE(w.dialog->ScaleOffer().Offered());
    EXPECT_EQ(w.dialog->WarningsButton().text(), "1 warning");

    // One sliver among two hundred triangles is not worth a reload.
    const QString slivers = w.folder.filePath("one_sliver.obj");
    QFile file(slivers);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 200 ordinary triangles, each using three new vertices 3i+1 to 3i+3, so the sliver's vertices
    // are 601 to 603.
    for (int i = 0; i < 200; ++i)
        file.write(QString("v %1 0 0\nv %1 1 0\nv %2 0 1\nf %3 %4 %5\n")
                       .arg(i)
                       .arg(i + 0.5)
                       .arg(3 * i + 1)
                       .arg(3 * i + 2)
                       .arg(3 * i + 3)
                       .toLatin1());
    // The sliver's sides are 0.00005, so twice its area is 2.5e-9. This is far below the
    // tolerance, yet it is 1 lost of 201, too few for an offer.
    file.write("v 5 5 5\nv 5.00005 5 5\nv 5 5.00005 5\nf 601 602 603\n");
    file.close();
    ASSERT_TRUE(w.Load(slivers));
    EXPECT_FALSE(w.dialog->ScaleOffer().Offered());
    // The sliver is refused, leaving the 200 ordinary triangles.
    EXPECT_TRUE(w.TreeLines().contains("  No Triangles: 200")) << w.TreeLines().join('\n').toStdString();
}

TEST(WindowKeys, ArrowsGoToTheWidgetWithTheFocus)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    GLView& view = w.dialog->View();
    ObjectTreeView& tree = w.dialog->Tree();

    // In the tree they move through the rows; the view stays.
    const float panX = view.ViewCamera().panX;
    tree.setFocus();
    tree.setCurrentIndex(tree.Root());
    QTest::keyClick(&tree, Qt::Key_Down);
    // Down from the root moves to its first child row.
    EXPECT_EQ(tree.currentIndex().data().toString(), "Type: surface3d");
    EXPECT_EQ(view.ViewCamera().panX, panX);

    // In the check boxes they move the focus among them.
    QCheckBox* faceEdges = Box(*w.dialog, "Draw Face Edges");
    faceEdges->setFocus();
    // Right moves the focus to another check box without panning the view.
    QTest::keyClick(faceEdges, Qt::Key_Right);
    EXPECT_FALSE(faceEdges->hasFocus());
    EXPECT_EQ(view.ViewCamera().panX, panX);

    // In the view they pan.
    view.setFocus();
    // A press and release in the view pans it, which changes panX.
    QTest::keyPress(&view, Qt::Key_Left);
    QTest::keyRelease(&view, Qt::Key_Left);
    EXPECT_NE(view.ViewCamera().panX, panX);
}

TEST(WindowKeys, AKeyHeldAsTheFocusLeavesTheViewIsReleased)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    GLView& view = w.dialog->View();
    w.dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.dialog.get()));
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }));
    QTest::keyPress(&view, Qt::Key_Left);
    // A key pressed in the view is held in its keyboard state until released.
    EXPECT_EQ(view.Input().ReadKeyboard()[ScanLeft], KeyHeld);
    w.dialog->Tree().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.hasFocus(); }));
    // Losing the focus releases the held key, since no release event will ever reach the view.
    EXPECT_EQ(view.Input().ReadKeyboard()[ScanLeft], 0);
    // A later poll, as every mouse move makes, pans no more.
    const float panX = view.ViewCamera().panX;
    // Without the release, this poll would keep panning with the key still held.
    view.PollInput(true);
    EXPECT_EQ(view.ViewCamera().panX, panX);
}

TEST(WindowKeys, SpaceTogglesTheSelectedGroupAndTheRowStaysReadable)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    ObjectTreeView& tree = w.dialog->Tree();
    const QModelIndex base = w.Item("base");
    ModelGroup* group = tree.GroupOf(base);
    ASSERT_NE(group, nullptr);
    // The group knows its row again.
    EXPECT_EQ(tree.IndexOf(*group), base);
    tree.setFocus();
    tree.setCurrentIndex(base);
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(group->visible, 0);
    // A hidden group's row shows the HiddenGroup image.
    EXPECT_EQ(base.data(ObjectTreeView::ImageRole).toInt(), static_cast<int>(TreeImage::HiddenGroup));
    // Selected, the row shows its own image, not one tinted alike for both.
    const QIcon icon = base.data(Qt::DecorationRole).value<QIcon>();
    EXPECT_EQ(icon.pixmap(16, QIcon::Selected).toImage(), icon.pixmap(16, QIcon::Normal).toImage());
    // The hidden base's selected image differs from the visible tower's selected image, so the two
    // states stay apart when selected.
    EXPECT_NE(icon.pixmap(16, QIcon::Selected).toImage(),
              w.Item("tower").data(Qt::DecorationRole).value<QIcon>().pixmap(16, QIcon::Selected).toImage());
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(group->visible, 1);
    // On a measurement line Space does nothing.
    tree.setCurrentIndex(w.Item("Volume: 16.0000"));
    QTest::keyClick(&tree, Qt::Key_Space);
    // Space on a measurement row has no group to toggle, and visibility stays 1.
    EXPECT_EQ(group->visible, 1);
}

TEST(WindowKeys, ADoubleClickTogglesTwiceAndNeverFolds)
{
    WindowFixture w;
    ASSERT_TRUE(w.Load(TownSample));
    ObjectTreeView& tree = w.dialog->Tree();
    const QModelIndex base = w.Item("base");
    const QRect rect = tree.visualRect(base);
    // Through the window, as the windowing system delivers one: press,
    // release, press (which widgets get as a double-click), release.
    const QPoint at = tree.viewport()->mapTo(w.dialog.get(), QPoint(rect.left() + 8, rect.center().y()));
    // mouseDClick on the window handle sends the second press as a double-click. The release after
    // it completes the sequence a real click would give.
    QTest::mouseDClick(w.dialog->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(w.dialog->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(tree.isExpanded(base));
    // The two presses each toggle visibility, so it ends back at 1, and the row stays expanded.
    EXPECT_EQ(tree.GroupOf(base)->visible, 1);
}

TEST(WindowKeys, EveryCheckBoxButtonAndMenuHasItsOwnMnemonic)
{
    WindowFixture w;
    QStringList texts;
    // Only visible buttons in this window count; buttons belonging to other windows are skipped.
    for (QAbstractButton* button : w.dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->window() == w.dialog.get())
            texts << button->text();
    }
    for (QAction* menu : w.dialog->menuBar()->actions())
        texts << menu->text();
    std::set<QChar> keys;
    for (const QString& text : texts) {
        const qsizetype at = text.indexOf('&');
        // Each text needs an '&' followed by a character, or it has no mnemonic.
        ASSERT_TRUE(at >= 0 && at + 1 < text.size()) << text.toStdString();
        // Letters are compared in lower case, so "&A" and "&a" collide.
        EXPECT_TRUE(keys.insert(text[at + 1].toLower()).second) << text.toStdString();
    }
    // At least nine texts guard against the lists being found empty, which would pass vacuously.
    EXPECT_GE(texts.size(), 9) << texts.join(',').toStdString();
}

TEST(WindowKeys, TheHelpMenuNamesTheProgram)
{
    WindowFixture w;
    QStringList texts;
    for (QAction* action : w.dialog->findChildren<QAction*>())
        texts << action->text();
    EXPECT_TRUE(texts.contains("&About Tarvelle…")) << texts.join(',').toStdString();
}

TEST(WindowSettings, LayoutAndDisplayOptionsSurviveARestart)
{
    WindowFixture w;
    w.dialog->resize(900, 560);
    QSplitter* splitter = w.dialog->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    // Sizes are read back after a short wait, because the splitter may adjust the asked-for sizes;
    // the restored ones are compared with what it actually took.
    splitter->setSizes({500, 400});
    QTest::qWait(20);
    const QList<int> sizes = splitter->sizes();
    Box(*w.dialog, "Lights on")->setChecked(false);
    Box(*w.dialog, "Draw Normals")->setChecked(true);
    w.dialog->close();

    w.Restart();
    EXPECT_EQ(w.dialog->size(), QSize(900, 560));
    EXPECT_EQ(w.dialog->findChild<QSplitter*>()->sizes(), sizes);
    EXPECT_FALSE(Box(*w.dialog, "Lights on")->isChecked());
    EXPECT_FALSE(w.dialog->View().LightsOn());
    EXPECT_TRUE(Box(*w.dialog, "Draw Normals")->isChecked());
    // Draw Face Edges was never touched, so it comes back checked by default.
    EXPECT_TRUE(Box(*w.dialog, "Draw Face Edges")->isChecked());
    ASSERT_TRUE(w.Load(TownSample));
    // The restored Draw Normals reaches the next model loaded.
    EXPECT_EQ(w.dialog->CurrentModel().display.drawNormals, 1);
}

}  // namespace
}  // namespace tarvelle
