#include "model/tree/object_tree.h"

#include "model/model.h"

namespace tarvelle {

namespace {

GroupEntry WalkGroup(ModelGroup& group, const ModelAnalysis* analysis, double scale)
{
    GroupEntry entry;
    entry.group = &group;
    for (const GeometryItem* item : group.items) {
        SurfaceEntry surface;
        if (!FillSurfaceInfo(*item, surface.info, analysis, scale))
            continue;
        surface.item = item;
        entry.surfaces.push_back(surface);
    }
    if (!group.children.Empty()) {
        // Sized exactly: a model of a million groups would otherwise hold
        // the root's entries twice over while the list grows.
        std::vector<GroupEntry> children;
        children.reserve(static_cast<std::size_t>(group.children.Count()));
        for (ModelGroup* child : group.children)
            children.push_back(WalkGroup(*child, analysis, scale));
        entry.children = GroupEntries(std::move(children));
    }
    return entry;
}

}  // namespace

const char* GroupEntry::Name() const { return group->name.CStr(); }

GroupEntry WalkObjectTree(Model& model, const ModelAnalysis* analysis, double scale)
{
    return WalkGroup(model, analysis, scale);
}

}  // namespace tarvelle
