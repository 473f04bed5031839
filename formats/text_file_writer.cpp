/*
 * Collects text in a memory buffer and passes it to the C stream in large blocks, with numbers
 * spelled by to_chars. A failed format, short fwrite, stream error or failed fclose sets failed_,
 * which only Close reports; Create closes any earlier file before clearing it.
 */
#include "formats/text_file_writer.h"

#include <charconv>

namespace tarvelle {

namespace {

// Write flushes once the buffer holds at least this many bytes (65,536), so one large write can
// exceed it.
constexpr std::size_t FlushSize = 1 << 16;

}  // namespace

bool TextFileWriter::Create(const char* path)
{
    Close();
    failed_ = false;
    file_.reset(std::fopen(path, "w"));
    return file_ != nullptr;
}

void TextFileWriter::Write(std::string_view text)
{
    buffer_.append(text);
    if (buffer_.size() >= FlushSize)
        Flush();
}

void TextFileWriter::WriteFixed4(double value)
{
    // to_chars rounds the exact binary value to nearest, ties to even, as
    // glibc's printf does; it spells infinities and NaNs as printf does too.
    char text[400];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    if (ec != std::errc()) {
        failed_ = true;
        return;
    }
    Write(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void TextFileWriter::WriteInteger(long long value)
{
    // The longest long long, -9223372036854775808, takes 20 characters, so 24 always suffice.
    char text[24];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    Write(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void TextFileWriter::Flush()
{
    if (file_ && !buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size())
        failed_ = true;
    // The buffer is dropped even after a short write; failed_ keeps that loss for Close.
    buffer_.clear();
}

bool TextFileWriter::Close()
{
    if (!file_)
        return false;
    Flush();
    if (std::ferror(file_.get()))
        failed_ = true;
    if (std::fclose(file_.release()) != 0)
        failed_ = true;
    return !failed_;
}

}  // namespace tarvelle
