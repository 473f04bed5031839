/*
 * Shows a load's progress in a modeless dialog: a bar and a label, fed first with the read
 * percentage, then with analysis stages, named steps or notes, and a Cancel button. Every setter
 * writes the label, and all but SetNote set the bar's value. Cancel, Escape and closing all go
 * through reject, which calls the cancelled callback instead of closing the box.
 */
#include "app/window/dialogs/progress_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvelle {

QString PercentText(float percent)
{
    // A NaN or infinite percent shows as 0; others are clamped, so 130 shows "100.00 %" and -5
    // shows "0.00 %".
    const double shown = std::isfinite(percent) ? std::clamp(static_cast<double>(percent), 0.0, 100.0) : 0.0;
    return QString::asprintf("%0.2f %%", shown);
}

ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Progress...");
    // Modeless: the window stays usable, and closing it cancels the load.
    setModal(false);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    label_ = new QLabel("0 %", this);
    label_->setObjectName("progressLabel");
    label_->setMinimumWidth(320);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(label_);
    layout->addWidget(buttons);
}

void ProgressDialog::SetPercent(float percent)
{
    const double shown = std::isfinite(percent) ? std::clamp(static_cast<double>(percent), 0.0, 100.0) : 0.0;
    // The bar takes whole percents, truncated: 99.9 fills it to 99 while the label reads "99.90
    // %".
    bar_->setValue(static_cast<int>(shown));
    label_->setText(PercentText(percent));
}

void ProgressDialog::SetStage(LoadStage stage, std::size_t done, std::size_t total)
{
    // Stages come after the reading, so the bar stays full while they run.
    bar_->setValue(100);
    // A stage reports the pieces it has done: once all are, the next one
    // is what runs.
    const bool ended = done >= total;
    const bool last = static_cast<int>(stage) + 1 == LoadStageCount;
    // Stage 2 reporting 5 of 5 shows stage 3 as running, unless stage 2 is the last of
    // LoadStageCount, which is then shown itself.
    const LoadStage running = ended && !last ? static_cast<LoadStage>(static_cast<int>(stage) + 1) : stage;
    QString text = PercentText(100.0f) + "  " + LoadStageText(running);
    // Counts appear only while the stage is under way and has more than one piece.
    if (!ended && total > 1)
        text += QString(" (%1 of %2)").arg(done).arg(total);
    label_->setText(text);
}

void ProgressDialog::SetStep(const QString& step)
{
    bar_->setValue(100);
    label_->setText(PercentText(100.0f) + "  " + step);
}

void ProgressDialog::SetNote(const QString& note)
{
    // A range of 0 to 0 shows the bar as busy, with no value.
    bar_->setRange(0, 0);
    label_->setText(note);
}

QString ProgressDialog::Text() const
{
    return label_->text();
}

void ProgressDialog::reject()
{
    // This does not close the box: it only calls cancelled when it is set, and leaves the rest to
    // that callback.
    if (cancelled)
        cancelled();
}

}  // namespace tarvelle
