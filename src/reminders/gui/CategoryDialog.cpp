/*
 * A dialog listing the reminder categories from the book, each item holding its 1-based category
 * number, where the selected category's name can be changed. Selecting or clicking an item copies
 * its name into the name box; degistir writes the edited name to the book and, on success, to the
 * item and emits renamed. The m_busy flag marks that the dialog's own message or rename is
 * running, so changeEvent does not close the dialog on the activation loss it causes; any other
 * loss of activation closes it.
 */
#include "reminders/gui/CategoryDialog.h"

#include "core/Messenger.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"
#include "reminders/gui/CategoryIcons.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ajanda::reminders {

// The book is taken by value and moved into the member.
CategoryDialog::CategoryDialog(ReminderBook book, int current, QWidget* parent)
    : QDialog(parent), m_book(std::move(book))
{
    setObjectName(QStringLiteral("unutkategori"));
    setWindowTitle(QStringLiteral("Hatırlatılacak iş kategori tanımlama..."));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("kategoriler"));
    m_list->setAccessibleName(QStringLiteral("Kategoriler"));
    m_list->setIconSize(QSize(16, 16));
    auto* listLabel = new QLabel(QStringLiteral("&Kategoriler :"), this);
    listLabel->setBuddy(m_list);

    m_tanim = new QLineEdit(this);
    auto* nameLabel = gui::labelledField(QStringLiteral("Kategori &adı :"), m_tanim,
                                         {.name = "tanim", .accessibleName = QStringLiteral("Kategori adı"),
                                          .toolTip = {}, .maxLength = kMaxCategoryName});

    auto* change = gui::commandButton(QStringLiteral("&Değiştir"), "degistir", this);
    auto* close = gui::commandButton(QStringLiteral("Ka&pat"), "kapat", this);
    change->setDefault(true);
    change->setAutoDefault(true);

    const QStringList names = m_book.categoryNames();
    for (int i = 0; i < names.size(); ++i) {
        // Item i holds category number i + 1, used both for its icon and as the key passed to
        // renameCategory.
        auto* item = new QListWidgetItem(categoryIcon(i + 1), names.at(i), m_list);
        item->setData(Qt::UserRole, i + 1);
    }

    connect(m_list, &QListWidget::itemClicked, this, &CategoryDialog::copyName);
    connect(m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) { copyName(item); });
    connect(change, &QPushButton::clicked, this, &CategoryDialog::degistir);
    connect(m_tanim, &QLineEdit::returnPressed, this, &CategoryDialog::degistir);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(change);
    buttons->addWidget(close);
    auto* main = new QVBoxLayout(this);
    main->addWidget(listLabel);
    main->addWidget(m_list, 1);
    main->addWidget(nameLabel);
    main->addWidget(m_tanim);
    main->addLayout(buttons);
    setTabOrder(m_list, m_tanim);
    setTabOrder(m_tanim, change);
    setTabOrder(change, close);

    // A current outside 1..kCategoryCount falls back to the first category, e.g. 0 selects row 0;
    // copyName is called here too so the box is filled even if setting the row emits no
    // currentItemChanged.
    const int at = (current >= 1 && current <= kCategoryCount ? current : 1) - 1;
    m_list->setCurrentRow(at);
    copyName(m_list->item(at));
    resize(300, 420);
}

void CategoryDialog::copyName(QListWidgetItem* item)
{
    if (item)
        m_tanim->setText(item->text());
}

void CategoryDialog::degistir()
{
    QListWidgetItem* item = m_list->currentItem();
    // With no current item nothing happens.
    if (!item)
        return;
    const QString name = m_tanim->text().trimmed();
    // Set before the message box, so the activation it takes away does not close the dialog.
    m_busy = true;
    // An unchanged name, after trimming, is refused with a message and the focus goes back to the
    // box.
    if (name == item->text()) {
        core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Kategoride değişiklik yapmadınız..."),
                           QStringLiteral("48"), QStringLiteral("Hata"));
        m_busy = false;
        m_tanim->setFocus();
        return;
    }
    const int imajno = item->data(Qt::UserRole).toInt();
    // If the rename fails, the item and the box keep their text.
    const bool ok = gui::runAction([&] { m_book.renameCategory(imajno, name); });
    m_busy = false;
    if (!ok)
        return;
    // The shown name is cut to the category length limit and trimmed again, since the cut can
    // leave a trailing space; the box then matches the item.
    item->setText(name.left(kMaxCategoryName).trimmed());
    m_tanim->setText(item->text());
    Q_EMIT renamed(imajno);
}

void CategoryDialog::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Only a loss of activation while visible and not busy is looked at further.
    if (e->type() != QEvent::ActivationChange || isActiveWindow() || m_busy || !isVisible())
        return;
    // Losing activation to another window closes the dialog; a message box
    // of its own does not.
    QTimer::singleShot(0, this, [this] {
        // Checked again after the event loop turns, when activation has settled; an open modal
        // widget, such as the dialog's own message box, keeps it open.
        if (!isActiveWindow() && !m_busy && !QApplication::activeModalWidget() && isVisible())
            close();
    });
}

} // namespace ajanda::reminders
