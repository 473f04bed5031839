#include "model/object_tree.h"

#include "model/model.h"

namespace tarvelle {

namespace {

GroupEntry WalkGroup(ModelGroup& group)
{
    GroupEntry entry;
    entry.group = &group;
    entry.name = EntryName(group.name);
    // Sized exactly: a model of a million groups would otherwise hold the
    // root's entries twice over while the vector grows.
    entry.surfaces.reserve(static_cast<std::size_t>(group.items.Count()));
    entry.children.reserve(static_cast<std::size_t>(group.children.Count()));
    for (const GeometryItem* item : group.items) {
        SurfaceEntry surface;
        if (!FillSurfaceInfo(*item, surface.info))
            continue;
        surface.item = item;
        entry.surfaces.push_back(std::move(surface));
    }
    for (ModelGroup* child : group.children)
        entry.children.push_back(WalkGroup(*child));
    return entry;
}

}  // namespace

GroupEntry WalkObjectTree(Model& model)
{
    return WalkGroup(model);
}

}  // namespace tarvelle
