#include "formats/files/disk_file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/text/line_reader.h"

namespace tarvelle {

namespace {

constexpr std::size_t ChunkSize = std::size_t{1} << 16;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

FileReadResult Failure(int error) { return FileReadResult{SystemErrorText(error)}; }

// Why a file of this type is not read; empty for a regular file.
std::string TypeReason(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return SystemErrorText(EISDIR);
    if (S_ISFIFO(mode))
        return NotRegularFileText(NotRegularFile::Pipe);
    if (S_ISSOCK(mode))
        return NotRegularFileText(NotRegularFile::Socket);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return NotRegularFileText(NotRegularFile::Device);
    return NotRegularFileText(NotRegularFile::Other);
}

// Reads into bytes from used on until they are full or the input ends;
// answers the error number of a failed read, or 0.
int ReadInto(int fd, std::string& bytes, std::size_t& used, bool& ended)
{
    ended = false;
    while (used < bytes.size()) {
        const ssize_t got = read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0) {
            ended = true;
            return 0;
        }
        used += static_cast<std::size_t>(got);
    }
    return 0;
}

FileReadResult ReadUpTo(int fd, std::size_t limit, std::string& bytes)
{
    bytes.assign(limit, '\0');
    std::size_t used = 0;
    bool ended = false;
    if (const int error = ReadInto(fd, bytes, used, ended)) {
        bytes.clear();
        return Failure(error);
    }
    bytes.resize(used);
    return {};
}

FileReadResult ReadToEnd(int fd, std::string& bytes)
{
    bytes.clear();
    std::size_t used = 0;
    bool ended = false;
    while (!ended) {
        if (bytes.size() - used < ChunkSize)
            bytes.resize(used + ChunkSize);
        if (const int error = ReadInto(fd, bytes, used, ended)) {
            bytes.clear();
            return Failure(error);
        }
    }
    bytes.resize(used);
    return {};
}

// A FIFO is never probed: a writer that found a probe open could hand over
// its bytes and leave, and the pipe would drop them when the probe closed.
// One that may be read is opened once, blocking; any other is refused unopened.
bool NamesPipe(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

FileReadResult DiskFileSource::Read(const std::string& path, FileUse use, std::string* bytes) const
{
    if (NamesPipe(path)) {
        if (use != FileUse::RegularOrPipe)
            return FileReadResult{NotRegularFileText(NotRegularFile::Pipe)};
        return bytes ? ReadPipe(path, *bytes) : FileReadResult{};
    }
    Descriptor first(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (first.Get() < 0)
        return Failure(errno);
    struct stat info {};
    if (fstat(first.Get(), &info) != 0)
        return Failure(errno);
    if (S_ISREG(info.st_mode)) {
        if (!bytes)
            return {};
        bytes->reserve(static_cast<std::size_t>(info.st_size) + 1);
        return ReadToEnd(first.Get(), *bytes);
    }
    // A pipe here appeared after the check above; it is refused, not waited for.
    return FileReadResult{TypeReason(info.st_mode)};
}

FileReadResult DiskFileSource::ReadHead(const std::string& path, FileUse use, std::size_t limit,
                                        std::string& bytes) const
{
    if (use != FileUse::RegularOnly)
        return FileSource::ReadHead(path, use, limit, bytes);
    if (NamesPipe(path))
        return FileReadResult{NotRegularFileText(NotRegularFile::Pipe)};
    Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        return Failure(errno);
    struct stat info {};
    if (fstat(file.Get(), &info) != 0)
        return Failure(errno);
    if (!S_ISREG(info.st_mode))
        return FileReadResult{TypeReason(info.st_mode)};
    return ReadUpTo(file.Get(), limit, bytes);
}

FileReadResult DiskFileSource::OpenLines(const std::string& path, FileUse use, LineReader& lines,
                                         std::string& held) const
{
    if (NamesPipe(path)) {
        FileReadResult read = Read(path, use, &held);
        if (read.Ok())
            lines.OpenMemory(held.data(), held.size());
        return read;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failure(errno);
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        return Failure(error);
    }
    if (S_ISREG(info.st_mode))
        return lines.OpenDescriptor(fd) ? FileReadResult{} : Failure(EIO);
    close(fd);
    return FileReadResult{TypeReason(info.st_mode)};
}

FileReadResult DiskFileSource::ReadPipe(const std::string& path, std::string& bytes) const
{
    // The model the user named is a pipe: opened without O_NONBLOCK, it
    // waits for its writer as the user asked, and reads to the end.
    Descriptor pipe(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (pipe.Get() < 0)
        return Failure(errno);
    struct stat info {};
    if (fstat(pipe.Get(), &info) != 0)
        return Failure(errno);
    if (!S_ISFIFO(info.st_mode) && !S_ISREG(info.st_mode))
        return FileReadResult{TypeReason(info.st_mode)};
    return ReadToEnd(pipe.Get(), bytes);
}

EntryKind DiskFileSource::Kind(const std::string& path) const
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return EntryKind::Missing;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

std::vector<FolderEntry> DiskFileSource::List(const std::string& folder) const
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder),
                                           error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code entryError;
        entries.push_back(FolderEntry{it->path().filename().string(), it->is_directory(entryError)});
    }
    return entries;
}

}  // namespace tarvelle
