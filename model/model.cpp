/*
 * Manages the model's owned materials together with a name index, and rebuilds the lists derived
 * from the visible group tree. The index is used only while indexedMaterials_ equals the material
 * count; otherwise FindMaterial scans the list, and NameMaterials rebuilds the index.
 * CollectTriangles and CollectVertices read shownItems, so their output follows the last
 * RebuildShownItems.
 */
#include "model/model.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace tarvelle {

Model::~Model() { DestroyMaterials(); }

void Model::DestroyMaterials()
{
    // Each material is deleted before the list is emptied. The index is then reset so that its
    // count matches the empty list.
    for (Material* material : materials)
        delete material;
    materials.RemoveAll();
    materialByName_.clear();
    indexedMaterials_ = 0;
}

void Model::IndexMaterialNames()
{
    materialByName_.clear();
    indexedMaterials_ = 0;
    for (Material* material : materials) {
        // try_emplace keeps the first material of a repeated name, which matches the first-match
        // rule of the scan.
        materialByName_.try_emplace(material->name, material);
        // Duplicates that were not inserted are still counted, so the count matches the list and
        // the index stays in use.
        ++indexedMaterials_;
    }
}

void Model::Clear()
{
    // shownItems holds only references, so it is emptied before DestroyContents frees the items it
    // points to.
    shownItems.RemoveAll();
    DestroyContents();
    DestroyMaterials();
    allTriangles.RemoveAll();
    // The vertices die with their surfaces: keeping references to them
    // would leave the next reader of the list with freed memory.
    allVertices.RemoveAll();
    SetName("");
    treeItem = 0;
    parent = nullptr;
    visible = 1;
    display.drawColour = DefaultDrawColour;
    readScale = 1.0;
    readOffset = Vector3D();
}

Material* Model::FindMaterial(const char* materialName) const
{
    if (!materialName)
        return nullptr;
    // The map answers only when every listed material has been indexed; otherwise the scan returns
    // the first strcmp match.
    if (indexedMaterials_ == materials.Count()) {
        const auto found = materialByName_.find(materialName);
        return found == materialByName_.end() ? nullptr : found->second;
    }
    for (Material* material : materials) {
        if (std::strcmp(material->name, materialName) == 0)
            return material;
    }
    return nullptr;
}

Material* Model::FindOrCreateMaterial(const char* materialName)
{
    if (Material* found = FindMaterial(materialName))
        return found;
    std::unique_ptr<Material> material;
    try {
        material = std::make_unique<Material>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    material->id = nextMaterialId_++;
    // The id-based default (id 7 gives "mat007") is kept only when materialName is null.
    std::snprintf(material->name, sizeof material->name, "mat%03d", static_cast<int>(material->id));
    if (materialName)
        SetNameText(material->name, materialName);
    // This records whether the index was complete before the append; only then does indexing the
    // new entry keep it complete.
    const bool indexed = indexedMaterials_ == materials.Count();
    // A material the list cannot hold would belong to no one.
    if (!materials.AddTail(material.get()))
        return nullptr;
    if (indexed) {
        try {
            materialByName_.try_emplace(material->name, material.get());
            ++indexedMaterials_;
        } catch (const std::bad_alloc&) {
            // The list is still searched in order.
        }
    }
    // Ownership passes to the list. If AddTail failed, the unique_ptr frees the material instead.
    return material.release();
}

Material* Model::GetDefaultMaterial()
{
    Material* material = FindOrCreateMaterial("DefaultMaterial");
    if (material)
        ResetDefaultColours(*material);
    return material;
}

void Model::ResetDefaultColours(Material& material)
{
    // A fourth argument of 1 becomes ambient alpha 255 through SetAmbient's negation. The loop
    // sets only red, green and blue, so the other alphas keep their values.
    material.SetAmbient(0.2f, 0.2f, 0.2f, 1);
    for (Colour* colour : {&material.diffuse, &material.specular, &material.colour})
        colour->SetRgb(DefaultDrawColour);
}

void Model::NameMaterials()
{
    int position = 0;
    bool renamed = false;
    for (Material* material : materials) {
        // Ids count from 1 and generated names from 0: the first unnamed material gets id 1 and
        // the name "Material00".
        material->id = position + 1;
        if (material->name[0] == '\0') {
            std::snprintf(material->name, sizeof material->name, "Material%02d", position);
            renamed = true;
        }
        ++position;
    }
    // The index is rebuilt when a name changed, because its keys were the old names, or when it no
    // longer covered the whole list.
    if (renamed || indexedMaterials_ != materials.Count())
        IndexMaterialNames();
}

void Model::NameItems()
{
    int position = 0;
    for (GeometryItem* item : shownItems) {
        item->id = position + 1;
        if (item->name.Empty()) {
            char name[NameCapacity];
            std::snprintf(name, sizeof name, "Object%03d", position);
            item->name.Set(name);
        }
        ++position;
    }
}

void Model::RebuildShownItems()
{
    shownItems.RemoveAll();
    for (GeometryItem* item : VisibleItems())
        shownItems.AddTail(item);
}

std::vector<GeometryItem*> Model::VisibleItems() const
{
    std::vector<GeometryItem*> shown;
    // Nothing is listed when the model itself is hidden.
    if (visible == 0)
        return shown;
    for (GeometryItem* item : items)
        shown.push_back(item);
    AppendVisibleDescendants(*this, shown);
    return shown;
}

void Model::AppendVisibleDescendants(const ModelGroup& group, std::vector<GeometryItem*>& shown)
{
    // First the items of every visible child, then each visible child's own
    // descendants; nothing below a hidden group is visited.
    for (const ModelGroup* child : group.children) {
        if (child->visible != 0) {
            for (GeometryItem* item : child->items)
                shown.push_back(item);
        }
    }
    for (const ModelGroup* child : group.children) {
        if (child->visible != 0)
            AppendVisibleDescendants(*child, shown);
    }
}

void Model::CollectTriangles()
{
    allTriangles.RemoveAll();
    for (const GeometryItem* item : shownItems) {
        if (Surface* surface = item->SurfaceOrNull()) {
            for (Triangle& triangle : surface->triangles)
                allTriangles.AddTail(&triangle);
        }
    }
}

void Model::CollectVertices()
{
    allVertices.RemoveAll();
    for (const GeometryItem* item : shownItems) {
        Surface* surface = item->SurfaceOrNull();
        // A surface without triangles contributes no vertices.
        if (surface && !surface->triangles.Empty()) {
            for (Vertex& vertex : surface->vertices)
                allVertices.AddTail(&vertex);
        }
    }
}

}  // namespace tarvelle
