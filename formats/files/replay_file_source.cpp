/*
 * Wraps another FileSource and tries every read first as a regular file. Only when that fails and
 * the caller allows pipes does it fall back to Pipe, which reads the path once with pipes allowed
 * and keeps the bytes, under a mutex, for every later read of that path.
 */
#include "formats/files/replay_file_source.h"

#include "core/text/line_reader.h"

namespace tarvelle {

const std::string* ReplayFileSource::Pipe(const std::string& path, FileReadResult& result) const
{
    // The lock also covers the read, so two threads meeting the same pipe read it only once.
    std::lock_guard lock(mutex_);
    const auto kept = pipes_.find(path);
    if (kept != pipes_.end())
        return &kept->second;
    std::string bytes;
    result = files_.Read(path, FileUse::RegularOrPipe, &bytes);
    if (!result.Ok())
        return nullptr;
    // Only successful reads are kept; after a failure the next call reads again.
    return &pipes_.emplace(path, std::move(bytes)).first->second;
}

FileReadResult ReplayFileSource::Read(const std::string& path, FileUse use, std::string* bytes) const
{
    FileReadResult result = files_.Read(path, FileUse::RegularOnly, bytes);
    if (result.Ok() || use != FileUse::RegularOrPipe)
        return result;
    const std::string* pipe = Pipe(path, result);
    if (pipe && bytes)
        *bytes = *pipe;
    return pipe ? FileReadResult{} : result;
}

FileReadResult ReplayFileSource::OpenLines(const std::string& path, FileUse use, LineReader& lines,
                                           std::string& held) const
{
    FileReadResult result = files_.OpenLines(path, FileUse::RegularOnly, lines, held);
    if (result.Ok() || use != FileUse::RegularOrPipe)
        return result;
    const std::string* pipe = Pipe(path, result);
    // The reader points into pipes_, which this code never erases from, so the bytes outlive the
    // reading. held is not used here.
    if (pipe)
        lines.OpenMemory(pipe->data(), pipe->size());
    return pipe ? FileReadResult{} : result;
}

}  // namespace tarvelle
