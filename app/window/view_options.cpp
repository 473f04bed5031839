/*
 * Holds two view switches read from the settings when built: framing on load defaults to on,
 * drawing open edges to off, when a key is absent. Each setter changes the value in memory first
 * and then writes its one key at once, so the value in memory changes even when saving fails.
 */
#include "app/window/view_options.h"

#include "app/window/recent_files.h"

namespace tarvelle {

namespace {

constexpr const char* FrameOnLoadKey = "frameModelsOnLoad";
constexpr const char* DrawOpenEdgesKey = "drawOpenEdges";

}  // namespace

ViewOptions::ViewOptions(QString settingsFile) : settingsFile_(std::move(settingsFile))
{
    const auto settings = OpenSettings(settingsFile_);
    frameOnLoad_ = settings->value(FrameOnLoadKey, true).toBool();
    drawOpenEdges_ = settings->value(DrawOpenEdgesKey, false).toBool();
}

bool ViewOptions::SetFrameOnLoad(bool on)
{
    frameOnLoad_ = on;
    return Save(FrameOnLoadKey, on);
}

bool ViewOptions::SetDrawOpenEdges(bool on)
{
    drawOpenEdges_ = on;
    return Save(DrawOpenEdgesKey, on);
}

bool ViewOptions::Save(const char* key, bool on) const
{
    const auto settings = OpenSettings(settingsFile_);
    settings->setValue(key, on);
    // Writing now lets the status report this write's failure.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

}  // namespace tarvelle
