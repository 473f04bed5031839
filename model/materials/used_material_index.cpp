#include "model/materials/used_material_index.h"

#include <new>

namespace tarvelle {

bool UsedMaterialIndex::Scan(const IndexedList<Material*>& list, const Material* material)
{
    for (const Material* used : list) {
        if (used == material)
            return true;
    }
    return false;
}

bool UsedMaterialIndex::Lists(IndexedList<Material*>& list, Material* material)
{
    if (!indexed_ || list.Count() <= ScanLimit)
        return Scan(list, material);
    try {
        // The list's cursor makes each next entry one step away.
        for (; filed_ < list.Count(); ++filed_)
            set_.insert(list.ElementAt(filed_));
    } catch (const std::bad_alloc&) {
        // Only a saving: start again at the next question.
        set_.clear();
        filed_ = 0;
        return Scan(list, material);
    }
    return set_.contains(material);
}

}  // namespace tarvelle
