#pragma once
// Model: everything one loaded file produces. The model is itself the root
// group of the group tree; it also owns the materials and keeps the lists
// derived from the visible part of the tree for drawing, analysis and export.

#include "core/indexed_list.h"
#include "geom/vector3d.h"
#include "model/display_settings.h"
#include "model/geometry_item.h"
#include "model/material.h"
#include "model/model_group.h"
#include "model/triangle.h"
#include "model/vertex.h"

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
    DisplaySettings display;

    // A new visible child group of the model, name cut to 63 characters.
    ModelGroup* AddGroup(const char* groupName) { return AddChild(groupName); }

    // Empties the model for the next load. Display flags, bounds, centre and
    // the two name counters are kept.
    void Clear();

    // The first material whose name equals the text exactly.
    Material* FindMaterial(const char* materialName) const;
    // FindMaterial, or a new material (black, id from the material counter)
    // with that name; null when it cannot be allocated.
    Material* FindOrCreateMaterial(const char* materialName);
    // "DefaultMaterial", its colours reset on every call: ambient 0.2 grey,
    // diffuse, specular and colour red 200, green 100, blue 100.
    Material* GetDefaultMaterial();

    // Ids 1, 2, ... in list order; an empty name becomes "Material%02d" of
    // the zero-based position.
    void NameMaterials();
    // Ids 1, 2, ... to the shown items; an empty name becomes "Object%03d" of
    // the zero-based position.
    void NameItems();

    void RebuildShownItems();
    void CollectTriangles();
    void CollectVertices();

private:
    void AppendVisibleDescendants(const ModelGroup& group);
    void DestroyMaterials();
};

}  // namespace tarvelle
