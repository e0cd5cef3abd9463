/*
 * Copies files for backup and restore so that a half-written target never appears under its final
 * name, and reports failures as numbered CopyError values. Source reads a regular file
 * sequentially in 1 MiB blocks. StagedFile writes under a hidden temporary name in the target
 * folder. seal() syncs it, then reads it back and compares it with the recorded source segments,
 * or with its SHA-256 when written from memory. commit() renames it into place. The two per-thread
 * buffers are shared by every read and by the read-back in seal().
 */
#include "yedekle/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ajanda::yedekle {

namespace {

// Size of every read block and of each per-thread buffer; memory use stays at two blocks per
// thread whatever the file size.
constexpr qsizetype kBlock = 1 << 20; // 1 MiB: large blocks, flat memory

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString systemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Loops because write() may take fewer bytes than asked; an interrupted call (EINTR) is retried,
// and any other failure becomes a CopyError that names `path`.
void writeAll(int fd, const char* data, qsizetype length, const QString& path)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, size_t(length));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw copyErrorFromErrno(errno, path);
        }
        data += n;
        length -= n;
    }
}

// Reads up to `length` bytes; fewer only at the end of the file.
qsizetype readSome(int fd, char* data, qsizetype length, const QString& path)
{
    // Keeps reading after short reads, so a result below `length` means the end of the file was
    // reached; 0 means nothing was left.
    qsizetype done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd, data + done, size_t(length - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw copyErrorFromErrno(errno, path);
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// One buffer per thread, allocated once and reused. Source::read fills it, and seal() uses it for
// the bytes read back from the new file.
std::vector<char>& buffer()
{
    thread_local std::vector<char> b(static_cast<size_t>(kBlock));
    return b;
}

// The second per-thread buffer, used only by seal() to hold the sources' bytes next to the
// read-back block in buffer() for memcmp.
std::vector<char>& secondBuffer()
{
    thread_local std::vector<char> b(static_cast<size_t>(kBlock));
    return b;
}

} // namespace

// ---------------------------------------------------------------- errors

CopyError::CopyError(int code, QString description)
    : m_code(code), m_description(std::move(description)),
      m_what((QString::number(code) + QLatin1Char(' ') + m_description).toUtf8())
{
}

// Three codes get a fixed text; every other code, DeviceIo included, shows the number and the
// system description.
QString CopyError::message() const
{
    switch (m_code) {
    case DiskFull: return QStringLiteral("Disk dolu...");
    case Denied:
        return QStringLiteral("Kopyalanamıyor...") + QLatin1Char('\n')
            + QStringLiteral("Kopyalamaya çalıştığınız dosya şu an kullanılıyor veya kopyalamaya alıştığınız disket yazma "
                             "korumalı...")
            + QLatin1Char('\n') + QStringLiteral("İşlem iptal edildi...");
    case SourceMissing:
        return QStringLiteral("Kaynak dosya bulunamadı") + QLatin1Char('\n')
            + QStringLiteral("Lütfen Dosya seç butonunu tıklayarak yedeklenecek dosyayı seçin.") + QLatin1Char('\n')
            + QStringLiteral("İşlem iptal edildi...");
    default:
        return QStringLiteral("Bir hata oluştu...") + QLatin1Char('\n') + QString::number(m_code) + QLatin1Char(' ')
            + m_description;
    }
}

// The description always carries the system text and the path. EEXIST counts as Denied because
// StagedFile::open creates its temporary file with O_EXCL.
CopyError copyErrorFromErrno(int err, const QString& path)
{
    const QString what = systemText(err) + QStringLiteral(" (") + path + QLatin1Char(')');
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return CopyError(CopyError::DiskFull, what);
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
    case EEXIST: return CopyError(CopyError::Denied, what);
    case ENOENT:
    case ENOTDIR: return CopyError(CopyError::SourceMissing, what);
    default: return CopyError(CopyError::DeviceIo, what);
    }
}

Refusal::Refusal(QString text, QString title, int style)
    : m_text(std::move(text)), m_title(std::move(title)), m_style(style), m_what(m_text.toUtf8())
{
}

// ---------------------------------------------------------------- source

Source::Source(const QString& path) : m_path(path)
{
    // O_CLOEXEC keeps the descriptor out of any child process.
    m_fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw copyErrorFromErrno(errno, path);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // errno is saved before close(), which may overwrite it.
        const int err = errno;
        ::close(m_fd);
        m_fd = -1;
        // A path that opens but is not a regular file, such as a folder, is reported as a missing
        // source.
        throw S_ISREG(st.st_mode) ? copyErrorFromErrno(err, path) : copyErrorFromErrno(ENOENT, path);
    }
    // The size is taken once at open; read() and callers that pass size() rely on it, and a file
    // that shrinks later fails with error 57 in read().
    m_size = st.st_size;
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

Source::~Source()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Each block is at most kBlock bytes, so 2.5 MiB arrives as 1 MiB, 1 MiB and 0.5 MiB. The position
// advances before the sink runs, so position() inside the sink already points past the block.
void Source::read(qint64 length, const std::function<void(const char*, qsizetype)>& sink)
{
    std::vector<char>& buf = buffer();
    while (length > 0) {
        const qsizetype want = qsizetype(qMin<qint64>(length, kBlock));
        const qsizetype got = readSome(m_fd, buf.data(), want, m_path);
        if (got < want)
            throw CopyError(CopyError::DeviceIo,
                            QStringLiteral("Dosya beklenenden kısa (") + m_path + QLatin1Char(')'));
        // A short block, meaning the file ended before `length`, has already thrown above, so
        // `got` always equals `want` here.
        m_position += got;
        sink(buf.data(), got);
        length -= got;
    }
}

// pread leaves the descriptor's offset alone, so a later read() continues where it stopped; seal()
// relies on this when it re-reads segments.
void Source::readAt(qint64 offset, char* data, qsizetype length) const
{
    qsizetype done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, data + done, size_t(length - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw copyErrorFromErrno(errno, m_path);
        }
        // A zero return before `length` bytes means the file is now shorter than the recorded
        // segment, which seal() treats as a failed copy.
        if (n == 0)
            throw CopyError(CopyError::DeviceIo, QStringLiteral("Dosya beklenenden kısa (") + m_path + QLatin1Char(')'));
        done += n;
    }
}

// ---------------------------------------------------------------- staged file

StagedFile::StagedFile(QString finalPath, bool dropCache) : m_final(std::move(finalPath)), m_dropCache(dropCache)
{
    // The temporary file lives in the same folder as the target, so commit() is a rename within
    // one file system; the leading dot hides it and the random hex part keeps two stagings of one
    // name apart.
    const QFileInfo fi(m_final);
    m_temp = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".yedekle-")
        + QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".tmp");
}

// Closes an open descriptor first, then removes the temporary file unless commit() has already
// renamed it away.
StagedFile::~StagedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed)
        removeQuietly(m_temp);
}

// Called lazily by the writers and by seal(); O_EXCL refuses to reuse an existing file of the same
// temporary name.
void StagedFile::open()
{
    m_fd = ::open(native(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        const int err = errno;
        // A folder that is not there is a target problem, not a missing source.
        throw err == ENOENT ? CopyError(CopyError::Denied, systemText(err) + QStringLiteral(" (") + m_temp
                                                               + QLatin1Char(')'))
                            : copyErrorFromErrno(err, m_final);
    }
}

// Single-source form; for a file joined from several sources, call append() for each one and then
// seal() once.
void StagedFile::write(Source& in, qint64 length, Sha256* also, const Progress& progress)
{
    append(in, length, also, progress);
    seal();
}

// Every block goes to `also`, the running sum, the file and the progress callback in the same
// order.
void StagedFile::append(Source& in, qint64 length, Sha256* also, const Progress& progress)
{
    if (m_fd < 0)
        open();
    // The segment records where these bytes came from (path, start position, length), so seal()
    // can read the same bytes again for comparison.
    m_segments.push_back({in.path(), in.position(), length});
    in.read(length, [&](const char* data, qsizetype n) {
        if (also)
            also->add(data, n);
        m_written.add(data, n);
        writeAll(m_fd, data, n, m_final);
        m_size += n;
        if (progress)
            progress(n);
    });
}

// Marking the file as from memory makes seal() compare the read-back by checksum, since no source
// file holds these bytes.
void StagedFile::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        open();
    m_fromMemory = true;
    m_written.add(bytes.constData(), bytes.size());
    writeAll(m_fd, bytes.constData(), bytes.size(), m_final);
    m_size += bytes.size();
    seal();
}

// Opening here means a file that got no bytes is still created (empty) and checked.
void StagedFile::seal()
{
    if (m_fd < 0)
        open();
    // fsync comes before the cache drop and the read-back so the comparison reads data that has
    // reached the medium.
    if (::fsync(m_fd) != 0)
        throw copyErrorFromErrno(errno, m_final);
    if (m_dropCache)
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
    // The descriptor is cleared before throwing so the destructor does not close it a second time.
    if (::close(m_fd) != 0) {
        m_fd = -1;
        throw copyErrorFromErrno(errno, m_final);
    }
    m_fd = -1;

    // Checked against expectSum() only when one was given; an empty expectation skips this test.
    m_sum = m_written.hex();
    if (!m_expected.isEmpty() && m_sum != m_expected)
        throw CopyError(CopyError::DeviceIo,
                        QStringLiteral("Dosyanın sağlama toplamı beklenenden farklı (") + m_final + QLatin1Char(')'));

    // Read back what landed and compare: with the sources' bytes, else by sum.
    const bool bySources = !m_fromMemory;
    // Used only for memory-written files: the read-back is summed and compared with m_sum at the
    // end.
    Sha256 back;
    qint64 length = 0;
    bool same = true;
    {
        // A fresh descriptor opened read-only on the temporary file; with m_dropCache set, the
        // earlier POSIX_FADV_DONTNEED means these reads should come from the medium.
        const int fd = ::open(native(m_temp).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw copyErrorFromErrno(errno, m_final);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        // Read-back blocks land in buffer() and the sources' bytes in secondBuffer(), both kBlock
        // long, so one block of each fits.
        std::vector<char>& buf = buffer();
        std::vector<char>& original = secondBuffer();
        try {
            size_t segment = 0;
            qint64 inSegment = 0;
            std::optional<Source> from;
            for (;;) {
                // Reads whole blocks; only the last one is shorter.
                const qsizetype got = readSome(fd, buf.data(), kBlock, m_final);
                if (got == 0)
                    break;
                // A file that reads back longer than the bytes written is a mismatch at once.
                if (length + got > m_size) {
                    same = false;
                    break;
                }
                if (bySources) {
                    // The block may span the end of one source and the start of the next.
                    qsizetype done = 0;
                    while (done < got) {
                        // Skips finished segments, zero-length ones included, and drops the open
                        // source so the next segment's file is opened. Example: segments of 700
                        // KiB and 600 KiB; the first 1 MiB block takes 700 KiB from the first
                        // source and 324 KiB from the second.
                        while (segment < m_segments.size() && inSegment == m_segments[segment].length) {
                            ++segment;
                            inSegment = 0;
                            from.reset();
                        }
                        // More bytes came back than the segments account for.
                        if (segment == m_segments.size()) {
                            same = false;
                            break;
                        }
                        const Segment& seg = m_segments[segment];
                        if (!from)
                            from.emplace(seg.path);
                        // Takes no more than what is left of the block or of the current segment.
                        const qsizetype n = qsizetype(qMin<qint64>(got - done, seg.length - inSegment));
                        from->readAt(seg.offset + inSegment, original.data() + done, n);
                        inSegment += n;
                        done += n;
                    }
                    // The whole block is compared only after its bytes have been gathered from
                    // every segment it spans.
                    if (!same || std::memcmp(buf.data(), original.data(), size_t(got)) != 0) {
                        same = false;
                        break;
                    }
                } else {
                    back.add(buf.data(), got);
                }
                length += got;
            }
        } catch (...) {
            ::close(fd);
            // The read-back descriptor is closed on any exception, then the exception continues to
            // the caller; the destructor still removes the temporary file.
            throw;
        }
        ::close(fd);
    }
    // The length test catches a file that reads back shorter than written, which the loop above
    // cannot see.
    if (!same || length != m_size || (!bySources && back.hex() != m_sum))
        throw CopyError(CopyError::DeviceIo,
                        QStringLiteral("Yazılan dosya geri okunduğunda farklı çıktı (") + m_final + QLatin1Char(')'));
}

// Copies nothing when `like` cannot be stat'ed, for example when no file is being replaced.
// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits; a chmod failure is ignored.
void StagedFile::copyPermissionsFrom(const QString& like)
{
    struct stat st {};
    if (::stat(native(like).constData(), &st) == 0)
        ::chmod(native(m_temp).constData(), st.st_mode & 07777);
}

// POSIX rename replaces an existing target in one step, so readers see either the old file or the
// whole new one.
void StagedFile::commit()
{
    if (std::rename(native(m_temp).constData(), native(m_final).constData()) != 0)
        throw copyErrorFromErrno(errno, m_final);
    // Set before the folder sync so the destructor never tries to remove the temporary name, which
    // no longer exists.
    m_committed = true;
    syncFolder(QFileInfo(m_final).absolutePath());
}

// ---------------------------------------------------------------- helpers

QByteArray fileSum(const QString& path, const Progress& progress)
{
    // A missing or unreadable file throws from the Source constructor, giving the same error
    // numbers as a copy.
    Source in(path);
    Sha256 sum;
    in.read(in.size(), [&](const char* data, qsizetype n) {
        sum.add(data, n);
        if (progress)
            progress(n);
    });
    return sum.hex();
}

// A folder that cannot be opened is skipped without an error, and the fsync result is ignored.
void syncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// An empty path is ignored, and unlink failures are not reported.
void removeQuietly(const QString& path)
{
    if (!path.isEmpty())
        ::unlink(native(path).constData());
}

} // namespace ajanda::yedekle
