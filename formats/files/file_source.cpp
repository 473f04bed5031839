/*
 * Turns error numbers and non-regular file kinds into the reason text a FileReadResult carries,
 * and gives the default ReadHead.
 */
#include "formats/files/file_source.h"

#include <system_error>

namespace tarvelle {

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

std::string NotRegularFileText(NotRegularFile kind)
{
    switch (kind) {
    case NotRegularFile::Pipe:
        return "Is a pipe, not a regular file";
    case NotRegularFile::Socket:
        return "Is a socket, not a regular file";
    case NotRegularFile::Device:
        return "Is a device, not a regular file";
    case NotRegularFile::Other:
        break;
    }
    // NotRegularFile::Other, and any value outside the enum, gets the generic wording.
    return "Is not a regular file";
}

FileReadResult FileSource::ReadHead(const std::string& path, FileUse use, std::size_t limit, std::string& bytes) const
{
    FileReadResult result = Read(path, use, &bytes);
    // Cuts even when Read failed, so bytes never ends longer than limit.
    if (bytes.size() > limit)
        bytes.resize(limit);
    return result;
}

}  // namespace tarvelle
