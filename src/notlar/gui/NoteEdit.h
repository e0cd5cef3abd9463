#pragma once

#include "notlar/NoteFile.h"

#include <QPlainTextEdit>

namespace ajanda::notlar {

// The text box of a note. It knows the format its file was read in and
// keeps the note within kMaxFileBytes in that format: a key that would pass
// the limit beeps and is dropped, a paste or drop that would pass it is
// refused (pasteRefused). The selection stays visible when the box loses
// the focus.
class NoteEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoteEdit(QWidget* parent = nullptr);

    // The text with '\n' between lines (the document's own positions). Kept
    // until the text changes, so repeated searches read it without a copy.
    const QString& noteText() const;
    void setNoteText(const QString& text, const TextFormat& format);

    const TextFormat& textFormat() const { return m_format; }
    void setTextFormat(const TextFormat& f)
    {
        m_format = f;
        m_bytes = -1;
    }

    // The size in bytes of the note as it would be written (kept until the
    // text changes, like noteText()).
    qint64 byteSize() const;
    // True when replacing the selection by `insert` keeps within the limit.
    bool fits(const QString& insert) const;
    // Replaces the selection by `text` when it fits; false (nothing done)
    // otherwise.
    bool insertChecked(const QString& text);

Q_SIGNALS:
    void pasteRefused();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    TextFormat m_format;
    mutable QString m_text;
    mutable bool m_stale = true;
    mutable qint64 m_bytes = -1;
};

// Line breaks of any kind as '\n'.
QString normalisedLineBreaks(QString text);

} // namespace ajanda::notlar
