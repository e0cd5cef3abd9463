/*
 * Provides a QLineEdit that limits numeric input by Kind. A Count box gets a validator for up to
 * four digits. A Decimal box keeps at most one decimal comma and clears any text that
 * core::prefs::parseDecimal rejects. User edits reach edited() through textEdited, while
 * keyPressEvent handles the point keys itself and then calls edited().
 */
#include "core/gui/settings/NumberBox.h"

#include "core/Preferences.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace ajanda::gui {

NumberBox::NumberBox(Kind kind, QWidget* parent) : QLineEdit(parent), m_kind(kind)
{
    setMaxLength(10);
    if (kind == Kind::Count)
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
    connect(this, &QLineEdit::textEdited, this, &NumberBox::edited);
}

void NumberBox::keyPressEvent(QKeyEvent* e)
{
    // Both the key code and the typed text are checked, so a point or comma is caught whichever
    // way the keyboard reports it.
    const bool point = e->key() == Qt::Key_Period || e->key() == Qt::Key_Comma ||
                       e->text() == QLatin1String(".") || e->text() == QLatin1String(",");
    if (point) {
        if (m_kind == Kind::Count || text().contains(QLatin1Char(','))) {
            QApplication::beep();
            return;
        }
        // Either point key inserts a comma, the Turkish decimal separator.
        insert(QStringLiteral(","));
        edited(text());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void NumberBox::edited(const QString& t)
{
    if (m_kind == Kind::Count || t.isEmpty())
        return;
    if (t == QLatin1String(".") || t == QLatin1String(",")) {
        setText(QStringLiteral("0,"));
        return;
    }
    QString fixed = t;
    // Trailing double commas collapse: "12,," becomes "12,".
    while (fixed.endsWith(QLatin1String(",,")))
        fixed.chop(1);
    if (fixed != t)
        setText(fixed);
    if (!core::prefs::parseDecimal(fixed)) {
        QApplication::beep();
        clear();
    }
}

} // namespace ajanda::gui
