/*
 * Edits the latest rates and shows the worth totals. Each RateBox holds one rate as grouped money
 * text: it keeps its text on focus-in, restores it when left empty, appends 000 on "+", and
 * reverts an edit that is not an amount, emitting rateEdited whenever its text changes. RatePanel
 * lays out the fourteen currency boxes and then the gold box, turns a rate index into a slot, and
 * re-emits each box's edit with that index. TotalsPanel lays out four labels and fills them from a
 * Valuation.
 */
#include "trade/gui/RatePanel.h"

#include "core/Formats.h"
#include "core/gui/widgets/AmountEdit.h"
#include "core/gui/widgets/Fields.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace ajanda::trade {

namespace {

// Holds, for one slot, the caption shown, the widget's object name, and the text used for both its
// accessible name and its tooltip.
struct PanelRate {
    const char* caption;
    const char* name;
    const char* accessible;
};
// USD .. ECU, then the gold.
const PanelRate kPanelRates[ECU + 2] = {
    {"USD:", "kusd", "ABD doları kuru"},     {"DM :", "kdm", "Alman markı kuru"},
    {"STRL:", "kstrl", "İngiliz sterlini kuru"}, {"JPY :", "kjpy", "Japon yeni kuru"},
    {"FFR :", "kffr", "Fransız frangı kuru"},  {"SFR :", "ksfr", "İsviçre frangı kuru"},
    {"AD :", "kad", "Avustralya doları kuru"}, {"HFL :", "khfl", "Hollanda florini kuru"},
    {"DK :", "kdk", "Danimarka kronu kuru"},   {"KD :", "kkd", "Kanada doları kuru"},
    {"ASL :", "kasl", "Avusturya şilini kuru"}, {"IL :", "kil", "İtalyan lireti kuru"},
    {"BFR :", "kbfr", "Belçika frangı kuru"},  {"EURO:", "kecu", "Euro kuru"},
    {"ALTIN", "khas", "Bir gram altının TL değeri"},
};

int slotOf(int index)
{
    // Currency indices already equal their slot; only HAS moves, to the last slot ECU + 1 after
    // the fourteen currencies.
    return index == HAS ? ECU + 1 : index;
}

} // namespace

// ---------------------------------------------------------------- rate box

RateBox::RateBox(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    // Nineteen characters, matching the maxLength passed to labelledField for every rate box.
    setMaxLength(19);
    connect(this, &QLineEdit::textEdited, this, &RateBox::edited);
}

double RateBox::rate() const
{
    bool ok = false;
    // Text that does not parse reads as a rate of 0, the same as no rate.
    const double v = core::parseAmount(text().trimmed(), &ok);
    return ok ? v : 0.0;
}

void RateBox::focusInEvent(QFocusEvent* e)
{
    // The text at focus-in is what an emptied or invalid edit returns to.
    m_kept = text();
    QLineEdit::focusInEvent(e);
}

void RateBox::focusOutEvent(QFocusEvent* e)
{
    // setText does not emit textEdited, so rateEdited is emitted here by hand to report the
    // restored figure.
    if (text().trimmed().isEmpty() && !m_kept.isEmpty()) {
        setText(m_kept);
        Q_EMIT rateEdited();
    }
    QLineEdit::focusOutEvent(e);
}

void RateBox::keyPressEvent(QKeyEvent* e)
{
    if (e->text() == QLatin1String("+")) {
        // "+" appends "000", as in every amount box.
        const QString s = gui::AmountEdit::grouped(text() + QStringLiteral("000"));
        // If grouping makes the text longer than maxLength, it beeps and leaves the text as it
        // was.
        if (s.size() > maxLength()) {
            QApplication::beep();
            return;
        }
        setText(s);
        Q_EMIT rateEdited();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void RateBox::edited(const QString& text)
{
    if (text.isEmpty())
        return; // the kept figure comes back when the focus leaves
    // An edit that is not a typed amount, or that regroup refuses, beeps and puts back the
    // focus-in text with the cursor at its end. It still reports the change.
    if (!gui::AmountEdit::isTypedAmount(text) || !gui::AmountEdit::regroup(this)) {
        QApplication::beep();
        setText(m_kept);
        end(false);
        Q_EMIT rateEdited();
        return;
    }
    Q_EMIT rateEdited();
}

// ---------------------------------------------------------------- rate panel

RatePanel::RatePanel(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("kurlar"));
    setAccessibleName(QStringLiteral("Son kurlar"));
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < ECU + 2; ++i) {
        const PanelRate& r = kPanelRates[i];
        auto* box = new RateBox(this);
        auto* caption = gui::labelledField(QString::fromUtf8(r.caption), box,
                                           {.name = r.name,
                                            .accessibleName = QString::fromUtf8(r.accessible),
                                            .toolTip = QString::fromUtf8(r.accessible),
                                            .maxLength = 19});
        box->setStyleSheet(QStringLiteral("QLineEdit { background: blue; color: white; }"));
        box->setMinimumWidth(100);
        grid->addWidget(caption, i, 0);
        grid->addWidget(box, i, 1);
        m_boxes[i] = box;
        // The last slot stands for HAS, so the panel's signal carries the rate index, not the
        // slot.
        const int index = i == ECU + 1 ? int(HAS) : i;
        connect(box, &RateBox::rateEdited, this, [this, index] { Q_EMIT rateEdited(index); });
    }
    // Tab order follows the grid from top to bottom.
    for (int i = 1; i < ECU + 2; ++i)
        QWidget::setTabOrder(m_boxes[i - 1], m_boxes[i]);
}

void RatePanel::showRates(const RateRow& row, bool found)
{
    // With no row found, the title is cleared and every box shows 0 in money format.
    setTitle(found ? core::formatDate(row.tarih) : QString());
    for (int i = 0; i < ECU + 2; ++i) {
        const int index = i == ECU + 1 ? int(HAS) : i;
        m_boxes[i]->setText(core::formatMoney(found ? row.rate(index) : 0.0));
    }
}

RateBox* RatePanel::box(int index) const
{
    const int s = slotOf(index);
    // An index outside the slots gives nullptr, and rate() then reads 0.
    return s >= 0 && s < ECU + 2 ? m_boxes[s] : nullptr;
}

double RatePanel::rate(int index) const
{
    const RateBox* b = box(index);
    return b ? b->rate() : 0.0;
}

CurrencyRates RatePanel::currencyRates() const
{
    CurrencyRates r{};
    // Slots USD..ECU coincide with the rate indices, so the gold box is left out.
    for (int i = USD; i <= ECU; ++i)
        r[size_t(i)] = m_boxes[i]->rate();
    return r;
}

// ---------------------------------------------------------------- totals

TotalsPanel::TotalsPanel(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("toplamlar"));
    setAccessibleName(QStringLiteral("Varlıklarım"));
    setStyleSheet(QStringLiteral("QGroupBox#toplamlar { background: red; border: 1px solid darkred; margin-top: 0px; } "
                                 "QGroupBox#toplamlar QLabel { background: red; color: white; }"));
    struct Figure {
        const char* caption;
        const char* name;
        const char* tip;
    };
    const Figure figures[4] = {
        {"Dövizler  :", "toplam", "Dövizlerimin toplam TL karşılığı"},
        {"Diğer  :", "toplam2",
         "Döviz haricindeki tüm mallarınızın toplam TL karşılığı (Stok birim alış ve stok kalanı baz alınır)"},
        {"Kasa :", "kasa", "Kasamdaki nakit TL"},
        {"Toplam :", "tumtop", "Dövizlerim + mallarımın toplam TL karşılığı + kasadaki TL"},
    };
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(figures[i].caption), this);
        auto* value = new QLabel(QStringLiteral("0"), this);
        value->setObjectName(QString::fromLatin1(figures[i].name));
        // The accessible name is the caption without its colon and blanks.
        value->setAccessibleName(caption->text().remove(QLatin1Char(':')).trimmed());
        value->setToolTip(QString::fromUtf8(figures[i].tip));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(90);
        // Only the grand total is bold.
        if (i == 3) {
            QFont f = value->font();
            f.setBold(true);
            value->setFont(f);
        }
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
        m_figures[i] = value;
    }
}

void TotalsPanel::showValuation(const Valuation& v)
{
    // The label order matches figures: currencies, others, cash, total.
    m_figures[0]->setText(v.currenciesText());
    m_figures[1]->setText(v.othersText());
    m_figures[2]->setText(v.cashText());
    m_figures[3]->setText(v.totalText());
}

} // namespace ajanda::trade
