#include "view/light_picture/full_arrays.h"

namespace tarvelle {

void FullArrays::Start(std::vector<const Surface*> surfaces, const DrawPasses& passes)
{
    Cancel();
    job_.Start([surfaces = std::move(surfaces), passes](JobToken<>& token) {
        return PrepareDrawData(surfaces, passes, &token.CancelFlag());
    });
}

void FullArrays::Cancel()
{
    // The job reads the model, which may go once this returns.
    job_.Cancel();
}

DrawData FullArrays::Take() { return job_.Take(); }

}  // namespace tarvelle
