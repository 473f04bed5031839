#pragma once
// LineReader: reads a text file, or a block of memory, line by line with the
// exact results of reading it one byte at a time in text mode, but through
// large block reads.
//
// Text mode: a carriage return immediately before a line feed never reaches
// the reader (files written on Windows read like any other); a lone one is
// kept. No other byte is translated.
//
// ReadLine and AtEnd reproduce the classic loop
//     while (!feof(f)) { read bytes until "\n", end of file or size-1 bytes }
// AtEnd becomes true only when a ReadLine call tried to read past the last
// byte, never by looking ahead. So the loop
//     while (!reader.AtEnd()) { int n = reader.ReadLine(buf, 4096); ... }
// makes these calls:
//     "a\nb\n"  ->  "a", "b", ""   (the third call meets the end)
//     "a\nb"    ->  "a", "b"       (the second call meets the end)
//     ""        ->  ""
// A line longer than size-1 bytes is cut there, and the rest comes back from
// the next call as a line of its own (an empty one when only the line feed
// is left).

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace tarvelle {

// The longest piece of a line that the readers of models and libraries take
// at once (ReadLine's size): longer lines come in pieces.
inline constexpr int LinePieceSize = 4096;

// Numbers the file's lines from the pieces ReadLine gives with size
// LinePieceSize: a piece of LinePieceSize - 1 bytes was cut there, and its
// line goes on in the next piece.
class LineNumbers {
public:
    // The line (from 1) of the next piece, which is length bytes long.
    long long Next(int length)
    {
        if (!continues_)
            ++line_;
        continues_ = length == LinePieceSize - 1;
        return line_;
    }
    long long Current() const { return line_; }

private:
    long long line_ = 0;
    bool continues_ = false;
};

class LineReader {
public:
    LineReader() = default;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    // A moved-from reader is closed.
    LineReader(LineReader&& other) noexcept;
    LineReader& operator=(LineReader&& other) noexcept;
    ~LineReader() = default;

    // Opens a regular file for reading; false (and closed) for a folder, a
    // device, a pipe or a file that cannot be read.
    bool Open(const char* path);
    // The same for an open descriptor, which the reader takes over (and
    // closes, also when it refuses it).
    bool OpenDescriptor(int fd);
    // Reads from size bytes at data, which must outlive the reading.
    void OpenMemory(const char* data, std::size_t size);
    void Close();
    bool IsOpen() const { return file_ || memory_; }

    // Reads the next line into buffer (at most size-1 bytes, then a
    // terminator) without its line feed. Returns the length of the text in
    // buffer: a NUL byte inside the line ends its text, though the line still
    // runs to its line feed. 0 means an empty line or the end.
    int ReadLine(char* buffer, int size);
    // True once a read met the end of the input; also true when nothing is open.
    bool AtEnd() const { return atEnd_ || !IsOpen(); }
    // Up to size bytes from the very start of the input, wherever reading
    // stands; answers how many.
    std::size_t ReadHead(char* into, std::size_t size) const;
    // Lines (and their count) begin offset bytes into the input, as if the
    // bytes before were not there; reading restarts there.
    void StartAt(std::size_t offset);
    // The number of line-feed bytes in the whole input. Reading is not
    // touched: the count can run on another thread while this one reads.
    long long CountLines() const;
    // The bytes of the input that lines come from.
    std::size_t Size() const;
    // The size of the input when it was opened, and how far into it reading
    // has come (the whole input once AtEnd).
    std::size_t OpenedSize() const { return openedSize_; }
    std::size_t BytesRead() const { return offset_; }
    // Once AtEnd: the file was not as large when opened as what was read, or
    // is not now; it changed while it was read.
    bool ChangedSize() const;

private:
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void Steal(LineReader& other);
    void Rewind();
    std::size_t ReadRaw(char* into, std::size_t size);
    bool Refill();

    std::unique_ptr<std::FILE, CloseFile> file_;
    const char* memory_ = nullptr;
    std::size_t memorySize_ = 0;
    std::size_t memoryPos_ = 0;
    std::size_t start_ = 0;
    std::size_t openedSize_ = 0;
    std::size_t offset_ = 0;  // of the next raw byte

    std::vector<char> block_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool heldReturn_ = false;  // a "\r" that ended the last block waits for the next byte
    bool sourceDone_ = false;
    bool atEnd_ = false;
};

}  // namespace tarvelle
