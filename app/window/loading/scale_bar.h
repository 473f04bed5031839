#pragma once
// ScaleBar: the offer, above the view, to load a model again at a larger
// scale when a share of its triangles that a user would miss was refused
// only for being smaller than the absolute tolerance; or, after the window
// chose that scale itself, word of it and the offer to load at scale 1. It
// does not stop the user: "Load at Scale N" or "Dismiss", or neither.

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace tarvelle {

struct LoadBundle;

// The smallest share of the triangles read, refused only for size, that is
// worth the offer: a few slivers of a large model are not.
inline constexpr double OfferedShare = 0.01;

class ScaleBar : public QFrame {
public:
    explicit ScaleBar(QWidget* parent);

    // Asked to load path at scale.
    std::function<void(const QString& path, double scale)> loadAtScale;

    // Shows the offer when bundle's load calls for one, or was rescaled;
    // else hides.
    void Offer(const LoadBundle& bundle);
    void Dismiss();
    bool Offered() const { return !isHidden(); }
    double OfferedScale() const { return scale_; }
    QString Text() const;
    QPushButton& LoadButton() { return *load_; }
    QPushButton& DismissButton() { return *dismiss_; }

private:
    QLabel* text_;
    QPushButton* load_;
    QPushButton* dismiss_;
    QString path_;
    double scale_ = 0.0;
};

// A scale as the user reads it: "1000", "0.5", never "1e+06".
QString ScaleNumber(double scale);

}  // namespace tarvelle
