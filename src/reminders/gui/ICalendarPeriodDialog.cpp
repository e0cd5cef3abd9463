/*
 * Asks for the from and to dates over which recurring calendar entries are expanded. The
 * constructor fills two date boxes with the proposed period, accept keeps the dialog open while
 * the end is earlier than the start, and period reads both boxes. ask either hands the proposal to
 * a static chooser function, when one is set, or runs the dialog modally and returns its period,
 * or nullopt on rejection. setChooser swaps that function and returns the previous one so a caller
 * can put it back.
 */
#include "reminders/gui/ICalendarPeriodDialog.h"

#include "core/Messenger.h"
#include "core/gui/widgets/Fields.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ajanda::reminders {

namespace {
// A function-local static, empty until setChooser stores one, shared by every call of ask.
ICalendarPeriodDialog::Chooser& chooser()
{
    static ICalendarPeriodDialog::Chooser c;
    return c;
}
} // namespace

ICalendarPeriodDialog::ICalendarPeriodDialog(const Period& proposed, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("icaldonem"));
    setWindowTitle(QStringLiteral("iCalendar içe aktar"));

    auto* intro = new QLabel(QStringLiteral("Dosyada tekrarlanan kayıtlar var. Bunların aşağıdaki tarihler arasına "
                                            "düşen her tekrarı ayrı bir hatırlatılacak iş olarak alınacak."),
                             this);
    intro->setWordWrap(true);

    m_from = gui::dateBox("baslangic", QStringLiteral("Başlangıç tarihi"), this);
    m_to = gui::dateBox("bitis", QStringLiteral("Bitiş tarihi"), this);
    auto* fromLabel = new QLabel(QStringLiteral("&Başlangıç tarihi :"), this);
    fromLabel->setBuddy(m_from);
    auto* toLabel = new QLabel(QStringLiteral("Bi&tiş tarihi :"), this);
    toLabel->setBuddy(m_to);
    // The proposal goes into the boxes as it is; an inverted proposal is only caught when the user
    // accepts.
    m_from->setDate(proposed.from);
    m_to->setDate(proposed.to);

    auto* ok = gui::commandButton(QStringLiteral("&Tamam"), "tamam", this);
    auto* cancel = gui::commandButton(QStringLiteral("İ&ptal"), "iptal", this);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    // Connected to the overridden accept so the order check runs; ok is also the default button,
    // so Enter in a date box reaches the same check.
    connect(ok, &QPushButton::clicked, this, &ICalendarPeriodDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(fromLabel, 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(toLabel, 1, 0);
    grid->addWidget(m_to, 1, 1);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(intro);
    main->addLayout(grid);
    main->addStretch();
    main->addLayout(buttons);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, ok);
    setTabOrder(ok, cancel);
    m_from->setFocus();
    resize(380, 180);
}

ICalendarPeriodDialog::Period ICalendarPeriodDialog::period() const
{
    return {m_from->date(), m_to->date()};
}

void ICalendarPeriodDialog::accept()
{
    // Equal dates pass as a one-day period; from the 5th to the 4th of a month is refused and
    // focus goes to the end box.
    if (m_to->date() < m_from->date()) {
        core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Bitiş tarihi başlangıç tarihinden önce olamaz..."),
                           QStringLiteral("16"), QStringLiteral("Hata"));
        m_to->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<ICalendarPeriodDialog::Period> ICalendarPeriodDialog::ask(QWidget* owner, const Period& proposed)
{
    // With a chooser set no dialog is built, and the chooser's answer is returned without the
    // accept check.
    if (chooser())
        return chooser()(proposed);
    ICalendarPeriodDialog d(proposed, owner);
    // Cancel, Escape and closing the window all give nullopt.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.period();
}

ICalendarPeriodDialog::Chooser ICalendarPeriodDialog::setChooser(Chooser c)
{
    // Passing an empty Chooser brings back the modal dialog.
    Chooser old = std::move(chooser());
    chooser() = std::move(c);
    return old;
}

} // namespace ajanda::reminders
