/*
 * Works out export names from the model without changing it. ExportItemName uses the item's own
 * name, or a name built from its position. ExportSurfaceNames walks the whole group tree once,
 * when it is built, and records which item each named group gives its name to; NameOf checks that
 * record first and otherwise falls back to ExportItemName. ExportMaterialNames builds position
 * names for unnamed materials up front, so NameOf is only a lookup.
 */
#include "formats/export/export_names.h"

#include <cstdio>

#include "model/model.h"

namespace tarvelle {

std::string ExportItemName(const GeometryItem& item, int position)
{
    if (!item.name.Empty())
        return item.name.CStr();
    char text[NameCapacity];
    // %03d pads to at least three digits, so position 7 gives "Object007" and 1234 gives
    // "Object1234".
    std::snprintf(text, sizeof text, "Object%03d", position);
    return text;
}

ExportSurfaceNames::ExportSurfaceNames(const Model& model)
{
    // The model's own items are not under a group the file named.
    for (const ModelGroup* child : model.children)
        Walk(*child);
}

void ExportSurfaceNames::Walk(const ModelGroup& group)
{
    // An unnamed group gives its name to no item, but its children are still walked.
    if (!group.name.Empty()) {
        for (const GeometryItem* item : group.items) {
            if (item->SurfaceOrNull()) {
                named_.emplace(item, &group);
                // Only the group's first surface takes the group name; later surfaces keep their
                // own names.
                break;
            }
        }
    }
    for (const ModelGroup* child : group.children)
        Walk(*child);
}

std::string ExportSurfaceNames::NameOf(const GeometryItem& item, int position) const
{
    const auto found = named_.find(&item);
    return found != named_.end() ? std::string(found->second->name.CStr()) : ExportItemName(item, position);
}

ExportMaterialNames::ExportMaterialNames(const Model& model)
{
    // Counts every material, named or not, so an unnamed third material becomes "Material02".
    int position = 0;
    for (const Material* material : model.materials) {
        if (material->name[0] == '\0') {
            char text[NameCapacity];
            std::snprintf(text, sizeof text, "Material%02d", position);
            generated_.emplace(material, text);
        }
        ++position;
    }
}

std::string_view ExportMaterialNames::NameOf(const Material& material) const
{
    if (material.name[0] == '\0') {
        const auto found = generated_.find(&material);
        if (found != generated_.end())
            return found->second;
    }
    return material.name;
}

}  // namespace tarvelle
