/*
 * Spawns the built program in one of two ways and returns what it printed along with its exit
 * code. RunTarvelle sends stdout and stderr to fresh temporary files and reads them back once the
 * child has exited. RunTarvelleOnTerminal runs the child under a pseudo-terminal and drains the
 * master side until it stops giving data. Both build the argument list with ArgvOf, retry
 * interrupted waits, and turn the wait status into an exit code with ExitCodeOf.
 */
#include "run_program.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvelle::testing {

namespace {

// argv[0] points into program's own buffer and every later entry points into args, so both must
// outlive the returned vector; the trailing null ends the list as exec and posix_spawn require.
std::vector<char*> ArgvOf(const std::vector<std::string>& args, std::string& program)
{
    std::vector<char*> argv;
    argv.push_back(program.data());
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Reads the whole file as bytes and then deletes it; a file that cannot be opened yields an empty
// string.
std::string ReadAndRemove(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    return text.str();
}

// A child stopped by a signal gives -1, the same as ProgramRun's default.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ProgramRun RunTarvelle(const std::vector<std::string>& args, const std::string& path)
{
    // mkstemp replaces the XXXXXX in place, which is why the names are mutable strings.
    std::string outPath = "/tmp/tarvelle-out-XXXXXX";
    std::string errPath = "/tmp/tarvelle-err-XXXXXX";
    const int outFd = mkstemp(outPath.data());
    const int errFd = mkstemp(errPath.data());
    ProgramRun run;
    if (outFd < 0 || errFd < 0)
        return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin comes from /dev/null, so a child that reads input sees end of file instead of waiting.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    std::string program = path;
    std::vector<char*> argv = ArgvOf(args, program);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child holds its own duplicated descriptors, so the parent's copies can be closed before
    // waiting.
    close(outFd);
    close(errFd);
    if (spawned == 0) {
        int status = 0;
        // waitpid is retried only when a signal interrupted it.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.exitCode = ExitCodeOf(status);
    }
    // If the spawn failed, exitCode stays -1, but the empty files are still read and removed.
    run.out = ReadAndRemove(outPath);
    run.err = ReadAndRemove(errPath);
    return run;
}

ProgramRun RunTarvelleOnTerminal(const std::vector<std::string>& args)
{
    ProgramRun run;
    std::string program = TARVELLE_EXE;
    std::vector<char*> argv = ArgvOf(args, program);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return run;
    if (pid == 0) {
        execv(program.c_str(), argv.data());
        // Reached only if execv failed; _exit leaves the copied process without running the
        // parent's exit handlers.
        _exit(127);
    }
    char buffer[4096];
    for (;;) {
        // A signal (EINTR) retries the read; end of data or any other error ends the loop.
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got > 0)
            run.out.append(buffer, static_cast<std::size_t>(got));
        else if (!(got < 0 && errno == EINTR))
            break;  // EIO once the program has closed the terminal
    }
    close(master);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = ExitCodeOf(status);
    return run;
}

}  // namespace tarvelle::testing
