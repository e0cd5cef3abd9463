#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ajanda::notlar {

// "Bul": the text to look for, the direction and case matching. "&Bul" is
// enabled only while the box holds text and asks the frame to search
// (findRequested); "İptal" and Esc close it, keeping the text and options.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& t);
    bool matchCase() const;
    void setMatchCase(bool on);
    bool down() const;
    void setDown(bool down);

    QLineEdit* textBox() const { return m_text; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* cancelButton() const { return m_cancel; }
    QCheckBox* caseBox() const { return m_case; }
    QRadioButton* downButton() const { return m_down; }
    QRadioButton* upButton() const { return m_up; }

Q_SIGNALS:
    void findRequested();

private:
    QLineEdit* m_text;
    QPushButton* m_find;
    QPushButton* m_cancel;
    QRadioButton* m_down;
    QRadioButton* m_up;
    QCheckBox* m_case;
};

} // namespace ajanda::notlar
