/*
 * Asks before closing the program and makes the automatic backup of the database file. otoyedekle
 * reads the auto-save settings and asks the optional questions. It then lets the caller close its
 * windows, closes optRecord and jetDatabase, and copies the database with copyFileSafely to the
 * path backupTarget builds. The copy is written through QSaveFile and renamed into place only on
 * success, so a failed copy leaves any earlier backup as it was. A hook set with setBackupCopyHook
 * runs between writing and committing, and an exception from it cancels the copy.
 */
#include "core/Shutdown.h"

#include "core/AppState.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ajanda::core {

bool confirmClose()
{
    // With the close-without-asking setting on, no question is shown.
    if (Settings().isOn(keys::CloseWithoutAsking))
        return true;
    return askQuestion(QStringLiteral("Programı kapatmak istediğinize emin misiniz ?..."), defaultTitle()) ==
           Answer::Yes;
}

QString backupFailedText()
{
    return QStringLiteral("Bir hata ile karşılaşıldı ve yedekleme işlemi yapılamadı. Otomatik yedekleme klasörünü "
                          "veritabanının bulunduğu klasör olarak belirlemiş olabilirsiniz. Lütfen otomatik yedekleme "
                          "ayarlarınızı kontrol edin.");
}

QString backupTarget()
{
    // An empty folder setting falls back to the home folder, and a '/' is added when missing.
    // Example: folder /data/yedek and database /x/ajanda.db give /data/yedek/ajanda.db.
    QString folder = Settings().text(keys::AutoSaveFolder);
    if (folder.isEmpty())
        folder = Paths::homeDir();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QFileInfo(app().databasePath).fileName();
}

namespace {
// A function-local static holds the hook, empty until setBackupCopyHook is called; while it is
// empty, copyFileSafely skips it.
std::function<void()>& copyHook()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void setBackupCopyHook(std::function<void()> hook) { copyHook() = std::move(hook); }

bool copyFileSafely(const QString& source, const QString& target, QString* reason)
{
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QFileInfo src(source);
    const QFileInfo dst(target);
    if (!src.isFile())
        return fail(QStringLiteral("kaynak dosya yok: %1").arg(source));
    // Canonical paths resolve links, so a backup folder that is the database's own folder is
    // caught here instead of copying the file onto itself. The check runs only when the target
    // exists.
    if (dst.exists() && src.canonicalFilePath() == dst.canonicalFilePath())
        return fail(QStringLiteral("kaynak ve hedef aynı dosya"));
    if (!dst.absoluteDir().exists())
        return fail(QStringLiteral("hedef klasör yok: %1").arg(dst.absolutePath()));

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    QSaveFile out(target); // a temporary file in the target's folder, renamed on commit
    // With the direct-write fallback off, the target itself is never written in place; open fails
    // instead when no temporary file can be made.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    QByteArray chunk;
    // Copies in 1 MiB chunks. An empty read ends the loop both at end of file and on a read error,
    // which is why the error is checked after the loop.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return fail(out.errorString());
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return fail(in.errorString());
    }
    // The hook runs after all data is written but before the rename, so a throwing hook cancels
    // the copy and its message becomes the reason.
    if (copyHook()) {
        try {
            copyHook()();
        } catch (const std::exception& e) {
            out.cancelWriting();
            return fail(QString::fromUtf8(e.what()));
        }
    }
    // commit renames the temporary file over the target; until then the old target is untouched.
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

namespace {

QString sizeAndDate(const QFileInfo& f)
{
    const QDateTime t = f.lastModified();
    return QStringLiteral("Boyut: ") + QString::number(f.size()) + QStringLiteral("\nTarih: ") + formatDate(t.date()) +
           QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

BackupOutcome otoyedekle(const BackupHooks& hooks)
{
    Settings s;
    if (!s.isOn(keys::AutoSave))
        return BackupOutcome::Off;

    AppState& a = app();
    const QString source = a.databasePath;
    const QString target = backupTarget();

    // Both questions come before anything is closed, so a No leaves windows and databases open.
    if (s.isOn(keys::AutoSaveAsk) &&
        askQuestion(QStringLiteral("Aktif olan Ajanda veritabanı otomatik olarak yedeklenecek... Devam etmek istiyor "
                                   "musunuz ???"),
                    QStringLiteral("Zeltrano Ajanda Otomatik yedekleme")) != Answer::Yes)
        return BackupOutcome::Declined;

    const QFileInfo targetInfo(target);
    if (s.isOn(keys::AutoSaveAskOverwrite) && targetInfo.exists()) {
        const QString text = QStringLiteral("Varolan bu dosyanın :\n") + source + QLatin1Char('\n') +
                             sizeAndDate(QFileInfo(source)) + QStringLiteral("\n\nBu dosya üzerine :\n") + target +
                             QLatin1Char('\n') + sizeAndDate(targetInfo) +
                             QStringLiteral("\n\nKopyalanmasını onaylıyor musunuz ?");
        if (askQuestion(text, QStringLiteral("Onay")) != Answer::Yes)
            return BackupOutcome::Declined;
    }

    if (hooks.closeWindows)
        hooks.closeWindows();
    // Both database handles are closed before the copy, and they are not reopened here.
    a.optRecord.close();
    a.jetDatabase.close();
    // setBusy(true) is always paired with setBusy(false) around the copy, whatever its result.
    if (hooks.setBusy)
        hooks.setBusy(true);
    const bool ok = copyFileSafely(source, target);
    if (hooks.setBusy)
        hooks.setBusy(false);
    if (ok)
        return BackupOutcome::Copied;
    // Only a failed copy shows this message; Off and Declined return silently.
    PelkYardimci(QStringLiteral("Surprised"), backupFailedText(), QStringLiteral("16"), QStringLiteral("Hata"));
    return BackupOutcome::Failed;
}

} // namespace ajanda::core
