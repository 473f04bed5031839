/*
 * Shows a yellow bar above the view with a message and two buttons, and hides it when there is
 * nothing to offer. Offer picks one of two cases from the bundle: after an automatic rescale it
 * offers scale 1; after a load where enough triangles were refused only for size it offers a
 * larger scale; otherwise it dismisses. The offered path and scale are kept until Dismiss clears
 * them. The load button passes them to loadAtScale.
 */
#include "app/window/loading/scale_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/window/loading/model_loader.h"

namespace tarvelle {

QString ScaleNumber(double scale)
{
    // With 'g' and 12 significant digits, 1000000 prints as "1000000": its exponent 6 is below 12,
    // so no exponent form is used. 0.5 prints as "0.5".
    return QString::number(scale, 'g', 12);
}

ScaleBar::ScaleBar(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 244, 200));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    load_ = new QPushButton(this);
    dismiss_ = new QPushButton("&Dismiss", this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(text_, 1);
    layout->addWidget(load_);
    layout->addWidget(dismiss_);
    connect(load_, &QPushButton::clicked, this, [this] {
        // Copied first because Dismiss clears path_ and sets scale_ to 0. Without the copies,
        // loadAtScale would get an empty path and scale 0.
        const QString path = path_;
        const double scale = scale_;
        Dismiss();
        // With no loadAtScale set, the button only dismisses.
        if (loadAtScale)
            loadAtScale(path, scale);
    });
    connect(dismiss_, &QPushButton::clicked, this, [this] { Dismiss(); });
    // Hidden until Offer shows it; Offered() reads this hidden state.
    hide();
}

void ScaleBar::Offer(const LoadBundle& bundle)
{
    const RuleOutcome& scaling = bundle.scaling;
    // The window chose the scale itself, so the offer is to go back to scale 1, with the counts
    // read at scale 1.
    if (scaling.rescaled) {
        path_ = bundle.path;
        scale_ = 1.0;
        text_->setText(QString("Loaded at scale %1: %2 of the %3 triangles were refused for being smaller than the "
                               "tolerance of 0.0001 at scale 1. The measures are in the file's units.")
                           .arg(ScaleNumber(bundle.scale))
                           .arg(scaling.smallAtOne)
                           .arg(scaling.readAtOne));
        load_->setText("Load at Scale 1");
        show();
        return;
    }
    const LoadReport& report = bundle.result.report;
    // Triangles read are the kept ones plus all refused ones. Example: 9900 kept and 100 refused
    // gives 10000 read. The threshold is 0.01 * 10000 = 100, so 100 refused for size shows the
    // offer and 99 dismisses it.
    const long long read = bundle.summary.triangles + report.refusedTriangles;
    if (report.refusedForSize <= 0 || static_cast<double>(report.refusedForSize) < OfferedShare * read) {
        Dismiss();
        return;
    }
    path_ = bundle.path;
    // Example: a load at scale 1 with keepingGrowth 1000 offers scale 1000.
    scale_ = bundle.scale * report.keepingGrowth;
    text_->setText(QString("%1 of the %2 triangles were refused for being smaller than the tolerance of 0.0001 at "
                           "scale %3. At scale %4 they are kept.")
                       .arg(report.refusedForSize)
                       .arg(read)
                       .arg(ScaleNumber(bundle.scale), ScaleNumber(scale_)));
    load_->setText(QString("Load at Scale %1").arg(ScaleNumber(scale_)));
    show();
}

void ScaleBar::Dismiss()
{
    scale_ = 0.0;
    path_.clear();
    hide();
}

QString ScaleBar::Text() const
{
    return text_->text();
}

}  // namespace tarvelle
