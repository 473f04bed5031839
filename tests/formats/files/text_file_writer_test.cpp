#include "formats/files/text_file_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "tests/formats/export/writer_test_support.h"

namespace tarvelle {
namespace {

using testing::WriterTest;

class TextFileWriterTest : public WriterTest {};

// The writers promise printf's "%0.4f" bytes; the values that printf rounds
// with care (ties, signed zeros, huge and non-finite values) must agree.
TEST_F(TextFileWriterTest, FixedNumbersMatchPrintf)
{
    const double values[] = {0.0,       -0.0,        1.0,       -1.5,       0.00005,  0.00015,  0.00025,
                             -0.00005,  0.12345,     0.99995,   999.99995,  1e-300,   1e20,     123456789.123456,
                             1.7976931348623157e308, -1e300, 0.2000000029802322, 0.7843137979507446,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::nan("")};
    const std::string path = PathOf("numbers.txt");
    std::string expected;
    {
        TextFileWriter out;
        ASSERT_TRUE(out.Create(path.c_str()));
        for (const double value : values) {
            out.WriteFixed4(value);
            out.Write("\n");
            char text[512];
            std::snprintf(text, sizeof text, "%0.4f\n", value);
            expected += text;
        }
        out.WriteInteger(-2147483648LL);
        out.WriteInteger(1234567890123LL);
        expected += "-21474836481234567890123";
        ASSERT_TRUE(out.Close());
    }
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(TextFileWriterTest, LargeOutputIsWrittenWhole)
{
    const std::string path = PathOf("large.txt");
    TextFileWriter out;
    ASSERT_TRUE(out.Create(path.c_str()));
    std::string expected;
    for (int i = 0; i < 50000; ++i) {
        out.WriteInteger(i);
        out.Write(" ");
        expected += std::to_string(i) + " ";
    }
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(TextFileWriterTest, FailuresAreReported)
{
    TextFileWriter missingFolder;
    EXPECT_FALSE(missingFolder.Create(PathOf("no/such/folder.txt").c_str()));
    EXPECT_FALSE(missingFolder.Close());

    TextFileWriter folder;
    EXPECT_FALSE(folder.Create(folder_.string().c_str()));

    // A full device accepts the open but not the bytes.
    if (std::FILE* probe = std::fopen("/dev/full", "w")) {
        std::fclose(probe);
        TextFileWriter full;
        ASSERT_TRUE(full.Create("/dev/full"));
        full.Write("lost");
        EXPECT_FALSE(full.Close());
    }
}

// Writes more than limit bytes to path in a child process whose files may
// not grow past limit, a stand-in for a full disk. With the signal ignored
// the write fails and the child reports what Commit said (0 false, 1 true);
// otherwise the signal kills the child in the middle of the write.
int WriteInLimitedChild(const std::string& path, rlim_t limit, bool ignoreSignal)
{
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
        const rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        TextFileWriter out;
        if (!out.Create(path.c_str()))
            _exit(2);
        for (int i = 0; i < 100000; ++i)
            out.Write("0123456789\n");
        const bool committed = out.Commit();
        _exit(committed ? 1 : (out.Error().find("File too large") != std::string::npos ? 0 : 3));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST_F(TextFileWriterTest, FailedOrKilledWriteLeavesTheOldFileAndNoTemporary)
{
    const std::string path = PathOf("kept.txt");
    std::ofstream(path) << "old contents\n";
    EXPECT_EQ(WriteInLimitedChild(path, 4096, true), 0);
    EXPECT_EQ(ReadFile(path), "old contents\n");
    EXPECT_EQ(WriteInLimitedChild(path, 4096, false), -SIGXFSZ);
    EXPECT_EQ(ReadFile(path), "old contents\n");
    // Nothing but the target is left in the folder.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename(), "kept.txt");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    // Without the limit the same write replaces the file.
    EXPECT_EQ(WriteInLimitedChild(path, RLIM_INFINITY, true), 1);
    EXPECT_EQ(std::filesystem::file_size(path), 1100000u);
}

TEST_F(TextFileWriterTest, NothingChangesUntilCommitAndAbandonedWritesLeaveNothing)
{
    const std::string path = PathOf("target.txt");
    std::ofstream(path) << "before";
    {
        TextFileWriter out;
        ASSERT_TRUE(out.Create(path.c_str()));
        out.Write("after");
        ASSERT_TRUE(out.Finish());
        EXPECT_EQ(ReadFile(path), "before");
    }  // never committed
    EXPECT_EQ(ReadFile(path), "before");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);

    TextFileWriter out;
    ASSERT_TRUE(out.Create(path.c_str()));
    out.Write("after");
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(ReadFile(path), "after");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(TextFileWriterTest, ReplacedFileKeepsItsModeAndNewFileFollowsTheUmask)
{
    const std::string replaced = PathOf("replaced.txt");
    std::ofstream(replaced) << "x";
    ASSERT_EQ(chmod(replaced.c_str(), 0640), 0);
    const std::string created = PathOf("created.txt");
    const mode_t mask = umask(027);
    for (const std::string& path : {replaced, created}) {
        TextFileWriter out;
        ASSERT_TRUE(out.Create(path.c_str()));
        out.Write("y");
        ASSERT_TRUE(out.Commit()) << out.Error();
    }
    umask(mask);
    EXPECT_EQ(ModeOf(replaced), 0640u);
    EXPECT_EQ(ModeOf(created), 0640u);
    EXPECT_EQ(ReadFile(replaced), "y");
}

// Writing through a link replaces the file it names and keeps the link.
TEST_F(TextFileWriterTest, LinkedTargetIsReplacedBehindTheLink)
{
    const std::string real = PathOf("real.txt");
    const std::string link = PathOf("link.txt");
    std::ofstream(real) << "old";
    std::filesystem::create_symlink(real, link);
    TextFileWriter out;
    ASSERT_TRUE(out.Create(link.c_str()));
    out.Write("new");
    ASSERT_TRUE(out.Commit());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "new");
}

// Created in an open folder, nothing at the name is followed: a link, a pipe
// or a regular file there is replaced, the link's target and the pipe's
// readers untouched; a folder there is refused.
TEST_F(TextFileWriterTest, InAFolderWhateverIsAtTheNameIsReplacedNotFollowed)
{
    std::filesystem::create_directory(folder_ / "room");
    std::ofstream(PathOf("victim.txt")) << "victim";
    std::filesystem::create_symlink("../victim.txt", folder_ / "room" / "link.png");
    ASSERT_EQ(mkfifo(PathOf("room/pipe.png").c_str(), 0600), 0);
    std::ofstream(PathOf("room/plain.png")) << "old";
    std::filesystem::create_directory(folder_ / "room" / "folder.png");
    const int room = open(PathOf("room").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(room, 0);
    for (const char* name : {"link.png", "pipe.png", "plain.png", "new.png"}) {
        SCOPED_TRACE(name);
        TextFileWriter out;
        ASSERT_TRUE(out.CreateIn(room, name)) << out.Error();
        out.Write(name);
        ASSERT_TRUE(out.Commit()) << out.Error();
        const std::string path = PathOf(std::string("room/") + name);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        EXPECT_EQ(ReadFile(path), name);
    }
    EXPECT_EQ(ReadFile(PathOf("victim.txt")), "victim");
    TextFileWriter out;
    EXPECT_FALSE(out.CreateIn(room, "folder.png"));
    EXPECT_FALSE(out.CreateIn(room, "../escape.png"));
    close(room);
    // Nothing else was left in the folder.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_ / "room"))
        ++entries;
    EXPECT_EQ(entries, 5u);
}

TEST_F(TextFileWriterTest, ReadOnlyFileOrFolderIsNotWritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string file = PathOf("read_only.txt");
    std::ofstream(file) << "kept";
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    TextFileWriter out;
    EXPECT_FALSE(out.Create(file.c_str()));
    EXPECT_NE(out.Error().find("Permission denied"), std::string::npos);
    EXPECT_EQ(ReadFile(file), "kept");

    std::filesystem::create_directory(folder_ / "locked");
    ASSERT_EQ(chmod(PathOf("locked").c_str(), 0555), 0);
    EXPECT_FALSE(out.Create(PathOf("locked/new.txt").c_str()));
    chmod(PathOf("locked").c_str(), 0755);
}

}  // namespace
}  // namespace tarvelle
