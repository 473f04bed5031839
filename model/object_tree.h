#pragma once
// ObjectTree: the model's groups and the measurements of their surfaces, in
// the order the object tree shows them: under each group first the seven
// lines of each of its geometry items in list order, then its child groups,
// each with its own entries. The command line prints it and the window fills
// its tree from it; every entry refers to its group or item, so a click on a
// tree node finds what it stands for.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/group_name.h"
#include "model/surface_info.h"

namespace tarvelle {

class Model;
class ModelGroup;
struct GeometryItem;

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

struct GroupEntry {
    ModelGroup* group = nullptr;  // the Model itself for the root
    EntryName name;
    std::vector<SurfaceEntry> surfaces;  // items that hold a surface
    std::vector<GroupEntry> children;
};

// Measurements are taken now: the window takes them after the load and
// before the model is centred. The entries refer into model, which must
// outlive them.
GroupEntry WalkObjectTree(Model& model);

}  // namespace tarvelle
