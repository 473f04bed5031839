#pragma once
// ProgressDialog: "Progress..." while a load runs on its worker thread: the
// percentage of lines read, then the analysis step that runs, and a
// "Cancel" button. Modeless beside the window, which stays usable.

#include <QDialog>

#include <functional>

#include "model/analysis/load_stage.h"

class QLabel;
class QProgressBar;

namespace tarvelle {

class ProgressDialog : public QDialog {
public:
    explicit ProgressDialog(QWidget* parent);

    std::function<void()> cancelled;

    // The percentage of lines read, shown "%0.2f %%" and capped at 100.
    void SetPercent(float percent);
    // An analysis step after the reading: done of total pieces.
    void SetStage(LoadStage stage, std::size_t done, std::size_t total);
    // A step after the analysis, named.
    void SetStep(const QString& step);
    // Work that reports no percentage: what it does.
    void SetNote(const QString& note);
    QString Text() const;

protected:
    // Closing the box or pressing Escape cancels the load.
    void reject() override;

private:
    QProgressBar* bar_;
    QLabel* label_;
};

// "%0.2f %%" of the percentage, at most "100.00 %".
QString PercentText(float percent);

}  // namespace tarvelle
