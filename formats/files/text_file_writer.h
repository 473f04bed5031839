#pragma once
// TextFileWriter: a text file (or any bytes, such as a picture's) written as
// a whole or not at all. The bytes go
// to a new file in the target's folder (unnamed where the file system allows
// it), which replaces the target only once it was written, flushed and
// synced completely: a full disk, a write error or a killed process leaves
// the old file as it was and no temporary file behind. A replaced file keeps
// its permission bits; a new one gets 0666 less the umask. A target that
// exists but is not a regular file (a device, a pipe) is written in place.
// Created in an open folder instead, nothing at the name is followed: a link,
// a pipe or a device there is replaced by the file, never written through.
//
// Numbers are formatted without the C library's locale, so a GUI toolkit
// that sets the user's locale cannot turn "0.5000" into "0,5000". Any
// failure, at creation or at any later write, makes Commit answer false.

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

namespace tarvelle {

class TextFileWriter {
public:
    TextFileWriter() = default;
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;
    // Without a successful Commit the target is left as it was.
    ~TextFileWriter() { Abandon(); }

    // Prepares to write path; false when the file cannot be created there.
    bool Create(const char* path);
    // Prepares to write the file name (no '/') in the open folder, which must
    // stay open until the file is committed or abandoned.
    bool CreateIn(int folder, const std::string& name);

    void Write(std::string_view text);
    // printf's "%0.4f": at least one digit before the point, four after.
    void WriteFixed4(double value) { WriteFixed(value, 4); }
    // printf's "%0.*f" with decimals after the point.
    void WriteFixed(double value, int decimals);
    // "%0.4f %0.4f %0.4f": a point as both the OBJ and the point list write it.
    void WriteFixed4Triple(double x, double y, double z);
    // printf's "%d".
    void WriteInteger(long long value);

    // Writes out and syncs what is buffered; the target is not touched yet.
    // True when every byte reached the disk.
    bool Finish();
    // Finish, then puts the file in place of the target.
    bool Commit();
    // Commit, under the name the writers have always used.
    bool Close() { return Commit(); }
    // Drops what was written; the target stays as it was.
    void Abandon();

    // The operating system's words for the first failure; empty while none.
    const std::string& Error() const { return error_; }

private:
    void Reset();
    // Opens the temporary file; old: the regular file being replaced, or null.
    bool Start(const struct stat* old);
    // The target's folder as opened relative to folder_.
    std::string FolderPath() const;
    std::string TemporaryName() const;
    void Flush();
    void Fail(const std::string& what, int errorNumber);

    int fd_ = -1;
    // What target_ and temporary_ are relative to: the working folder, or
    // the folder given to CreateIn.
    int folder_ = AT_FDCWD;
    // Where the bytes end up, with symbolic links followed.
    std::string target_;
    // The named temporary file, when the folder cannot hold an unnamed one.
    std::string temporary_;
    // True while writing the target itself (not a regular file).
    bool inPlace_ = false;
    bool finished_ = false;
    std::string buffer_;
    bool failed_ = false;
    std::string error_;
};

}  // namespace tarvelle
