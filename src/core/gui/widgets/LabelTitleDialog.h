#pragma once

#include "engine/Database.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ajanda::gui {

// "Özel not etiket tanımlama...": the title of one user-labelled field,
// stored in the single row of `ozeletiket` (ozeletiket0 .. ozeletiket13).
// The address book (titles 0-5), the rates window (6) and the secret
// information window (7-13) open it; when it has stored a title it emits
// stored() and the caller reloads its labels.
class LabelTitleDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { AddressBook = 1, ExchangeRate = 2, SecretInfo = 3 };
    static constexpr int kFieldWidth = 90;

    LabelTitleDialog(db::Database db, int field, Mode mode, QWidget* parent = nullptr);

    int field() const { return m_field; }
    Mode mode() const { return m_mode; }
    QLineEdit* titleEdit() const { return m_edit; }
    // The longest title that can be typed in this mode: 23 for a rate,
    // 18 for secret information, else the field's 90 characters.
    static int typingLimit(Mode mode);

    // Reads a title; empty text when the row or the field is missing.
    static QString readTitle(const db::Database& db, int field);
    // Stores a title (Null when empty) in one transaction; adds the row
    // when the table has none.
    static void storeTitle(const db::Database& db, int field, const QString& title);

Q_SIGNALS:
    void stored(int field, const QString& title);

public Q_SLOTS:
    // "Bunu kullan" (also Enter).
    void useTitle();

protected:
    bool event(QEvent* e) override;

private:
    db::Database m_db;
    int m_field;
    Mode m_mode;
    QLineEdit* m_edit = nullptr;
    bool m_asking = false; // a question box of our own takes the activation
};

} // namespace ajanda::gui
