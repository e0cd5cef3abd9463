#pragma once

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QDateEdit;
class QPushButton;

namespace ajanda::reminders {

// "iCalendar içe aktar": the period over which the recurring items of a
// calendar file are expanded, one reminder per occurrence. From and to
// dates, both included; "&Tamam" refuses an end before the start.
class ICalendarPeriodDialog : public QDialog {
    Q_OBJECT
public:
    struct Period {
        QDate from, to;
    };

    ICalendarPeriodDialog(const Period& proposed, QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    Period period() const;

    // Asks for the period (today and a year on are the usual proposal);
    // nullopt when cancelled. Tests answer through the chooser instead.
    static std::optional<Period> ask(QWidget* owner, const Period& proposed);
    using Chooser = std::function<std::optional<Period>(const Period& proposed)>;
    static Chooser setChooser(Chooser chooser); // returns the previous one

public Q_SLOTS:
    void accept() override; // "&Tamam"

private:
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};

} // namespace ajanda::reminders
