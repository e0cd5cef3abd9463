/*
 * Restores a database from a series of volumes. readSeries reads and cross-checks the template and
 * the optional checksum file, restoreTarget picks the destination, and restoreSeries joins the
 * volumes into a StagedFile beside the target. The steps run in a fixed order: volumes in a plain
 * folder are checked for presence and size, the target is locked, each volume is summed as it is
 * appended, the joined file's size, whole sum and database integrity are checked, and only then is
 * the user asked before commit. Every earlier failure throws or returns Cancelled before commit is
 * reached.
 */
#include "yedekle/Restore.h"

#include "core/Messenger.h"
#include "engine/Database.h"
#include "engine/Maintenance.h"
#include "yedekle/Media.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ajanda::yedekle {

namespace {

// The largest template encodeTemplate can produce: two 32-bit fields, two 16-bit fields, and a
// path of at most 32767 bytes.
constexpr qint64 kMaxTemplateBytes = 4 + 2 + 32767 + 2 + 4;
constexpr qint64 kMaxSumsBytes = 4 * 1024 * 1024;

const QString kContinue = QStringLiteral("Devam etmek için Evet'i , işlemi iptal etmek için Hayır'ı tıklayın...");

// ok is false when the file cannot be opened or exceeds limit. A readable empty file gives ok true
// with no bytes.
QByteArray readSmall(const QString& path, qint64 limit, bool* ok)
{
    QFile f(path);
    *ok = false;
    if (!f.open(QIODevice::ReadOnly) || f.size() > limit)
        return {};
    *ok = true;
    return f.readAll();
}

QString damaged(int k, const QString& file, const QString& why)
{
    // k counts from zero in the code; the message numbers volumes from 1.
    return QStringLiteral("Yedekleme serisinin %1 numaralı parçası (%2) %3. Geri yükleme iptal edildi; hedef "
                          "dosyaya dokunulmadı...")
        .arg(k + 1)
        .arg(file, why);
}

bool yes(const QString& text, const QString& title) { return core::askQuestion(text, title) == core::Answer::Yes; }

// Waits for the disk holding volume k; the folder to read it from, or empty
// text when the user cancels.
QString askForDisk(const QString& root, const QString& file, int k, int count)
{
    // Loops until the right disk is found or the user answers no. With no medium mounted it asks
    // for one; otherwise it asks for volume k+1 and accepts only a medium that holds that volume's
    // file.
    for (;;) {
        if (!currentMedium(root)) {
            if (!yes(QStringLiteral("Lütfen geri yüklenecek disketi takın...") + QLatin1Char('\n')
                         + QStringLiteral("İşlemi iptal etmek için Hayır'ı tıklayın..."),
                     QStringLiteral("Hata")))
                return {};
            continue;
        }
        if (!yes(QStringLiteral("Lütfen %1 numaralı yedekleme disketini takın. (Toplam : %2 adet disket)")
                         .arg(k + 1)
                         .arg(count)
                     + QStringLiteral("\n\n") + kContinue,
                 QStringLiteral("Geri yükleme")))
            return {};
        const std::optional<Medium> m = currentMedium(root);
        // The medium is looked up again after the answer, since the disk may have been swapped
        // while the question was open.
        if (m && QFileInfo(m->root + QLatin1Char('/') + file).isFile())
            return m->root;
        core::PelkYardimci({}, QStringLiteral("Disketin içi boş veya doğru disketi takmadınız. Lütfen doğru disketi takın."),
                           QStringLiteral("48"), QStringLiteral("Geri yükleme"));
    }
}

// Shows the backup's recorded length next to the existing target's size and modification time.
QString questionText(const Series& s, const QString& target)
{
    const QFileInfo t(target);
    const QString when = QStringLiteral("dd.MM.yyyy HH:mm:ss");
    return QStringLiteral("Geri yüklenecek yedek :") + QLatin1Char('\n') + s.folder + QLatin1Char('/')
        + templateName(s.name) + QLatin1Char('\n') + QStringLiteral("Boyut:") + sizeText(s.record.fileLength)
        + QStringLiteral("\n\n") + QStringLiteral("Varolan bu dosyanın üzerine :") + QLatin1Char('\n') + target
        + QLatin1Char('\n') + QStringLiteral("Boyut:") + sizeText(t.size()) + QLatin1Char('\n')
        + QStringLiteral("Tarih:") + t.lastModified().toString(when) + QStringLiteral("\n\n\n")
        + QStringLiteral("Geri yüklenmesini onaylıyor musunuz ?");
}

} // namespace

QString invalidTemplateMessage()
{
    return QStringLiteral("Geçersiz dosya seçtiniz. Lütfen bir Zeltrano Yedekleme Şablonu (.zbt) dosyası seçiniz...");
}

QString restoreInUseMessage()
{
    return QStringLiteral("Geri yüklemeye çalıştığınız veritabanı şu an kullanılıyor. Lütfen kullandığınız programı "
                          "kapatıp yeniden deneyin.");
}

Series readSeries(const QString& templatePath)
{
    const QFileInfo fi(templatePath);
    // The extension is checked first, so a file of the wrong type gets the invalid-template
    // message even if it does not exist.
    if (!fi.fileName().endsWith(QStringLiteral(".zbt"), Qt::CaseInsensitive))
        throw Refusal(invalidTemplateMessage());
    if (!fi.isFile())
        throw Refusal(QStringLiteral("Disketin içerisinde bir Zeltrano Yedekleme Şablonu dosyası (.zbt) "
                                     "bulunamadı... Lütfen yedekleme serisinin 1 numaralı disketini disket sürücüye "
                                     "takın..."));
    bool ok = false;
    const QByteArray bytes = readSmall(templatePath, kMaxTemplateBytes, &ok);
    // A template that is unreadable or larger than kMaxTemplateBytes is treated like one that
    // fails to decode.
    const std::optional<SeriesTemplate> record = ok ? decodeTemplate(bytes) : std::nullopt;
    if (!record)
        throw Refusal(invalidTemplateMessage());

    Series s;
    s.record = *record;
    s.folder = cleanFolder(fi.absolutePath());
    // The stem is the template name minus ".zbt", and it must itself name a .mdb file; for
    // example, kayit.mdb.zbt gives kayit.mdb.
    s.name = fi.fileName().chopped(4);
    if (!isDatabaseFileName(s.name))
        throw Refusal(invalidTemplateMessage());

    const QString sumsPath = s.folder + QLatin1Char('/') + sumsName(s.name);
    // With a checksum file, the volume size is taken from volume 0's size, and every volume plus
    // the whole file must have a listed sum. Without one, volumeSize keeps its default.
    if (QFileInfo::exists(sumsPath)) {
        const QByteArray text = readSmall(sumsPath, kMaxSumsBytes, &ok);
        s.sums = ok ? parseSums(text) : std::nullopt;
        const QFileInfo first(s.folder + QLatin1Char('/') + volumeName(s.name, 0));
        if (!s.sums || !first.isFile())
            throw Refusal(invalidTemplateMessage());
        s.volumeSize = first.size();
        if (sumFor(*s.sums, s.name).isEmpty())
            throw Refusal(invalidTemplateMessage());
        for (int k = 0; k < s.record.count; ++k)
            if (sumFor(*s.sums, volumeName(s.name, k)).isEmpty())
                throw Refusal(invalidTemplateMessage());
    }
    // The recorded count must match the file length split by this volume size; for example, a
    // count of 3 needs a length that fills more than two volumes and at most three.
    if (!isConsistent(s.record, s.volumeSize))
        throw Refusal(invalidTemplateMessage());
    return s;
}

QString restoreTarget(const RestoreRequest& request, const Series& series)
{
    // The template's stored path is used as it is. A folder target instead gets the series name
    // appended.
    if (request.toOriginal)
        return series.record.sourcePath;
    return cleanFolder(request.folder) + QLatin1Char('/') + series.name;
}

Outcome restoreSeries(const RestoreRequest& request, const Progress& progress)
{
    if (!request.toOriginal && isRemovableRoot(request.folder))
        throw Refusal(QStringLiteral("Diskete geri yükleme yapamazsınız. Lütfen sabit diskinizden bir klasör "
                                     "seçin..."),
                      QStringLiteral("Hata"), 48);
    const Series s = readSeries(request.templatePath);
    const QString target = restoreTarget(request, s);
    // A template holding a drive-letter path passes isConsistent but is refused here for the
    // original location.
    if (request.toOriginal && !isLocalPath(target))
        throw Refusal(QStringLiteral("Şablondaki orijinal konum (%1) bu bilgisayarda bulunmuyor. Lütfen "
                                     "\"Seçtiğim klasöre yükle\" seçeneği ile bir klasör seçin...")
                          .arg(target),
                      QStringLiteral("Hata"), 48);
    const QString targetFolder = QFileInfo(target).absolutePath();
    if (!QFileInfo(targetFolder).isDir())
        throw Refusal(QStringLiteral("Geri yükleme klasörü bulunamadı: ") + targetFolder, QStringLiteral("Hata"), 48);

    // Nothing in the folder is looked at before every volume is known to be there.
    if (!request.removable) {
        // This check applies only to a plain folder, where every volume is reachable at once. A
        // removable series is checked disk by disk in the join loop instead.
        for (int k = 0; k < s.record.count; ++k) {
            const QFileInfo v(s.folder + QLatin1Char('/') + volumeName(s.name, k));
            if (!v.isFile())
                throw Refusal(damaged(k, v.fileName(), QStringLiteral("bulunamadı")));
            if (v.size() != volumeLength(s.record.fileLength, s.volumeSize, k))
                throw Refusal(damaged(k, v.fileName(), QStringLiteral("eksik ya da fazla: boyutu uymuyor")));
        }
    }

    // The lock is taken before anything is written and held until the function returns. A file in
    // use gives the in-use refusal; any other lock failure gives a CopyError.
    db::FileLock lock(target);
    if (!lock.tryLock()) {
        if (lock.lastError() == db::FileInUse)
            throw Refusal(restoreInUseMessage());
        throw CopyError(CopyError::Denied, lock.failure().description());
    }

    // Join the volumes beside the target, checking each on the way.
    StagedFile joined(target);
    // Without a checksum file, no whole-file sum is expected, and only sizes are checked.
    if (s.sums)
        joined.expectSum(sumFor(*s.sums, s.name));
    for (int k = 0; k < s.record.count; ++k) {
        const QString file = volumeName(s.name, k);
        QString folder = s.folder;
        if (request.removable) {
            // An empty folder means the user cancelled, and the function returns before anything
            // replaces the target.
            folder = askForDisk(s.folder, file, k, s.record.count);
            if (folder.isEmpty())
                return Outcome::Cancelled;
        }
        const qint64 length = volumeLength(s.record.fileLength, s.volumeSize, k);
        std::optional<Source> in;
        // A missing volume gets the same damaged-volume refusal as the pre-check; other open
        // errors pass up unchanged.
        try {
            in.emplace(folder + QLatin1Char('/') + file);
        } catch (const CopyError& e) {
            if (e.code() == CopyError::SourceMissing)
                throw Refusal(damaged(k, file, QStringLiteral("bulunamadı")));
            throw;
        }
        if (in->size() != length)
            throw Refusal(damaged(k, file, QStringLiteral("eksik ya da fazla: boyutu uymuyor")));
        // Each volume's own sum runs on a worker thread while joined keeps the whole-file sum, so
        // both come from one pass over the data.
        Sha256 part(true); // beside the whole file's sum
        joined.append(*in, length, &part, progress);
        if (s.sums && part.hex() != sumFor(*s.sums, file))
            throw Refusal(damaged(k, file, QStringLiteral("bozuk ya da başka bir seriye ait: sağlama toplamı uymuyor")));
    }
    // Catches volumes whose sizes are each correct but whose total differs from the recorded
    // length.
    if (joined.size() != s.record.fileLength)
        throw Refusal(invalidTemplateMessage());
    try {
        joined.seal();
    } catch (const CopyError& e) {
        // When sums are present, a DeviceIo failure from seal is reported as the whole-file sum
        // mismatch. Without sums, or for any other code, the error passes up unchanged.
        if (e.code() != CopyError::DeviceIo || !s.sums)
            throw;
        throw Refusal(QStringLiteral("Parçalardan birleştirilen dosyanın sağlama toplamı yedeklenen dosyanınkiyle "
                                     "uymuyor. Geri yükleme iptal edildi; hedef dosyaya dokunulmadı..."));
    }

    // The joined file must be a sound database before it replaces anything.
    QStringList problems;
    try {
        // The staged file is opened read-only under its temporary path. An open error also counts
        // as a problem, and only the first problem is shown.
        db::Database check = db::Database::open(joined.tempPath(), db::Access::ReadOnly);
        problems = check.integrityProblems();
        check.close();
    } catch (const db::DbError& e) {
        problems << e.description();
    }
    if (!problems.isEmpty())
        throw Refusal(QStringLiteral("Geri yüklenen dosya sağlam bir Zeltrano veritabanı değil (%1). Geri yükleme "
                                     "iptal edildi; hedef dosyaya dokunulmadı...")
                          .arg(problems.first()));

    const bool replacing = QFileInfo::exists(target);
    // Only an existing target needs confirmation, and this question comes after every check has
    // already passed.
    if (replacing && core::askToDestroy(questionText(s, target), QStringLiteral("Onay")) != core::Answer::Yes)
        return Outcome::Cancelled;
    // The old file's permissions are copied onto the replacement before it takes the target's
    // place.
    if (replacing)
        joined.copyPermissionsFrom(target);
    joined.commit();
    return Outcome::Done;
}

} // namespace ajanda::yedekle
