/*
 * Loads one OBJ file into model: clears it, reads at the settings' scale with any given callbacks,
 * and records status, stop line and refused count; only a successful load is reported and centred.
 */
#include "app/load_model.h"

#include "app/model_report.h"
#include "model/model.h"
#include "model/post_load.h"

namespace tarvelle {

LoadOutcome LoadModel(const std::string& path, Model& model, const LoadSettings& settings)
{
    ObjReader reader;
    reader.SetScale(settings.scale);
    if (settings.progress)
        reader.SetProgress(settings.progress);
    if (settings.warnings)
        reader.SetWarnings(settings.warnings);

    model.Clear();
    LoadOutcome outcome;
    outcome.status = reader.LoadObj(path.c_str(), model);
    outcome.line = reader.StoppedAtLine();
    outcome.refusedTriangles = reader.RefusedTriangles();
    if (outcome.status <= 0) {
        // The reader's own reason wins; DescribeObjStatus fills in when the reader gave none.
        outcome.reason = reader.FailureReason().empty() ? DescribeObjStatus(outcome.status) : reader.FailureReason();
        return outcome;
    }
    // The tree is filled before centring: its measurements are those of the
    // model as read.
    outcome.report = ModelReport(model);
    CentreModel(model);
    return outcome;
}

}  // namespace tarvelle
