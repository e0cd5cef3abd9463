/*
 * Converts between a note's stored font settings and a QFont, and offers a dialog that embeds Qt's
 * own font page beside a colour button, so face, size, effects and colour are picked in one place.
 * The font page has no notion of colour, so the dialog keeps the colour in its own member, and
 * chosen() joins the page's current font with that colour through fromFont. chooseNoteFont runs
 * the dialog modally unless a chooser function has been installed with setFontChooser, which swaps
 * the function held in a function-local static and hands back the one it replaced.
 */
#include "notlar/gui/NoteFontDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ajanda::notlar {

QFont toFont(const NoteFontSettings& s)
{
    QFont f(s.family);
    f.setPointSize(s.pointSize);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    f.setUnderline(s.underline);
    f.setStrikeOut(s.strikeOut);
    return f;
}

NoteFontSettings fromFont(const QFont& f, const QColor& color)
{
    NoteFontSettings s;
    s.family = f.family();
    // QFont::pointSize() is -1 for a font sized in pixels, so the fractional size is rounded
    // instead and clamped to at least 1; a pointSizeF of -1 thus stores 1, never a zero or
    // negative size.
    s.pointSize = f.pointSize() > 0 ? f.pointSize() : qMax(1, qRound(f.pointSizeF()));
    s.bold = f.bold();
    s.italic = f.italic();
    s.underline = f.underline();
    s.strikeOut = f.strikeOut();
    s.color = color;
    return s;
}

NoteFontDialog::NoteFontDialog(const NoteFontSettings& initial, QWidget* parent)
    : QDialog(parent), m_color(initial.color)
{
    setObjectName(QStringLiteral("NoteFontDialog"));
    setWindowTitle(QStringLiteral("Yazı tipleri"));

    // Qt's font page without its own buttons, inside this dialog.
    m_fonts = new QFontDialog(this);
    // With no buttons of its own and the non-native widget forced, the Qt font page can be hosted
    // as an ordinary child; both scalable and non-scalable fonts are offered.
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts
                        | QFontDialog::NonScalableFonts);
    // Clearing the window flags turns the QFontDialog from a top-level window into a plain widget
    // laid out inside this dialog.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setCurrentFont(toFont(initial));

    m_colorButton = new QPushButton(QStringLiteral("&Renk..."), this);
    // Not auto-default, so Enter anywhere in the dialog reaches the default "Tamam" button and
    // does not reopen the colour picker.
    m_colorButton->setAutoDefault(false);
    showColor();
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        // getColor returns an invalid colour when its dialog is cancelled; only a valid one
        // replaces m_color and repaints the swatch.
        const QColor c = QColorDialog::getColor(m_color, this, QStringLiteral("Renk"));
        if (c.isValid()) {
            m_color = c;
            showColor();
        }
    });

    auto* buttons = new QDialogButtonBox(this);
    // Tamam is the default button; accepted and rejected map onto the dialog's own accept and
    // reject, which decide the result chooseNoteFont tests.
    buttons->addButton(QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("İ&ptal"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_colorButton);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_fonts);
    lay->addLayout(bottom);
}

void NoteFontDialog::showColor()
{
    // A 16 by 16 swatch filled with the current colour becomes the button's icon, and the colour's
    // #rrggbb name is set as accessible text so it is also readable as text.
    QPixmap swatch(16, 16);
    swatch.fill(m_color);
    m_colorButton->setIcon(QIcon(swatch));
    m_colorButton->setAccessibleDescription(m_color.name());
}

// Reads the font page at the moment of the call, so it reflects whatever the user last selected
// there, together with m_color.
NoteFontSettings NoteFontDialog::chosen() const { return fromFont(m_fonts->currentFont(), m_color); }

namespace {
FontChooser& chooserSlot()
{
    // Created empty on first use; it stays empty, and the real dialog is used, until
    // setFontChooser stores a function.
    static FontChooser c;
    return c;
}
} // namespace

std::optional<NoteFontSettings> chooseNoteFont(QWidget* owner, const NoteFontSettings& initial)
{
    // An empty std::function tests false, so the installed chooser is called only when one is set;
    // its answer is returned as is.
    if (const FontChooser& c = chooserSlot())
        return c(owner, initial);
    NoteFontDialog d(initial, owner);
    // Any result other than Accepted, including closing the dialog's window, is a cancel and gives
    // nullopt.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.chosen();
}

FontChooser setFontChooser(FontChooser chooser)
{
    // The previous chooser is moved out before the new one is stored, so the caller gets it back
    // and can restore it later; an empty result means the dialog was in use.
    FontChooser old = std::move(chooserSlot());
    chooserSlot() = std::move(chooser);
    return old;
}

} // namespace ajanda::notlar
