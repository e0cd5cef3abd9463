/*
 * Finds the help folder, maps numbered contexts to page names, and shows pages in one shared
 * window that has contents, back and forward buttons. helpFolder prefers a copy beside the program
 * that holds index.html, otherwise the shared folder, and every other function builds its paths
 * from it. showHelpTopic and showHelpContents both go through instance(). instance() makes the
 * window on first use and makes a new one after a close has deleted it.
 */
#include "core/gui/HelpWindow.h"

#include "core/Messenger.h"
#include "core/Paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

namespace ajanda::gui {

namespace {
const QString kIndex = QStringLiteral("index.html");
} // namespace

QString helpFolder()
{
    const QString own = core::Paths::appDir() + QStringLiteral("help/");
    // Only the presence of index.html decides: a folder beside the program that lacks it falls
    // back to the shared folder.
    if (QFile::exists(own + kIndex))
        return own;
    return core::Paths::sharedDir() + QStringLiteral("help/");
}

QString helpPageFor(int context)
{
    QFile f(helpFolder() + QStringLiteral("baglamlar.txt"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            // Blank lines and lines starting with '#' are skipped, so the file can carry notes.
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // Runs of spaces count as one separator, so "7   yedekleme.html" gives ["7",
            // "yedekleme.html"], and only the first word after the number is taken as the page.
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool ok = false;
            // The first matching line wins. `ok` keeps a line whose first word is not a number
            // (toInt gives 0) from matching context 0. "07" parses as 7 and matches context 7.
            if (parts.size() >= 2 && parts.at(0).toInt(&ok) == context && ok)
                return parts.at(1);
        }
    }
    // A missing or unreadable file, or a number with no line, gives the contents page.
    return kIndex;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Zeltrano Yardım"));
    m_browser = new QTextBrowser(this);
    m_browser->setOpenLinks(true);
    // Links are not handed out by the browser itself; web and mail addresses are caught in the
    // anchorClicked handler below.
    m_browser->setOpenExternalLinks(false);
    // Relative links and images in the pages resolve against the help folder.
    m_browser->setSearchPaths({helpFolder()});
    // Links inside the help stay inside; web addresses go to the browser.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        // Only these three schemes leave the help; every other link, including relative page
        // links, is followed by the browser because openLinks is on.
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
            QDesktopServices::openUrl(url);
            m_browser->setSource(m_browser->source()); // stay on the page
        }
    });

    auto* back = new QPushButton(QStringLiteral("&Geri"), this);
    auto* forward = new QPushButton(QStringLiteral("İ&leri"), this);
    auto* contents = new QPushButton(QStringLiteral("İç&indekiler"), this);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(contents, &QPushButton::clicked, this, [this] { showPage(kIndex); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    // The history is empty before the first page, so both buttons start disabled until the
    // availability signals above enable them.
    back->setEnabled(false);
    forward->setEnabled(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(m_browser);
    resize(640, 520);
}

void HelpWindow::showPage(const QString& page)
{
    const QString path = helpFolder() + page;
    // A page that is not in the folder falls back to index.html, e.g. a context mapped to a
    // deleted page shows the contents.
    m_browser->setSource(QUrl::fromLocalFile(QFile::exists(path) ? path : helpFolder() + kIndex));
}

// Gives only the file name, e.g. "yedekleme.html", and an empty string when the source is not a
// local file.
QString HelpWindow::currentPage() const { return QFileInfo(m_browser->source().toLocalFile()).fileName(); }

HelpWindow* HelpWindow::instance()
{
    // The guarded pointer becomes null when WA_DeleteOnClose deletes the window, so the next call
    // builds a fresh one instead of using a dangling pointer.
    static QPointer<HelpWindow> w;
    if (!w) {
        w = new HelpWindow;
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    return w;
}

void showHelpTopic(int context)
{
    HelpWindow* w = HelpWindow::instance();
    w->showPage(helpPageFor(context));
    // show() alone would leave a minimised window minimised.
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

bool showHelpContents()
{
    // Checked before instance(), so a missing index never creates an empty help window; the caller
    // gets false after the message.
    if (!QFile::exists(helpFolder() + kIndex)) {
        core::PelkYardimci(QStringLiteral("Surprised"),
                           QStringLiteral("Yardım dosyası bulunamadı...") + QLatin1Char('\n')
                               + QStringLiteral("Bu dosya, Zeltrano Ajandayı yüklediğiniz dizin altında olmalı ve ' "
                                                "help/index.html ' adı değiştirilmemelidir..."),
                           QStringLiteral("16"), QStringLiteral("Dosya yok"));
        return false;
    }
    HelpWindow* w = HelpWindow::instance();
    w->showPage(kIndex);
    w->showMaximized();
    w->raise();
    w->activateWindow();
    core::PelkYardimci(QStringLiteral("Read"), {});
    return true;
}

} // namespace ajanda::gui
