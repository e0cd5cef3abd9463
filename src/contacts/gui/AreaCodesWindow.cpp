/*
 * Shows two fixed-width lists, one filled from "tr.tlf" and one from "int.tlf", each with a
 * read-only box above it that copies the current line with tabs turned to spaces. The constructor
 * builds both columns through one lambda, fills the lists, and only then opens the window
 * registration. The close button and Esc both call kapat, which goes through closeEvent.
 * closeEvent releases the registration only when gui::closeWithEffect lets the window close.
 */
#include "contacts/gui/AreaCodesWindow.h"

#include "contacts/Telephone.h"
#include "core/Paths.h"
#include "core/gui/Effects.h"
#include "core/gui/widgets/Fields.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ajanda::contacts {

namespace {

const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::AreaCodes);

// Each code from the located data file becomes one line, padded by paddedCodeLine to `width`, in
// file order.
void fill(QListWidget* list, const QString& file, int width)
{
    for (const PhoneCode& c : readCodeFile(core::Paths::findDataFile(file)))
        list->addItem(paddedCodeLine(c, width));
}

} // namespace

AreaCodesWindow::AreaCodesWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(kRegistryName);
    setWindowTitle(QStringLiteral("Telefon kodları"));
    setAttribute(Qt::WA_DeleteOnClose);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The lambda hands the new box and list back through the reference parameters, which sets the
    // members. caption.chopped(2) drops the trailing " :", so "Ülke kodları :" becomes the
    // accessible name "Ülke kodları".
    auto column = [&](const QString& caption, const char* boxName, const char* listName, QLineEdit*& box, QListWidget*& list) {
        auto* v = new QVBoxLayout;
        box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setFont(fixed);
        list = new QListWidget(this);
        list->setFont(fixed);
        list->setObjectName(QString::fromLatin1(listName));
        QLabel* label = gui::labelledField(caption, list, {.name = listName, .accessibleName = caption.chopped(2)});
        gui::setUpField(box, {.name = boxName, .accessibleName = caption.chopped(2) + QStringLiteral(" (seçilen)")});
        v->addWidget(box);
        v->addWidget(label);
        v->addWidget(list, 1);
        // Lines from paddedCodeLine may contain tabs. The single-line box gets them as spaces.
        connect(list, &QListWidget::currentTextChanged, box, [box](const QString& t) {
            box->setText(QString(t).replace(QLatin1Char('\t'), QLatin1Char(' ')));
        });
        return v;
    };
    auto* lists = new QHBoxLayout;
    lists->addLayout(column(QStringLiteral("Türkiye alan kodları :"), "alankodu", "List1", m_areaBox, m_areas), 1);
    lists->addLayout(column(QStringLiteral("Ülke kodları :"), "ulkekodu", "List2", m_countryBox, m_countries), 1);

    auto* close = gui::commandButton(QStringLiteral("Ka&pat"), "kapat", this);
    connect(close, &QPushButton::clicked, this, &AreaCodesWindow::kapat);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);

    auto* root = new QVBoxLayout(this);
    root->addLayout(lists, 1);
    root->addLayout(bottom);
    resize(520, 420);

    fill(m_areas, QStringLiteral("tr.tlf"), AreaCodeWidth);
    fill(m_countries, QStringLiteral("int.tlf"), CountryCodeWidth);
    // The registration opens last, once both lists are filled.
    m_registration.open(kRegistryName, this);
}

AreaCodesWindow::~AreaCodesWindow() = default;

void AreaCodesWindow::kapat() { close(); }

void AreaCodesWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        kapat();
        return;
    }
    QWidget::keyPressEvent(e);
}

void AreaCodesWindow::closeEvent(QCloseEvent* e)
{
    // If the effect refuses, the close is ignored and the window stays registered. The
    // registration is released only on a real close.
    if (!gui::closeWithEffect(this, 40)) {
        e->ignore();
        return;
    }
    m_registration.release();
    QWidget::closeEvent(e);
}

} // namespace ajanda::contacts
