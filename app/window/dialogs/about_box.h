#pragma once
// AboutBox: "About..." with the product, its makers, the installed README
// (when there is one to link to) and the build, which is the version that
// `tarvelle --version` prints.

#include <QDialog>
#include <QString>

class QLabel;

namespace tarvelle {

// "Build:  " and the version.
QString BuildText();

// The README installed beside the program (<prefix>/share/doc/tarvelle),
// or empty when there is none: a link never points nowhere.
QString InstalledReadme();

class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* parent);
};

// A label whose click opens target with the desktop's handler, underlined
// "Arial" as the links of the dialogs are.
QLabel* MakeLinkLabel(const QString& text, const QString& target, int pixelHeight, QWidget* parent);
// "The Tarvelle developers", linked to the installed README when there is
// one, plain text otherwise.
QLabel* MakeReadmeLabel(int pixelHeight, QWidget* parent);

}  // namespace tarvelle
