#pragma once

#include "core/WindowRegistry.h"
#include "reminders/Alarms.h"

#include <QDate>
#include <QString>
#include <QLabel>
#include <QWidget>

class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

namespace ajanda::reminders {

// "Yapmanız gereken iş var...": the alert of a due minute. A top-level
// window of fixed size, centred on the screen and kept above the others, so
// it shows while the main window lives in the tray. It lists the minute's
// work, blinks its banner and plays the reminder sound once a second as
// many times as "sesuyar"/"sesuyar" says. While open it is registered as
// WindowRegistry::ReminderAlert. "Kapat" (and Esc) latches the minute in
// alarms(); any other way of closing leaves it clear, so the alert comes
// back at the next tick of seconds 00 to 05.
class AlertWindow : public QWidget {
    Q_OBJECT
public:
    explicit AlertWindow(QWidget* parent = nullptr);
    ~AlertWindow() override;

    // The open alert, or a new one; shown (an open one only comes forward)
    // and loaded with the current minute (hatirlat).
    static AlertWindow* showDue();
    static AlertWindow* current();

    QLabel* dateLabel() const { return m_date; }
    QLabel* timeLabel() const { return m_time; }
    QLabel* banner() const { return m_banner; }
    QWidget* shape(int i) const { return i == 0 ? m_shape1 : m_shape2; }
    QTableView* grid() const { return m_grid; }
    QPushButton* silenceButton() const { return m_silence; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* closeButton() const { return m_close; }
    const AlarmSound& sound() const { return m_sound; }
    QTimer* secondTimer() const { return m_timer; }
    QDate shownDate() const { return m_shownDate; }
    QString shownMinute() const { return m_shownMinute; }
    int rowCount() const;

    // One second of the alert: the banner blinks, then the sound step.
    void secondStep();

public Q_SLOTS:
    void hatirlat(); // (re)loads the due rows of the current minute
    void sil();      // "Sil": deletes the selected row
    void kapat();    // "Kapat", Esc: latches the minute and closes
    void sesikapat(); // the default button: no more sound for this alert

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    // The rows of the minute shown; false when none remain.
    bool reload();
    void onRemindersChanged();
    void playStep();

    QLabel* m_date = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_banner = nullptr;
    QLabel* m_shape1 = nullptr;
    QLabel* m_shape2 = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
    QPushButton* m_silence = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_close = nullptr;
    QTimer* m_timer = nullptr;
    AlarmSound m_sound;
    bool m_blinkOn = false;
    bool m_centred = false;
    QDate m_shownDate;
    QString m_shownMinute;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::reminders
