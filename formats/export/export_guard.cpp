/*
 * Turns each output and input path into a FileIdentity and compares the outputs among themselves
 * first. Then, unless inputs may be overwritten, it compares them against every input that still
 * exists. The first clash comes back as an ExportConflict, whose Text gives the refusal.
 */
#include "formats/export/export_guard.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "formats/export/obj_writer.h"

namespace tarvelle {

FileIdentity IdentityOf(const std::string& path)
{
    FileIdentity identity;
    struct stat info;
    // stat follows links, so every spelling of an existing file yields the same device and inode.
    if (stat(path.c_str(), &info) == 0) {
        identity.exists = true;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
        return identity;
    }
    std::error_code error;
    // A path stat cannot describe is compared by spelling, after resolving its existing part and
    // normalising the rest, so out/../a.obj and a.obj match. On error the path is kept as given.
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(path, error);
    identity.path = error ? path : absolute.lexically_normal().string();
    return identity;
}

std::string ExportConflict::Text() const
{
    switch (kind) {
    case ExportConflictKind::OverwritesInput:
        return output + ": refusing to write over " + other + ", which the model was read from";
    case ExportConflictKind::OutputsCoincide:
        return output + ": is the same file as " + other + ", which this export also writes";
    case ExportConflictKind::None:
        break;
    }
    return {};
}

std::vector<std::string> ExportOutputs(const std::string& path, bool obj)
{
    std::vector<std::string> outputs{path};
    // Listing the library only when it differs keeps the export from clashing with itself as
    // coinciding outputs.
    if (obj && ObjLibraryPath(path.c_str()) != path)
        outputs.push_back(ObjLibraryPath(path.c_str()));
    return outputs;
}

ExportConflict FindExportConflict(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs,
                                  bool allowInputs)
{
    std::vector<FileIdentity> written;
    for (const std::string& output : outputs)
        written.push_back(IdentityOf(output));
    // Each pair is checked once. This runs before the allowInputs return, so coinciding outputs
    // are refused even then.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (written[i] == written[j])
                return {ExportConflictKind::OutputsCoincide, outputs[i], outputs[j]};
        }
    }
    if (allowInputs)
        return {};
    for (const std::string& input : inputs) {
        const FileIdentity read = IdentityOf(input);
        // An input gone since the load cannot be overwritten.
        if (!read.exists)
            continue;
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            if (written[i] == read)
                return {ExportConflictKind::OverwritesInput, outputs[i], input};
        }
    }
    return {};
}

}  // namespace tarvelle
