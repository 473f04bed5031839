#pragma once
// Model: everything one loaded file produces. The model is itself the root
// group of the group tree; it also owns the materials and keeps the lists
// derived from the visible part of the tree for drawing, analysis and export.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/containers/indexed_list.h"
#include "geom/vector3d.h"
#include "model/display_settings.h"
#include "model/geometry_item.h"
#include "model/materials/material.h"
#include "model/model_group.h"
#include "model/surface/triangle.h"
#include "geom/vertex.h"

namespace tarvelle {

class Model : public ModelGroup {
public:
    Model() = default;
    ~Model();

    // The items of all visible groups; references only.
    IndexedList<GeometryItem*> shownItems;
    // The triangles of all shown surfaces, filled by CollectTriangles.
    IndexedList<Triangle*> allTriangles;
    // The vertices of all shown surfaces that hold triangles, filled by
    // CollectVertices.
    IndexedList<Vertex*> allVertices;
    // Materials in creation order; owned.
    IndexedList<Material*> materials;
    ModelBounds bounds;
    Vector3D centre;
    // How the file's coordinates became the model's: each "v" coordinate was
    // multiplied by readScale as it was read, then moved by readOffset when
    // the model was centred. Exports undo both.
    double readScale = 1.0;
    Vector3D readOffset;
    DisplaySettings display;

    // A new visible child group of the model, name cut to 63 characters.
    ModelGroup* AddGroup(const char* groupName) { return AddChild(groupName); }

    // Empties the model for the next load. Display flags, bounds, centre and
    // the two name counters are kept; the read's scale and offset are reset.
    void Clear();

    // The first material whose name equals the text exactly. A material's
    // name is set when it is created and changed only by NameMaterials.
    Material* FindMaterial(const char* materialName) const;
    // FindMaterial, or a new material (black, id from the model's material
    // counter) with that name; null when it cannot be allocated.
    Material* FindOrCreateMaterial(const char* materialName);
    // "DefaultMaterial", its colours reset on every call: ambient 0.2 grey,
    // diffuse, specular and colour DefaultDrawColour.
    Material* GetDefaultMaterial();
    // The colours GetDefaultMaterial gives: ambient 0.2 grey; the red, green
    // and blue bytes of diffuse, specular and colour those of DefaultDrawColour.
    static void ResetDefaultColours(Material& material);

    // Ids 1, 2, ... in list order; an empty name becomes "Material%02d" of
    // the zero-based position.
    void NameMaterials();
    // Ids 1, 2, ... to the shown items; an empty name becomes "Object%03d" of
    // the zero-based position.
    void NameItems();

    void RebuildShownItems();
    // The items RebuildShownItems would list, in its order, without touching
    // the model: the writers work from a model they may not change.
    std::vector<GeometryItem*> VisibleItems() const;
    void CollectTriangles();
    void CollectVertices();

private:
    static void AppendVisibleDescendants(const ModelGroup& group, std::vector<GeometryItem*>& shown);
    void DestroyMaterials();
    void IndexMaterialNames();

    // Name -> the first material of that name, so that libraries with many
    // materials are not searched from the head for every name. It covers
    // the first indexedMaterials_ materials of the list; a list changed by
    // other means than this class is searched in order instead.
    std::unordered_map<std::string, Material*> materialByName_;
    int indexedMaterials_ = 0;
    // Material ids count per model, as item ids do.
    std::int32_t nextMaterialId_ = 1;
};

}  // namespace tarvelle
