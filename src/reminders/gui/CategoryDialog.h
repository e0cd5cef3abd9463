#pragma once

#include "reminders/Reminders.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace ajanda::reminders {

// "Hatırlatılacak iş kategori tanımlama...": the 92 categories with their
// icons; the name of the chosen one can be changed (categories are never
// added or deleted). Closes with "Ka&pat" and when another window is
// activated.
class CategoryDialog : public QDialog {
    Q_OBJECT
public:
    // `current`: the category highlighted first (1..92).
    CategoryDialog(ReminderBook book, int current, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QLineEdit* nameBox() const { return m_tanim; }

public Q_SLOTS:
    void degistir(); // "&Değiştir"

Q_SIGNALS:
    // A category got a new name (stored).
    void renamed(int imajno);

protected:
    void changeEvent(QEvent* e) override;

private:
    void copyName(QListWidgetItem* item);

    ReminderBook m_book;
    QListWidget* m_list = nullptr;
    QLineEdit* m_tanim = nullptr;
    bool m_busy = false; // a message of its own is up
};

} // namespace ajanda::reminders
