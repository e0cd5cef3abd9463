/*
 * Builds the modeless find box and exposes its values through getters and setters for the frame to
 * read and restore; the frame learns of a search only through findRequested. İptal and Esc only
 * reject the dialog, so its widgets keep their text and options for the next opening.
 */
#include "notlar/gui/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ajanda::notlar {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("Bul"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(false);

    auto* caption = new QLabel(QStringLiteral("Aranacak &bilgi :"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("aranan"));
    m_text->setAccessibleName(QStringLiteral("Aranacak bilgi"));
    caption->setBuddy(m_text);

    m_find = new QPushButton(QStringLiteral("&Bul"), this);
    // As the default button, Bul is pressed by Enter in the text box; it starts disabled because
    // the box starts empty.
    m_find->setDefault(true);
    m_find->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("İptal"), this);
    // With auto-default off, İptal never becomes the default on taking the focus, so Enter keeps
    // pressing Bul.
    m_cancel->setAutoDefault(false);

    auto* direction = new QGroupBox(QStringLiteral("Arama yönü"), this);
    m_down = new QRadioButton(QStringLiteral("&Aşağıya"), direction);
    m_up = new QRadioButton(QStringLiteral("&Yukarıya"), direction);
    m_down->setChecked(true);
    auto* dirLay = new QHBoxLayout(direction);
    dirLay->addWidget(m_down);
    dirLay->addWidget(m_up);

    m_case = new QCheckBox(QStringLiteral("Büyük harf/küçük harf eşleştir"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(m_find, 0, 2);
    grid->addWidget(m_case, 1, 0, 1, 1);
    grid->addWidget(direction, 1, 1);
    grid->addWidget(m_cancel, 1, 2, Qt::AlignTop);
    grid->setColumnMinimumWidth(1, 220);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_text, m_find);
    setTabOrder(m_find, m_case);
    setTabOrder(m_case, m_down);
    setTabOrder(m_down, m_up);
    setTabOrder(m_up, m_cancel);

    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& t) { m_find->setEnabled(!t.isEmpty()); });
    connect(m_find, &QPushButton::clicked, this, [this] {
        // The text is checked again at the press, so findRequested is never emitted with an empty
        // box.
        if (!m_text->text().isEmpty())
            Q_EMIT findRequested();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString FindDialog::text() const { return m_text->text(); }
void FindDialog::setText(const QString& t)
{
    m_text->setText(t);
    // Selecting the restored text lets the next typed characters replace it.
    m_text->selectAll();
}
bool FindDialog::matchCase() const { return m_case->isChecked(); }
void FindDialog::setMatchCase(bool on) { m_case->setChecked(on); }
bool FindDialog::down() const { return m_down->isChecked(); }
// The two radio buttons share a parent and so exclude each other: checking one clears the other.
void FindDialog::setDown(bool down) { (down ? m_down : m_up)->setChecked(true); }

} // namespace ajanda::notlar
