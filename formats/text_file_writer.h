#pragma once
// TextFileWriter: a text file created for writing, with the number forms the
// writers use. Numbers are formatted without the C library's locale, so a
// GUI toolkit that sets the user's locale cannot turn "0.5000" into "0,5000".
// Any failure, at creation or at any later write, makes Close answer false:
// a full disk must not pass for a written file.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace tarvelle {

class TextFileWriter {
public:
    TextFileWriter() = default;
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;
    ~TextFileWriter() { Close(); }

    // Creates (or truncates) the file; false when it cannot be created.
    bool Create(const char* path);

    void Write(std::string_view text);
    // printf's "%0.4f": at least one digit before the point, four after.
    void WriteFixed4(double value);
    // printf's "%d".
    void WriteInteger(long long value);

    // Flushes and closes; true when every byte reached the file.
    bool Close();

private:
    void Flush();

    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, CloseFile> file_;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace tarvelle
