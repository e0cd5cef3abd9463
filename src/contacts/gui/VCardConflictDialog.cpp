/*
 * Asks what to do with a vCard whose key matches a stored record. The dialog lays out the two
 * records' fields side by side; each of the three choice buttons stores that choice with the
 * apply-to-all state and accepts, while the stop button rejects. askConflict either runs the
 * dialog or calls a replacement prompt kept in a function-local static, which setConflictPrompt
 * swaps. A rejected dialog comes back as Stop without apply-to-all.
 */
#include "contacts/gui/VCardConflictDialog.h"

#include "core/gui/widgets/Fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ajanda::contacts {

namespace {

// The prompt lives in a function-local static and stays empty until setConflictPrompt gives it a
// callable.
ConflictPrompt& prompt()
{
    static ConflictPrompt p;
    return p;
}

QString value(const AddressValues& v, const char* field)
{
    return v.value(QString::fromLatin1(field)).toString();
}

QString nameOf(const AddressValues& v)
{
    // The name cell shows the key built from the first and last names, with an empty third part.
    return recordKey(value(v, "adi"), value(v, "soyadi"), {});
}

} // namespace

VCardConflictDialog::VCardConflictDialog(const AddressValues& incoming, const AddressValues& existing, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("vcardcakisma"));
    setWindowTitle(vcardImportTitle());
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* question = new QLabel(
        QStringLiteral("\"%1\" adlı kayıt adres defterinde zaten var. Dosyadaki kart ne yapılsın?").arg(recordKey(incoming)), this);
    question->setObjectName(QStringLiteral("soru"));
    question->setWordWrap(true);
    question->setTextFormat(Qt::PlainText);
    outer->addWidget(question);

    // The stored record and the card side by side.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    const auto heading = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    grid->addWidget(heading(QStringLiteral("Kayıtlı kayıt")), 0, 1);
    grid->addWidget(heading(QStringLiteral("Dosyadaki kart")), 0, 2);
    struct Row {
        const char* caption;
        const char* field;
    };
    // The first row has no field and shows the name through nameOf; every other row reads one
    // field.
    const Row rows[] = {{"Adı Soyadı", nullptr}, {"Firma", "firma"},        {"İş telefonu", "tel1"},
                        {"Cep telefonu", "cep"}, {"E-mail", "email"},       {"Şehir", "sehir"},
                        {"Ev telefonu", "evtel1"}, {"Ev e-mail", "email2"}, {"Doğum günü", "tarih1"}};
    int r = 1;
    for (const Row& row : rows) {
        const auto text = [&row](const AddressValues& v) {
            if (!row.field)
                return nameOf(v);
            const QVariant x = v.value(QString::fromLatin1(row.field));
            // Dates show as day.month.year, e.g. 5 March 1990 as 05.03.1990; other values use
            // their text form.
            return x.typeId() == QMetaType::QDate ? x.toDate().toString(QStringLiteral("dd.MM.yyyy")) : x.toString();
        };
        const QString a = text(existing);
        const QString b = text(incoming);
        // A row with both sides empty is left out, and r only advances for shown rows, so the grid
        // has no gaps.
        if (a.isEmpty() && b.isEmpty())
            continue;
        auto* caption = new QLabel(QString::fromUtf8(row.caption) + QStringLiteral(" :"), this);
        auto* left = new QLabel(a, this);
        auto* right = new QLabel(b, this);
        for (QLabel* l : {left, right}) {
            l->setTextFormat(Qt::PlainText);
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        // A screen reader reads the side and the caption with the value.
        left->setAccessibleName(QStringLiteral("Kayıtlı kayıt, %1: %2").arg(QString::fromUtf8(row.caption), a));
        right->setAccessibleName(QStringLiteral("Dosyadaki kart, %1: %2").arg(QString::fromUtf8(row.caption), b));
        // The card's value is set in italics where it differs from the stored one, marking what
        // Replace would change.
        if (a != b) {
            QFont f = right->font();
            f.setItalic(true);
            right->setFont(f);
        }
        grid->addWidget(caption, r, 0);
        grid->addWidget(left, r, 1);
        grid->addWidget(right, r, 2);
        ++r;
    }
    // The two value columns share the extra width equally; the caption column stays at its natural
    // width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid);

    m_all = new QCheckBox(QStringLiteral("&Tümüne uygula"), this);
    m_all->setObjectName(QStringLiteral("tumune"));
    m_all->setToolTip(QStringLiteral("Bu dosyada sonra gelecek aynı adlı kartlar için de aynısı yapılır"));
    outer->addWidget(m_all);

    m_replace = gui::commandButton(QStringLiteral("&Değiştir"), "degistir", this,
                                   QStringLiteral("Kayıtlı kaydın bilgilerinin yerine karttakiler yazılır"));
    m_both = gui::commandButton(QStringLiteral("İkisini de &sakla"), "ikisi", this,
                                QStringLiteral("Kart, adının sonuna sıra numarası eklenerek yeni kayıt olarak alınır"));
    m_skip = gui::commandButton(QStringLiteral("&Atla"), "atla", this,
                                QStringLiteral("Kayıtlı kayıt olduğu gibi kalır, kart alınmaz"));
    m_stop = gui::commandButton(QStringLiteral("D&urdur"), "durdur", this,
                                QStringLiteral("İçe aktarma durdurulur; dosyadan hiçbir kart alınmaz"));
    // Enter skips: nothing stored is overwritten by a key pressed in passing.
    m_skip->setAutoDefault(true);
    m_skip->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_replace, m_both, m_skip, m_stop})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    connect(m_replace, &QPushButton::clicked, this, [this] { choose(ConflictChoice::Replace); });
    connect(m_both, &QPushButton::clicked, this, [this] { choose(ConflictChoice::KeepBoth); });
    connect(m_skip, &QPushButton::clicked, this, [this] { choose(ConflictChoice::Skip); });
    // Stop rejects, as Esc does, so both leave m_answer at its Stop default.
    connect(m_stop, &QPushButton::clicked, this, &QDialog::reject);

    // Tab runs from the apply-to-all box across the buttons in their on-screen order.
    setTabOrder(m_all, m_replace);
    setTabOrder(m_replace, m_both);
    setTabOrder(m_both, m_skip);
    setTabOrder(m_skip, m_stop);
    m_skip->setFocus();
    setMaximumWidth(900);
}

QPushButton* VCardConflictDialog::button(ConflictChoice c) const
{
    // Maps each choice to its button; the final nullptr is reached only by a value outside the
    // four enumerators.
    switch (c) {
    case ConflictChoice::Replace:
        return m_replace;
    case ConflictChoice::KeepBoth:
        return m_both;
    case ConflictChoice::Skip:
        return m_skip;
    case ConflictChoice::Stop:
        return m_stop;
    }
    return nullptr;
}

void VCardConflictDialog::choose(ConflictChoice c)
{
    // The apply-to-all state is read at the moment the button is clicked.
    m_answer = ConflictAnswer{c, m_all->isChecked()};
    accept();
}

ConflictPrompt setConflictPrompt(ConflictPrompt p)
{
    // std::exchange installs the new prompt and returns the old one, so a test can put it back
    // afterwards.
    return std::exchange(prompt(), std::move(p));
}

ConflictAnswer askConflict(QWidget* owner, const AddressValues& incoming, const AddressValues& existing)
{
    // A set prompt answers on its own: no dialog is built and the cursor is left alone.
    if (prompt())
        return prompt()(owner, incoming, existing);
    // The question waits for the user with the ordinary pointer.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    VCardConflictDialog d(incoming, existing, owner);
    const int shown = d.exec();
    // The override is removed right after exec returns, so the caller's wait cursor is back for
    // the rest of the import.
    QApplication::restoreOverrideCursor();
    // Any rejection, whether the stop button, Esc or closing the window, becomes Stop without
    // apply-to-all.
    return shown == QDialog::Accepted ? d.answer() : ConflictAnswer{ConflictChoice::Stop, false};
}

} // namespace ajanda::contacts
