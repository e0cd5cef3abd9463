#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace ajanda::yedekle {

// A series: the source file cut into volumes of one size (the last holds the
// rest), named <source name>.000, .001, ..., with a template <source name>.zbt
// travelling with the first volume and a checksum file <source name>.sha256
// beside it.
inline constexpr qint64 kFloppyVolume = 1439865; // one formatted 3.5" disk less a margin
inline constexpr qint64 kMaxSplitLength = 2147483647; // the template keeps the length in 4 signed bytes
inline constexpr int kMaxVolumes = 32767;             // ... and the count in 2

QString volumeSuffix(int k); // ".000", ".001", ...
QString volumeName(const QString& sourceName, int k);
QString templateName(const QString& sourceName);
QString sumsName(const QString& sourceName);
// Volumes of `volumeSize` needed for `length` bytes (rounded up).
qint64 volumeCount(qint64 length, qint64 volumeSize);
// The length of volume k.
qint64 volumeLength(qint64 length, qint64 volumeSize, int k);

// The template record as other copies of the program read it: little-endian,
// no gaps: file length (int32), path length (int16), the path in Windows-1254,
// volume count (int16), first volume number (int32, 0).
struct SeriesTemplate {
    qint64 fileLength = 0;
    QString sourcePath;
    int count = 0;
    qint32 firstVolume = 0;
};

// The record's bytes; nullopt when the path cannot be written in code page
// 1254, or a value does not fit its field.
std::optional<QByteArray> encodeTemplate(const SeriesTemplate& t);
// The record read back; nullopt when the bytes are not exactly one record
// (short, a path length running past the end, bytes left over) or a value is
// negative.
std::optional<SeriesTemplate> decodeTemplate(const QByteArray& bytes);
// The record agrees with itself for volumes of `volumeSize`: the count is the
// length over the volume size rounded up and at least 2, the first volume is
// 0, and the path is an absolute path of a ".mdb" file (a Linux path, or one
// with a drive letter from an earlier version).
bool isConsistent(const SeriesTemplate& t, qint64 volumeSize);
// The path names a file on this computer (an absolute Linux path).
bool isLocalPath(const QString& path);
// The file name part of a template's path ("C:\\Ajanda\\ajanda.mdb" gives "ajanda.mdb").
QString pathFileName(const QString& path);

// Windows-1254 (Turkish) text; nullopt for a character the code page lacks.
std::optional<QByteArray> toCp1254(const QString& text);
QString fromCp1254(const QByteArray& bytes);

// A file this program backs up: a name ending in ".mdb", any letter case.
bool isDatabaseFileName(const QString& path);

} // namespace ajanda::yedekle
