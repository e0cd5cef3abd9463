#include "yedekle/Checksums.h"

namespace ajanda::yedekle {

namespace {

bool isHexSum(const QByteArray& s)
{
    if (s.size() != 64)
        return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

} // namespace

QByteArray formatSums(const QList<SumLine>& lines)
{
    QByteArray out;
    for (const SumLine& l : lines) {
        QByteArray name = l.name.toUtf8();
        const bool escaped = name.contains('\\') || name.contains('\n') || name.contains('\r');
        if (escaped) {
            name.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r");
            out += '\\';
        }
        out += l.hex.toLower() + "  " + name + '\n';
    }
    return out;
}

std::optional<QList<SumLine>> parseSums(const QByteArray& text)
{
    QList<SumLine> lines;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        bool escaped = false;
        if (line.startsWith('\\')) {
            escaped = true;
            line.remove(0, 1);
        }
        if (line.size() < 67 || line.at(64) != ' ' || (line.at(65) != ' ' && line.at(65) != '*'))
            return std::nullopt;
        const QByteArray hex = line.left(64);
        if (!isHexSum(hex))
            return std::nullopt;
        QByteArray name = line.mid(66);
        if (escaped) {
            QByteArray plain;
            for (qsizetype i = 0; i < name.size(); ++i) {
                if (name.at(i) == '\\' && i + 1 < name.size()) {
                    const char n = name.at(++i);
                    plain += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
                } else {
                    plain += name.at(i);
                }
            }
            name = plain;
        }
        lines.append({hex.toLower(), QString::fromUtf8(name)});
    }
    return lines;
}

QByteArray sumFor(const QList<SumLine>& lines, const QString& name)
{
    for (const SumLine& l : lines)
        if (l.name == name)
            return l.hex;
    return {};
}

} // namespace ajanda::yedekle
