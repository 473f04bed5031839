#pragma once
// ObjectTree: the model's groups and the measurements of their surfaces, in
// the order the object tree shows them: under each group first the seven
// lines of each of its geometry items in list order, then its child groups,
// each with its own entries. The command line prints it and the window fills
// its tree from it; every entry refers to its group or item, so a click on a
// tree node finds what it stands for.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/group_name.h"
#include "model/tree/surface_info.h"

namespace tarvelle {

class Model;
class ModelGroup;
struct GeometryItem;
struct ModelAnalysis;

struct SurfaceEntry {
    const GeometryItem* item = nullptr;
    SurfaceInfo info;

    // The seven lines of info, made when asked for: a model of a million
    // groups would otherwise hold seven million strings.
    std::array<std::string, 7> Lines() const { return SurfaceInfoLines(info); }
};

// A group's name as its entry shows it: read from the group, like the
// rest of the entry, rather than copied, since a model of a million groups
// would otherwise hold every name twice.
class EntryName {
public:
    EntryName() = default;
    explicit EntryName(const GroupName& name) : name_(&name) {}

    const char* CStr() const { return name_ ? name_->CStr() : ""; }
    operator std::string() const { return CStr(); }
    friend bool operator==(const EntryName& name, std::string_view text) { return text == name.CStr(); }

private:
    const GroupName* name_ = nullptr;
};

// The surface entries of one group, in item order. A group of one surface,
// by far the most common, keeps its entry in place: a model of a million
// groups would otherwise make a million small allocations for them. Every
// entry names its item, so an entry in place without one means none.
class SurfaceEntries {
public:
    SurfaceEntries() = default;
    explicit SurfaceEntries(const SurfaceEntry& one) : one_(one) {}
    explicit SurfaceEntries(std::vector<SurfaceEntry>&& entries);
    SurfaceEntries(SurfaceEntries&& other) noexcept { Steal(other); }
    SurfaceEntries& operator=(SurfaceEntries&& other) noexcept
    {
        if (this != &other)
            Steal(other);
        return *this;
    }

    const SurfaceEntry* begin() const { return many_ ? many_->data() : &one_; }
    const SurfaceEntry* end() const { return begin() + size(); }
    std::size_t size() const { return many_ ? many_->size() : one_.item ? 1 : 0; }
    bool empty() const { return size() == 0; }
    const SurfaceEntry& operator[](std::size_t i) const { return begin()[i]; }

private:
    void Steal(SurfaceEntries& other)
    {
        one_ = std::exchange(other.one_, SurfaceEntry{});
        many_ = std::move(other.many_);
    }

    SurfaceEntry one_;
    // Set when there are two or more.
    std::unique_ptr<std::vector<SurfaceEntry>> many_;
};

struct GroupEntry;

// The entries of a group's child groups, in order. Most groups have none,
// and an empty list here costs one pointer.
class GroupEntries {
public:
    GroupEntries() = default;
    // Takes the entries; none makes an empty list.
    explicit GroupEntries(std::vector<GroupEntry>&& entries);
    GroupEntries(GroupEntries&& other) noexcept = default;
    GroupEntries& operator=(GroupEntries&& other) noexcept = default;
    ~GroupEntries();

    const GroupEntry* begin() const;
    const GroupEntry* end() const;
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    const GroupEntry& operator[](std::size_t i) const;

private:
    std::unique_ptr<std::vector<GroupEntry>> entries_;
};

struct GroupEntry {
    ModelGroup* group = nullptr;  // the Model itself for the root
    EntryName name;
    SurfaceEntries surfaces;  // items that hold a surface
    GroupEntries children;
};

// Measurements are taken now: the window takes them after the load and
// before the model is centred. analysis: what the post-load analysis
// measured, when nothing has changed the model since. The entries refer
// into model, which must outlive them.
GroupEntry WalkObjectTree(Model& model, const ModelAnalysis* analysis = nullptr);

}  // namespace tarvelle
