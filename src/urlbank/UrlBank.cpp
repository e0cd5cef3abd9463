/*
 * Stores the address bank in a db::Database: it opens and creates bank files, keeps page rows in
 * tabsec numbered from 1, and keeps link rows in urlbank addressed by (tab, sirano). Page numbers
 * stay contiguous, because deletePage shifts later pages and their links down by one, and both
 * createEmpty and deletePage leave at least one page. The writing methods open a transaction,
 * check, write and then commit; an early return skips the commit. kLinkColumns and linkFrom keep
 * the column order in step for every link query, and textOrNull turns blank text into Null on
 * write.
 */
#include "urlbank/UrlBank.h"

#include "core/schema/AgendaSchema.h"
#include "engine/TurkishText.h"

#include <QFile>
#include <QFileInfo>

namespace ajanda::urlbank {

namespace {

// Column order shared by every link query; linkFrom reads these six by position, so the two must
// change together.
const QString kLinkColumns = QStringLiteral("tab, sirano, baslik, url, urlaciklama, simge");

Link linkFrom(const db::Statement& st)
{
    Link l;
    l.tab = st.value(0).toInt();
    l.sirano = st.value(1).toInt();
    l.baslik = st.value(2).toString();
    l.url = st.value(3).toString();
    l.aciklama = st.value(4).toString();
    // A Null icon becomes 0, which Link uses for no icon.
    l.simge = st.value(5).isNull() ? 0 : st.value(5).toInt();
    return l;
}

QVariant textOrNull(const QString& s)
{
    // Blank or whitespace-only text is written as Null; otherwise the text is kept untrimmed.
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s);
}

db::DbError notABank(const QString& path, const QString& why)
{
    // The message gets only the file name, without its folder, and `why` is carried as the error's
    // second part.
    return db::DbError(db::NotValidDatabase, db::describeError(db::NotValidDatabase) + QStringLiteral(" (") +
                                                 QFileInfo(path).fileName() + QLatin1Char(')'),
                       why);
}

// The fields the bank reads and writes; a file without them is no bank.
bool hasBankLayout(const db::Database& db)
{
    // Every table and field of the bank schema must be present; extra tables or fields do not make
    // the check fail.
    for (const db::TableDef& t : schema::urlBankTables()) {
        if (!db.hasTable(t.name))
            return false;
        for (const db::FieldDef& f : t.fields)
            if (!db.hasField(t.name, f.name))
                return false;
    }
    return true;
}

} // namespace

bool isBlankAddress(const QString& address)
{
    const QString t = address.trimmed();
    return t.isEmpty() || t.compare(QLatin1String(kAddressPrefix), Qt::CaseInsensitive) == 0;
}

UrlBank UrlBank::open(const QString& path)
{
    db::Database db = db::Database::open(path);
    try {
        if (!hasBankLayout(db))
            throw notABank(path, QStringLiteral("tables tabsec/urlbank missing"));
        const QStringList problems = db.integrityProblems();
        if (!problems.isEmpty())
            throw notABank(path, problems.join(QLatin1Char('\n')));
    } catch (...) {
        db.close();
        throw;
    }
    return UrlBank(std::move(db));
}

bool UrlBank::isBank(const QString& path)
{
    try {
        // The test is a full open, integrity check included, and the bank is closed again at once.
        UrlBank b = open(path);
        b.close();
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

void UrlBank::createEmpty(const QString& path)
{
    db::Database db = db::Database::create(path);
    try {
        // Both tables and the first page go into one transaction, so a bank never ends up with
        // tables but no page.
        auto tx = db.transaction();
        for (const db::TableDef& t : schema::urlBankTables())
            db.createTable(t);
        db.execute(QStringLiteral("INSERT INTO tabsec (tabno, tabadi) VALUES (1, ?)"),
                   {QString::fromLatin1(kNewPageName)});
        tx.commit();
    } catch (...) {
        // The path is read before close, then the file and its "-journal" companion are deleted so
        // that a failed create leaves nothing behind.
        const QString file = db.path();
        db.close();
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
        throw;
    }
    db.close();
}

// ---------------------------------------------------------------- pages

QList<Page> UrlBank::pages() const
{
    QList<Page> out;
    db::Statement st = m_db.prepare(QStringLiteral("SELECT tabno, tabadi FROM tabsec ORDER BY tabno"));
    while (st.next())
        out.append(Page{st.value(0).toInt(), st.value(1).toString()});
    return out;
}

int UrlBank::pageCount() const
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM tabsec")).toInt();
}

std::optional<Page> UrlBank::page(int tabno) const
{
    db::Statement st = m_db.prepare(QStringLiteral("SELECT tabno, tabadi FROM tabsec WHERE tabno = ?"));
    st.bind({tabno});
    if (!st.next())
        return std::nullopt;
    return Page{st.value(0).toInt(), st.value(1).toString()};
}

bool UrlBank::ensurePage() const
{
    auto tx = m_db.transaction();
    // The count is read inside the transaction, so the check and the insert form one step;
    // returning early skips the commit.
    if (pageCount() > 0)
        return false;
    m_db.execute(QStringLiteral("INSERT INTO tabsec (tabno, tabadi) VALUES (1, ?)"), {QString::fromLatin1(kNewPageName)});
    tx.commit();
    return true;
}

int UrlBank::addPage(const QString& name) const
{
    // The name is cut to kPageNameLength before the blank test, so a name whose first 25
    // characters are spaces is refused.
    const QString n = name.left(kPageNameLength);
    if (n.trimmed().isEmpty())
        return 0;
    auto tx = m_db.transaction();
    // The new page takes count + 1, which relies on tabno running 1..count without gaps, as
    // deletePage keeps it; for example, 3 pages give the new page tabno 4. At kMaxPages it returns
    // 0 without writing.
    const int count = pageCount();
    if (count >= kMaxPages)
        return 0;
    m_db.execute(QStringLiteral("INSERT INTO tabsec (tabno, tabadi) VALUES (?, ?)"), {count + 1, n});
    tx.commit();
    return count + 1;
}

bool UrlBank::renamePage(int tabno, const QString& name) const
{
    const QString n = name.left(kPageNameLength);
    if (n.trimmed().isEmpty())
        return false;
    auto tx = m_db.transaction();
    const int changed = m_db.execute(QStringLiteral("UPDATE tabsec SET tabadi = ? WHERE tabno = ?"), {n, tabno});
    tx.commit();
    // The number of changed rows tells whether the page existed.
    return changed > 0;
}

void UrlBank::deletePage(int tabno) const
{
    auto tx = m_db.transaction();
    // The order matters: the page's links and its row go first, then every later link and page
    // moves down by one. Deleting page 2 of 4 makes pages 3 and 4 into 2 and 3, and links with tab
    // 3 or 4 follow them to 2 and 3.
    m_db.execute(QStringLiteral("DELETE FROM urlbank WHERE tab = ?"), {tabno});
    m_db.execute(QStringLiteral("DELETE FROM tabsec WHERE tabno = ?"), {tabno});
    m_db.execute(QStringLiteral("UPDATE urlbank SET tab = tab - 1 WHERE tab > ?"), {tabno});
    m_db.execute(QStringLiteral("UPDATE tabsec SET tabno = tabno - 1 WHERE tabno > ?"), {tabno});
    // Deleting the only page leaves none, so a fresh page 1 is added in the same transaction.
    if (pageCount() == 0)
        m_db.execute(QStringLiteral("INSERT INTO tabsec (tabno, tabadi) VALUES (1, ?)"),
                     {QString::fromLatin1(kNewPageName)});
    tx.commit();
}

// ---------------------------------------------------------------- links

QList<Link> UrlBank::links(int tab) const
{
    QList<Link> out;
    db::Statement st = m_db.prepare(QStringLiteral("SELECT ") + kLinkColumns +
                                    QStringLiteral(" FROM urlbank WHERE tab = ? ORDER BY sirano"));
    st.bind({tab});
    while (st.next())
        out.append(linkFrom(st));
    return out;
}

std::optional<Link> UrlBank::link(int tab, int sirano) const
{
    db::Statement st = m_db.prepare(QStringLiteral("SELECT ") + kLinkColumns +
                                    QStringLiteral(" FROM urlbank WHERE tab = ? AND sirano = ?"));
    st.bind({tab, sirano});
    if (!st.next())
        return std::nullopt;
    return linkFrom(st);
}

bool UrlBank::saveLink(Link l) const
{
    // The blank test runs on the raw input before truncation; a blank title is later replaced by
    // the already truncated address.
    if (isBlankAddress(l.url))
        return false;
    l.url = l.url.left(kAddressLength);
    if (l.baslik.trimmed().isEmpty())
        l.baslik = l.url;
    l.aciklama = l.aciklama.left(kDescriptionLength);
    // An icon of 0 or below becomes kDefaultIcon; other numbers are stored as given.
    if (l.simge <= 0)
        l.simge = kDefaultIcon;
    auto tx = m_db.transaction();
    // Looks up a row already at (tab, sirano) inside the transaction; an invalid or Null result
    // means the place is empty, so a new row is inserted instead of updated.
    const QVariant rowid = m_db.scalar(QStringLiteral("SELECT rowid FROM urlbank WHERE tab = ? AND sirano = ?"),
                                       {l.tab, l.sirano});
    if (rowid.isValid() && !rowid.isNull())
        m_db.execute(QStringLiteral("UPDATE urlbank SET baslik = ?, url = ?, urlaciklama = ?, simge = ? WHERE rowid = ?"),
                     {textOrNull(l.baslik), l.url, textOrNull(l.aciklama), l.simge, rowid});
    else
        m_db.execute(QStringLiteral("INSERT INTO urlbank (sirano, tab, baslik, url, urlaciklama, simge) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {l.sirano, l.tab, textOrNull(l.baslik), l.url, textOrNull(l.aciklama), l.simge});
    tx.commit();
    return true;
}

bool UrlBank::deleteLink(int tab, int sirano) const
{
    auto tx = m_db.transaction();
    const int n = m_db.execute(QStringLiteral("DELETE FROM urlbank WHERE tab = ? AND sirano = ?"), {tab, sirano});
    tx.commit();
    return n > 0;
}

bool UrlBank::moveLink(int tab, int from, int to) const
{
    if (from == to)
        return false;
    auto tx = m_db.transaction();
    // A target that already holds a link refuses the move; an empty `from` updates no row, so
    // false is returned then too.
    if (link(tab, to))
        return false;
    const int n = m_db.execute(QStringLiteral("UPDATE urlbank SET sirano = ? WHERE tab = ? AND sirano = ?"),
                               {to, tab, from});
    tx.commit();
    return n > 0;
}

bool UrlBank::swapLinks(int tab, int a, int b) const
{
    if (a == b)
        return false;
    auto tx = m_db.transaction();
    // Both rowids are read first; if either place is empty, nothing is changed.
    const QVariant ra = m_db.scalar(QStringLiteral("SELECT rowid FROM urlbank WHERE tab = ? AND sirano = ?"), {tab, a});
    const QVariant rb = m_db.scalar(QStringLiteral("SELECT rowid FROM urlbank WHERE tab = ? AND sirano = ?"), {tab, b});
    if (!ra.isValid() || ra.isNull() || !rb.isValid() || rb.isNull())
        return false;
    // Each row is addressed by its own identity, so both can change places
    // inside the one transaction; nobody ever sees a page without either.
    m_db.execute(QStringLiteral("UPDATE urlbank SET sirano = ? WHERE rowid = ?"), {b, ra});
    m_db.execute(QStringLiteral("UPDATE urlbank SET sirano = ? WHERE rowid = ?"), {a, rb});
    tx.commit();
    return true;
}

void UrlBank::closeUp(int tab) const
{
    auto tx = m_db.transaction();
    QList<qint64> rows;
    {
        // Ties in sirano are broken by rowid so the order is stable, and all rowids are collected
        // before this statement's scope ends, before any update runs. Places 3, 7 and 40 become 1,
        // 2 and 3.
        db::Statement st = m_db.prepare(QStringLiteral("SELECT rowid FROM urlbank WHERE tab = ? ORDER BY sirano, rowid"));
        st.bind({tab});
        while (st.next())
            rows.append(st.value(0).toLongLong());
    }
    db::Statement up = m_db.prepare(QStringLiteral("UPDATE urlbank SET sirano = ? WHERE rowid = ?"));
    for (int i = 0; i < rows.size(); ++i) {
        up.bind({i + 1, rows[i]});
        up.exec();
    }
    tx.commit();
}

QList<int> UrlBank::freeButtons(int tab) const
{
    // Indexed by place, with slot 0 unused; sirano values outside 1..75 in the file are ignored
    // rather than indexing past the list.
    QList<bool> taken(kButtonCount + 1, false);
    db::Statement st = m_db.prepare(QStringLiteral("SELECT sirano FROM urlbank WHERE tab = ? ORDER BY sirano"));
    st.bind({tab});
    while (st.next()) {
        const int s = st.value(0).toInt();
        if (s >= 1 && s <= kButtonCount)
            taken[s] = true;
    }
    QList<int> out;
    for (int s = 1; s <= kButtonCount; ++s)
        if (!taken[s])
            out.append(s);
    return out;
}

QList<Link> UrlBank::importLinks(int tab, const QList<Shortcut>& items) const
{
    QList<Link> placed;
    auto tx = m_db.transaction();
    // The free places are read inside the same transaction the inserts use.
    const QList<int> free = freeButtons(tab);
    int next = 0;
    db::Statement ins = m_db.prepare(QStringLiteral(
        "INSERT INTO urlbank (sirano, tab, baslik, url, urlaciklama, simge) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const Shortcut& s : items) {
        // `next` advances only when a shortcut is placed, so skipped ones use no button: free
        // places 4 and 9 with shortcuts [blank, A, B] put A at 4 and B at 9.
        if (next >= free.size())
            break;
        if (s.title.trimmed().isEmpty() || isBlankAddress(s.url))
            continue;
        // Imported titles are cut to kTitleLength; a blank description goes in as Null, while the
        // returned Link keeps the empty text.
        Link l{tab, free[next++], s.title.left(kTitleLength), s.url.left(kAddressLength),
               s.description.left(kDescriptionLength), kImportIcon};
        ins.bind({l.sirano, l.tab, l.baslik, l.url, textOrNull(l.aciklama), l.simge});
        ins.exec();
        placed.append(l);
    }
    tx.commit();
    return placed;
}

QList<SearchHit> UrlBank::search(SearchField field, const QString& text) const
{
    QList<SearchHit> out;
    if (text.trimmed().isEmpty())
        return out;
    // Any field other than Title or Address searches the description column.
    const QString column = field == SearchField::Title     ? QStringLiteral("u.baslik")
                           : field == SearchField::Address ? QStringLiteral("u.url")
                                                           : QStringLiteral("u.urlaciklama");
    // text::contains supplies the WHERE fragment and the parameters that are bound with it below.
    const text::Condition c = text::contains(column, text);
    db::Statement st = m_db.prepare(
        QStringLiteral("SELECT u.tab, u.sirano, u.baslik, u.url, u.urlaciklama, u.simge, t.tabadi "
                       "FROM urlbank u LEFT JOIN tabsec t ON t.tabno = u.tab WHERE ") +
        c.sql + QStringLiteral(" ORDER BY u.tab, u.sirano"));
    st.bind(c.params);
    while (st.next())
        out.append(SearchHit{linkFrom(st), st.value(6).toString()});
    return out;
}

} // namespace ajanda::urlbank
