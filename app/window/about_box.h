#pragma once
// AboutBox: "About..." with the product, the makers, their mail and web
// links (opened with the desktop's own handler) and the build.

#include <QDialog>

class QLabel;

namespace tarvelle {

inline constexpr const char* BuildText = "Build:  1.1.2.299";
inline constexpr const char* ProjectWebSite = "https://tarvelle.example.org/";
inline constexpr const char* ProjectMail = "tarvelle@example.org";

class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* parent);
};

// A label whose click opens target with the desktop's handler, underlined
// "Arial" as the links of the dialogs are.
QLabel* MakeLinkLabel(const QString& text, const QString& target, int pixelHeight, QWidget* parent);

}  // namespace tarvelle
