#pragma once

#include "core/WindowRegistry.h"
#include "tools/AgendaFiles.h"

#include <QLineEdit>
#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace ajanda::tools {

// The registry name of the agenda files window (the main window's commands
// "yeniaj", "ajandaac", "verial" and "dosyalarac" go by it).
inline constexpr const char* kAgendaFilesName = "dosyalar";

// The name box of a new agenda: only 0-9, A-Z and a-z, at most 20
// characters, whether typed or pasted.
class AgendaNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AgendaNameEdit(QWidget* parent = nullptr);

private:
    void keepAllowed(const QString& text);
};

// "Yeni Ajanda": three pages sharing one place, chosen from the list bar
// "Seçenekler": a new agenda made from the open one, another agenda opened
// in its place, records taken from another agenda. The work is done by
// AgendaFiles / DataTransfer; this window asks the questions.
class AgendaFilesWindow : public QWidget {
    Q_OBJECT
public:
    enum Page { NewAgenda = 0, OpenAgenda = 1, TakeData = 2, Close = 3 };

    explicit AgendaFilesWindow(QWidget* parent = nullptr);
    ~AgendaFilesWindow() override;

    int currentPage() const;
    QListWidget* listBar() const { return m_bar; }
    QLineEdit* nameBox() const { return m_name; }
    QRadioButton* newOption(NewAgendaMode mode) const { return m_newModes[size_t(mode)]; }
    QCheckBox* newKindBox(RecordKind kind) const { return m_newKinds[size_t(kind)]; }
    QPushButton* prepareButton() const { return m_prepare; }
    QLabel* activeAgendaLabel() const { return m_active; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* sourceButton() const { return m_sourceButton; }
    QLabel* sourceLabel() const { return m_source; }
    QRadioButton* takeChosenOption() const { return m_takeChosen; }
    QRadioButton* takeAllOption() const { return m_takeAll; }
    QCheckBox* takeKindBox(RecordKind kind) const { return m_takeKinds[size_t(kind)]; }
    QPushButton* takeButton() const { return m_take; }

    // Test seams: the opening-password dialog for another agenda's stored
    // password (true once it was entered rightly) and the sound player.
    void setPasswordAsker(std::function<bool(const QString& stored)> ask) { m_askPassword = std::move(ask); }
    void setSoundHook(std::function<void(const QString&)> hook) { m_sound = std::move(hook); }

public Q_SLOTS:
    void sayfasec(int page);
    void Ayeniajanda();
    void Aajandaac();
    void Averial();
    void hazirla();     // "Hazırla"
    void ajandaac();    // "Ajanda Aç"
    void kaynaksec();   // "Veri alınacak dosya"
    void verial();      // "Ajanda Al"

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* buildNewPage();
    QWidget* buildOpenPage();
    QWidget* buildTakePage();
    void showPage(int page);
    void checked();
    // `ajdosyaac`: the file dialog and its checks; empty when cancelled or refused.
    QString ajdosyaac();
    SwitchHooks switchHooks();
    void closeOthers();
    NewAgendaRequest newRequest() const;
    KindSet takeKinds() const;

    QListWidget* m_bar = nullptr;
    QStackedWidget* m_pages = nullptr;
    AgendaNameEdit* m_name = nullptr;
    std::array<QRadioButton*, 3> m_newModes{};
    std::array<QCheckBox*, kRecordKindCount> m_newKinds{};
    QPushButton* m_prepare = nullptr;
    QLabel* m_active = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_sourceButton = nullptr;
    QLabel* m_source = nullptr;
    QString m_sourcePath;
    QRadioButton* m_takeChosen = nullptr;
    QRadioButton* m_takeAll = nullptr;
    std::array<QCheckBox*, kRecordKindCount> m_takeKinds{};
    QPushButton* m_take = nullptr;
    bool m_settingBoxes = false;
    std::function<bool(const QString&)> m_askPassword;
    std::function<void(const QString&)> m_sound;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::tools
