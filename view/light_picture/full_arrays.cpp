#include "view/light_picture/full_arrays.h"

namespace tarvelle {

void FullArrays::Start(std::vector<const Surface*> surfaces, const DrawPasses& passes, BackFacesOf found)
{
    Cancel();
    job_.Start([surfaces = std::move(surfaces), passes, found = std::move(found),
                pacer = &pacer_](JobToken<BackFacesOf>& token) mutable {
        // Each search's memory is gone before the faces are made.
        found = FindBackFacesOf(surfaces, std::move(found), &token.CancelFlag());
        if (token.Cancelled())
            return DrawData{};
        token.Report([&found](BackFacesOf& told) { told = found; });
        return PrepareDrawData(surfaces, passes, found, &token.CancelFlag(), pacer);
    });
}

void FullArrays::Cancel()
{
    // The job reads the model, which may go once this returns.
    job_.Cancel();
}

DrawData FullArrays::Take()
{
    // Waited for, the job's steps need not give way: the next event says
    // again whether they do.
    pacer_.Yield(false);
    return job_.Take();
}

}  // namespace tarvelle
