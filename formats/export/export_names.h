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
struct GeometryItem;
struct Material;

// The name of the material that faces without a material are written with.
inline constexpr const char* DefaultMaterialName = "DefaultMaterial";

std::string ExportItemName(const GeometryItem& item, int position);

class ExportMaterialNames {
public:
    explicit ExportMaterialNames(const Model& model);

    // A material outside the model's list answers its own name.
    std::string_view NameOf(const Material& material) const;

private:
    std::unordered_map<const Material*, std::string> generated_;
};

}  // namespace tarvelle
