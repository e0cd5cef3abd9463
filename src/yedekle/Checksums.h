#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ajanda::yedekle {

// A running SHA-256 sum (libsodium's, about twice as fast as Qt's here).
// A sum `inBackground` is worked out on a thread of its own while the
// caller goes on (a copy of each block waits in a short queue, so memory
// stays flat): two sums of one stream then take the time of one.
class Sha256 {
public:
    explicit Sha256(bool inBackground = false);
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const char* data, qsizetype length);
    // The sum in lower-case hexadecimal, as sha256sum writes it, of what was
    // added so far (more may be added afterwards).
    QByteArray hex() const;

private:
    struct Worker;
    alignas(16) unsigned char m_state[128];
    std::unique_ptr<Worker> m_worker;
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
