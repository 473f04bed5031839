/*
 * Both loads pass the options to the stateless readers, keep the full result in last_, and end in
 * Analyse, which runs the post-load steps only after an Ok read.
 */
#include "formats/obj_reader.h"

#include "model/analysis/post_load.h"

namespace tarvelle {

ObjStatus ObjReader::LoadObj(const char* path, Model& model)
{
    last_ = ReadObj(path, options_, model);
    return Analyse(model);
}

ObjStatus ObjReader::LoadObjFromMemory(std::string_view text, const char* path, Model& model)
{
    last_ = ReadObjText(text, path, options_, model);
    return Analyse(model);
}

ObjStatus ObjReader::Analyse(Model& model)
{
    // A false return from the post-load steps is reported as a cancel.
    if (last_.status == ObjStatus::Ok && !RunPostLoadSteps(model, {}, options_.cancel)) {
        last_.status = ObjStatus::Cancelled;
        last_.failureReason = DescribeObjStatus(ObjStatus::Cancelled);
    }
    return last_.status;
}

}  // namespace tarvelle
