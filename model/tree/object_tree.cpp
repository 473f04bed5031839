#include "model/tree/object_tree.h"

#include "model/model.h"

namespace tarvelle {

namespace {

GroupEntry WalkGroup(ModelGroup& group, const ModelAnalysis* analysis)
{
    GroupEntry entry;
    entry.group = &group;
    entry.name = EntryName(group.name);
    // The first entry is kept apart, so that a group of one surface makes
    // no list.
    SurfaceEntry first;
    std::vector<SurfaceEntry> more;
    for (const GeometryItem* item : group.items) {
        SurfaceEntry surface;
        if (!FillSurfaceInfo(*item, surface.info, analysis))
            continue;
        surface.item = item;
        if (!first.item)
            first = surface;
        else
            more.push_back(surface);
    }
    if (!more.empty()) {
        more.insert(more.begin(), first);
        entry.surfaces = SurfaceEntries(std::move(more));
    } else if (first.item) {
        entry.surfaces = SurfaceEntries(first);
    }
    if (!group.children.Empty()) {
        // Sized exactly: a model of a million groups would otherwise hold
        // the root's entries twice over while the list grows.
        std::vector<GroupEntry> children;
        children.reserve(static_cast<std::size_t>(group.children.Count()));
        for (ModelGroup* child : group.children)
            children.push_back(WalkGroup(*child, analysis));
        entry.children = GroupEntries(std::move(children));
    }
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

GroupEntries::GroupEntries(std::vector<GroupEntry>&& entries)
{
    if (!entries.empty())
        entries_ = std::make_unique<std::vector<GroupEntry>>(std::move(entries));
}

GroupEntries::~GroupEntries() = default;

const GroupEntry* GroupEntries::begin() const { return entries_ ? entries_->data() : nullptr; }

const GroupEntry* GroupEntries::end() const { return begin() + size(); }

std::size_t GroupEntries::size() const { return entries_ ? entries_->size() : 0; }

const GroupEntry& GroupEntries::operator[](std::size_t i) const { return (*entries_)[i]; }

GroupEntry WalkObjectTree(Model& model, const ModelAnalysis* analysis)
{
    return WalkGroup(model, analysis);
}

}  // namespace tarvelle
