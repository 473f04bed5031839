#pragma once
// The names the writers give what they export, worked out without changing
// the model: an item or a material keeps its own name, and one with an empty
// name is called after its position ("Object%03d" among the shown items,
// "Material%02d" among the materials), as NameItems and NameMaterials would
// name it.

#include <string>
#include <string_view>
#include <unordered_map>

namespace tarvelle {

class Model;
class ModelGroup;
struct GeometryItem;
struct Material;

// The name of the material that faces without a material are written with.
inline constexpr const char* DefaultMaterialName = "DefaultMaterial";

std::string ExportItemName(const GeometryItem& item, int position);

// The name each shown surface is written under, so that reading the export
// back gives the same tree: the name of its group for the group's first
// surface; the item's own name (see ExportItemName) for a surface of the
// model itself, of a group without a name, or a second one of a group.
class ExportSurfaceNames {
public:
    explicit ExportSurfaceNames(const Model& model);

    // position: the item's place among the shown items.
    std::string NameOf(const GeometryItem& item, int position) const;

private:
    void Walk(const ModelGroup& group);

    std::unordered_map<const GeometryItem*, const ModelGroup*> named_;
};

class ExportMaterialNames {
public:
    explicit ExportMaterialNames(const Model& model);

    // A material outside the model's list answers its own name.
    std::string_view NameOf(const Material& material) const;

private:
    std::unordered_map<const Material*, std::string> generated_;
};

}  // namespace tarvelle
