#include "formats/files/text_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>

#include "core/text/path_parts.h"

namespace tarvelle {

namespace {

constexpr std::size_t FlushSize = 1 << 16;

// A random suffix for a temporary name.
std::string RandomSuffix()
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::random_device random;
    std::string suffix;
    for (int i = 0; i < 4; ++i) {
        unsigned value = random();
        for (int k = 0; k < 4; ++k, value >>= 4)
            suffix += Digits[value & 15u];
    }
    return suffix;
}

// Linking an unnamed file into a folder goes through /proc for users
// without the right to link by descriptor.
bool CanNameUnnamedFiles() { return access("/proc/self/fd", X_OK) == 0; }

}  // namespace

void TextFileWriter::Fail(const std::string& what, int errorNumber)
{
    if (!failed_)
        error_ = what + ": " + std::strerror(errorNumber);
    failed_ = true;
}

std::string TextFileWriter::FolderPath() const
{
    return folder_ == AT_FDCWD ? SystemFolderOf(target_) : ".";
}

// A name beside the target that no other file has yet: a leading dot keeps
// it out of plain listings for the moment it exists.
std::string TextFileWriter::TemporaryName() const
{
    const std::string folder = FolderPath();
    return (folder == "/" ? "" : folder) + "/." + SystemNameOf(target_) + "." + RandomSuffix() + ".tmp";
}

void TextFileWriter::Reset()
{
    Abandon();
    failed_ = false;
    error_.clear();
    buffer_.clear();
    finished_ = false;
    inPlace_ = false;
    folder_ = AT_FDCWD;
}

bool TextFileWriter::Create(const char* path)
{
    Reset();
    if (!path || !*path) {
        Fail("cannot create", ENOENT);
        return false;
    }
    target_ = path;
    // The file a symbolic link names is replaced, not the link.
    struct stat link;
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = realpath(path, nullptr)) {
            target_ = real;
            std::free(real);
        }
    }

    struct stat old;
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        Fail("cannot create", EISDIR);
        return false;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        inPlace_ = true;
        fd_ = open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) {
            Fail("cannot open", errno);
            return false;
        }
        return true;
    }
    // A file that may not be written stays as it is, although its folder
    // would let it be replaced.
    if (exists && access(target_.c_str(), W_OK) != 0) {
        Fail("cannot write", errno);
        return false;
    }
    return Start(exists ? &old : nullptr);
}

bool TextFileWriter::CreateIn(int folder, const std::string& name)
{
    Reset();
    if (name.empty() || name.find('/') != std::string::npos) {
        Fail("cannot create", EINVAL);
        return false;
    }
    folder_ = folder;
    target_ = name;
    struct stat old;
    const bool exists = fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        Fail("cannot create", EISDIR);
        return false;
    }
    const bool regular = exists && S_ISREG(old.st_mode);
    if (regular && faccessat(folder, name.c_str(), W_OK, 0) != 0) {
        Fail("cannot write", errno);
        return false;
    }
    return Start(regular ? &old : nullptr);
}

bool TextFileWriter::Start(const struct stat* old)
{
    const std::string folder = FolderPath();
    if (CanNameUnnamedFiles())
        fd_ = openat(folder_, folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EROFS) {
            Fail("cannot create", errno);
            return false;
        }
        // The file system has no unnamed files: a named one stands in.
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            temporary_ = TemporaryName();
            fd_ = openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
        if (fd_ < 0) {
            temporary_.clear();
            Fail("cannot create", errno);
            return false;
        }
    }
    if (old && fchmod(fd_, old->st_mode & 07777) != 0) {
        Fail("cannot set the permissions", errno);
        Abandon();
        return false;
    }
    return true;
}

void TextFileWriter::Write(std::string_view text)
{
    buffer_.append(text);
    if (buffer_.size() >= FlushSize)
        Flush();
}

void TextFileWriter::WriteFixed(double value, int decimals)
{
    // to_chars rounds the exact binary value to nearest, ties to even, as
    // glibc's printf does; it spells infinities and NaNs as printf does too.
    char text[400];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) {
        Fail("cannot format a number", EOVERFLOW);
        return;
    }
    Write(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void TextFileWriter::WriteFixed4Triple(double x, double y, double z)
{
    WriteFixed4(x);
    Write(" ");
    WriteFixed4(y);
    Write(" ");
    WriteFixed4(z);
}

void TextFileWriter::WriteInteger(long long value)
{
    char text[24];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    Write(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void TextFileWriter::Flush()
{
    std::size_t done = 0;
    while (fd_ >= 0 && !failed_ && done < buffer_.size()) {
        const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Fail("cannot write", n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

bool TextFileWriter::Finish()
{
    if (fd_ < 0) {
        if (!failed_)
            Fail("cannot write", EBADF);
        return false;
    }
    if (finished_)
        return !failed_;
    Flush();
    // A device or a pipe has nothing to sync.
    if (!failed_ && !inPlace_ && fsync(fd_) != 0)
        Fail("cannot write", errno);
    finished_ = true;
    return !failed_;
}

bool TextFileWriter::Commit()
{
    if (!Finish()) {
        Abandon();
        return false;
    }
    if (temporary_.empty() && !inPlace_) {
        // Give the unnamed file a name beside the target, then move it over.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = TemporaryName();
            if (linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temporary_ = name;
                break;
            }
            if (errno != EEXIST)
                break;
        }
        if (temporary_.empty()) {
            Fail("cannot name the written file", errno);
            Abandon();
            return false;
        }
    }
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
        Fail("cannot write", errno);
        Abandon();
        return false;
    }
    if (inPlace_)
        return true;
    if (renameat(folder_, temporary_.c_str(), folder_, target_.c_str()) != 0) {
        Fail("cannot replace the file", errno);
        Abandon();
        return false;
    }
    temporary_.clear();
    // The new name itself must survive a power cut too.
    const int folder = openat(folder_, FolderPath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

void TextFileWriter::Abandon()
{
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        unlinkat(folder_, temporary_.c_str(), 0);
        temporary_.clear();
    }
    buffer_.clear();
}

}  // namespace tarvelle
