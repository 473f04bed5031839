// The window program as a user runs it: closed by the window manager while
// it loads a large model, the process ends at once.

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <cstring>
#include <string>

#include "tests/window/window_fixture.h"

namespace tarvelle {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

std::string NameOf(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256), nullptr);
    std::string name;
    if (reply)
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return name;
}

std::uint32_t ProcessOf(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, Atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::uint32_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        std::memcpy(&pid, xcb_get_property_value(reply), 4);
    std::free(reply);
    return pid;
}

// The top-level windows of process pid whose title starts with prefix.
std::vector<xcb_window_t> WindowsNamed(xcb_connection_t* connection, qint64 pid, const std::string& prefix)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::vector<xcb_window_t> found;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        if (ProcessOf(connection, children[i]) == pid && NameOf(connection, children[i]).rfind(prefix, 0) == 0)
            found.push_back(children[i]);
    }
    std::free(tree);
    return found;
}

// What a window manager sends when the user closes a window.
void AskToClose(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

// A second; a sanitizer build runs everything several times slower, its
// load too, so it gets several seconds and still ends long before the load.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int CloseBound = 5000;
#else
constexpr int CloseBound = 1000;
#endif

TEST(WindowProgram, ClosedWhileLoadingItEndsWithinASecond)
{
    WindowFixture w;
    w.dialog.reset();
    // Large enough to load for seconds in the window.
    const QString big = w.WriteBigModel(400000);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Its settings go to the test's folder, not the user's.
    environment.insert("XDG_CONFIG_HOME", w.folder.path());
    program.setProcessEnvironment(environment);
    program.start(TARVELLE_WINDOW_PROGRAM, {big});
    ASSERT_TRUE(program.waitForStarted());
    // The progress box is up: the load runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !WindowsNamed(connection, program.processId(), "Progress...").empty(); }, 20000));
    const std::vector<xcb_window_t> main = WindowsNamed(connection, program.processId(), "Tarvelle");
    ASSERT_EQ(main.size(), 1u);

    QElapsedTimer clock;
    clock.start();
    AskToClose(connection, main[0]);
    EXPECT_TRUE(program.waitForFinished(CloseBound));
    EXPECT_LT(clock.elapsed(), CloseBound);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
    // Nothing was written beside the model but the window's settings.
    EXPECT_EQ(QDir(w.folder.path()).entryList(QDir::Files), QStringList({"big.obj"}));
    EXPECT_TRUE(QDir(w.folder.filePath("Tarvelle")).exists());
    xcb_disconnect(connection);
}

TEST(WindowProgram, TheFirstWindowFitsTheScreenAtAScaleFactorOfTwo)
{
    WindowFixture w;
    w.dialog.reset();
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", w.folder.path());
    environment.insert("QT_SCALE_FACTOR", "2");
    program.setProcessEnvironment(environment);
    program.start(TARVELLE_WINDOW_PROGRAM, QStringList());
    ASSERT_TRUE(program.waitForStarted());
    std::vector<xcb_window_t> main;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        main = WindowsNamed(connection, program.processId(), "Tarvelle");
        return !main.empty();
    }, 20000));
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, main[0]), nullptr);
    ASSERT_NE(geometry, nullptr);
    // 1000 by 640 scaled pixels would be 2000 by 1280 of the screen's.
    EXPECT_LE(geometry->width, screen->width_in_pixels);
    EXPECT_LE(geometry->height, screen->height_in_pixels);
    EXPECT_GT(geometry->width, screen->width_in_pixels / 2);
    std::free(geometry);
    AskToClose(connection, main[0]);
    EXPECT_TRUE(program.waitForFinished(5000));
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
    xcb_disconnect(connection);
}

}  // namespace
}  // namespace tarvelle
