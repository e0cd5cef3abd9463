#pragma once

#include "core/WindowRegistry.h"
#include "tools/SecretInfo.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace ajanda::gui {
class MaskedLineEdit;
}

namespace ajanda::tools {

class SecretTitleModel;

// "Gizli bilgilerim": the secret records behind their own password. Two
// pages in the same place: the password page (first time: set the password;
// afterwards: enter it; once accepted, change it or go on with ">>>") and the
// records page (a title, seven lines whose captions the user names, a note).
// The contents are sealed by SecretInfo; the data key is held only while
// the window is open and wiped when it closes, and the report previews
// opened from it (the records in clear) close with it.
//
// Keys: Enter in the password box is the first button, a space there is
// ignored; Esc closes; F3 in a line opens its caption's title dialog (as a
// click on the caption does).
//
// Registered as WindowRegistry::Secret while open. Named procedures:
// etikettazele (the seven captions, also on labelTitlesChanged) and
// gizlitazele (the title list).
class SecretWindow : public QWidget {
    Q_OBJECT
public:
    explicit SecretWindow(QWidget* parent = nullptr);
    ~SecretWindow() override;

    const SecretInfo& store() const { return m_store; }
    bool recordsShown() const;

    gui::MaskedLineEdit* passwordBox() const { return m_password; }
    QPushButton* firstButton() const { return m_first; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* enterButton() const { return m_enter; }
    QLabel* explanation() const { return m_explanation; }
    QLabel* prompt() const { return m_prompt; }
    QLabel* acceptedLine() const { return m_accepted; }

    QComboBox* titleBox() const { return m_title; }
    gui::MaskedLineEdit* line(int i) const { return m_lines[size_t(i)]; }
    QPushButton* caption(int i) const { return m_captions[size_t(i)]; }
    QPlainTextEdit* noteBox() const { return m_note; }
    QPushButton* button(const QString& objectName) const;

public Q_SLOTS:
    // Named procedures.
    void etikettazele();
    void gizlitazele();

    // Commands.
    void ilkDugme();        // "Şifremi kaydet" / "Tamam"
    void sifreDegistir();   // "Şifremi değiştir"
    void gir();             // ">>>"
    void gizleGoster();     // "Gizle / göster"
    void kaydet();          // "Kaydet / Düzelt"
    void sil();             // "Sil"
    void yeni();            // "Yeni"
    void rapor();           // "Rapor"
    void baslikAra();       // looks the typed title up

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* buildPasswordPage();
    QWidget* buildRecordsPage();
    void showAccepted();
    void clearBoxes();
    void openCaptionDialog(int i);
    QString typedTitle() const;

    SecretInfo m_store;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_explanation = nullptr;
    QLabel* m_prompt = nullptr;
    gui::MaskedLineEdit* m_password = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_enter = nullptr;
    QLabel* m_accepted = nullptr;

    QComboBox* m_title = nullptr;
    SecretTitleModel* m_titles = nullptr;
    std::array<QPushButton*, kSecretLineCount> m_captions{};
    std::array<gui::MaskedLineEdit*, kSecretLineCount> m_lines{};
    QPlainTextEdit* m_note = nullptr;
    QList<QPointer<QWidget>> m_previews; // the report previews opened from here
    QString m_damagedShown; // the title whose damage was last reported
    bool m_shownOnce = false;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::tools
