/*
 * Builds the about window and keeps at most one of it through the window registry. The constructor
 * registers the window under the About name, and open() looks it up there, making a new window
 * only when none is found. A close goes through closeWithEffect first: the first close is ignored
 * while the frame shrinks, and the animation then closes the window again. Only then is the entry
 * removed and, because of WA_DeleteOnClose, the window deleted.
 */
#include "core/gui/AboutWindow.h"

#include "core/Formats.h"
#include "core/SharedRoutines.h"
#include "core/Version.h"
#include "core/WindowRegistry.h"
#include "core/gui/Effects.h"
#include "core/gui/Sounds.h"
#include "core/gui/SplashWindow.h"
#include "core/gui/WindowOpeners.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ajanda::gui {

using core::WindowRegistry;

void ClickableLabel::mousePressEvent(QMouseEvent* e)
{
    // The base handler runs first. Only the left button emits pressed(), so a right or middle
    // press opens nothing.
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        Q_EMIT pressed();
}

QString AboutWindow::makeVersionLine(const QString& programFile)
{
    // The stamp is the program file's modification time, not a build time. The text is the three
    // version numbers joined by dots, then two spaces, a dash and three spaces, then the formatted
    // date and the time as HH:mm:ss.
    const QDateTime stamp = QFileInfo(programFile).lastModified();
    return QStringLiteral("Sürüm :") + QString::number(core::kVersionMajor) + QLatin1Char('.') +
           QString::number(core::kVersionMinor) + QLatin1Char('.') + QString::number(core::kVersionRevision) +
           QStringLiteral("  - ") + QStringLiteral("  ") + core::formatDate(stamp.date()) + QLatin1Char(' ') +
           stamp.time().toString(QStringLiteral("HH:mm:ss"));
}

AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutWindow"));
    // An accepted close deletes the window, so the destructor runs and the next open() builds a
    // fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Zeltrano Ajanda hakkında"));

    auto* picture = new QLabel(this);
    picture->setPixmap(SplashWindow::picture().scaledToWidth(360, Qt::SmoothTransformation));
    m_version = new QLabel(makeVersionLine(QCoreApplication::applicationFilePath()), this);
    m_version->setObjectName(QStringLiteral("version"));

    const core::SupportInfo info = core::supportInfo();
    // Each link label is underlined and blue, shows a pointing cursor and a tooltip, and is a
    // child of this window.
    auto link = [this](const QString& text, const QString& tip) {
        auto* l = new ClickableLabel(text, this);
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(tip);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
        return l;
    };
    m_phone = link(info.phone, QStringLiteral("Danışma hattını ara"));
    m_mail = link(info.email, QStringLiteral("E-posta gönder"));
    m_web = link(info.web, QStringLiteral("Web sayfasını aç"));
    // The lambdas hold a copy of info, so a press uses the addresses read when the window was
    // built. The connection ends when the window is destroyed.
    connect(m_phone, &ClickableLabel::pressed, this, [info] { openDialer(info.phone); });
    connect(m_mail, &ClickableLabel::pressed, this,
            [info] { core::sendMail(info.email, QStringLiteral("Zeltrano Ajanda hakkında...")); });
    connect(m_web, &ClickableLabel::pressed, this, [info] { core::shellOpen(info.web); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Danışma hattı :"), this), 0, 0);
    grid->addWidget(m_phone, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("E-posta :"), this), 1, 0);
    grid->addWidget(m_mail, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Web :"), this), 2, 0);
    grid->addWidget(m_web, 2, 1);

    auto* ok = new QPushButton(QStringLiteral("&Tamam"), this);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(picture);
    lay->addWidget(m_version);
    lay->addLayout(grid);
    lay->addWidget(ok, 0, Qt::AlignRight);
    // With SetFixedSize the window keeps its layout's size hint, which suits the fixed-size dialog
    // hint.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    // Registering in the constructor, before show(), lets open() find this window at once.
    WindowRegistry::instance().opened(QString::fromLatin1(WindowRegistry::About), this);
}

AboutWindow::~AboutWindow()
{
    WindowRegistry& reg = WindowRegistry::instance();
    // Only the entry that points at this window is removed. A close has usually removed it
    // already, and an entry held by another about window must stay.
    if (reg.window(QString::fromLatin1(WindowRegistry::About)) == this)
        reg.closed(QString::fromLatin1(WindowRegistry::About));
}

QString AboutWindow::versionLine() const { return m_version->text(); }

void AboutWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // show() called by the program sends a non-spontaneous event; a restore by the window system
    // does not. Only the first kind plays the sound.
    if (!e->spontaneous())
        playStartSound();
}

void AboutWindow::closeEvent(QCloseEvent* e)
{
    // False means the shrink animation has started. Ignoring the event keeps the window up, and
    // the animation's finish calls close() again, which then gets true.
    if (!closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    // The entry is removed before the close is accepted, so the registry no longer reports the
    // window open while it is being deleted.
    WindowRegistry::instance().closed(QString::fromLatin1(WindowRegistry::About));
    e->accept();
}

AboutWindow* AboutWindow::open()
{
    // find() casts the registered object to AboutWindow. It is null when nothing is registered
    // under About.
    auto* w = WindowRegistry::instance().find<AboutWindow>(QString::fromLatin1(WindowRegistry::About));
    if (!w)
        w = new AboutWindow(mainFrame());
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

} // namespace ajanda::gui
