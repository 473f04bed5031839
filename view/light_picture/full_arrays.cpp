#include "view/light_picture/full_arrays.h"

namespace tarvelle {

void FullArrays::Start(std::vector<const Surface*> surfaces, const DrawPasses& passes)
{
    Cancel();
    job_.Start([surfaces = std::move(surfaces), passes](JobToken<BackFacesOf>& token) {
        // Each search's memory is gone before the faces are made.
        BackFacesOf found;
        for (const Surface* surface : surfaces) {
            if (token.Cancelled())
                return DrawData{};
            found.emplace(surface, FindBackFaces(*surface));
        }
        token.Report([&found](BackFacesOf& told) { told = found; });
        return PrepareDrawData(surfaces, passes, found, &token.CancelFlag());
    });
}

void FullArrays::Cancel()
{
    // The job reads the model, which may go once this returns.
    job_.Cancel();
}

DrawData FullArrays::Take() { return job_.Take(); }

}  // namespace tarvelle
