/*
 * Shows a legend over the view: one rich-text line per flaw kind, with its colour swatch, name and
 * count. The legend is rebuilt from a FlawTally and shown on top each time it is given one.
 */
#include "app/window/inspector/flaw_legend.h"

namespace tarvelle {

FlawLegend::FlawLegend(QWidget* view) : QLabel(view)
{
    setObjectName("FlawLegend");
    // Clicks pass through the legend to the view beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextFormat(Qt::RichText);
    setStyleSheet("QLabel { background: rgba(255, 255, 255, 200); color: black; padding: 4px; }");
    move(8, 8);
    hide();
}

void FlawLegend::ShowTally(const FlawTally& tally)
{
    QString text;
    for (const FlawKind kind : AllFlawKinds) {
        const auto k = static_cast<std::size_t>(kind);
        const Colour c = FlawColour(kind);
        QString count = QString::number(tally.found[k]);
        // When some of a kind go undrawn, for example 7 drawn of 10 found, the count reads "7 of
        // 10 drawn".
        if (tally.drawn[k] < tally.found[k])
            count = QString("%1 of %2 drawn").arg(tally.drawn[k]).arg(tally.found[k]);
        // Kinds with none found are greyed, while the swatch keeps its own colour.
        const char* line = tally.found[k] > 0 ? "black" : "gray";
        text += QString("<div style=\"color:%1\"><span style=\"color:rgb(%2,%3,%4)\">&#9632;</span> %5: %6</div>")
                    .arg(line)
                    .arg(c.r)
                    .arg(c.g)
                    .arg(c.b)
                    .arg(FlawName(kind), count);
    }
    setText(text);
    // The label is fitted to the new text before it is shown and raised above the view's other
    // children.
    adjustSize();
    show();
    raise();
}

}  // namespace tarvelle
