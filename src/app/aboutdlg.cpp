/*
 * Builds the About box by hand: every control is placed in dialog units and converted to pixels
 * with the dialog font's base units, so the layout grows with the font. The icon label, three text
 * lines and an OK button are children of the dialog, which owns and deletes them. ConnectAboutBox
 * opens a fresh box modally whenever the main window emits aboutRequested.
 */
#include "aboutdlg.h"

#include "appicon.h"
#include "ui/fontunits.h"
#include "ui/quillmeredlg.h"

#include <QLabel>
#include <QPushButton>

#include "quillversion.h"

namespace quill {

namespace {

// Plain text format keeps Qt from reading the text as rich text; the label belongs to its parent,
// which deletes it.
QLabel* TextLine(QWidget* parent, const QString& text, QRect units, DialogBaseUnits base) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(DialogUnitsToPixels(units, base));
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About Quillmere"));
    setModal(true);
    // The base units come from the dialog's own font, and every rectangle below is converted with
    // them.
    const DialogBaseUnits base = DialogBaseUnitsOf(font());

    // An icon control takes the icon's own size at its place.
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    const QPixmap picture = QuillmereIcon().pixmap(QSize(32, 32));
    icon->setPixmap(picture);
    // Only the top-left corner comes from dialog units; the size is the pixmap's
    // device-independent size, so a high-density pixmap is not stretched.
    icon->setGeometry(QRect(DialogUnitsToPixels(QRect(11, 17, 21, 20), base).topLeft(),
                            picture.deviceIndependentSize().toSize()));

    TextLine(this, QStringLiteral("Quillmere Version " QUILL_CAPTION_VERSION),
             QRect(40, 10, 119, 8), base)
        ->setObjectName(QStringLiteral("product"));
    TextLine(this, QStringLiteral("Copyright \u00A9 2026 Kelvane"), QRect(40, 25, 119, 8), base)
        ->setObjectName(QStringLiteral("copyright"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(DialogUnitsToPixels(QRect(178, 7, 50, 16), base));
    // As the default button, OK answers Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    TextLine(this, QStringLiteral("Contact: help@kelvane.example"), QRect(40, 41, 119, 8), base)
        ->setObjectName(QStringLiteral("contact"));

    // The dialog size comes from the same units, so the box cannot be resized.
    setFixedSize(DialogUnitsToPixels(QSize(235, 62), base));
    ok->setFocus(Qt::OtherFocusReason);
}

void ConnectAboutBox(CQuillmereDlg& window) {
    // The window is captured by reference and the box lives on the stack: exec blocks until the
    // box closes, and the box is destroyed when the lambda returns.
    QObject::connect(&window, &CQuillmereDlg::aboutRequested, &window, [&window] {
        CAboutDlg about(&window);
        about.exec();
    });
}

} // namespace quill
