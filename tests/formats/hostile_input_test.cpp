// Files that are not what a model's lines expect: devices, pipes and folders
// named as libraries or textures, models given as pipes or in wide text
// encodings, numbers too large for a double. None may block, read without
// end or load as something it is not.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/line_reader.h"
#include "tests/formats/decode/fake_texture_decoder.h"
#include "tests/formats/analysed_read.h"
#include "model/model.h"
#include "model/surface/surface.h"

namespace tarvelle {
namespace {

// Smallest model that loads as one triangle: three vertices and one face over them. Several tests
// add lines after it.
const char* const Triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// Runs body in a child process and answers whether it ended within the
// limit; a body that blocks or reads without end is killed, and the test
// fails instead of hanging.
bool EndsWithin(std::chrono::seconds limit, const std::function<void()>& body)
{
    // The child runs body and leaves through _exit, so its copy of the test never reaches atexit
    // handlers or static destructors. Only the parent goes on to judge the outcome.
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    // If fork failed, nothing ran, and the call reports false as if the limit had passed.
    if (child < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running, so the parent polls every
    // 10 ms until the child ends or the deadline passes.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // After the kill, the blocking waitpid reaps the child so no zombie is left behind.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Only a normal exit with status 0 counts. A body that crashes ends by a signal and also gives
    // false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class HostileFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // A folder of its own: the same test may run at the same time in
        // another build.
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "hostile-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX inside pattern's own buffer, which is why pattern.data()
        // is passed and pattern then holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        // The error_code overloads keep TearDown from throwing when an entry is missing or cannot
        // be changed.
        std::error_code ignored;
        std::filesystem::permissions(folder_ / "locked", std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const
    {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned. Binary mode writes the bytes unchanged.
        std::ofstream(PathOf(name), std::ios::binary) << text;
        return PathOf(name);
    }
    // Makes name the kind of entry a hostile file names.
    void Make(const std::string& name, const std::string& kind) const
    {
        const std::string path = PathOf(name);
        // "zero" and "null" become symlinks to /dev/zero and /dev/null, so the name opens a
        // device. "fifo" makes a named pipe, whose opening for reading waits for a writer.
        // "locked" is a file with mode 0, which only the superuser can open. Any other kind
        // creates nothing.
        if (kind == "zero" || kind == "null")
            std::filesystem::create_symlink("/dev/" + kind, path);
        else if (kind == "fifo")
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else if (kind == "folder")
            std::filesystem::create_directory(path);
        else if (kind == "locked") {
            Write(name, "newmtl hidden\n");
            chmod(path.c_str(), 0);
        }
    }

    std::filesystem::path folder_;
};

struct Load {
    Model model;
    AnalysedRead reader;
    FakeTextureDecoder decoder;
    std::vector<LoadWarning> warnings;
    int status = 0;

    // The warnings callback captures this, so a Load that was copied or moved would still push
    // into the original's vector.
    Load()
    {
        reader.SetTextureDecoder(&decoder);
        reader.SetWarnings([this](const LoadWarning& w) { warnings.push_back(w); });
    }
    int Run(const std::string& path)
    {
        // The tests expect 1 for a finished load, 0 when the model cannot be opened or decoded,
        // and -3 for a vertex value too large.
        status = Code(reader.LoadObj(path.c_str(), model));
        return status;
    }
};

TEST_F(HostileFiles, LibrariesAndTexturesThatAreNotRegularFilesAreWarnedOfNotRead)
{
    const struct {
        const char* kind;
        const char* reason;
    } cases[] = {
        {"zero", "Is a device, not a regular file"},
        {"null", "Is a device, not a regular file"},
        {"fifo", "Is a pipe, not a regular file"},
        {"folder", "Is a directory"},
        {"locked", "Permission denied"},
    };
    for (const auto& c : cases) {
        // Permissions do not hold back the superuser.
        if (std::string(c.kind) == "locked" && geteuid() == 0)
            continue;
        SCOPED_TRACE(c.kind);
        const std::string library = std::string(c.kind) + ".mtl";
        const std::string texture = std::string(c.kind) + ".bmp";
        // The library and the texture are both made the hostile kind. textured.mtl then reaches
        // the hostile texture only through a material, while the model names the hostile library
        // before textured.mtl. That order fixes the order of the two warnings.
        Make(library, c.kind);
        Make(texture, c.kind);
        Write("textured.mtl", "newmtl m\nmap_Kd " + texture + "\n");
        const std::string model = Write(std::string(c.kind) + ".obj",
                                        std::string(Triangle) + "mtllib " + library + "\nmtllib textured.mtl\n");

        // The first load runs in a child so that a blocking read fails the test instead of hanging
        // it. Only then is the same load repeated here to check its results.
        ASSERT_TRUE(EndsWithin(std::chrono::seconds(20), [&] {
            Load load;
            load.Run(model);
        })) << "the load blocked or read without end";

        Load load;
        ASSERT_EQ(load.Run(model), 1);
        ASSERT_EQ(load.warnings.size(), 2u);
        EXPECT_EQ(load.warnings[0].Text(), "cannot open material library " + PathOf(library) + ": " + c.reason);
        EXPECT_EQ(load.warnings[1].Text(), "cannot open texture " + PathOf(texture) + ": " + c.reason);
        // The material from textured.mtl still exists but has no texture, and the fake decoder was
        // never handed bmp bytes.
        EXPECT_EQ(load.model.FindMaterial("m")->texture, nullptr);
        EXPECT_TRUE(load.decoder.bmp.empty());
        EXPECT_EQ(load.reader.FilesRead(), (std::vector<std::string>{model, PathOf("textured.mtl")}));
    }
}

TEST_F(HostileFiles, ModelsThatCannotBeOpenedNameTheReason)
{
    Make("device.obj", "zero");
    Make("folder.obj", "folder");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {PathOf("absent.obj"), "cannot open: No such file or directory"},
        {PathOf("folder.obj"), "cannot open: Is a directory"},
        {PathOf("device.obj"), "cannot open: Is a device, not a regular file"},
    };
    // Each unopenable model must end quickly with status 0 and name its reason. It must also leave
    // no materials and record no file as read.
    for (const auto& c : cases) {
        ASSERT_TRUE(EndsWithin(std::chrono::seconds(20), [&] {
            Load load;
            load.Run(c.path);
        })) << c.path;
        Load load;
        EXPECT_EQ(load.Run(c.path), 0) << c.path;
        EXPECT_EQ(load.reader.FailureReason(), c.reason);
        EXPECT_EQ(load.model.materials.Count(), 0);
        EXPECT_TRUE(load.reader.FilesRead().empty());
    }
}

TEST_F(HostileFiles, ModelGivenAsAPipeIsReadToItsEnd)
{
    const std::string text = std::string(Triangle) + "g second\nf 3 2 1\n";
    // An unnamed pipe, as the shell's <(...) gives.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The writer fills the pipe and closes its end, which gives the load its end of file. The text
    // is far smaller than a pipe's buffer, so the write does not wait for the reader.
    std::thread writer([&] {
        EXPECT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(ends[1]);
    });
    Load fromPipe;
    std::vector<float> progress;
    fromPipe.reader.SetProgress([&](float percent) { progress.push_back(percent); });
    // The /proc/self/fd path names the pipe's read end as a file, as a shell's <(...) does.
    const int status = fromPipe.Run("/proc/self/fd/" + std::to_string(ends[0]));
    writer.join();
    close(ends[0]);
    ASSERT_EQ(status, 1);
    EXPECT_EQ(fromPipe.model.items.ElementAt(0)->geometry->TriangleCount(), 1);
    EXPECT_EQ(fromPipe.model.children.Count(), 1);
    // The lines were counted before they were read.
    EXPECT_FLOAT_EQ(progress.back(), 700.0f / 6.0f);

    // A named FIFO given as the model waits for its writer.
    const std::string fifo = PathOf("model.fifo");
    Make("model.fifo", "fifo");
    // Opening the FIFO for writing waits until the load opens it for reading. Destroying the
    // stream closes it and ends the file.
    std::thread namedWriter([&] { std::ofstream(fifo, std::ios::binary) << text; });
    Load fromFifo;
    EXPECT_EQ(fromFifo.Run(fifo), 1);
    namedWriter.join();
    EXPECT_EQ(fromFifo.model.children.Count(), 1);

    // A writer that hands over its bytes and leaves the moment any reader
    // has the FIFO open: nothing it wrote may be lost, and the load may not
    // wait for a second writer.
    std::thread eagerWriter([&] {
        int fd = -1;
        // A nonblocking open for writing fails with ENXIO while no reader has the FIFO open, so
        // the writer spins until the load opens it. It then writes and closes at once. A load that
        // closed and reopened the FIFO would lose the text or wait for a second writer.
        while ((fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO)
            std::this_thread::yield();
        ASSERT_GE(fd, 0);
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
    });
    Load fromEagerWriter;
    EXPECT_EQ(fromEagerWriter.Run(fifo), 1);
    eagerWriter.join();
    EXPECT_EQ(fromEagerWriter.model.children.Count(), 1);
}

TEST_F(HostileFiles, WideTextModelsAreRefusedAndAUtf8MarkIsSkipped)
{
    // Each byte becomes a unit of width bytes, with the byte first for little-endian and last for
    // big-endian. For example, 'v' at width 2 gives "v\0" or "\0v". This is only right for ASCII
    // text such as Triangle.
    const auto widen = [](const std::string& text, int width, bool bigEndian) {
        std::string wide;
        for (char c : text) {
            std::string unit(static_cast<std::size_t>(width), '\0');
            unit[bigEndian ? static_cast<std::size_t>(width - 1) : 0] = c;
            wide += unit;
        }
        return wide;
    };
    const std::string text = Triangle;
    const struct {
        std::string bytes;
        const char* encoding;
    } cases[] = {
        {"\xFF\xFE" + widen(text, 2, false), "UTF-16"},
        {"\xFE\xFF" + widen(text, 2, true), "UTF-16"},
        {widen(text, 2, false), "UTF-16"},
        {widen(text, 2, true), "UTF-16"},
        {std::string("\xFF\xFE\0\0", 4) + widen(text, 4, false), "UTF-32"},
        {std::string("\0\0\xFE\xFF", 4) + widen(text, 4, true), "UTF-32"},
        {widen(text, 4, false), "UTF-32"},
        {widen(text, 4, true), "UTF-32"},
    };
    for (const auto& c : cases) {
        Load load;
        EXPECT_EQ(load.Run(Write("wide.obj", c.bytes)), 0) << c.encoding;
        EXPECT_NE(load.reader.FailureReason().find("cannot read the encoding"), std::string::npos);
        EXPECT_NE(load.reader.FailureReason().find(c.encoding), std::string::npos) << load.reader.FailureReason();
        // The model name stays empty because nothing was loaded.
        EXPECT_STREQ(load.model.name, "");
    }
    Load marked;
    // The UTF-8 mark EF BB BF before the text is passed over, and the triangle loads as usual.
    ASSERT_EQ(marked.Run(Write("marked.obj", "\xEF\xBB\xBF" + text)), 1);
    EXPECT_EQ(marked.model.items.ElementAt(0)->geometry->TriangleCount(), 1);
}

TEST_F(HostileFiles, VertexValuesTooLargeForADoubleAreRefused)
{
    const struct {
        const char* text;
        int status;
    } cases[] = {
        {"v 0 0 0\nv 1e400 0 0\n", -3},
        {"v 0 0 0\nv 0 -1e400 0\n", -3},
        {"v 0 0 0\nv 0 0 inf\n", -3},
        {"v 0 0 0\nv 1.7e308 0 0\nvt 1e400 0\n", 1},
    };
    for (const auto& c : cases) {
        Load load;
        EXPECT_EQ(load.Run(Write("big.obj", c.text)), c.status) << c.text;
        // A load that finishes reports 0 as its stopped line.
        EXPECT_EQ(load.reader.StoppedAtLine(), c.status == 1 ? 0 : 2) << c.text;
    }
}

TEST_F(HostileFiles, LibraryNamesWithSpaces)
{
    Write("my model.mtl", "newmtl spaced\n");
    Write("a.mtl", "newmtl a\n");
    Write("b.mtl", "newmtl b\n");
    Load load;
    // "my model.mtl" opens as the whole rest of the line. "a.mtl b.mtl" names no file as a whole,
    // so each word is loaded. "c.mtl a.mtl" gives one warning, for the missing c.mtl.
    ASSERT_EQ(load.Run(Write("model.obj", "mtllib my model.mtl\nmtllib a.mtl b.mtl\nmtllib c.mtl a.mtl\n")), 1);
    EXPECT_NE(load.model.FindMaterial("spaced"), nullptr);
    EXPECT_NE(load.model.FindMaterial("b"), nullptr);
    // "c.mtl a.mtl" names nothing as a whole either: each word is tried.
    ASSERT_EQ(load.warnings.size(), 1u);
    EXPECT_EQ(load.warnings[0].path, PathOf("c.mtl"));
}

TEST_F(HostileFiles, LineReaderOpensRegularFilesOnly)
{
    Make("pipe", "fifo");
    Make("zero", "zero");
    // Opening a FIFO that has no writer must return rather than wait, so it is tried first in a
    // child.
    ASSERT_TRUE(EndsWithin(std::chrono::seconds(20), [&] {
        LineReader reader;
        reader.Open(PathOf("pipe").c_str());
    }));
    LineReader reader;
    EXPECT_FALSE(reader.Open(PathOf("pipe").c_str()));
    EXPECT_FALSE(reader.Open(PathOf("zero").c_str()));
    EXPECT_TRUE(reader.Open(Write("plain", "x\n").c_str()));
}

// Each file in tests/data/hostile was a fault; each must keep loading as
// mended.
TEST(HostileData, FilesThatWereFaultsReplay)
{
    const std::string folder = std::string(TARVELLE_TEST_DATA_DIR) + "/hostile/";
    const struct {
        const char* file;
        int status;
        const char* reason;    // part of FailureReason, or the one material expected
    } cases[] = {
        {"utf16_little_endian_with_mark.obj", 0, "UTF-16"},
        {"utf16_big_endian_without_mark.obj", 0, "UTF-16"},
        {"utf32_little_endian_without_mark.obj", 0, "UTF-32"},
        {"infinite_vertex.obj", -3, "\"1e400\""},
        {"utf8_mark.obj", 1, nullptr},
        {"library_name_with_spaces.obj", 1, "spaced"},
        {"names_itself_as_library.obj", 1, "itself"},
    };
    for (const auto& c : cases) {
        Load load;
        EXPECT_EQ(load.Run(folder + c.file), c.status) << c.file;
        // A status below 1 must name its reason inside FailureReason. A finished load must give
        // one triangle and no warnings, and where a reason is given, a material of that name.
        if (c.status < 1) {
            EXPECT_NE(load.reader.FailureReason().find(c.reason), std::string::npos) << load.reader.FailureReason();
            continue;
        }
        EXPECT_EQ(load.model.items.ElementAt(0)->geometry->TriangleCount(), 1) << c.file;
        if (c.reason) {
            EXPECT_NE(load.model.FindMaterial(c.reason), nullptr) << c.file;
        }
        EXPECT_TRUE(load.warnings.empty()) << c.file;
    }
}

}  // namespace
}  // namespace tarvelle
