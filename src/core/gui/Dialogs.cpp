/*
 * Sends every common dialog through one replaceable Dialogs object. dialogs() returns the current
 * one. setDialogs() puts another in its place, for example a QueuedDialogs, and hands back the
 * previous one. The base methods call Qt's static dialogs. QueuedDialogs records each request and
 * answers from its list. browseFolder() and chooseExportFile() go through dialogs(), so they
 * behave the same with either.
 */
#include "core/gui/Dialogs.h"

#include "core/Messenger.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontDialog>

namespace ajanda::gui {

namespace {
std::unique_ptr<Dialogs>& current()
{
    // The function-local static creates the default Dialogs once, on first use.
    static std::unique_ptr<Dialogs> d = std::make_unique<Dialogs>();
    return d;
}
} // namespace

Dialogs& dialogs() { return *current(); }

std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> d)
{
    std::unique_ptr<Dialogs> old = std::move(current());
    // A null argument puts a fresh default in place, so dialogs() never dereferences a null
    // pointer.
    current() = d ? std::move(d) : std::make_unique<Dialogs>();
    return old;
}

QString Dialogs::existingDirectory(QWidget* owner, const QString& title, const QString& startFolder)
{
    // With DontResolveSymlinks, a chosen link comes back as the link's own path, not its target.
    return QFileDialog::getExistingDirectory(owner, title, startFolder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

QString Dialogs::openFileName(QWidget* owner, const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(owner, title, folder, filter);
}

QString Dialogs::saveFileName(QWidget* owner, const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(owner, title, folder, filter);
}

bool Dialogs::chooseFont(QWidget* owner, const QString& title, QFont& font)
{
    bool ok = false;
    // The chosen font is copied only when ok is true, so a cancel leaves the caller's font as it
    // was.
    const QFont chosen = QFontDialog::getFont(&ok, font, owner, title);
    if (ok)
        font = chosen;
    return ok;
}

QColor Dialogs::chooseColor(QWidget* owner, const QString& title, const QColor& initial)
{
    return QColorDialog::getColor(initial, owner, title);
}

QVariant QueuedDialogs::next(const QString& kind, const QString& title, const QString& start)
{
    calls.append({kind, title, start});
    // Each request is recorded before it is answered. An empty list gives an invalid QVariant,
    // whose toString() is empty, which reads as a cancel.
    return answers.isEmpty() ? QVariant() : answers.takeFirst();
}

QString QueuedDialogs::existingDirectory(QWidget*, const QString& title, const QString& startFolder)
{
    return next(QStringLiteral("folder"), title, startFolder).toString();
}

QString QueuedDialogs::openFileName(QWidget*, const QString& title, const QString& folder, const QString&)
{
    return next(QStringLiteral("open"), title, folder).toString();
}

QString QueuedDialogs::saveFileName(QWidget*, const QString& title, const QString& folder, const QString&)
{
    return next(QStringLiteral("save"), title, folder).toString();
}

bool QueuedDialogs::chooseFont(QWidget*, const QString& title, QFont& font)
{
    const QVariant v = next(QStringLiteral("font"), title, {});
    // An answer that is not a QFont counts as a cancel.
    if (v.typeId() != QMetaType::QFont)
        return false;
    font = v.value<QFont>();
    return true;
}

QColor QueuedDialogs::chooseColor(QWidget*, const QString& title, const QColor& initial)
{
    const QVariant v = next(QStringLiteral("color"), title, {});
    return v.typeId() == QMetaType::QColor ? v.value<QColor>() : QColor();
}

QString browseFolder(QWidget* owner, const QString& title, const QString& startFolder)
{
    const QString chosen = dialogs().existingDirectory(owner, title, startFolder);
    if (chosen.isEmpty())
        return {};
    const QFileInfo fi(chosen);
    // The path is returned as an absolute path only when it names an existing directory. Anything
    // else gives empty text.
    return fi.isDir() ? fi.absoluteFilePath() : QString();
}

QString chooseExportFile(QWidget* owner, const QString& title, const QString& start, const QString& filter,
                         const QString& suffix)
{
    QString path = dialogs().saveFileName(owner, title, start, filter);
    // A cancel, or a name typed with a suffix, comes back unchanged. For example, "liste.txt" is
    // kept, while "liste" becomes "liste" plus suffix.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    path += suffix;
    // If the extended name already exists, any answer but Yes returns empty text.
    if (QFileInfo::exists(path)
        && core::askToDestroy(QStringLiteral("%1 dosyası zaten var. Üzerine yazılsın mı?").arg(QFileInfo(path).fileName()),
                              title) != core::Answer::Yes)
        return {};
    return path;
}

} // namespace ajanda::gui
