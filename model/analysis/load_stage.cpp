/*
 * Maps each LoadStage to the lower-case name used in a display or report, falling back to a fixed
 * name for any value outside the enumerators.
 */
#include "model/analysis/load_stage.h"

namespace tarvelle {

const char* LoadStageText(LoadStage stage)
{
    switch (stage) {
    case LoadStage::Reading:
        return "reading";
    case LoadStage::ShownItems:
        return "shown items";
    case LoadStage::EdgeSets:
        return "edge sets";
    case LoadStage::Orientation:
        return "orientation";
    case LoadStage::Bounds:
        return "bounds";
    case LoadStage::ObjectTree:
        return "object tree";
    case LoadStage::Centring:
        return "centring";
    }
    // Reached only by a value cast outside the seven enumerators; the switch has no default case.
    return "unknown stage";
}

}  // namespace tarvelle
