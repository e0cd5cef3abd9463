#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>

#include <optional>

namespace ajanda::yedekle {

// A running SHA-256 sum.
class Sha256 {
public:
    void add(const char* data, qsizetype length) { m_hash.addData(QByteArrayView(data, length)); }
    // The sum in lower-case hexadecimal, as sha256sum writes it.
    QByteArray hex() const { return m_hash.result().toHex(); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// One line of a checksum file: the sum of a file, by name.
struct SumLine {
    QByteArray hex;
    QString name;
    bool operator==(const SumLine&) const = default;
};

// The checksum file in the format sha256sum writes and checks ("<sum>  <name>"
// per line; a name with a backslash or a line break escaped as it does).
QByteArray formatSums(const QList<SumLine>& lines);
// Every line of such a file; nullopt when a line is not one (binary-mode
// "<sum> *<name>" lines are read too).
std::optional<QList<SumLine>> parseSums(const QByteArray& text);
// The sum listed for `name`; empty when there is none.
QByteArray sumFor(const QList<SumLine>& lines, const QString& name);

} // namespace ajanda::yedekle
