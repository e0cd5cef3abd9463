/*
 * Caches the note's text and encoded size, both cleared by the document's contentsChange, and
 * checks each typed key, paste and drop against kMaxFileBytes by encoding the text as it would be
 * after the change.
 */
#include "notlar/gui/NoteEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace ajanda::notlar {

QString normalisedLineBreaks(QString text)
{
    // Pairs are replaced first, so "\r\n" becomes one '\n' rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

NoteEdit::NoteEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    // The selection keeps its colours without the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        m_stale = true;
        m_bytes = -1;
    });
}

const QString& NoteEdit::noteText() const
{
    if (m_stale) {
        m_text = document()->toRawText();
        // The raw text separates blocks with U+2029, which becomes '\n' so that positions match
        // the document's own.
        m_text.replace(QChar::ParagraphSeparator, u'\n');
        m_stale = false;
    }
    return m_text;
}

void NoteEdit::setNoteText(const QString& text, const TextFormat& format)
{
    m_format = format;
    setPlainText(text);
    m_stale = true;
    m_bytes = -1;
    document()->setModified(false);
}

qint64 NoteEdit::byteSize() const
{
    if (m_bytes < 0) {
        const QString& t = noteText();
        // effectiveFormat is applied first, so a Windows-1254 note holding characters the code
        // page lacks is measured in UTF-8, the way it would be written.
        m_bytes = encodedSize(t, effectiveFormat(t, m_format));
    }
    return m_bytes;
}

bool NoteEdit::fits(const QString& insert) const
{
    const QTextCursor c = textCursor();
    const QString& t = noteText();
    // Example: a UTF-8 note of 64,999 bytes with nothing selected refuses "ş", which would make it
    // 65,001.
    const QString after = t.left(c.selectionStart()) + normalisedLineBreaks(insert) + t.mid(c.selectionEnd());
    return encodedSize(after, effectiveFormat(after, m_format)) <= kMaxFileBytes;
}

bool NoteEdit::insertChecked(const QString& text)
{
    if (!fits(text))
        return false;
    insertPlainText(text);
    return true;
}

void NoteEdit::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    const bool inserts = !isReadOnly() && !t.isEmpty()
                         && (t.at(0).isPrint() || t == u"\t" || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
                         && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    // Return and Enter carry "\r" as their text, so the break is measured as the '\n' it becomes;
    // Control and Meta combinations pass straight through as shortcuts.
    if (inserts && !fits(e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ? QStringLiteral("\n") : t)) {
        QApplication::beep();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void NoteEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText() && !fits(source->text())) {
        Q_EMIT pasteRefused();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace ajanda::notlar
