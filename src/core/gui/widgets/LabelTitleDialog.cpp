/*
 * A dialog that edits one stored label title. The constructor reads the current title with
 * readTitle and sizes the edit from the mode's typing limit. useTitle confirms an empty title,
 * writes it through storeTitle, then emits stored() before accepting, and event() rejects the
 * dialog when it loses the activation. m_asking ties the two together: while useTitle's own
 * question box is open, the deactivation it causes does not close the dialog.
 */
#include "core/gui/widgets/LabelTitleDialog.h"

#include "core/Messenger.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ajanda::gui {

namespace {

QString fieldName(int field)
{
    // Worked: field 7 gives the column ozeletiket7. Only numbers checked by validField reach this,
    // so the column name comes from a fixed set.
    return QStringLiteral("ozeletiket%1").arg(field);
}

bool validField(int field)
{
    return field >= 0 && field <= 13;
}

} // namespace

int LabelTitleDialog::typingLimit(Mode mode)
{
    switch (mode) {
    case Mode::ExchangeRate: return 23;
    case Mode::SecretInfo: return 18;
    case Mode::AddressBook: break;
    }
    return kFieldWidth;
}

LabelTitleDialog::LabelTitleDialog(db::Database db, int field, Mode mode, QWidget* parent)
    : QDialog(parent), m_db(std::move(db)), m_field(validField(field) ? field : 0), m_mode(mode)
{
    QString caption = QStringLiteral("Özel not etiket tanımlama...");
    QString prompt = QStringLiteral("Lütfen not etiket başlığını girin :");
    if (mode == Mode::ExchangeRate) {
        caption = QStringLiteral("Özel kur etiketi tanımlama");
        prompt = QStringLiteral("Lütfen özel kur etiket başlığını girin :");
    } else if (mode == Mode::SecretInfo) {
        caption = QStringLiteral("Gizli bilgi etiket tanımlama");
        prompt = QStringLiteral("Lütfen gizli bilgi etiket başlığını girin :");
    }
    setWindowTitle(caption);
    setObjectName(QStringLiteral("ozeletiketDialog"));

    auto* label = new QLabel(prompt, this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("etiket"));
    // Typing stops at the mode's limit; a longer title stored earlier is
    // still shown whole and can be shortened.
    const QString current = readTitle(m_db, m_field);
    // Worked for a rate (limit 23): a stored 40-character title gives a maximum of 40. A stored
    // 120-character one gives min(120, 90) = 90 and is cut to 90 characters.
    m_edit->setMaxLength(std::max<int>(typingLimit(mode), std::min<int>(int(current.size()), kFieldWidth)));
    m_edit->setText(current.left(kFieldWidth));
    m_edit->selectAll();
    label->setBuddy(m_edit);
    // The prompt loses its trailing " :" to become the accessible name.
    m_edit->setAccessibleName(prompt.chopped(2).trimmed());

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* use = buttons->addButton(QStringLiteral("&Bunu kullan"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("İ&ptal"), QDialogButtonBox::RejectRole);
    use->setObjectName(QStringLiteral("bunukullan"));
    cancel->setObjectName(QStringLiteral("iptal"));
    use->setDefault(true);
    connect(use, &QPushButton::clicked, this, &LabelTitleDialog::useTitle);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label);
    lay->addWidget(m_edit);
    lay->addWidget(buttons);
}

QString LabelTitleDialog::readTitle(const db::Database& db, int field)
{
    if (!validField(field))
        return {};
    return db.scalar(QStringLiteral("SELECT %1 FROM ozeletiket LIMIT 1").arg(fieldName(field))).toString();
}

void LabelTitleDialog::storeTitle(const db::Database& db, int field, const QString& title)
{
    if (!validField(field))
        return;
    // An empty title is stored as Null; a longer one is cut to the field width.
    const QVariant value = title.isEmpty() ? QVariant() : QVariant(title.left(kFieldWidth));
    db::Transaction t = db.transaction();
    // With no row yet, the title goes into a new row with only this column set; otherwise the
    // column is set in the existing rows.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ozeletiket")).toInt() == 0)
        db.execute(QStringLiteral("INSERT INTO ozeletiket (%1) VALUES (?)").arg(fieldName(field)), {value});
    else
        db.execute(QStringLiteral("UPDATE ozeletiket SET %1 = ?").arg(fieldName(field)), {value});
    t.commit();
}

void LabelTitleDialog::useTitle()
{
    const QString title = m_edit->text().trimmed();
    if (title.isEmpty()) {
        // Raised around the question, so that the box taking the activation does not make event()
        // reject the dialog.
        m_asking = true;
        const core::Answer a = core::askQuestion(QStringLiteral("Bu not için etiket girmek istemediğinize emin misiniz ???"),
                                                 QStringLiteral("Onayla"));
        m_asking = false;
        if (a != core::Answer::Yes) {
            m_edit->setFocus();
            return;
        }
    }
    try {
        storeTitle(m_db, m_field, title);
    } catch (const db::DbError& e) {
        // On a database error the dialog stays open with the typed title, so the user can try
        // again or cancel.
        core::PelkYardimci(QStringLiteral("Surprised"), e.numbered(), QStringLiteral("16"), QStringLiteral("Hata"));
        return;
    }
    Q_EMIT stored(m_field, title);
    accept();
}

bool LabelTitleDialog::event(QEvent* e)
{
    // Losing the activation closes without saving, as "İptal" does.
    if (e->type() == QEvent::WindowDeactivate && !m_asking && isVisible())
        QMetaObject::invokeMethod(this, [this] {
            if (isVisible() && !m_asking && !isActiveWindow())
                reject();
        }, Qt::QueuedConnection);
    return QDialog::event(e);
}

} // namespace ajanda::gui
