#include "core/text/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvelle {

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 18;

// The line feeds in data[0..size), sixteen bytes at a time where the
// processor allows: a count goes through the whole file, and finding each
// feed on its own would cost a call per line.
long long CountFeeds(const char* data, std::size_t size)
{
    long long count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Each byte lane counts its feeds up to 255 times before the lanes are
    // summed.
    const __m128i feed = _mm_set1_epi8('\n');
    while (i + 16 <= size) {
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 255 && i + 16 <= size; ++round, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, feed));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    return count + std::count(data + i, data + size, '\n');
}

// Drops every "\r" that a "\n" follows within data[0..size); returns the new size.
std::size_t DropReturnsBeforeFeeds(char* data, std::size_t size)
{
    char* const end = data + size;
    char* read = static_cast<char*>(std::memchr(data, '\r', size));
    if (!read)
        return size;
    char* write = read;
    while (read < end) {
        char* found = static_cast<char*>(std::memchr(read, '\r', static_cast<std::size_t>(end - read)));
        char* stop = found ? found : end;
        std::memmove(write, read, static_cast<std::size_t>(stop - read));
        write += stop - read;
        if (!found)
            break;
        if (found + 1 == end || found[1] != '\n')
            *write++ = '\r';
        read = found + 1;
    }
    return static_cast<std::size_t>(write - data);
}

}  // namespace

LineReader::LineReader(LineReader&& other) noexcept { Steal(other); }

LineReader& LineReader::operator=(LineReader&& other) noexcept
{
    if (this != &other)
        Steal(other);
    return *this;
}

void LineReader::Steal(LineReader& other)
{
    file_ = std::move(other.file_);
    memory_ = std::exchange(other.memory_, nullptr);
    memorySize_ = std::exchange(other.memorySize_, 0);
    memoryPos_ = std::exchange(other.memoryPos_, 0);
    start_ = std::exchange(other.start_, 0);
    block_ = std::exchange(other.block_, {});
    pos_ = std::exchange(other.pos_, 0);
    end_ = std::exchange(other.end_, 0);
    heldReturn_ = std::exchange(other.heldReturn_, false);
    sourceDone_ = std::exchange(other.sourceDone_, false);
    atEnd_ = std::exchange(other.atEnd_, false);
}

bool LineReader::Open(const char* path)
{
    Close();
    if (!path)
        return false;
    // Opened without blocking and checked before any read: a FIFO must not
    // wait for a writer, and a device such as /dev/zero never ends.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 && OpenDescriptor(fd);
}

bool LineReader::OpenDescriptor(int fd)
{
    Close();
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    std::unique_ptr<std::FILE, CloseFile> file(fdopen(fd, "rb"));
    if (!file) {
        close(fd);
        return false;
    }
    openedSize_ = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    // Reads come in whole blocks; a stdio buffer would only copy them twice.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    file_ = std::move(file);
    block_.resize(BlockSize);
    return true;
}

void LineReader::OpenMemory(const char* data, std::size_t size)
{
    Close();
    memory_ = data ? data : "";
    memorySize_ = data ? size : 0;
    openedSize_ = memorySize_;
    // At least two bytes, so that a held "\r" leaves room for the next byte.
    block_.resize(std::max<std::size_t>(2, std::min(BlockSize, memorySize_ + 1)));
}

void LineReader::Close()
{
    file_.reset();
    memory_ = nullptr;
    memorySize_ = 0;
    openedSize_ = 0;
    block_ = {};
    start_ = 0;
    Rewind();
}

void LineReader::Rewind()
{
    if (file_) {
        std::clearerr(file_.get());
        std::fseek(file_.get(), static_cast<long>(start_), SEEK_SET);
    }
    memoryPos_ = std::min(start_, memorySize_);
    offset_ = start_;
    pos_ = 0;
    end_ = 0;
    heldReturn_ = false;
    sourceDone_ = false;
    atEnd_ = false;
}

std::size_t LineReader::ReadRaw(char* into, std::size_t size)
{
    if (file_) {
        const std::size_t got = std::fread(into, 1, size, file_.get());
        offset_ += got;
        return got;
    }
    const std::size_t count = std::min(size, memorySize_ - memoryPos_);
    if (count > 0)
        std::memcpy(into, memory_ + memoryPos_, count);
    memoryPos_ += count;
    offset_ += count;
    return count;
}

// Loads the next stretch of text-mode bytes; false when none are left.
bool LineReader::Refill()
{
    pos_ = 0;
    end_ = 0;
    while (end_ == 0) {
        std::size_t start = 0;
        if (heldReturn_) {
            block_[0] = '\r';
            start = 1;
            heldReturn_ = false;
        }
        const std::size_t got = sourceDone_ ? 0 : ReadRaw(block_.data() + start, block_.size() - start);
        if (got == 0) {
            sourceDone_ = true;
            end_ = start;
            return end_ > 0;
        }
        end_ = DropReturnsBeforeFeeds(block_.data(), start + got);
        // Whether a "\r" at the end of the block goes depends on the next byte.
        if (block_[end_ - 1] == '\r') {
            heldReturn_ = true;
            --end_;
        }
    }
    return true;
}

int LineReader::ReadLine(char* buffer, int size)
{
    if (!buffer || size < 1)
        return 0;
    const std::size_t limit = static_cast<std::size_t>(size) - 1;
    std::size_t length = 0;
    if (!IsOpen())
        atEnd_ = true;
    while (length < limit && !atEnd_) {
        if (pos_ == end_ && !Refill()) {
            atEnd_ = true;
            break;
        }
        const char* from = block_.data() + pos_;
        const std::size_t span = std::min(end_ - pos_, limit - length);
        const char* feed = static_cast<const char*>(std::memchr(from, '\n', span));
        const std::size_t take = feed ? static_cast<std::size_t>(feed - from) : span;
        std::memcpy(buffer + length, from, take);
        length += take;
        pos_ += take;
        if (feed) {
            ++pos_;
            break;
        }
    }
    buffer[length] = '\0';
    const void* nul = std::memchr(buffer, '\0', length);
    return static_cast<int>(nul ? static_cast<const char*>(nul) - buffer : static_cast<std::ptrdiff_t>(length));
}

void LineReader::StartAt(std::size_t offset)
{
    start_ = offset;
    Rewind();
}

std::size_t LineReader::ReadHead(char* into, std::size_t size) const
{
    if (!file_) {
        const std::size_t count = memory_ ? std::min(size, memorySize_) : 0;
        if (count > 0)
            std::memcpy(into, memory_, count);
        return count;
    }
    // pread leaves the file's position where the lines are read from.
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fileno(file_.get()), into + got, size - got, static_cast<off_t>(got));
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

long long LineReader::CountLines() const
{
    if (memory_)
        return CountFeeds(memory_ + std::min(start_, memorySize_), memorySize_ - std::min(start_, memorySize_));
    if (!file_)
        return 0;
    // Reads at its own offsets, with a block of its own.
    const int fd = fileno(file_.get());
    std::vector<char> block(BlockSize);
    long long count = 0;
    auto offset = static_cast<off_t>(start_);
    for (;;) {
        const ssize_t got = pread(fd, block.data(), block.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return count;
        count += CountFeeds(block.data(), static_cast<std::size_t>(got));
        offset += got;
    }
}

std::size_t LineReader::Size() const
{
    if (memory_)
        return memorySize_ - std::min(start_, memorySize_);
    struct stat info {};
    if (!file_ || fstat(fileno(file_.get()), &info) != 0 || info.st_size < 0)
        return 0;
    const auto size = static_cast<std::size_t>(info.st_size);
    return size - std::min(start_, size);
}

bool LineReader::ChangedSize() const
{
    if (!file_)
        return false;
    struct stat info {};
    const bool now = fstat(fileno(file_.get()), &info) == 0 && static_cast<std::size_t>(info.st_size) != openedSize_;
    return now || offset_ != openedSize_;
}

}  // namespace tarvelle
