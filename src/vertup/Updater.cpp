/*
 * Updates an agenda file without ever writing to it. VACUUM INTO makes a hidden copy beside the
 * file; the planned steps run on that copy, and the result must pass both the layout comparison
 * and the integrity check. The original's contents then get a second name, and only after that
 * does the copy take the file's name by rename. Any failure is caught and turned into a Failed
 * result. Unless the rename happened, the cleanup at the end deletes the copy and the second name.
 * The optional hook is called through stage between these phases.
 */
#include "vertup/Updater.h"

#include "engine/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ajanda::vertup {

namespace {

// Set by setUpdateHook. While it is empty, stage does nothing.
std::function<void(const QString&)> g_hook;

void stage(const char* name)
{
    if (g_hook)
        g_hook(QString::fromLatin1(name));
}

// A file or folder that cannot be opened is skipped silently. The folder is synced too, so that a
// rename's new directory entry also reaches the disk.
void syncPath(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The leading dot hides the copy. Random hex suffixes are tried until one is free, e.g.
// "/data/.a.mdb.guncelleme-1f3a9c.tmp" for "/data/a.mdb".
QString copyPathBeside(const QString& path)
{
    const QFileInfo fi(path);
    for (;;) {
        const QString candidate = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".guncelleme-")
            + QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".tmp");
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Appends the path to the engine's text, e.g. "<text> (/data/a.mdb)".
db::DbError fileError(int number, const QString& path)
{
    return db::DbError(number, db::describeError(number) + QStringLiteral(" (") + path + QLatin1Char(')'));
}

// The original keeps its contents under a second name: a hard link, or a
// copy where the file system has none.
void keepOriginal(const QString& path, const QString& kept)
{
    // A hard link shares the inode, so it costs no space and still holds the old contents after
    // the copy is renamed over the path.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0)
        return;
    if (!QFile::copy(path, kept)) {
        QFile::remove(kept);
        throw fileError(errno == ENOSPC ? db::DiskFull : db::ReadOnlyDatabase, kept);
    }
}

void renameOver(const QString& from, const QString& to)
{
    // The copy lies in the same folder as the target, so rename replaces the target in a single
    // step.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw fileError(errno == ENOSPC ? db::DiskFull : db::ReadOnlyDatabase, to);
    syncPath(QFileInfo(to).absolutePath());
}

} // namespace

QString keptOriginalName(const QString& path, const QDateTime& when)
{
    const QFileInfo fi(path);
    const QString base = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("-guncelleme-oncesi-")
        + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    QString candidate = base + suffix;
    // Numbering starts at 2, so a taken name is retried as "<base>-2.mdb", then "-3" and so on. A
    // suffix-less file gets no dot.
    for (int i = 2; QFileInfo::exists(candidate); ++i)
        candidate = base + QLatin1Char('-') + QString::number(i) + suffix;
    return candidate;
}

void setUpdateHook(std::function<void(const QString&)> hook) { g_hook = std::move(hook); }

UpdateResult updateAgenda(const QString& path, const StepOptions& options)
{
    UpdateResult result;
    // Made absolute so that the copy and the kept name land in the file's own folder, even for a
    // relative path.
    const QString file = QFileInfo(path).absoluteFilePath();
    QString copy;
    QString kept;
    bool renamed = false;
    try {
        if (path.isEmpty() || !QFileInfo(file).isFile())
            throw fileError(db::FileNotFound, path);
        {
            // The OPT table is the sign of an agenda. The block's end closes the original before
            // the copy is opened.
            db::Database original = db::Database::open(file, db::Access::ReadOnly);
            if (!original.hasTable(QStringLiteral("OPT")))
                throw fileError(db::NotValidDatabase, file);
            result.steps = plannedSteps(original, options);
            // Returns before anything is created, so copy stays empty and the cleanup below
            // removes nothing.
            if (!needsUpdate(original, result.steps, options)) {
                result.outcome = UpdateResult::Outcome::NothingToDo;
                return result;
            }
            copy = copyPathBeside(file);
            original.execute(QStringLiteral("VACUUM INTO ?"), {copy});
        }
        stage("vertup:copied");
        {
            db::Database work = db::Database::open(copy);
            // The copy becomes the agenda only once it is complete, checked
            // and synced: its own journal needs no disk.
            work.execute(QStringLiteral("PRAGMA synchronous = OFF"));
            work.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            // A failing item throws; the catch below reports it and the cleanup deletes the
            // unfinished copy.
            for (Step s : result.steps)
                runStep(work, s, options, true);
            stage("vertup:updated");
            const QStringList differences = layoutDifferences(work);
            if (!differences.isEmpty())
                throw db::DbError(db::NotValidDatabase,
                                  QStringLiteral("Güncellenen dosya bugünkü düzene uymuyor: ") + differences.first(),
                                  differences.join(QLatin1Char('\n')));
            const QStringList problems = work.integrityProblems();
            if (!problems.isEmpty())
                throw db::DbError(db::NotValidDatabase, db::describeError(db::NotValidDatabase) + QLatin1Char(' ') + problems.first());
            // Closed before the sync and rename, so nothing more is written to the copy once it
            // takes the agenda's name.
            work.close();
        }
        stage("vertup:checked");
        syncPath(copy);
        // The copy was created fresh, so it takes the original's permission bits.
        QFile::setPermissions(copy, QFile::permissions(file));
        kept = keptOriginalName(file, QDateTime::currentDateTime());
        // Must come before renameOver; otherwise the old contents would have no name left once the
        // rename lands.
        keepOriginal(file, kept);
        stage("vertup:before-rename");
        renameOver(copy, file);
        // Set only after the rename succeeds. Before that point the original is still at its path,
        // so removing the kept name just drops the extra link or copy.
        renamed = true;
        result.keptOriginal = kept;
        result.outcome = UpdateResult::Outcome::Updated;
    } catch (const db::DbError& e) {
        result.outcome = UpdateResult::Outcome::Failed;
        result.errorNumber = e.number();
        result.reason = e.numbered();
    } catch (const std::exception& e) {
        result.outcome = UpdateResult::Outcome::Failed;
        result.errorNumber = db::GeneralFailure;
        // Uses the same "number  text" form as e.numbered(), so callers read both kinds of failure
        // alike.
        result.reason = QString::number(db::GeneralFailure) + QStringLiteral("  ") + QString::fromLocal8Bit(e.what());
    }
    if (!renamed) {
        if (!copy.isEmpty()) {
            QFile::remove(copy);
            // The copy's journal is removed under its usual name as well.
            QFile::remove(copy + QStringLiteral("-journal"));
        }
        if (!kept.isEmpty())
            QFile::remove(kept);
    }
    return result;
}

} // namespace ajanda::vertup
