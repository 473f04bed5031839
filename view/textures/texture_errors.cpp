/*
 * Add appends each path and reason in order without merging repeats, Text joins them one per line,
 * and Show raises a warning box only when something was added.
 */
#include "view/textures/texture_errors.h"

#include <QMessageBox>

namespace tarvelle {

void TextureErrors::Add(const std::string& path, const std::string& reason)
{
    errors_.emplace_back(path, reason);
}

QString TextureErrors::Text() const
{
    QString text;
    for (const auto& [path, reason] : errors_) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromStdString(path) + QStringLiteral(": ") + QString::fromStdString(reason);
    }
    return text;
}

void TextureErrors::Show(QWidget* parent) const
{
    if (!Empty())
        QMessageBox::warning(parent, QString::fromLatin1(TextureErrorCaption), Text());
}

}  // namespace tarvelle
