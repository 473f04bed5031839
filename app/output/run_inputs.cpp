/*
 * Keys each noted file by the device and inode from IdentityOf, so any path reaching the same file
 * matches. Check looks a picture's identity up in that map, so inputs must be added before the
 * pictures are checked.
 */
#include "app/output/run_inputs.h"

namespace tarvelle {

void RunInputs::Add(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        Add(path);
}

void RunInputs::Add(const std::string& path)
{
    const FileIdentity identity = IdentityOf(path);
    // emplace keeps the first path when the same file is added again under another spelling.
    if (identity.exists)
        read_.emplace(std::pair(identity.device, identity.inode), path);
}

ExportConflict RunInputs::Check(const std::string& picture) const
{
    const FileIdentity identity = IdentityOf(picture);
    if (!identity.exists)
        return {};
    const auto found = read_.find(std::pair(identity.device, identity.inode));
    if (found == read_.end())
        return {};
    return {ExportConflictKind::OverwritesInput, picture, found->second};
}

}  // namespace tarvelle
