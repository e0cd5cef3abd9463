/*
 * Builds the address bank's small windows: a base dialog that closes itself when it loses
 * activation, the link editor, the page-name dialog and the search dialog. The dialogs hold no
 * bank; they show the values they are given and report the user's commands as signals such as
 * saveRequested, nameChosen and findRequested, leaving any writing to the listener.
 * SelfClosingDialog deletes itself on close, so outside pointers to these dialogs need guarding. A
 * Hold taken while the dialog shows a message of its own keeps it open through that deactivation.
 * LinkDialog keeps its sample button in step with its boxes through updateSample.
 */
#include "urlbank/gui/BankDialogs.h"

#include "core/gui/widgets/Fields.h"
#include "urlbank/gui/IconSet.h"
#include "urlbank/gui/LinkButton.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ajanda::urlbank::gui {

namespace {

// Prefix for the sample button's caption; see updateSample for when it is used.
const QString kSix = QStringLiteral("      ");

} // namespace

// ---------------------------------------------------------------- self-closing

SelfClosingDialog::SelfClosingDialog(QWidget* parent) : QDialog(parent)
{
    // Deleted once closed and not modal, so the window behind stays usable while the dialog is
    // open.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
}

SelfClosingDialog::Hold::Hold(SelfClosingDialog* d) : m_dialog(d)
{
    // Holds nest as a counter: while any Hold lives, deactivation does not close the dialog, and a
    // null dialog makes the Hold do nothing.
    if (m_dialog)
        ++m_dialog->m_hold;
}

SelfClosingDialog::Hold::~Hold()
{
    if (m_dialog)
        --m_dialog->m_hold;
}

bool SelfClosingDialog::event(QEvent* e)
{
    // Losing activation schedules a close only when no Hold is alive and the dialog is showing.
    if (e->type() == QEvent::WindowDeactivate && m_hold == 0 && isVisible()) {
        // Closed once the event is over, unless a message of its own came up.
        QPointer<SelfClosingDialog> self(this);
        // The close runs from the event loop after this event finishes; QPointer covers the dialog
        // being deleted meanwhile, and the hold and visibility are checked again because a message
        // may have opened in between.
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_hold == 0 && self->isVisible())
                self->close();
        });
    }
    return QDialog::event(e);
}

// ---------------------------------------------------------------- define dialog

LinkDialog::LinkDialog(QWidget* parent) : SelfClosingDialog(parent)
{
    setObjectName(QStringLiteral("urltanim"));
    setWindowTitle(QStringLiteral("Url tanımla / değiştir"));

    m_title = new QLineEdit(this);
    auto* titleLabel = ajanda::gui::labelledField(
        QStringLiteral("Web sitesi &başlığı :"), m_title,
        {.name = "baslik", .accessibleName = QStringLiteral("Web sitesi başlığı"),
         .toolTip = QStringLiteral("Buton üzerinde yer alacak olan açıklama"), .maxLength = kTitleLength});
    m_url = new QLineEdit(this);
    auto* urlLabel = ajanda::gui::labelledField(
        QStringLiteral("&Web adresi :"), m_url,
        {.name = "url", .accessibleName = QStringLiteral("Web adresi"),
         .toolTip = QStringLiteral("Buton tıklandığında varsayılan tarayıcı ile açılacak olan URL"),
         .maxLength = kAddressLength});
    // Watched for focus-in so the cursor can be moved past the preset prefix; see eventFilter.
    m_url->installEventFilter(this);
    m_desc = new QPlainTextEdit(this);
    m_desc->setTabChangesFocus(true);
    // Three text lines tall plus 12 pixels of frame; for example, a 15-pixel line height gives 57
    // pixels.
    m_desc->setFixedHeight(m_desc->fontMetrics().height() * 3 + 12);
    auto* descLabel = ajanda::gui::labelledField(
        QStringLiteral("Web sitesi &tanımı :"), m_desc,
        {.name = "aciklama", .accessibleName = QStringLiteral("Web sitesi tanımı"),
         .toolTip = QStringLiteral("Mouse ile buton üzerine gelince mouse ipucu olarak gösterilecek site tanımı")});
    m_icons = new QListWidget(this);
    m_icons->setViewMode(QListView::IconMode);
    m_icons->setFlow(QListView::LeftToRight);
    m_icons->setWrapping(false);
    m_icons->setIconSize(QSize(16, 16));
    m_icons->setGridSize(QSize(30, 40));
    m_icons->setMovement(QListView::Static);
    m_icons->setFixedHeight(62);
    // Row n-1 holds icon n, with the number in UserRole; selectIcon and the selection handlers
    // rely on this order.
    for (int n = 1; n <= kIconCount; ++n) {
        auto* item = new QListWidgetItem(linkIcon(n), QString::number(n), m_icons);
        item->setData(Qt::UserRole, n);
    }
    auto* iconLabel = ajanda::gui::labelledField(
        QStringLiteral("Si&mge :"), m_icons,
        {.name = "simge", .accessibleName = QStringLiteral("Simge"),
         .toolTip = QStringLiteral("Buton üzerinde yer alacak olan simge")});
    m_category = new QLineEdit(this);
    m_category->setReadOnly(true);
    auto* categoryLabel = ajanda::gui::labelledField(
        QStringLiteral("Kate&gori :"), m_category,
        {.name = "kategori", .accessibleName = QStringLiteral("Kategori"),
         .toolTip = QStringLiteral("Sitenin eklendiği kategori")});
    m_sample = new LinkButton(-1, this);
    m_sample->setObjectName(QStringLiteral("ornek"));
    auto* sampleLabel = new QLabel(QStringLiteral("Ö&rnek :"), this);
    sampleLabel->setBuddy(m_sample);
    m_sample->setMinimumWidth(160);

    m_save = ajanda::gui::commandButton(QStringLiteral("&Ekle/Düzelt"), "ekle", this);
    m_delete = ajanda::gui::commandButton(QStringLiteral("&Sil"), "sil", this);
    m_copy = ajanda::gui::commandButton(QStringLiteral("&Kopyala"), "kopyala", this,
                                        QStringLiteral("Bu linki başka bir butona yapıştırmak için kopyala"));
    m_paste = ajanda::gui::commandButton(QStringLiteral("&Yapıştır"), "yapistir", this,
                                         QStringLiteral("Hafızadaki linki aktif butona yapıştır"));
    m_cancel = ajanda::gui::commandButton(QStringLiteral("İ&ptal"), "iptal", this);

    auto* grid = new QGridLayout;
    grid->addWidget(titleLabel, 0, 0);
    grid->addWidget(m_title, 0, 1);
    grid->addWidget(urlLabel, 1, 0);
    grid->addWidget(m_url, 1, 1);
    grid->addWidget(descLabel, 2, 0, Qt::AlignTop);
    grid->addWidget(m_desc, 2, 1);
    grid->addWidget(iconLabel, 3, 0, Qt::AlignTop);
    grid->addWidget(m_icons, 3, 1);
    grid->addWidget(categoryLabel, 4, 0);
    grid->addWidget(m_category, 4, 1);
    grid->addWidget(sampleLabel, 5, 0);
    grid->addWidget(m_sample, 5, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    auto* commands = new QVBoxLayout;
    for (QPushButton* b : {m_save, m_delete, m_copy, m_paste, m_cancel})
        commands->addWidget(b);
    commands->addStretch();

    auto* main = new QHBoxLayout(this);
    main->addLayout(grid, 1);
    main->addLayout(commands);

    QWidget* prev = m_title;
    // Chains each widget after the previous one: title, address, description, icons, category,
    // sample, then the command buttons.
    for (QWidget* w : {static_cast<QWidget*>(m_url), static_cast<QWidget*>(m_desc), static_cast<QWidget*>(m_icons),
                       static_cast<QWidget*>(m_category), static_cast<QWidget*>(m_sample),
                       static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_copy),
                       static_cast<QWidget*>(m_paste), static_cast<QWidget*>(m_cancel)}) {
        setTabOrder(prev, w);
        prev = w;
    }

    connect(m_title, &QLineEdit::textChanged, this, &LinkDialog::updateSample);
    connect(m_url, &QLineEdit::textChanged, this, &LinkDialog::updateSample);
    connect(m_desc, &QPlainTextEdit::textChanged, this, [this] {
        // The description box holds at most 150 characters.
        const QString t = m_desc->toPlainText();
        if (t.size() > kDescriptionLength) {
            m_desc->setPlainText(t.left(kDescriptionLength));
            m_desc->moveCursor(QTextCursor::End);
        }
        updateSample();
    });
    connect(m_icons, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_sample->setIconNumber(item->data(Qt::UserRole).toInt()); });
    connect(m_icons, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // Only changes made while the list has focus update the sample; programmatic changes from
        // selectIcon and clearBoxes set the sample themselves.
        if (item && m_icons->hasFocus())
            m_sample->setIconNumber(item->data(Qt::UserRole).toInt());
    });
    connect(m_sample, &QAbstractButton::clicked, this, &LinkDialog::sampleClicked);
    connect(m_save, &QPushButton::clicked, this, &LinkDialog::saveRequested);
    connect(m_delete, &QPushButton::clicked, this, &LinkDialog::deleteRequested);
    connect(m_copy, &QPushButton::clicked, this, &LinkDialog::copyRequested);
    connect(m_paste, &QPushButton::clicked, this, &LinkDialog::pasteRequested);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    clearBoxes({});
}

void LinkDialog::clearBoxes(const QString& category)
{
    m_title->clear();
    // The address box starts with the prefix, which isBlankAddress treats as blank.
    m_url->setText(QString::fromLatin1(kAddressPrefix));
    m_desc->clear();
    m_icons->setCurrentItem(nullptr);
    m_icons->clearSelection();
    m_sample->setIconNumber(0);
    m_category->setText(category);
    updateSample();
}

void LinkDialog::load(const Link& link, const QString& category, bool showIcon)
{
    setBoxes(link.baslik.trimmed(), link.url, link.aciklama, link.simge);
    // With showIcon false, the list still selects the link's icon, so selectedIcon returns it
    // while sampleIcon returns 0.
    if (!showIcon)
        m_sample->setIconNumber(0);
    m_category->setText(category);
}

void LinkDialog::setBoxes(const QString& title, const QString& address, const QString& description, int icon)
{
    m_title->setText(title);
    m_url->setText(address);
    m_desc->setPlainText(description);
    selectIcon(icon);
    // Each setText fires updateSample only when the text changes; this final call also covers
    // loading texts equal to those already shown.
    updateSample();
}

QString LinkDialog::title() const { return m_title->text(); }
QString LinkDialog::address() const { return m_url->text(); }
QString LinkDialog::description() const { return m_desc->toPlainText(); }
int LinkDialog::sampleIcon() const { return m_sample->iconNumber(); }

int LinkDialog::selectedIcon() const
{
    const QListWidgetItem* item = m_icons->currentItem();
    // The current item must also be selected; a current item left without a selection reads as 0.
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

void LinkDialog::selectIcon(int n)
{
    // Icon n is row n-1; any number outside 1..count, including 0 for Null, clears the choice and
    // the sample's icon.
    if (n >= 1 && n <= m_icons->count()) {
        QListWidgetItem* item = m_icons->item(n - 1);
        m_icons->setCurrentItem(item);
        item->setSelected(true);
        m_icons->scrollToItem(item);
        m_sample->setIconNumber(n);
    } else {
        m_icons->setCurrentItem(nullptr);
        m_icons->clearSelection();
        m_sample->setIconNumber(0);
    }
}

QString LinkDialog::sampleToolTip() const { return m_sample->toolTip(); }

void LinkDialog::updateSample()
{
    // An empty title gives an empty caption, not six spaces.
    m_sample->setCaption(m_title->text().isEmpty() ? QString() : kSix + m_title->text());
    const QString a = m_url->text();
    const QString d = m_desc->toPlainText();
    m_sample->setToolTip(!a.isEmpty() && !d.isEmpty() ? a + QStringLiteral(" | ") + d : a.isEmpty() ? d : a);
}

bool LinkDialog::eventFilter(QObject* o, QEvent* e)
{
    // Acts only while the box holds exactly the prefix. The cursor move waits until the focus-in
    // is handled, because focus handling can itself place the cursor or select the text, and the
    // QPointer covers the box being destroyed first.
    if (o == m_url && e->type() == QEvent::FocusIn && m_url->text() == QLatin1String(kAddressPrefix)) {
        QPointer<QLineEdit> box(m_url);
        QTimer::singleShot(0, m_url, [box] {
            if (box)
                box->end(false);
        });
    }
    return SelfClosingDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- category dialog

CategoryDialog::CategoryDialog(Mode mode, const QString& name, QWidget* parent) : SelfClosingDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("kategoridialog"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("Kategori ekle") : QStringLiteral("Kategori adı değiştir"));
    m_name = new QLineEdit(this);
    auto* label = ajanda::gui::labelledField(QStringLiteral("Kategori &adı :"), m_name,
                                             {.name = "kategoriadi", .accessibleName = QStringLiteral("Kategori adı"),
                                              .maxLength = kPageNameLength});
    m_name->setText(name);
    m_ok = ajanda::gui::commandButton(mode == Mode::Add ? QStringLiteral("&Ekle") : QStringLiteral("&Değiştir"), "tamam",
                                      this);
    m_cancel = ajanda::gui::commandButton(QStringLiteral("İ&ptal"), "iptal", this);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_name, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(row);
    main->addLayout(buttons);
    setTabOrder(m_name, m_ok);
    setTabOrder(m_ok, m_cancel);
    // Enter in the name box acts as a click on the OK button.
    connect(m_name, &QLineEdit::returnPressed, m_ok, &QPushButton::click);
    // The raw text is emitted without a blank check and the dialog stays open; UrlBank::addPage
    // and renamePage refuse blank names themselves.
    connect(m_ok, &QPushButton::clicked, this, [this] { Q_EMIT nameChosen(m_name->text()); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    resize(360, sizeHint().height());
}

// ---------------------------------------------------------------- search dialog

SearchDialog::SearchDialog(const QStringList& pageNames, QWidget* parent) : SelfClosingDialog(parent)
{
    setObjectName(QStringLiteral("bul"));
    setWindowTitle(QStringLiteral("Bul"));

    auto* box = new QGroupBox(QStringLiteral("Ara&nacak yer"), this);
    box->setObjectName(QStringLiteral("aranacakyer"));
    // The captions and object names follow the Where order, because where() returns the checked
    // button's index as a Where.
    const char* captions[4] = {"&Başlık", "&URL", "&Açıklama", "&Kategori"};
    const char* names[4] = {"baslik", "url", "aciklama", "kategori"};
    auto* options = new QHBoxLayout(box);
    for (int i = 0; i < 4; ++i) {
        m_options[i] = new QRadioButton(QString::fromUtf8(captions[i]), box);
        m_options[i]->setObjectName(QLatin1String(names[i]));
        options->addWidget(m_options[i]);
        // toggled also fires for the button being turned off; reacting only to `on` runs
        // whereChanged once per change.
        connect(m_options[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                whereChanged();
        });
    }
    m_text = new QLineEdit(this);
    m_textLabel = ajanda::gui::labelledField(QStringLiteral("A&ranacak bilgi :"), m_text,
                                             {.name = "aranacak", .accessibleName = QStringLiteral("Aranacak bilgi"),
                                              .maxLength = kAddressLength});
    m_pages = new QComboBox(this);
    ajanda::gui::setUpField(m_pages, {.name = "kategoriler", .accessibleName = QStringLiteral("Gidilecek kategori")});
    m_pages->addItems(pageNames);
    // No page is preselected in the category list.
    m_pages->setCurrentIndex(-1);
    m_find = ajanda::gui::commandButton(QStringLiteral("Bu&l"), "bulbuton", this, QStringLiteral("Bulmak için tıklayın"));
    m_open = ajanda::gui::commandButton(QStringLiteral("A&ç"), "ac", this, QStringLiteral("Listeden seçeceğiniz adresi açar"));
    m_close = ajanda::gui::commandButton(QStringLiteral("Ka&pat"), "kapat", this);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("liste"));
    m_list->setAccessibleName(QStringLiteral("Bulunan linkler"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Başlık"), QStringLiteral("Url"), QStringLiteral("Açıklama"),
                             QStringLiteral("Kategori"), QStringLiteral("Nr"), QStringLiteral("Bt")});
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(1, 180);
    m_list->setColumnWidth(2, 150);
    m_list->setColumnWidth(3, 100);
    m_list->setColumnWidth(4, 36);
    m_list->setColumnWidth(5, 36);
    m_list->setAllColumnsShowFocus(true);

    auto* row = new QHBoxLayout;
    row->addWidget(m_textLabel);
    row->addWidget(m_text, 1);
    row->addWidget(m_pages, 1);
    row->addWidget(m_find);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(m_close);
    auto* main = new QVBoxLayout(this);
    main->addWidget(box);
    main->addLayout(row);
    main->addWidget(m_list, 1);
    main->addLayout(buttons);

    QWidget* prev = m_options[0];
    for (QWidget* w : {static_cast<QWidget*>(m_options[1]), static_cast<QWidget*>(m_options[2]),
                       static_cast<QWidget*>(m_options[3]), static_cast<QWidget*>(m_text),
                       static_cast<QWidget*>(m_pages), static_cast<QWidget*>(m_find), static_cast<QWidget*>(m_list),
                       static_cast<QWidget*>(m_open), static_cast<QWidget*>(m_close)}) {
        setTabOrder(prev, w);
        prev = w;
    }

    connect(m_text, &QLineEdit::returnPressed, m_find, &QPushButton::click);
    m_find->setDefault(true); // Enter in the text box or the page list finds
    connect(m_find, &QPushButton::clicked, this, &SearchDialog::findRequested);
    connect(m_open, &QPushButton::clicked, this, &SearchDialog::openRequested);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &SearchDialog::openRequested);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // Checking Title already runs whereChanged through toggled; the direct call leaves the boxes
    // in the Title layout either way.
    m_options[Title]->setChecked(true);
    whereChanged();
    resize(700, 380);
}

SearchDialog::Where SearchDialog::where() const
{
    // The index of the checked option is the Where value; with none checked, it falls back to
    // Title.
    for (int i = 0; i < 4; ++i)
        if (m_options[i]->isChecked())
            return Where(i);
    return Title;
}

// Uses the Where value directly as an index into the four options.
void SearchDialog::setWhere(Where w) { m_options[w]->setChecked(true); }

void SearchDialog::whereChanged()
{
    // A category search swaps the text box for the page list and moves the label's buddy, so the
    // label's mnemonic focuses whichever field is shown.
    const bool category = where() == Category;
    m_text->setVisible(!category);
    m_pages->setVisible(category);
    m_textLabel->setBuddy(category ? static_cast<QWidget*>(m_pages) : static_cast<QWidget*>(m_text));
}

void SearchDialog::showResults(const QList<SearchHit>& hits)
{
    // Each call replaces the previous results.
    m_list->clear();
    for (const SearchHit& h : hits) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, h.link.baslik);
        item->setIcon(0, linkIcon(h.link.simge));
        item->setText(1, h.link.url);
        item->setText(2, h.link.aciklama);
        item->setText(3, h.pageName);
        item->setText(4, QString::number(h.link.tab));
        item->setText(5, QString::number(h.link.sirano));
    }
    // The first hit is made current so Open can act without a click; chosenAddress reads column 1
    // of the current row and gives an empty string when there is none.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

QString SearchDialog::chosenAddress() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    return item ? item->text(1) : QString();
}

} // namespace ajanda::urlbank::gui
