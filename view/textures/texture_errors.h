#pragma once
// TextureErrors: the texture files of one load that could not be opened or
// decoded, gathered so the window shows one message after the load instead
// of one box per material.

#include <QString>

#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace tarvelle {

inline constexpr const char* TextureErrorCaption = "CPicture Error";

class TextureErrors {
public:
    // The load tells each warning once, so each file comes once.
    void Add(const std::string& path, const std::string& reason);
    bool Empty() const { return errors_.empty(); }
    // One line per file: the path, then the reason.
    QString Text() const;
    // A message box with the caption the picture loader always used.
    void Show(QWidget* parent) const;

private:
    std::vector<std::pair<std::string, std::string>> errors_;
};

}  // namespace tarvelle
