/*
 * Holds the telephone window's logic. Numbers are filtered to dialable characters and turned into
 * modem command strings. The redial list and the speed-dial buttons are kept in core::Settings
 * sections, while the last number dialed lives only in a function-local static for the program's
 * run. Call time is counted and formatted. The code files and the important-numbers file are read
 * into PhoneNode trees, a caller is saved as a new address record, call notes are written under
 * the application folder, and work telephones are paged out of the adres table.
 */
#include "contacts/Telephone.h"

#include "contacts/AddressBook.h"
#include "core/Paths.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ajanda::contacts {

namespace {

const QString kRedial = QStringLiteral("redial");
const QString kRecent = QStringLiteral("RecentNumber");
const QString kAutodial = QStringLiteral("autodial");

bool allowedChar(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return true;
    // Each of these characters is accepted; any other character makes the number undialable, and
    // that includes every letter except W and P.
    return QStringLiteral(" -()./*#,WP").contains(c);
}

// The lines of a UTF-8 text file, line ends of either kind removed; an
// empty list when it cannot be read.
QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // A leading byte order mark would otherwise stick to the first name or key.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CRLF is replaced first so that it becomes one break, not two; a lone CR is then a break of
    // its own.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Trailing blank lines are dropped, so the readers, which stop at the first line they cannot
    // split, never meet an empty last line; blank lines inside the file stay.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

bool isDialable(const QString& number)
{
    // An empty string passes; dialCommand rejects an empty number itself, while an empty prefix is
    // allowed.
    for (QChar c : number)
        if (!allowedChar(c))
            return false;
    return true;
}

QByteArray dialCommand(const QString& number, const QString& prefix, QString* why)
{
    const QString n = number.trimmed();
    const QString p = prefix.trimmed();
    if (n.isEmpty()) {
        if (why)
            *why = QStringLiteral("Çevrilecek bir telefon numarası girmediniz...");
        return {};
    }
    if (!isDialable(n)) {
        if (why)
            *why = QStringLiteral("Telefon numarasında çevrilemeyen karakterler var. Numarada yalnızca rakamlar, boşluk ve - ( ) . / * # , W P karakterleri bulunabilir...");
        return {};
    }
    if (!isDialable(p)) {
        if (why)
            *why = QStringLiteral("Ayarlardaki dış hat öneki çevrilemeyen karakterler içeriyor. Önekte yalnızca rakamlar, boşluk ve - ( ) . / * # , W P karakterleri bulunabilir...");
        return {};
    }
    // Example: number "555 1234" with prefix "9" gives "ATDT9,555 1234;\r"; the comma is the
    // modem's pause after the prefix.
    QString cmd = QStringLiteral("ATDT");
    if (!p.isEmpty())
        cmd += p + QLatin1Char(',');
    cmd += n + QStringLiteral(";\r");
    // Every character that passed isDialable is ASCII, so the Latin-1 conversion loses nothing.
    return cmd.toLatin1();
}

QByteArray hangUpCommand() { return QByteArrayLiteral("ATH\r"); }
QByteArray probeCommand() { return QByteArrayLiteral("AT1;\r"); }

QStringList redialNumbers(const core::Settings& s)
{
    QStringList out;
    // Values come back in key order, RecentNumber1 first; blanks and values with other characters
    // are dropped, so later numbers move up.
    for (const QString& v : s.numbered(kRedial, kRecent, RedialSize)) {
        const QString n = v.trimmed();
        if (!n.isEmpty() && isDialable(n))
            out << n;
    }
    return out;
}

void rememberNumber(core::Settings& s, const QString& number)
{
    QStringList list = redialNumbers(s);
    // The new number is trimmed but not checked for dialability, and an equal older entry is not
    // removed.
    list.prepend(number.trimmed());
    QList<QPair<QString, QString>> values;
    // Up to fifty old numbers plus the new one give up to fifty-one, and only the first fifty are
    // written. Slots past the list get an empty string, so no stale later key survives.
    for (int i = 0; i < RedialSize; ++i)
        values.append({kRecent + QString::number(i + 1), i < list.size() ? list.at(i) : QString()});
    s.setValues(kRedial, values);
}

void clearRedial(core::Settings& s) { s.removeSection(kRedial); }

namespace {
QString& lastDialedStore()
{
    // The number is not kept in the settings, so it is empty at each start of the program.
    static QString number;
    return number;
}
} // namespace

QString lastDialed() { return lastDialedStore(); }
void setLastDialed(const QString& number) { lastDialedStore() = number.trimmed(); }

QList<SpeedDial> speedDials(const core::Settings& s)
{
    const QStringList owners = s.numbered(kAutodial, QStringLiteral("Dialperson"), SpeedDialCount - 1, 0);
    const QStringList numbers = s.numbered(kAutodial, QStringLiteral("Dial"), SpeedDialCount - 1, 0);
    QList<SpeedDial> out;
    // Missing entries read as empty strings through QStringList::value, so the list always has ten
    // buttons; the number is trimmed and the owner is not.
    for (int i = 0; i < SpeedDialCount; ++i)
        out.append({owners.value(i), numbers.value(i).trimmed()});
    return out;
}

SpeedDialProblem storeSpeedDial(core::Settings& s, int button, const QString& owner, const QString& number)
{
    const QString o = owner.trimmed();
    const QString n = number.trimmed();
    if (button < 0 || button >= SpeedDialCount)
        return SpeedDialProblem::NoOwner;
    const QString i = QString::number(button);
    // Clearing writes both keys as empty strings rather than removing them.
    if (o.isEmpty() && n.isEmpty()) {
        s.setValues(kAutodial, {{QStringLiteral("Dial") + i, QString()}, {QStringLiteral("Dialperson") + i, QString()}});
        return SpeedDialProblem::None;
    }
    if (o.isEmpty())
        return SpeedDialProblem::NoOwner;
    if (n.isEmpty())
        return SpeedDialProblem::NoNumber;
    if (!isDialable(n))
        return SpeedDialProblem::BadNumber;
    s.setValues(kAutodial, {{QStringLiteral("Dial") + i, n}, {QStringLiteral("Dialperson") + i, owner}});
    return SpeedDialProblem::None;
}

void TalkTimer::tick()
{
    ++m_seconds;
    // 99 * 3600 is 356400 seconds; the tick that reaches it sets the count back to zero.
    if (m_seconds >= 99 * 3600)
        m_seconds = 0;
}

QString TalkTimer::display(int seconds)
{
    const int h = seconds / 3600;
    // Example: 3725 seconds gives h 1, m 2 and sec 5, shown as "01:02:05"; 65 seconds gives
    // "01:05" and 5 gives "05".
    const int m = (seconds / 60) % 60;
    const int sec = seconds % 60;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (h == 0 && m == 0)
        return two(sec);
    if (h == 0)
        return two(m) + QLatin1Char(':') + two(sec);
    return two(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(sec);
}

QList<PhoneCode> readCodeFile(const QString& path)
{
    QList<PhoneCode> out;
    for (const QString& line : fileLines(path)) {
        const QStringList f = line.split(QLatin1Char(','));
        // A line without exactly one comma, with an empty side or with an undialable code ends the
        // reading; good lines after it are ignored too.
        if (f.size() != 2)
            break;
        const QString name = f.at(0).trimmed();
        const QString code = f.at(1).trimmed();
        if (name.isEmpty() || code.isEmpty() || !isDialable(code))
            break;
        out.append({name, code});
    }
    return out;
}

QString paddedCodeLine(const PhoneCode& c, int width)
{
    // Example: name "Ankara" (6) and code "312" (3) at width 18 leave 9 blanks; a negative count
    // gives no blanks.
    const int blanks = width - int(c.name.size()) - int(c.code.size());
    return c.name + QString(qMax(0, blanks), QLatin1Char(' ')) + c.code;
}

namespace {

PhoneNode codeRoot(const QString& key, const QString& title, const QString& lead, const QList<PhoneCode>& codes)
{
    PhoneNode root;
    root.key = key;
    root.text = title;
    for (const PhoneCode& c : codes) {
        PhoneNode n;
        // Lead "0 " and code "312" give the number "0 312" and the text "Ankara - 0 312"; the
        // leaves get no key.
        n.number = lead + c.code;
        n.text = c.name + QStringLiteral(" - ") + n.number;
        root.children.append(n);
    }
    return root;
}

} // namespace

PhoneNode areaCodeRoot(const QList<PhoneCode>& codes)
{
    return codeRoot(QStringLiteral("trkod"), QStringLiteral("Türkiye telefon alan kodları"), QStringLiteral("0 "), codes);
}

PhoneNode countryCodeRoot(const QList<PhoneCode>& codes)
{
    return codeRoot(QStringLiteral("intkod"), QStringLiteral("Ülke telefon kodları"), QStringLiteral("00 "), codes);
}

QList<PhoneNode> readImportantNumbers(const QString& path)
{
    QList<PhoneNode> groups;
    // Where entries go: the group, and the subgroup when one is open.
    int group = -1;
    int sub = -1;
    const QStringList lines = fileLines(path);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(QLatin1Char(','));
        // Each line must split into exactly four comma fields, with a numeric icon, a title and a
        // dialable number, and the first that does not ends the reading. An empty number still
        // counts as dialable.
        if (f.size() != 4)
            break;
        const QString key = f.at(0).trimmed();
        const QString title = f.at(1).trimmed();
        const QString number = f.at(2).trimmed();
        bool iconOk = false;
        const int icon = f.at(3).trimmed().toInt(&iconOk);
        if (!iconOk || title.isEmpty() || !isDialable(number))
            break;
        if (key.isEmpty()) {
            // An entry before any group, or an entry with no number, ends the reading.
            if (group < 0 || number.isEmpty())
                break;
            PhoneNode n;
            n.text = title + QStringLiteral(" - ") + number;
            n.number = number;
            n.icon = icon;
            if (sub >= 0)
                groups[group].children[sub].children.append(n);
            else
                groups[group].children.append(n);
        } else if (key.endsWith(QLatin1Char('+'))) {
            const QString parent = key.chopped(1);
            int found = -1;
            // The loop does not stop at a match, so when two groups share a key the later one
            // takes the subgroup.
            for (int g = 0; g < groups.size(); ++g)
                if (groups.at(g).key == parent)
                    found = g;
            if (found < 0)
                break;
            PhoneNode n;
            // Example: a "k+" line at index 2, the third line, gets the key "k+3"; the index keeps
            // keys apart when one group has several subgroups.
            n.key = key + QString::number(i + 1);
            n.text = number.isEmpty() ? title : title + QLatin1Char(' ') + number;
            n.icon = icon;
            // Opening a subgroup makes its group current, so the empty-key lines that follow go
            // into the subgroup until the next group or subgroup line.
            group = found;
            groups[group].children.append(n);
            sub = int(groups[group].children.size()) - 1;
        } else {
            PhoneNode n;
            n.key = key;
            n.text = title;
            n.icon = icon;
            groups.append(n);
            group = int(groups.size()) - 1;
            // A new top-level group closes any open subgroup.
            sub = -1;
        }
    }
    return groups;
}

CallerProblem saveCaller(AddressBook& book, const Caller& c, qint64* rowid)
{
    AddressValues typed;
    typed.insert(QStringLiteral("adi"), c.adi);
    typed.insert(QStringLiteral("soyadi"), c.soyadi);
    typed.insert(QStringLiteral("firma"), c.firma);
    typed.insert(c.work ? QStringLiteral("tel1") : QStringLiteral("evtel1"), c.tel);
    typed.insert(c.work ? QStringLiteral("adres") : QStringLiteral("adres2"), c.adres);
    typed.insert(c.work ? QStringLiteral("sehir") : QStringLiteral("sehir2"), c.sehir);
    const AddressValues v = normalised(typed);
    // The normalised record goes to the check, to the key lookup and to the insert, so all three
    // see the same values.
    const Problem p = book.check(v, NoSection);
    if (p.refusal == Refusal::NoName)
        return CallerProblem::NoNames;
    // Besides the check's DuplicateKey refusal, a findKey hit on the record key also counts as an
    // existing caller.
    if (p.refusal == Refusal::DuplicateKey || book.findKey(recordKey(v)) != 0)
        return CallerProblem::Exists;
    const qint64 id = book.insert(v, NoSection);
    if (rowid)
        *rowid = id;
    return CallerProblem::None;
}

QString noteFolder() { return core::Paths::appDir() + QStringLiteral("Telnot/"); }

bool ensureNoteFolder() { return QDir().mkpath(noteFolder()); }

QString newNoteName(const QString& folder, const QDateTime& now)
{
    const QString base = QStringLiteral("Telnot - ") + now.toString(QStringLiteral("ddMMyyyy HHmmss"));
    QString name = base + QStringLiteral(".txt");
    // The counter starts at 2: the first clash gives " (2)" and the next " (3)", each name tested
    // against the folder.
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name)); ++n)
        name = base + QStringLiteral(" (%1).txt").arg(n);
    return name;
}

bool saveNote(const QString& folder, QString& fileName, const QString& text, const QDateTime& now, QString* why)
{
    if (!QDir().mkpath(folder)) {
        if (why)
            *why = QStringLiteral("Telefon notları klasörü oluşturulamadı: ") + folder;
        return false;
    }
    const bool fresh = fileName.isEmpty();
    // A fresh name is picked on each pass. If a file appears between the name check and the open,
    // NewOnly makes the open fail and the loop tries again; after 100 such clashes the save gives
    // up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = fresh ? newNoteName(folder, now) : fileName;
        QFile f(QDir(folder).filePath(name));
        // A fresh note opens with NewOnly so it never writes over another file; a known name is
        // truncated and rewritten whole.
        const QIODevice::OpenMode mode = fresh ? (QIODevice::WriteOnly | QIODevice::NewOnly) : (QIODevice::WriteOnly | QIODevice::Truncate);
        if (!f.open(mode)) {
            if (fresh && f.exists())
                continue; // taken between the look and the open: next name
            if (why)
                *why = f.errorString();
            return false;
        }
        if (f.write(text.toUtf8()) < 0 || !f.flush()) {
            if (why)
                *why = f.errorString();
            return false;
        }
        // fileName is set only after a successful write, so the next save of the same note
        // rewrites this file instead of making a new one.
        fileName = name;
        return true;
    }
    if (why)
        *why = QStringLiteral("Yeni not dosyası için ad bulunamadı.");
    return false;
}

QList<WorkPhone> workPhonePage(const db::Database& db, const QString& afterKey, int count)
{
    QString sql = QStringLiteral("SELECT rowid, birlestir, tel1 FROM adres WHERE tel1 IS NOT NULL AND tel1 <> ''");
    QVariantList params;
    // Keyset paging: with afterKey the page starts after that birlestir, so each page continues
    // where the last ended, in key order, without an offset.
    if (!afterKey.isEmpty()) {
        sql += QStringLiteral(" AND birlestir > ?");
        params << afterKey;
    }
    sql += QStringLiteral(" ORDER BY birlestir LIMIT ?");
    params << count;
    db::Statement st = db.prepare(sql);
    st.bind(params);
    QList<WorkPhone> out;
    while (st.next())
        out.append({st.value(0).toLongLong(), st.value(1).toString(), st.value(2).toString()});
    return out;
}

} // namespace ajanda::contacts
