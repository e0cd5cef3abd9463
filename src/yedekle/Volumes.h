#pragma once

#include "yedekle/Checksums.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>
#include <vector>

namespace ajanda::yedekle {

// A copy that failed, numbered as the copy messages know it: 61 disk full,
// 70 in use, not allowed or write-protected, 76 source missing, 57 a device
// error (also a file that read back differently from what was written).
class CopyError : public std::exception {
public:
    enum : int { DeviceIo = 57, DiskFull = 61, Denied = 70, SourceMissing = 76 };
    CopyError(int code, QString description);
    int code() const { return m_code; }
    QString description() const { return m_description; }
    // The Turkish text the program shows, titled "Hata".
    QString message() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_code;
    QString m_description;
    QByteArray m_what;
};

// The error of a failed system call on `path` (errno `err`).
CopyError copyErrorFromErrno(int err, const QString& path);

// A request turned down before anything changed: the message to show.
class Refusal : public std::exception {
public:
    Refusal(QString text, QString title = QStringLiteral("Hata"), int style = 16);
    QString text() const { return m_text; }
    QString title() const { return m_title; }
    int style() const { return m_style; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_text, m_title;
    int m_style;
    QByteArray m_what;
};

// Bytes handled so far, for a progress bar.
using Progress = std::function<void(qint64 bytes)>;

// A file read from start to end in large blocks.
class Source {
public:
    explicit Source(const QString& path); // CopyError 76 when missing, 70 when it may not be read
    ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    qint64 size() const { return m_size; }
    QString path() const { return m_path; }
    // Hands the next `length` bytes to `sink` block by block; a file that
    // ends early is error 57.
    void read(qint64 length, const std::function<void(const char*, qsizetype)>& sink);
    // Where the next read starts.
    qint64 position() const { return m_position; }
    // `length` bytes from `offset`, leaving the position alone (error 57
    // when the file is shorter).
    void readAt(qint64 offset, char* data, qsizetype length) const;

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_position = 0;
};

// A new file written under a temporary name in its folder, made durable,
// read back and compared with what was written, and only then renamed into
// place by commit(). Without a commit the temporary file is removed.
//
// What is read back is compared with the sources' own bytes (read again,
// normally from the system's cache); a file written from memory is compared
// by its sum.
class StagedFile {
public:
    // `dropCache`: read back from the medium itself rather than from the
    // system's cache (removable media).
    explicit StagedFile(QString finalPath, bool dropCache = false);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // The next `length` bytes of `in`, then seal(); each block also goes to
    // `also` (another sum) when given.
    void write(Source& in, qint64 length, Sha256* also = nullptr, const Progress& progress = {});
    // A small file's whole contents, then seal().
    void write(const QByteArray& bytes);
    // Adds the next `length` bytes of `in` (a file joined from several).
    void append(Source& in, qint64 length, Sha256* also = nullptr, const Progress& progress = {});
    // The sum the whole file must have (checked by seal()).
    void expectSum(const QByteArray& hex) { m_expected = hex; }
    // Flushes the file to the medium, reads it back and compares.
    void seal();
    // The sum of what was written and read back.
    QByteArray sum() const { return m_sum; }
    qint64 size() const { return m_size; }
    // Gives the new file the permissions of `like` (the file it replaces).
    void copyPermissionsFrom(const QString& like);
    // Renames the file into place (replacing what is there) in one step.
    void commit();
    QString tempPath() const { return m_temp; }
    QString finalPath() const { return m_final; }

private:
    void open();

    QString m_final, m_temp;
    bool m_dropCache;
    int m_fd = -1;
    bool m_committed = false;
    qint64 m_size = 0;
    Sha256 m_written;
    QByteArray m_expected;
    QByteArray m_sum;
    struct Segment {
        QString path;
        qint64 offset, length;
    };
    std::vector<Segment> m_segments; // where the bytes came from
    bool m_fromMemory = false;
};

// The sum of a whole file (error 76/70/57 as for a copy).
QByteArray fileSum(const QString& path, const Progress& progress = {});
// Flushes a folder's entries (after renames).
void syncFolder(const QString& folder);
// Removes a file, ignoring a missing one.
void removeQuietly(const QString& path);

} // namespace ajanda::yedekle
