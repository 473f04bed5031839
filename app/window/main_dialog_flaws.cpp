// The window's Show Flaws and the flaw tour: what the inspection of the
// model shown found, drawn over it, and the camera taken to each flaw.

#include <QAction>
#include <QFileInfo>
#include <QStatusBar>

#include "app/commands/scale_search.h"
#include "app/window/inspector/flaw_legend.h"
#include "app/window/main_dialog.h"
#include "model/model.h"
#include "view/flaws/flaw_tour.h"
#include "view/gl_view.h"

namespace tarvelle {

namespace {

bool KeptPlaces(const ModelInspection& inspection)
{
    for (const auto& [item, surface] : inspection) {
        if (surface.places)
            return true;
    }
    return false;
}

}  // namespace

void MainDialog::ShowFlawsChanged(bool on)
{
    if (on && !inspectModels_->isChecked()) {
        inspectModels_->setChecked(true);
        statusBar()->showMessage("Show Flaws: Inspect Models is on, so that each load finds the flaws", 8000);
    }
    // The load's analysis, which the inspection needs, is gone once a model
    // shows: it is inspected by loading it again, on the load's thread.
    if (on && !modelPath_.isEmpty() && !KeptPlaces(inspection_) && !Loading()) {
        keptCamera_ = view_->ViewCamera();
        LoadModel(modelPath_, shownScale_, ScaleRule::Given);
        statusBar()->showMessage(
            QString("Show Flaws: inspecting %1 (Inspect Models is on)").arg(QFileInfo(modelPath_).fileName()), 8000);
        return;
    }
    RefreshFlaws();
}

void MainDialog::RefreshFlaws()
{
    const bool shown = showFlaws_->isChecked() && KeptPlaces(inspection_);
    view_->SetFlaws(shown ? &inspection_ : nullptr);
    if (shown)
        flawLegend_->ShowTally(TallyShownFlaws(*model_, inspection_));
    else
        flawLegend_->hide();
}

void MainDialog::StepToFlaw(bool backward, std::optional<FlawKind> only)
{
    if (!view_->Flaws()) {
        statusBar()->showMessage("No flaws shown: turn on View > Show Flaws", 5000);
        return;
    }
    const std::optional<FlawRef> next = StepFlaw(*model_, inspection_, view_->HighlightedFlaw(), only, backward);
    if (!next || !view_->GoToFlaw(*next)) {
        statusBar()->showMessage(only ? QString("No %1 in the groups shown").arg(QString(FlawName(*only)).toLower())
                                      : QString("No flaws in the groups shown"),
                                 5000);
        return;
    }
    const SurfaceInspection* found = InspectionOf(&inspection_, next->item);
    statusBar()->showMessage(QString("%1: %2 of %3, in %4")
                                 .arg(FlawName(next->kind))
                                 .arg(next->index + 1)
                                 .arg(FlawCount(*found->places, next->kind))
                                 .arg(QString::fromUtf8(next->item->name.CStr())));
}

void MainDialog::GoToKind(const GeometryItem* item, FlawKind kind)
{
    if (!showFlaws_->isChecked()) {
        showFlaws_->setChecked(true);
        if (!view_->Flaws())
            return;
    }
    const std::optional<FlawRef>& current = view_->HighlightedFlaw();
    const SurfaceInspection* found = InspectionOf(&inspection_, item);
    // A kind chosen afresh starts at the chosen surface's first of it.
    if ((!current || current->kind != kind) && found && found->places && FlawCount(*found->places, kind) > 0 &&
        view_->GoToFlaw({item, kind, 0})) {
        statusBar()->showMessage(QString("%1: 1 of %2, in %3")
                                     .arg(FlawName(kind))
                                     .arg(FlawCount(*found->places, kind))
                                     .arg(QString::fromUtf8(item->name.CStr())));
        return;
    }
    StepToFlaw(false, kind);
}

}  // namespace tarvelle
