#pragma once
// ViewOptions: the view's choices kept across runs beside the recent files:
// whether a load frames the model, and whether open edges are drawn.

#include <QString>

namespace tarvelle {

class ViewOptions {
public:
    // settingsFile empty: the user's own settings of the program.
    explicit ViewOptions(QString settingsFile = {});

    bool FrameOnLoad() const { return frameOnLoad_; }
    bool DrawOpenEdges() const { return drawOpenEdges_; }
    // Saved at once: false when saving failed.
    bool SetFrameOnLoad(bool on);
    bool SetDrawOpenEdges(bool on);

private:
    bool Save(const char* key, bool on) const;

    QString settingsFile_;
    bool frameOnLoad_ = true;
    bool drawOpenEdges_ = false;
};

}  // namespace tarvelle
