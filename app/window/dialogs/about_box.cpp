/*
 * Builds the About dialog and its helpers: the build text from the TARVELLE_VERSION definition,
 * the path of a README installed under the program's prefix, and link labels that the desktop
 * opens. The dialog lays out the drawn picture, product name, makers, an optional Read Me row and
 * the build in a grid. It asks InstalledReadme each time it is built, so the Read Me row appears
 * only when the file exists then.
 */
#include "app/window/dialogs/about_box.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>

#include "app/window/dialogs/product_picture.h"

namespace tarvelle {

namespace {

constexpr const char* Makers = "The Tarvelle developers";

}  // namespace

QString BuildText()
{
    return QString("Build:  ") + TARVELLE_VERSION;
}

QString InstalledReadme()
{
    // The program lives in <prefix>/bin.
    const QString readme =
        QDir(QCoreApplication::applicationDirPath()).filePath("../share/doc/tarvelle/README.md");
    // The canonical path resolves the '..' and any links; a missing file, or a directory of that
    // name, gives an empty string.
    return QFileInfo(readme).isFile() ? QFileInfo(readme).canonicalFilePath() : QString();
}

QLabel* MakeLinkLabel(const QString& text, const QString& target, int pixelHeight, QWidget* parent)
{
    auto* label = new QLabel(QString("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped()), parent);
    QFont font("Arial");
    font.setPixelSize(pixelHeight);
    font.setUnderline(true);
    label->setFont(font);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(true);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QLabel* MakeReadmeLabel(int pixelHeight, QWidget* parent)
{
    const QString readme = InstalledReadme();
    if (!readme.isEmpty())
        return MakeLinkLabel(Makers, QUrl::fromLocalFile(readme).toString(), pixelHeight, parent);
    // Without an installed README the makers are plain, unlinked text.
    return new QLabel(Makers, parent);
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About...");
    auto* picture = new QLabel(this);
    picture->setPixmap(ProductPicture(64));
    auto* product = new QLabel("Tarvelle", this);
    QFont productFont = product->font();
    productFont.setPointSizeF(productFont.pointSizeF() * 1.6);
    productFont.setBold(true);
    product->setFont(productFont);
    auto* grid = new QGridLayout(this);
    grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(product, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Developed by:", this), 1, 1);
    grid->addWidget(new QLabel(Makers, this), 1, 2);
    const QString readme = InstalledReadme();
    // When no README is installed the Read Me row is left out, row 2 stays empty and the build
    // stays on row 3.
    if (!readme.isEmpty()) {
        grid->addWidget(new QLabel("Read Me:", this), 2, 1);
        // Only the file's name is shown; the link carries the full file URL.
        grid->addWidget(MakeLinkLabel(QFileInfo(readme).fileName(), QUrl::fromLocalFile(readme).toString(), 15, this),
                        2, 2);
    }
    auto* build = new QLabel(BuildText(), this);
    build->setObjectName("buildLabel");
    grid->addWidget(build, 3, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    grid->addWidget(buttons, 4, 0, 1, 3);
}

}  // namespace tarvelle
