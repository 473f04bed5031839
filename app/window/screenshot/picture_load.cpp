/*
 * Builds and finishes the screenshot's load of one model. PictureRequest shapes the LoadRequest
 * from the look and scale, gathering texture warnings for later and printing the others at once.
 * FollowScale wraps a copy of that request so the load can be redone at the settled scale.
 * EndPictureLoad prints the outcome and the warnings, then returns the model or nothing.
 * PictureLoad runs these steps on a LoadWorker and keeps an early result in ended_, so Finish
 * never takes the result twice.
 */
#include "app/window/screenshot/picture_load.h"

#include <cstdio>
#include <utility>

#include "app/report/model_summary.h"
#include "app/report/refusal_warning.h"
#include "app/report/terminal_text.h"
#include "model/analysis/post_load.h"
#include "model/model.h"

namespace tarvelle {

LoadRequest PictureRequest(const std::string& path, const PictureLook& look, const PictureScale& scale,
                           const TextureDecoder& decoder, TextureWarnings& textureWarnings)
{
    LoadRequest request;
    request.path = path;
    request.read.scale = scale.scale;
    request.read.textures = &decoder;
    request.read.recordFaceEdges = NeedsFaceEdges(look);
    if (!NeedsTriangleEdges(look))
        request.analyse = AnalyseForPicture;
    // The lambda holds textureWarnings by reference, so that vector must outlive the load;
    // PictureLoad keeps it as a member for this.
    request.read.warnings = [&textureWarnings](const LoadWarning& warning) {
        if (warning.kind == LoadWarning::Kind::TextureNotOpened || warning.kind == LoadWarning::Kind::TextureNotDecoded)
            textureWarnings.push_back(warning.Text());
        else
            std::fprintf(stderr, "tarvelle: warning: %s\n", EscapeControls(warning.Text()).c_str());
    };
    return request;
}

AfterLoad FollowScale(const PictureScale& scale, const LoadRequest& request, RuleOutcome& outcome)
{
    // The request is copied into the closure, so the reload does not depend on the caller's
    // request. Outcome is written through a reference, which the caller must keep alive until the
    // load ends.
    return [rule = scale.rule, again = request, &outcome](LoadResult& result, const std::atomic<bool>& cancel) {
        outcome = FollowScaleRule(rule, again, result, cancel);
    };
}

std::optional<LoadResult> EndPictureLoad(LoadResult loaded, const std::string& path, const PictureScale& scale,
                                         const RuleOutcome& outcome, const TextureWarnings& textureWarnings)
{
    if (!loaded.report.Succeeded()) {
        std::fprintf(stderr, "tarvelle: %s\n", EscapeControls(loaded.report.FailureText(path)).c_str());
        return std::nullopt;
    }
    const std::string shown = EscapeControls(path);
    const LoadReport& report = loaded.report;
    if (scale.rule == ScaleRule::Search)
        std::fprintf(stderr, "tarvelle: --scale auto chose %.0f\n", outcome.scale);
    if (outcome.rescaled)
        std::fprintf(stderr, "tarvelle: %s\n",
                     SmallUnitsText(shown, outcome.smallAtOne, outcome.readAtOne, outcome.scale).c_str());
    // The picture's load makes no tree to count the triangles in.
    ModelSummary summary = SummarizeModel(*loaded.model, loaded.tree, report);
    summary.triangles = KeptTriangles(*loaded.model);
    if (NoFacesRead(report, summary))
        std::fprintf(stderr, "tarvelle: warning: %s\n", NoFacesText(shown, summary.points).c_str());
    if (report.refusedTriangles > 0) {
        const long long forSize = scale.rule == ScaleRule::Search ? 0 : report.refusedForSize;
        std::fprintf(stderr, "tarvelle: warning: %s\n",
                     RefusedTrianglesText(shown, report.refusedTriangles, forSize).c_str());
        if (summary.triangles == 0)
            std::fprintf(stderr, "tarvelle: warning: %s\n", NothingToDrawText(shown, report.refusedTriangles).c_str());
    }
    for (const std::string& text : textureWarnings)
        std::fprintf(stderr, "tarvelle: warning: %s\n", EscapeControls(text).c_str());
    return loaded;
}

PictureLoad::PictureLoad(const std::string& path, const PictureLook& look, const PictureScale& scale,
                         const TextureDecoder& decoder)
    : path_(path), scale_(scale)
{
    LoadRequest request = PictureRequest(path, look, scale, decoder, textureWarnings_);
    // This is set before FollowScale copies the request, so the reload at another scale also reads
    // through files_.
    request.read.files = &files_;
    AfterLoad follow = FollowScale(scale, request, outcome_);
    // The worker starts here, once every member it uses has been set.
    worker_.emplace(std::move(request), std::move(follow));
}

bool PictureLoad::Failed()
{
    // Once the worker is done, its result is moved into ended_ for Finish to take. A load that is
    // still running counts as not failed.
    if (!ended_ && worker_->Done())
        ended_ = worker_->Take();
    return ended_ && !ended_->report.Succeeded();
}

std::optional<LoadResult> PictureLoad::Finish()
{
    // This is either the result Failed already took, or a blocking Take. Resetting ended_ leaves
    // no moved-from result behind.
    LoadResult loaded = ended_ ? std::move(*ended_) : worker_->Take();
    ended_.reset();
    return EndPictureLoad(std::move(loaded), path_, scale_, outcome_, textureWarnings_);
}

}  // namespace tarvelle
