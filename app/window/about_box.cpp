/*
 * Builds the About dialog: a drawn product picture beside a grid of the product name, the makers,
 * a mail link, a web link and the build text, with an OK button that accepts it. MakeLinkLabel
 * makes the clickable labels, whose targets the desktop's handler opens.
 */
#include "app/window/about_box.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>

#include "app/window/product_picture.h"

namespace tarvelle {

QLabel* MakeLinkLabel(const QString& text, const QString& target, int pixelHeight, QWidget* parent)
{
    // Both target and text are HTML-escaped before going into the anchor, so a '&' or '"' in
    // either cannot break the rich-text markup.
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
    // The picture spans rows 0 to 2 of column 0 and sits at their top; the text rows use columns 1
    // and 2.
    grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(product, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Developed by:", this), 1, 1);
    auto* developer = new QLabel("The Tarvelle developers", this);
    grid->addWidget(developer, 1, 2);
    // Row 2 holds only the mail link, in column 2 under the makers; its column 1 stays empty.
    grid->addWidget(MakeLinkLabel("Click here to send email", QString("mailto:") + ProjectMail, 15, this), 2, 2);
    grid->addWidget(new QLabel("Web Site:", this), 3, 1);
    grid->addWidget(MakeLinkLabel(ProjectWebSite, ProjectWebSite, 15, this), 3, 2);
    auto* build = new QLabel(BuildText, this);
    build->setObjectName("buildLabel");
    grid->addWidget(build, 4, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // OK is the only button; accepting through it is the dialog's one way to close with success.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    grid->addWidget(buttons, 5, 0, 1, 3);
}

}  // namespace tarvelle
