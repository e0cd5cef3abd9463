/*
 * Backs up database files in three ways: compacting one in place, copying it into a folder or onto
 * a removable medium, and splitting it into numbered volumes. Every path first validates the
 * source with checkSource and holds file locks with HeldFile. Writes go through StagedFile and
 * appear under their final names only on commit. A split into a folder stages every volume, a
 * template record and a sums file before committing them together. A split onto disks reads the
 * source twice: the first pass computes all sums, and the second writes each disk and compares its
 * volume with the first-pass sum. Questions to the user go through core::askQuestion and
 * core::askToDestroy.
 */
#include "yedekle/Backup.h"

#include "core/Messenger.h"
#include "engine/Maintenance.h"
#include "yedekle/Checksums.h"
#include "yedekle/Media.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace ajanda::yedekle {

namespace {

const QString kContinue = QStringLiteral("Devam etmek için Evet'i , işlemi iptal etmek için Hayır'ı tıklayın...");

// Any answer other than Yes counts as no.
bool yes(const QString& text, const QString& title)
{
    return core::askQuestion(text, title) == core::Answer::Yes;
}

// Holds the lock of a file while it is read or replaced. A folder where no
// lock file can be made (a read-only medium) cannot hold the main program's
// lock either, so reading goes on there.
class HeldFile {
public:
    // The lock lives as long as the HeldFile. A file in use always refuses. Any other lock failure
    // refuses only a write, so reading from a read-only folder goes on without a lock.
    HeldFile(const QString& path, bool forWriting) : m_lock(path)
    {
        if (m_lock.tryLock())
            return;
        if (m_lock.lastError() == db::FileInUse)
            throw Refusal(inUseMessage());
        if (forWriting)
            throw CopyError(CopyError::Denied, m_lock.failure().description());
    }

private:
    db::FileLock m_lock;
};

QString dateText(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

QString overwriteQuestion(const QString& source, const QString& target)
{
    const QFileInfo s(source), t(target);
    return QStringLiteral("Varolan bu dosyanın :") + QLatin1Char('\n') + source + QLatin1Char('\n')
        + QStringLiteral("Boyut:") + sizeText(s.size()) + QLatin1Char('\n') + QStringLiteral("Tarih:")
        + dateText(s.lastModified()) + QStringLiteral("\n\n") + QStringLiteral("Bu dosya üzerine :")
        + QLatin1Char('\n') + target + QLatin1Char('\n') + QStringLiteral("Boyut:") + sizeText(t.size())
        + QLatin1Char('\n') + QStringLiteral("Tarih:") + dateText(t.lastModified()) + QStringLiteral("\n\n\n")
        + QStringLiteral("Kopyalanmasını onaylıyor musunuz ?");
}

// canonicalFilePath is empty for a file that does not exist, such as a target not yet written; the
// absolute-path comparison then decides. Canonical paths resolve links, so a link to the source
// also counts as the same file.
bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && ca == cb)
        return true;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Waits for a disk for volume k: nullopt when the user cancels.
std::optional<Medium> askForDisk(const QString& root, const QString& name, int k, int count)
{
    // Yes on the insert prompt simply loops back and probes the medium again. The medium returned
    // is the one read after the user's last confirmation. The prompt counts disks from 1, so k = 0
    // is shown as disk 1.
    for (;;) {
        if (!currentMedium(root)) {
            if (!yes(QStringLiteral("Lütfen bir disket takın...") + QLatin1Char('\n')
                         + QStringLiteral("İşlemi iptal etmek için Hayır'ı tıklayın..."),
                     QStringLiteral("Hata")))
                return std::nullopt;
            continue;
        }
        if (!yes(QStringLiteral("Lütfen %1 numaralı disketi takın. (Toplam : %2 adet disket)").arg(k + 1).arg(count)
                     + QStringLiteral("\n\n") + kContinue,
                 QStringLiteral("Zeltrano Yedekleme")))
            return std::nullopt;
        const std::optional<Medium> m = currentMedium(root);
        if (!m)
            continue;
        if (holdsOtherVolume(m->root, name, k)) {
            if (!yes(QStringLiteral("Yanlış disket taktınız !!! Lütfen boş veya seriye uygun numaralı disketi takın...")
                         + QStringLiteral("\n\n") + kContinue,
                     QStringLiteral("Hatalı disket")))
                return std::nullopt;
            continue;
        }
        return m;
    }
}

qint64 existingSize(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() ? fi.size() : 0;
}

void requireRoom(const Medium& m, qint64 needed)
{
    if (m.readOnly)
        throw CopyError(CopyError::Denied, QStringLiteral("Yazma korumalı (") + m.root + QLatin1Char(')'));
    // A negative result means the free space is unknown, and the check is skipped.
    const qint64 free = media().bytesFree(m.root);
    if (free >= 0 && free < needed)
        throw CopyError(CopyError::DiskFull, m.root);
}

struct Checked {
    qint64 size;
    QString name;
};

// The source's checks shared by both kinds of backup.
Checked checkSource(const QString& source)
{
    // Checked first by every backup kind, before any lock or prompt.
    const QFileInfo fi(source);
    if (!fi.isFile())
        throw CopyError(CopyError::SourceMissing, source);
    if (!isDatabaseFileName(source))
        throw Refusal(QStringLiteral("Bu yedekleme programı ile sadece Zeltrano Yazılım veritabanlarını (.mdb) "
                                     "yedekleyebilirsiniz..."));
    return {fi.size(), fi.fileName()};
}

} // namespace

QString inUseMessage()
{
    return QStringLiteral("Yedeklemeye çalıştığınız veritabanı şu an kullanılıyor. Lütfen kullandığınız programı "
                          "kapatıp yeniden deneyin.");
}

QString tooLargeForDiskMessage()
{
    return QStringLiteral("Seçtiğiniz dosya 1 diskete sığmayacak kadar büyük... Lütfen bu yedeklemeyi Disketlere "
                          "yedekle seçeneğini kullanarak yapın.");
}

QString tooSmallToSplitMessage()
{
    return QStringLiteral("Seçtiğiniz dosya, disketlere bölmek için çok küçük. Bu dosyayı bir diskete rahatlıkla "
                          "kopyalayabilirsiniz. Lütfen işlemi Seçtiğim Klasöre Yedekle seçeneği ile yapın...");
}

QString sameFileMessage() { return QStringLiteral("Kaynak ve hedef dosya aynı. İşlem iptal edildi..."); }

QString sizeText(qint64 bytes) { return QLocale(QLocale::Turkish, QLocale::Turkey).toString(bytes); }

bool holdsOtherVolume(const QString& root, const QString& sourceName, int k)
{
    static const QRegularExpression volume(QStringLiteral("\\.mdb\\.[0-9]{3}$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression companion(QStringLiteral("\\.mdb\\.(zbt|sha256)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Hidden and system files are listed too, so no leftover volume is missed.
    const QStringList files = QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : files) {
        // Any numbered volume other than this disk's own marks the disk as taken. A disk that
        // holds volume k from an earlier run is therefore accepted and overwritten.
        if (volume.match(f).hasMatch() && f != volumeName(sourceName, k))
            return true;
        // The template and sums files are allowed only on the first disk, and only under this
        // source's names.
        if (companion.match(f).hasMatch()
            && (k != 0 || (f != templateName(sourceName) && f != sumsName(sourceName))))
            return true;
    }
    return false;
}

void compactInPlace(const QString& source)
{
    checkSource(source);
    // Compacting writes over the source, so the lock is taken for writing. A FileInUse from the
    // engine is turned into the same refusal as a held lock.
    HeldFile held(source, true);
    try {
        db::compactDatabase(source, source);
    } catch (const db::DbError& e) {
        if (e.number() == db::FileInUse)
            throw Refusal(inUseMessage());
        throw CopyError(e.number(), e.description());
    }
}

Outcome copyToFolder(const BackupRequest& request, const Progress& progress)
{
    const Checked src = checkSource(request.source);
    QString folder = cleanFolder(request.folder);
    if (request.removable) {
        std::optional<Medium> m;
        // Loops until a medium is found, or until the user answers anything but Yes.
        while (!(m = currentMedium(folder))) {
            if (!yes(QStringLiteral("Lütfen bir disket takın...") + QLatin1Char('\n')
                         + QStringLiteral("İşlemi iptal etmek için Hayır'ı tıklayın..."),
                     QStringLiteral("Hata")))
                return Outcome::Cancelled;
        }
        folder = m->root;
        const QString target = folder + QLatin1Char('/') + src.name;
        const qint64 free = media().bytesFree(folder);
        // The target's current size counts as free, since the copy replaces it. Example: free 400
        // 000 plus an existing 1 000 000 gives 1 400 000, which is enough for a 1 300 000 source.
        if (free >= 0 && free + existingSize(target) < src.size)
            throw Refusal(tooLargeForDiskMessage(), QStringLiteral("Hata"), 48);
        if (m->readOnly)
            throw CopyError(CopyError::Denied, QStringLiteral("Yazma korumalı (") + folder + QLatin1Char(')'));
    }
    // Checked for the folder given by the request as well as for a removable root.
    if (!QFileInfo(folder).isDir())
        throw CopyError(CopyError::Denied, QStringLiteral("Klasör bulunamadı (") + folder + QLatin1Char(')'));
    const QString target = folder + QLatin1Char('/') + src.name;
    if (sameFile(request.source, target))
        throw Refusal(sameFileMessage());

    // Both locks are taken before the overwrite question and are held through the write and the
    // commit.
    HeldFile heldSource(request.source, false);
    HeldFile heldTarget(target, true);
    const bool replacing = QFileInfo::exists(target);
    if (replacing && core::askToDestroy(overwriteQuestion(request.source, target), QStringLiteral("Onay"))
                         != core::Answer::Yes)
        return Outcome::Cancelled;

    Source in(request.source);
    StagedFile out(target, request.removable);
    out.write(in, in.size(), nullptr, progress);
    // A replaced target keeps its own permissions, read before commit while the old file still
    // exists; a new file takes the source's.
    out.copyPermissionsFrom(replacing ? target : request.source);
    out.commit();
    return Outcome::Done;
}

Outcome splitToVolumes(const BackupRequest& request, const Progress& progress)
{
    const Checked src = checkSource(request.source);
    const qint64 volume = request.volumeSize;
    // A volume size of zero or less, or a source that fits in one volume, is refused.
    if (volume <= 0 || src.size <= volume)
        throw Refusal(tooSmallToSplitMessage(), QStringLiteral("Hata"), 48);
    if (src.size > kMaxSplitLength)
        throw Refusal(QStringLiteral("Seçtiğiniz dosya 2 GB ya da daha büyük. Yedekleme şablonu bu boyuttaki bir "
                                     "dosyayı tutamaz; lütfen dosyayı Seçtiğim Klasöre Yedekle seçeneği ile "
                                     "yedekleyin..."),
                      QStringLiteral("Hata"), 48);
    const qint64 count = volumeCount(src.size, volume);
    if (count > kMaxVolumes)
        throw Refusal(QStringLiteral("Seçtiğiniz parça boyutu bu dosya için çok küçük. Lütfen daha büyük bir parça "
                                     "boyutu seçin..."),
                      QStringLiteral("Hata"), 48);
    const QString sourcePath = QFileInfo(request.source).absoluteFilePath();
    // nullopt means the template cannot hold this path; the split is refused before anything is
    // locked or written.
    const std::optional<QByteArray> record =
        encodeTemplate({src.size, sourcePath, int(count), 0});
    if (!record)
        throw Refusal(QStringLiteral("Seçtiğiniz dosyanın yolu Türkçe kod sayfasında yazılamayan harfler içeriyor "
                                     "ya da çok uzun:\n")
                          + sourcePath
                          + QStringLiteral("\nYedekleme şablonu bu yolu tutamaz. Lütfen dosyayı başka bir klasöre "
                                           "taşıyıp yeniden deneyin..."),
                      QStringLiteral("Hata"), 48);

    HeldFile held(request.source, false);
    Source in(request.source);
    const QString name = src.name;

    if (!request.removable) {
        const QString folder = cleanFolder(request.folder);
        if (!QFileInfo(folder).isDir())
            throw CopyError(CopyError::Denied, QStringLiteral("Klasör bulunamadı (") + folder + QLatin1Char(')'));
        const QString base = folder + QLatin1Char('/');
        std::vector<std::unique_ptr<StagedFile>> staged;
        Sha256 whole(true); // beside each volume's sum
        QList<SumLine> sums;
        // Each StagedFile reads the next volumeLength bytes from the shared Source, so the volumes
        // follow each other in order.
        for (int k = 0; k < count; ++k) {
            auto f = std::make_unique<StagedFile>(base + volumeName(name, k));
            f->write(in, volumeLength(src.size, volume, k), &whole, progress);
            sums.append({f->sum(), volumeName(name, k)});
            staged.push_back(std::move(f));
        }
        // The last sums line covers the whole file under its plain name.
        sums.append({whole.hex(), name});
        auto t = std::make_unique<StagedFile>(base + templateName(name));
        t->write(*record);
        staged.push_back(std::move(t));
        auto s = std::make_unique<StagedFile>(base + sumsName(name));
        s->write(formatSums(sums));
        staged.push_back(std::move(s));
        // All verified: into place. Should a rename fail, the volumes already
        // renamed go too, so no unfinished series is left.
        try {
            for (auto& f : staged)
                f->commit();
        } catch (...) {
            for (auto& f : staged)
                removeQuietly(f->finalPath());
            throw;
        }
        return Outcome::Done;
    }

    // Disk by disk: the first disk carries every sum, so they are taken first.
    QList<SumLine> sums;
    {
        Sha256 whole;
        for (int k = 0; k < count; ++k) {
            Sha256 part;
            // Each read continues where the previous one stopped, so pass k hashes exactly volume
            // k.
            in.read(volumeLength(src.size, volume, k), [&](const char* data, qsizetype n) {
                part.add(data, n);
                whole.add(data, n);
            });
            sums.append({part.hex(), volumeName(name, k)});
        }
        sums.append({whole.hex(), name});
    }
    const QByteArray sumsText = formatSums(sums);
    // A fresh Source, so the second pass reads again from the start.
    Source again(request.source);
    for (int k = 0; k < count; ++k) {
        const std::optional<Medium> m = askForDisk(request.folder, name, k, int(count));
        if (!m)
            return Outcome::Cancelled;
        const QString base = m->root + QLatin1Char('/');
        const qint64 length = volumeLength(src.size, volume, k);
        // Space held by a same-named file counts as free. Example: a 1 400 000-byte volume over an
        // existing file of the same size needs 0 more bytes. The first disk also needs room for
        // the template and the sums text.
        qint64 needed = length - existingSize(base + volumeName(name, k));
        if (k == 0)
            needed += record->size() + sumsText.size() - existingSize(base + templateName(name))
                - existingSize(base + sumsName(name));
        requireRoom(*m, needed);
        StagedFile part(base + volumeName(name, k), true);
        part.write(again, length, nullptr, progress);
        // A mismatch with the first-pass sum means the source changed between the two passes; this
        // part is never committed.
        if (part.sum() != sums.at(k).hex)
            throw CopyError(CopyError::DeviceIo,
                            QStringLiteral("Kaynak dosya yedekleme sırasında değişti (") + request.source
                                + QLatin1Char(')'));
        if (k == 0) {
            // On the first disk all three files are staged before any is committed, so a failing
            // write leaves none of them under its final name.
            StagedFile t(base + templateName(name), true);
            t.write(*record);
            StagedFile s(base + sumsName(name), true);
            s.write(sumsText);
            part.commit();
            t.commit();
            s.commit();
        } else {
            part.commit();
        }
    }
    return Outcome::Done;
}

} // namespace ajanda::yedekle
