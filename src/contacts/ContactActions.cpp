/*
 * Turns what a record holds into addresses the desktop may open: a typed web box into an http(s)
 * URL, e-mail boxes into one percent-encoded mailto: URL, and an ICQ number into a page under a
 * prefix read from a file or the settings. The ICQ path reuses webAddress as its gate, and
 * mailtoAddress checks each address with plausibleAddress before encodedAddress escapes it.
 */
#include "contacts/ContactActions.h"

#include "core/Settings.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QUrl>

namespace ajanda::contacts {

std::optional<QString> webAddress(const QString& typed)
{
    QString t = typed.trimmed();
    // Blanks are tested after trimming, so only blanks inside the text refuse it; an empty box is
    // refused too.
    if (t.isEmpty() || t.contains(QRegularExpression(QStringLiteral("\\s"))))
        return std::nullopt;
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = scheme.match(t);
    // "example.com:8080" has no scheme; "file:", "javascript:" and the like do.
    const bool hasScheme = m.hasMatch() && (t.mid(m.capturedEnd(), 2) == QLatin1String("//") || !m.captured(1).contains(QLatin1Char('.')));
    // A prefix counts as a scheme only when "//" follows the colon or it has no dot, so
    // "localhost:8080" is taken as scheme "localhost" and refused below.
    if (!hasScheme)
        t = QStringLiteral("http://") + t;
    const QUrl url(t, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    // StrictMode rejects malformed input instead of repairing it, and the host test refuses forms
    // like "http:foo" that parse as http without a host.
    if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    return t;
}

QStringList splitAddresses(const QStringList& boxes)
{
    QStringList out;
    static const QRegularExpression sep(QStringLiteral("[,;]"));
    for (const QString& box : boxes)
        for (const QString& part : box.split(sep)) {
            const QString a = part.trimmed();
            if (!a.isEmpty())
                out << a;
        }
    return out;
}

bool plausibleAddress(const QString& address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Exactly one "@", neither first nor last: "a@b" passes, while "@b", "a@" and "a@b@c" fail.
    return at > 0 && at == address.lastIndexOf(QLatin1Char('@')) && at < address.size() - 1 &&
           !address.contains(QRegularExpression(QStringLiteral("[\\s<>\"]")));
}

QString encodedAddress(const QString& address)
{
    // Letters, digits and the few marks an address uses pass; "@" separates.
    static const QByteArray keep = QByteArrayLiteral("!$'*+-=^_`{|}~.@");
    QString out;
    const QByteArray utf8 = address.toUtf8();
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // Only ASCII bytes are looked up in the keep list; every other byte becomes "%" and two
        // upper-case hex digits, so "?" gives "%3F" and "ü" gives "%C3%BC".
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c < 0x80 && keep.contains(ch)))
            out += QLatin1Char(ch);
        else
            out += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

std::optional<QString> mailtoAddress(const QStringList& addresses)
{
    if (addresses.isEmpty())
        return std::nullopt;
    QStringList parts;
    for (const QString& a : addresses) {
        if (!plausibleAddress(a))
            return std::nullopt;
        parts << encodedAddress(a);
    }
    return QStringLiteral("mailto:") + parts.join(QLatin1Char(','));
}

std::optional<QString> icqAddress(const QString& prefix, const QString& number)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString n = number.trimmed();
    if (!digits.match(n).hasMatch())
        return std::nullopt;
    const std::optional<QString> web = webAddress(prefix.trimmed() + n);
    if (!web || !web->startsWith(prefix.trimmed(), Qt::CaseInsensitive))
        return std::nullopt;
    return web;
}

QString icqPrefix(const QString& folder)
{
    QFile f(folder + QStringLiteral("/icqpath.icq"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            return line;
    }
    return core::Settings().text(core::keys::IcqPage);
}

QStringList listEmails(const AddressBook& book, const ListQuery& q)
{
    QStringList out;
    const ListRow* after = nullptr;
    ListRow last;
    bool more = true;
    while (more) {
        // Pages of 500 rows are fetched, each continuing after the final row of the one before;
        // that row is copied into last because rows ends with the loop body.
        const QList<ListRow> rows = book.page(q, after, 500, &more);
        for (const ListRow& r : rows) {
            const AddressValues v = book.load(r.rowid);
            out << splitAddresses({v.value(QStringLiteral("email")).toString(), v.value(QStringLiteral("email2")).toString()});
        }
        // An empty page ends the walk even if more is still set.
        if (rows.isEmpty())
            break;
        last = rows.last();
        after = &last;
    }
    return out;
}

} // namespace ajanda::contacts
