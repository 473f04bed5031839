#pragma once
// The folder a run writes its pictures into, as a closed room: the folder
// given is opened once (made when missing, followed when it is a link, since
// the user named it), and below it nothing is followed. Subfolders are made
// and entered without following links, so a link to a folder placed inside
// cannot lead a picture outside; the picture's own name is replaced, not
// written through (see TextFileWriter::CreateIn). Without links, every name
// below the folder stays below it.

#include <string>

namespace tarvelle {

// An open folder, closed with its owner.
class OpenFolder {
public:
    OpenFolder() = default;
    explicit OpenFolder(int fd) : fd_(fd) {}
    OpenFolder(OpenFolder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder();

    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Where a file below the folder goes: its folder, open, and its name there.
struct PlaceBelow {
    OpenFolder folder;
    std::string name;
    std::string error;  // why there is no place, naming the path; empty when there is

    bool Ok() const { return folder.IsOpen(); }
};

class OutputFolder {
public:
    // path: the folder given, with or without its final '/'.
    explicit OutputFolder(std::string path);

    // Opens the folder given, making it and its parents when missing; the
    // error naming it otherwise. Idempotent.
    bool Open(std::string& error);
    // The place of below ("sub/x.png"), its subfolders made as needed.
    PlaceBelow PlaceOf(const std::string& below);

private:
    std::string path_;  // ends in '/'
    OpenFolder root_;
};

}  // namespace tarvelle
