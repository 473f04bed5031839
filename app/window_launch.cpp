/*
 * Decides from the arguments whether the window program is wanted, and starts it. WantsWindow and
 * WantsWindowCommand only read argv; RunWindowProgram finds the window program beside this
 * executable through /proc/self/exe and replaces the process with it, passing the same argv, so it
 * returns only on failure.
 */
#include "app/window_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/command_table.h"
#include "core/text/path_parts.h"

namespace tarvelle {

namespace {

// This program's own file, from the kernel rather than argv[0], which a
// search of PATH or the caller may have made anything.
std::string OwnFolder()
{
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink does not say when it cut a path short, so a result that fills the buffer is treated
    // as a failure, like an error.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    const std::string folder = SystemFolderOf(std::string_view(path.data(), static_cast<std::size_t>(length)));
    return folder == "/" ? folder : folder + "/";
}

}  // namespace

bool WantsWindow(int argc, char** argv)
{
    // An argument starting with "-", such as "--help", is left to the commands; "model.obj" opens
    // the window.
    return argc <= 1 || (argc == 2 && !std::string_view(argv[1]).starts_with("-"));
}

bool WantsWindowCommand(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const CommandRow* row = CommandSelectedBy(argv[i]);
        if (row && row->inWindowProgram)
            return true;
    }
    return false;
}

int RunWindowProgram(char** argv)
{
    const std::string folder = OwnFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "tarvelle: cannot find the folder of this program to start %s\n", WindowProgramName);
        return 1;
    }
    const std::string program = folder + WindowProgramName;
    // execv drops any output still buffered in this process, so it is written out first.
    std::fflush(stdout);
    execv(program.c_str(), argv);
    // errno is read straight after execv, before another call can change it.
    const std::string reason = std::generic_category().message(errno);
    std::fprintf(stderr, "tarvelle: cannot start %s: %s\n", program.c_str(), reason.c_str());
    return 1;
}

}  // namespace tarvelle
