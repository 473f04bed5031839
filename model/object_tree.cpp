#include "model/object_tree.h"

#include "model/model.h"

namespace tarvelle {

namespace {

GroupEntry WalkGroup(ModelGroup& group)
{
    GroupEntry entry;
    entry.group = &group;
    entry.name = EntryName(group.name);
    std::vector<SurfaceEntry> surfaces;
    for (const GeometryItem* item : group.items) {
        SurfaceEntry surface;
        if (!FillSurfaceInfo(*item, surface.info))
            continue;
        surface.item = item;
        // The first entry stays out of the list until a second one comes.
        if (entry.surfaces.empty() && surfaces.empty()) {
            entry.surfaces = SurfaceEntries(surface);
            continue;
        }
        if (surfaces.empty())
            surfaces.push_back(entry.surfaces[0]);
        surfaces.push_back(surface);
    }
    if (!surfaces.empty())
        entry.surfaces = SurfaceEntries(std::move(surfaces));
    // Sized exactly: a model of a million groups would otherwise hold the
    // root's entries twice over while the vector grows.
    entry.children.reserve(static_cast<std::size_t>(group.children.Count()));
    for (ModelGroup* child : group.children)
        entry.children.push_back(WalkGroup(*child));
    return entry;
}

}  // namespace

SurfaceEntries::SurfaceEntries(std::vector<SurfaceEntry>&& entries)
{
    if (entries.size() == 1)
        one_ = entries[0];
    else if (entries.size() > 1)
        many_ = std::make_unique<std::vector<SurfaceEntry>>(std::move(entries));
}

GroupEntry WalkObjectTree(Model& model)
{
    return WalkGroup(model);
}

}  // namespace tarvelle
