/*
 * Resolves a picture's path below the output folder one segment at a time through open folder
 * descriptors. The root is opened once and kept. Each subfolder is made when missing and opened
 * relative to the previous one without following links. The result is the last folder's own
 * descriptor plus the file's name. OpenFolder owns each descriptor and closes it when destroyed or
 * moved over.
 */
#include "app/output/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tarvelle {

namespace {

std::string SystemWords(int error) { return std::generic_category().message(error); }

// The folder name in at, made when missing; never through a link.
OpenFolder EnterBelow(int at, const std::string& name, int& error)
{
    // An existing name is let through here; the open below then refuses it when it is a link or no
    // folder, so a link placed inside is never entered.
    if (mkdirat(at, name.c_str(), 0777) != 0 && errno != EEXIST) {
        error = errno;
        return {};
    }
    const int fd = openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    error = fd < 0 ? errno : 0;
    return OpenFolder(fd);
}

// Used only to pick the message after an open failed.
bool IsLinkIn(int at, const std::string& name)
{
    struct stat info {};
    return fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

OpenFolder::~OpenFolder()
{
    if (fd_ >= 0)
        close(fd_);
}

OutputFolder::OutputFolder(std::string path) : path_(std::move(path))
{
    if (path_.empty() || path_.back() != '/')
        path_ += '/';
}

bool OutputFolder::Open(std::string& error)
{
    if (root_.IsOpen())
        return true;
    std::error_code made;
    std::filesystem::create_directories(path_, made);
    root_ = OpenFolder(open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root_.IsOpen())
        return true;
    // When creating the folder failed, that error is told in place of the open's errno.
    error = path_ + ": cannot open the folder for the pictures: " + SystemWords(made ? made.value() : errno);
    return false;
}

PlaceBelow OutputFolder::PlaceOf(const std::string& below)
{
    PlaceBelow place;
    if (!Open(place.error))
        return place;
    // Each step opens the next folder relative to the last one held.
    OpenFolder held;
    int at = root_.Fd();
    std::size_t from = 0;
    // Example: "a//b/./x.png" enters a, then b, skipping the empty and "." segments, and leaves
    // "x.png" as the name.
    for (std::size_t slash = below.find('/'); slash != std::string::npos; slash = below.find('/', from)) {
        const std::string name = below.substr(from, slash - from);
        const std::string shown = path_ + below.substr(0, slash);
        from = slash + 1;
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            place.error = shown + ": leads out of " + path_ + "; no picture is written there";
            return place;
        }
        int error = 0;
        OpenFolder next = EnterBelow(at, name, error);
        if (!next.IsOpen()) {
            place.error = IsLinkIn(at, name)
                              ? shown + ": is a link; pictures are written only into real folders below " + path_
                              : shown + ": cannot make or open the folder: " + SystemWords(error);
            return place;
        }
        held = std::move(next);
        at = held.Fd();
    }
    place.name = below.substr(from);
    // A below that ends in '/', or whose last segment is "." or "..", has no file to write.
    if (place.name.empty() || place.name == "." || place.name == "..") {
        place.error = path_ + below + ": is no file name";
        return place;
    }
    // Without subfolders the root is duplicated, so the place owns a descriptor it may close
    // without closing root_.
    place.folder = held.IsOpen() ? std::move(held) : OpenFolder(fcntl(root_.Fd(), F_DUPFD_CLOEXEC, 0));
    return place;
}

}  // namespace tarvelle
