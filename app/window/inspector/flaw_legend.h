#pragma once
// FlawLegend: over the view's top left corner while Show Flaws is on, each
// kind's colour, name and count among the shown surfaces, and how many are
// drawn where not all are.

#include <QLabel>

#include "view/flaws/flaw_drawing.h"

namespace tarvelle {

class FlawLegend : public QLabel {
public:
    explicit FlawLegend(QWidget* view);

    // Shows the tally of the flaws drawn.
    void ShowTally(const FlawTally& tally);
};

}  // namespace tarvelle
