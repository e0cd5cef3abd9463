#pragma once

#include "contacts/VCardImport.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;

namespace ajanda::contacts {

// "vCard içe aktar": a card of the file has the key of a stored record.
// Shows both side by side and offers "&Değiştir" (the card over the
// record), "İkisini de &sakla", "&Atla" (the default: nothing is
// overwritten by Enter) and "D&urdur" (Esc: nothing of the file is
// imported), with "&Tümüne uygula" for the conflicts still to come.
class VCardConflictDialog : public QDialog {
    Q_OBJECT
public:
    VCardConflictDialog(const AddressValues& incoming, const AddressValues& existing, QWidget* parent = nullptr);

    ConflictAnswer answer() const { return m_answer; }
    QCheckBox* applyToAllBox() const { return m_all; }
    QPushButton* button(ConflictChoice c) const;

private:
    void choose(ConflictChoice c);

    ConflictAnswer m_answer{ConflictChoice::Stop, false};
    QCheckBox* m_all = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_both = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_stop = nullptr;
};

// How the address window asks about a conflict: the dialog, unless a test
// has put its own answers in.
using ConflictPrompt =
    std::function<ConflictAnswer(QWidget* owner, const AddressValues& incoming, const AddressValues& existing)>;
// Returns the prompt it replaces; an empty prompt brings the dialog back.
ConflictPrompt setConflictPrompt(ConflictPrompt prompt);
ConflictAnswer askConflict(QWidget* owner, const AddressValues& incoming, const AddressValues& existing);

} // namespace ajanda::contacts
