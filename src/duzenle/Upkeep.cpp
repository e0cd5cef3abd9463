/*
 * Runs the two maintenance commands on an agenda file. compactWithCopy takes the file lock, copies
 * the file through a random temporary name in the application folder, checks the copy's size,
 * renames it over the earlier safety copy and syncs the folder. Only then does it let the engine
 * compact the file in place. repairAgenda runs the engine's repair and, when the file was not
 * sound, rebuilds and recounts the cash totals. A process-wide hook, g_hook, is called at named
 * steps so tests can make a step fail. Failures at the system-call level are turned into
 * db::DbError through ioError.
 */
#include "duzenle/Upkeep.h"

#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <vector>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ajanda::duzenle {

namespace {

Q_LOGGING_CATEGORY(lcUpkeep, "ajanda.duzenle")

std::function<void(const QString&)> g_hook;

// Does nothing without a hook. An exception thrown by the hook leaves compactWithCopy through its
// catch block, which removes the temporary copy.
void step(const QString& name)
{
    if (g_hook)
        g_hook(name);
}

// Maps errno to an engine error number: ENOSPC or EDQUOT give DiskFull, ENOENT gives FileNotFound,
// and anything else, EACCES for example, gives ReadOnlyDatabase.
db::DbError ioError(int err, const QString& path)
{
    const int number = err == ENOSPC || err == EDQUOT ? db::DiskFull
        : err == ENOENT                               ? db::FileNotFound
                                                      : db::ReadOnlyDatabase;
    qCWarning(lcUpkeep) << "copy failed:" << path << std::strerror(err);
    return db::DbError(number, db::describeError(number) + QStringLiteral(" (") + path + QLatin1Char(')'),
                       QString::fromLocal8Bit(std::strerror(err)));
}

// Closes a still-owned descriptor when the copy leaves by any throw.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Copies `from` to `to` (a new file), syncing it before it is closed.
void copyFile(const QString& from, const QString& to)
{
    Fd in, out;
    in.fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        throw ioError(errno, from);
    // O_EXCL makes the open fail when the target already exists. Mode 0600 gives only the owner
    // read and write access.
    out.fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out.fd < 0)
        throw ioError(errno, to);
    // Copies in chunks of 1 MiB.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
        if (n < 0) {
            // A read or write interrupted by a signal is retried, not treated as a failure.
            if (errno == EINTR)
                continue;
            throw ioError(errno, from);
        }
        if (n == 0)
            break;
        // A write may take fewer bytes than asked for, so it loops until the whole chunk is out.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.fd, buffer.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                throw ioError(errno, to);
            }
            done += w;
        }
    }
    // Syncs before the close so the data is on disk before the copy is renamed into place.
    if (::fsync(out.fd) != 0)
        throw ioError(errno, to);
    // The descriptor is taken out of Fd first, so a failing close is not repeated by the
    // destructor.
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0)
        throw ioError(errno, to);
}

void syncFolder(const QString& folder)
{
    // Syncing the folder makes the rename itself durable. Errors are ignored because the copy is
    // already complete at this point.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void setUpkeepHook(std::function<void(const QString&)> hook) { g_hook = std::move(hook); }

CompactResult compactWithCopy(const QString& path, const QString& appDir)
{
    // Made absolute so the comparisons with copyPath and oldTarget compare full paths.
    const QString file = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(file).isFile())
        throw db::DbError(db::FileNotFound, db::describeError(db::FileNotFound) + QStringLiteral(" (") + path
                                                + QLatin1Char(')'));
    db::FileLock lock(file);
    lock.lockOrThrow();

    CompactResult result;
    result.sizeBefore = QFileInfo(file).size();
    // appDir is joined with no separator added, so it must end with one.
    result.copyPath = QFileInfo(appDir + QLatin1String(kSafetyCopy)).absoluteFilePath();

    // A compaction target older versions may have left behind.
    const QString oldTarget = appDir + QLatin1String(kOldCompactTarget);
    // The leftover is removed only when it is not the very file being compacted.
    if (QFileInfo::exists(oldTarget) && QFileInfo(oldTarget).absoluteFilePath() != file)
        QFile::remove(oldTarget);

    // The copy of the file as it is, complete before it replaces the older one.
    if (result.copyPath != file) {
        const QFileInfo copyInfo(result.copyPath);
        QDir().mkpath(copyInfo.absolutePath()); // a data folder not made yet; a failure shows at the copy
        QString temp;
        // Hidden name with a random hex part in the copy's own folder, drawn again until free, so
        // the rename later stays within one folder.
        do
            temp = copyInfo.absolutePath() + QStringLiteral("/.") + copyInfo.fileName() + QLatin1Char('.')
                + QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".tmp");
        while (QFileInfo::exists(temp));
        try {
            copyFile(file, temp);
            step(QStringLiteral("copy:written"));
            // A copy whose size differs from the source is reported as DiskFull.
            if (QFileInfo(temp).size() != result.sizeBefore)
                throw db::DbError(db::DiskFull, db::describeError(db::DiskFull) + QStringLiteral(" (")
                                                    + result.copyPath + QLatin1Char(')'));
            step(QStringLiteral("copy:before-rename"));
            // rename replaces an existing safety copy in one step, so there is always either the
            // old copy or the complete new one.
            if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(result.copyPath).constData()) != 0)
                throw ioError(errno, result.copyPath);
            syncFolder(copyInfo.absolutePath());
        } catch (...) {
            // On any failure only the temporary file is removed, and the earlier safety copy stays
            // as it was.
            QFile::remove(temp);
            throw;
        }
    }

    // Also reached without a copy when the chosen file is the safety copy itself.
    db::compactDatabase(file, file);
    result.sizeAfter = QFileInfo(file).size();
    return result;
}

RepairResult repairAgenda(const QString& path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    db::FileLock lock(file);
    // The lock is taken only for an existing file; a missing one is left to repairDatabase.
    if (QFileInfo(file).isFile())
        lock.lockOrThrow();
    RepairResult result;
    result.report = db::repairDatabase(file);
    if (!result.report.problems.isEmpty())
        qCWarning(lcUpkeep) << "integrity problems in" << file << ":" << result.report.problems.join(QLatin1Char(';'));
    // A sound file returns here with totalsRecounted still false.
    if (result.report.wasSound)
        return result;
    db::Database db = db::Database::open(file);
    // ensureCashTotals already recounts whenever it rebuilds something; the explicit recount also
    // covers a complete setup whose row may now disagree with the rows that are left.
    if (db.hasTable(QStringLiteral("kasa"))) {
        auto tx = db.transaction();
        schema::ensureCashTotals(db);
        schema::recountCashTotals(db);
        tx.commit();
        result.totalsRecounted = true;
    }
    db.close();
    return result;
}

} // namespace ajanda::duzenle
