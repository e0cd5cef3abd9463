#pragma once

#include <QList>
#include <QString>

// The numbered slots of the note windows. Slot 1 belongs to the hidden note
// the frame keeps from its start, so the first note the user sees is
// number 2. A new note takes the lowest free slot, else a new one at the end.
namespace ajanda::notlar {

class NoteSlots {
public:
    NoteSlots();

    int take();              // the slot of a new or opened note
    void release(int slot);  // a note closed
    bool isOpen(int slot) const;
    int openNotes() const;   // the user's notes (slot 1 not counted)

    // "yeni-" + slot: the caption of a note never saved.
    static QString untitledCaption(int slot);
    // True for a caption beginning with "yeni" (a note that asks for a name).
    static bool isUntitled(const QString& caption);

private:
    QList<bool> m_open; // index = slot - 1
};

} // namespace ajanda::notlar
