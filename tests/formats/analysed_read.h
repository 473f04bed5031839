#pragma once
// AnalysedRead: for tests and benchmarks. ReadObj followed by the post-load
// analysis, as one call, with the options set one by one and the last
// result kept. The product loads through LoadModel (formats/model_load.h),
// which also takes the object tree and centres the model.

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "formats/obj_read.h"
#include "model/analysis/post_load.h"

namespace tarvelle {

class FileSource;
class Model;
class TextureDecoder;

class AnalysedRead {
public:
    void SetProgress(ProgressCallback progress) { options_.progress = std::move(progress); }
    // files must outlive the reader.
    void SetFileSource(const FileSource& files) { options_.files = &files; }
    void SetTextureDecoder(const TextureDecoder* decoder) { options_.textures = decoder; }
    void SetWarnings(WarningCallback warnings) { options_.warnings = std::move(warnings); }
    void SetScale(double scale) { options_.scale = scale; }
    void SetCancel(const std::atomic<bool>* cancel) { options_.cancel = cancel; }
    void SetRecordFaceEdges(bool record) { options_.recordFaceEdges = record; }
    void SetLonelyWelds(bool lonely) { options_.lonelyWelds = lonely; }
    void SetSmallFaces(bool small) { options_.smallFaces = small; }

    // ReadObj, then on success the post-load analysis (Cancelled when the
    // cancel flag stops it).
    ObjStatus LoadObj(const char* path, Model& model)
    {
        last_ = ReadObj(path, options_, model);
        return Analyse(model);
    }
    ObjStatus LoadObjFromMemory(std::string_view text, const char* path, Model& model)
    {
        last_ = ReadObjText(text, path, options_, model);
        return Analyse(model);
    }

    long long StoppedAtLine() const { return last_.stoppedAtLine; }
    const std::string& FailureReason() const { return last_.failureReason; }
    long long RefusedTriangles() const { return last_.refusedTriangles; }
    const std::vector<std::string>& FilesRead() const { return last_.filesRead; }

private:
    ObjStatus Analyse(Model& model)
    {
        if (last_.status == ObjStatus::Ok && !RunPostLoadSteps(model, {}, options_.cancel)) {
            last_.status = ObjStatus::Cancelled;
            last_.failureReason = DescribeObjStatus(ObjStatus::Cancelled);
        }
        return last_.status;
    }

    ObjReadOptions options_;
    ObjReadResult last_;
};

}  // namespace tarvelle
