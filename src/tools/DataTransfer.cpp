/*
 * Copies chosen kinds of records from another agenda file into the open agenda within one
 * transaction. runTransfer checks the choice and the file and compares the OPT version of both
 * agendas. When the versions differ and the user agrees, it works from a temporary copy made with
 * VACUUM INTO and brought up to date by the updater. transferRecords attaches that file read-only,
 * appends each chosen kind's tables in a fixed order and commits. Errors become messages to the
 * user, and an optional hook is told the name of each finished step.
 */
#include "tools/DataTransfer.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/schema/AgendaSchema.h"
#include "vertup/Updater.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace ajanda::tools {

namespace {

// The hook lives in a function-local static; it is empty until setTransferHook sets it.
std::function<void(const QString&)>& hookRef()
{
    static std::function<void(const QString&)> h;
    return h;
}

void step(const QString& name)
{
    // An empty hook is skipped, so steps are not reported when no hook is set.
    if (hookRef())
        hookRef()(name);
}

const QString kSource = QStringLiteral("kaynak");

QString q(const QString& name) { return db::quoteIdentifier(name); }

// The source attached read-only to the open agenda's connection for the
// guard's lifetime.
class Attached {
public:
    Attached(const db::Database& target, const QString& path) : m_db(target)
    {
        // The path becomes an absolute file URL with a read-only mode query and is bound as a
        // parameter, so the path itself needs no quoting.
        QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
        uri += QStringLiteral("?mode=ro");
        m_db.execute(QStringLiteral("ATTACH DATABASE ? AS ") + kSource, {uri});
    }
    ~Attached()
    {
        // Errors are swallowed because a destructor must not throw.
        try {
            m_db.execute(QStringLiteral("DETACH DATABASE ") + kSource);
        } catch (...) {
        }
    }
    // Copies are forbidden, since each copy would run its own detach.
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    // Held by reference, so the Database must outlive the guard.
    const db::Database& m_db;
};

QStringList columnsOf(const db::Database& db, const QString& schemaName, const QString& table)
{
    QStringList out;
    db::Statement st = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"));
    st.bind({table, schemaName});
    while (st.next())
        out << st.value(0).toString();
    return out;
}

db::DbError missing(const QString& what)
{
    // runTransfer turns ItemNotFound into the older-source message.
    return db::DbError(db::ItemNotFound, db::describeError(db::ItemNotFound) + QStringLiteral(" (") + what
                                             + QLatin1Char(')'));
}

// The columns copied from the source's `table` into the open agenda's: every
// column of the open agenda's table except its counters (they take numbers
// after the open agenda's highest). A column the source lacks is 3265.
QStringList copiedColumns(const db::Database& db, const QString& table)
{
    // The target's columns drive the list, so extra source columns are ignored.
    const QStringList target = columnsOf(db, QStringLiteral("main"), table);
    const QStringList source = columnsOf(db, kSource, table);
    if (target.isEmpty())
        throw missing(table);
    if (source.isEmpty())
        throw missing(kSource + QLatin1Char('.') + table);
    QStringList counters;
    // Counter fields come from the schema definition; a table not found there has none, and all
    // its columns are copied.
    if (const db::TableDef* def = schema::findTable(schema::agendaTables(), table))
        for (const db::FieldDef& f : def->fields)
            if (f.type == db::FieldType::Counter)
                counters << f.name;
    QStringList out;
    for (const QString& c : target) {
        // Names are compared case-insensitively, as SQLite identifiers are.
        if (counters.contains(c, Qt::CaseInsensitive))
            continue;
        // Any target column missing from the source aborts the whole transfer with ItemNotFound.
        if (!source.contains(c, Qt::CaseInsensitive))
            throw missing(kSource + QLatin1Char('.') + table + QLatin1Char('.') + c);
        out << c;
    }
    return out;
}

// Every source row appended; a row the open agenda refuses by a key or a
// field rule is skipped.
void append(const db::Database& db, const QString& table, const QString& orderBy = QStringLiteral("rowid"))
{
    // The same quoted list names both the target columns and the selected source columns, so
    // values line up by name.
    QStringList cols = copiedColumns(db, table);
    for (QString& c : cols)
        c = q(c);
    const QString list = cols.join(QStringLiteral(", "));
    // Rows are selected in the given order and inserted in that order.
    db.execute(QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %2 FROM %3.%1 ORDER BY %4")
                   .arg(q(table), list, kSource, orderBy));
    step(QStringLiteral("transfer:") + table);
}

struct StockRow {
    qint64 rowid = 0;
    QString code;
    QVariant stok, miktar, al, sat;
};

std::vector<StockRow> stockRows(const db::Database& db, const QString& schemaName)
{
    std::vector<StockRow> rows;
    // Ordering by sira, then rowid, gives the rows of both agendas comparable positions for the
    // pairing in transferStocks.
    db::Statement st = db.prepare(
        QStringLiteral("SELECT rowid, stokkodu, stok, miktar, al, sat FROM %1.kodlar ORDER BY sira, rowid").arg(schemaName));
    while (st.next())
        rows.push_back({st.value(0).toLongLong(), st.value(1).toString(), st.value(2), st.value(3), st.value(4),
                        st.value(5)});
    return rows;
}

// The source's stock added to a matching row of the open agenda; its
// quantities and prices fill only what the open agenda leaves empty.
void addStock(db::Statement& st, qint64 targetRow, const StockRow& from)
{
    // A Null source stock adds 0; the other three values fill only target fields that are Null,
    // through COALESCE in the update.
    st.bind({from.stok.isNull() ? QVariant(0.0) : from.stok, from.miktar, from.al, from.sat, targetRow});
    st.exec();
}

void transferStocks(const db::Database& db)
{
    // Called here only as a check, so a column mismatch throws before any row changes.
    copiedColumns(db, QStringLiteral("kodlar"));
    const std::vector<StockRow> target = stockRows(db, QStringLiteral("main"));
    const std::vector<StockRow> source = stockRows(db, kSource);
    db::Statement upd = db.prepare(QStringLiteral(
        "UPDATE main.kodlar SET stok = COALESCE(stok, 0) + ?, miktar = COALESCE(miktar, ?), al = COALESCE(al, ?), "
        "sat = COALESCE(sat, ?) WHERE rowid = ?"));
    // The first rows, at most 14 and no more than either table holds, are matched by position
    // rather than by code, and the source stock is added to each.
    const size_t paired = std::min<size_t>({14, target.size(), source.size()});
    for (size_t i = 0; i < paired; ++i)
        addStock(upd, target[i].rowid, source[i]);

    QStringList cols = copiedColumns(db, QStringLiteral("kodlar"));
    // sira is left out of the copied columns and gets a fresh value instead.
    cols.removeIf([](const QString& c) { return c.compare(QStringLiteral("sira"), Qt::CaseInsensitive) == 0; });
    QStringList quoted;
    for (const QString& c : cols)
        quoted << QStringLiteral("s.") + q(c);
    // add copies one source row by rowid, with sira one above the current maximum; for example, a
    // maximum of 20 gives 21.
    db::Statement find = db.prepare(QStringLiteral("SELECT rowid FROM main.kodlar WHERE stokkodu = ?"));
    // Added codes come after the open agenda's last one.
    db::Statement add = db.prepare(
        QStringLiteral("INSERT OR IGNORE INTO main.kodlar (%1, sira) SELECT %2, "
                       "(SELECT COALESCE(MAX(sira), 0) + 1 FROM main.kodlar) FROM %3.kodlar s WHERE s.rowid = ?")
            .arg([&] {
                QStringList plain;
                for (const QString& c : cols)
                    plain << q(c);
                return plain.join(QStringLiteral(", "));
            }(),
                 quoted.join(QStringLiteral(", ")), kSource));
    // From position 14 on, rows are matched by stock code: an existing code gets the stock added,
    // and a new code is inserted.
    for (size_t i = 14; i < source.size(); ++i) {
        const StockRow& s = source[i];
        find.bind({s.code});
        if (find.next()) {
            const qint64 row = find.value(0).toLongLong();
            // The lookup is reset before the update runs and before its next bind, so the
            // statement can be reused.
            find.reset();
            addStock(upd, row, s);
        } else {
            find.reset();
            add.bind({s.rowid});
            add.exec();
        }
    }
    step(QStringLiteral("transfer:kodlar"));
    // Sales rows follow the codes and are appended like the other tables.
    append(db, QStringLiteral("satis"));
}

void transferKind(const db::Database& db, RecordKind kind)
{
    auto& ev = core::events();
    using E = core::AgendaEvents;
    // Each kind appends its tables and then passes its change notifications to notifyAfterCommit.
    switch (kind) {
    case RecordKind::Stocks:
        transferStocks(db);
        ev.notifyAfterCommit(db, &E::stockChanged);
        ev.notifyAfterCommit(db, &E::stockCodesChanged);
        break;
    case RecordKind::Expenses:
        // The name table goes first, then the entries, ordered by date, time and rowid.
        append(db, QStringLiteral("masrafadi"), QStringLiteral("masrafadi"));
        append(db, QStringLiteral("masraf"), QStringLiteral("tarih, saat, rowid"));
        ev.notifyAfterCommit(db, &E::expenseItemsChanged);
        ev.notifyAfterCommit(db, &E::expensesChanged);
        break;
    case RecordKind::Incomes:
        append(db, QStringLiteral("geliradi"), QStringLiteral("geliradi"));
        append(db, QStringLiteral("gelir"), QStringLiteral("tarih, saat, rowid"));
        ev.notifyAfterCommit(db, &E::incomeItemsChanged);
        ev.notifyAfterCommit(db, &E::incomesChanged);
        break;
    case RecordKind::Accounts:
        append(db, QStringLiteral("cari"));
        ev.notifyAfterCommit(db, &E::accountsChanged);
        break;
    case RecordKind::Cheques:
        append(db, QStringLiteral("cek"));
        ev.notifyAfterCommit(db, &E::chequesChanged);
        break;
    case RecordKind::Banks:
        append(db, QStringLiteral("banka"));
        ev.notifyAfterCommit(db, &E::banksChanged);
        break;
    case RecordKind::Cards:
        append(db, QStringLiteral("kartlar"), QStringLiteral("kartno"));
        append(db, QStringLiteral("kredi"));
        ev.notifyAfterCommit(db, &E::cardsChanged);
        break;
    case RecordKind::Cash:
        append(db, QStringLiteral("kasa"));
        ev.notifyAfterCommit(db, &E::cashMoved);
        break;
    case RecordKind::Addresses:
        append(db, QStringLiteral("adres"));
        ev.notifyAfterCommit(db, &E::addressesChanged);
        break;
    case RecordKind::Rates:
        append(db, QStringLiteral("doviz"));
        ev.notifyAfterCommit(db, &E::ratesChanged);
        break;
    case RecordKind::Reminders:
        append(db, QStringLiteral("unutma"));
        ev.notifyAfterCommit(db, &E::remindersChanged);
        break;
    case RecordKind::Secret: break; // never transferred
    }
}

QString optVersion(const db::Database& db, const QString& schemaName = QStringLiteral("main"))
{
    // An agenda without the VER4 field reads as an empty version.
    if (!db.hasField(QStringLiteral("OPT"), QStringLiteral("VER4")))
        return {};
    return db.scalar(QStringLiteral("SELECT VER4 FROM %1.\"OPT\" LIMIT 1").arg(schemaName)).toString();
}

} // namespace

QString sourceVersion(const QString& path)
{
    db::Database src = db::Database::open(path, db::Access::ReadOnly);
    // A file without an OPT table is not taken as an agenda; runTransfer shows the invalid-agenda
    // message for this error.
    if (!src.hasTable(QStringLiteral("OPT")))
        throw db::DbError(db::NotValidDatabase, db::describeError(db::NotValidDatabase) + QStringLiteral(" (")
                                                    + path + QLatin1Char(')'));
    return optVersion(src);
}

QString updatedSourceCopy(const QString& source, const QString& folder)
{
    // The copy goes into the given folder under a unique name.
    const QString copy = uniqueTempFile(core::Paths::withSlash(folder), QStringLiteral("kaynak"));
    try {
        {
            // The inner scope closes the source before the updater opens the copy.
            db::Database src = db::Database::open(source, db::Access::ReadOnly);
            // VACUUM INTO writes a full copy of the source into the new file without changing the
            // source.
            src.execute(QStringLiteral("VACUUM INTO ?"), {copy});
        }
        vertup::StepOptions options;
        options.renaming = true;
        options.registryAuthority = core::Settings().text(core::keys::AuthorityPassword);
        const vertup::UpdateResult r = vertup::updateAgenda(copy, options);
        // Any original the updater kept of the copy is deleted.
        if (!r.keptOriginal.isEmpty())
            removeFileAndJournals(r.keptOriginal);
        if (!r.succeeded()) {
            // A missing error number falls back to GeneralFailure, and an empty reason falls back
            // to that number's description.
            const int number = r.errorNumber > 0 ? r.errorNumber : int(db::GeneralFailure);
            throw db::DbError(number, r.reason.isEmpty() ? db::describeError(number) : r.reason);
        }
        markCurrentVersion(db::Database::open(copy));
        return copy;
    } catch (...) {
        // Every failure deletes the copy and its journal files before rethrowing, so a path is
        // returned only on success.
        removeFileAndJournals(copy);
        throw;
    }
}

void transferRecords(const db::Database& target, const QString& sourcePath, const KindSet& kinds)
{
    if (!QFileInfo(sourcePath).isFile())
        throw db::DbError(db::FileNotFound, db::describeError(db::FileNotFound) + QStringLiteral(" (") + sourcePath
                                                + QLatin1Char(')'));
    // Declared before the transaction, so the transaction goes out of scope before the source is
    // detached.
    Attached attached(target, sourcePath);
    auto tx = target.transaction();
    // The fixed order runs stocks first, whatever order the set holds; Secret is not listed, so it
    // is never transferred.
    static const RecordKind order[] = {RecordKind::Stocks, RecordKind::Expenses, RecordKind::Incomes,
                                       RecordKind::Accounts, RecordKind::Cheques, RecordKind::Banks,
                                       RecordKind::Cards, RecordKind::Cash, RecordKind::Addresses,
                                       RecordKind::Rates, RecordKind::Reminders};
    for (RecordKind k : order)
        if (kinds.count(k))
            transferKind(target, k);
    // The commit is reached only when every chosen kind ran without throwing.
    step(QStringLiteral("transfer:before-commit"));
    tx.commit();
}

bool runTransfer(const QString& sourcePath, const KindSet& kinds, const TransferHooks& hooks)
{
    SwitchingGuard guard;
    core::AppState& a = core::app();
    QString copy;
    bool done = false;
    try {
        // An empty choice is refused before any file is touched.
        if (kinds.empty())
            throw AgendaRefusal(AgendaRefusal::Reason::NoKind);
        checkChosenFile(sourcePath, a.databasePath);
        if (!QFileInfo(sourcePath).isFile())
            throw db::DbError(db::FileNotFound, db::describeError(db::FileNotFound) + QStringLiteral(" (")
                                                    + sourcePath + QLatin1Char(')'));
        QString from = sourcePath;
        // Versions are compared as text; two agendas that both lack VER4 compare equal.
        const QString mine = optVersion(a.jetDatabase);
        if (sourceVersion(sourcePath) != mine) {
            // Without a confirm hook, or when it answers no, nothing changes and no message is
            // shown.
            if (!hooks.confirmUpdate || !hooks.confirmUpdate())
                return false;
            copy = updatedSourceCopy(sourcePath, QFileInfo(a.databasePath).absolutePath());
            from = copy;
        }
        // Windows are closed only after every check and any update, just before writing.
        if (hooks.closeAllWindows)
            hooks.closeAllWindows();
        transferRecords(a.jetDatabase, from, kinds);
        done = true;
    } catch (const AgendaRefusal& r) {
        core::PelkYardimci(QStringLiteral("Surprised"), r.text(), r.style(), r.title());
    } catch (const db::DbError& e) {
        // ItemNotFound, raised for a missing source table or column, is shown as the older-source
        // message.
        if (e.number() == db::ItemNotFound)
            core::PelkYardimci(QStringLiteral("Decline"), olderSourceText(), QStringLiteral("16"), QStringLiteral("Hata"));
        else if (e.number() == db::NotValidDatabase)
            core::PelkYardimci(QStringLiteral("Surprised"), invalidAgendaText(), QStringLiteral("16"),
                               QStringLiteral("Hata"));
        else
            core::PelkYardimci(QStringLiteral("Decline"), problemText(e), QStringLiteral("16"), {});
    }
    // Runs after success and after any caught failure; copy stays empty when no update was needed.
    removeFileAndJournals(copy);
    if (done)
        core::PelkYardimci(QStringLiteral("Congratulate"), transferDoneText(), QStringLiteral("64"),
                           QStringLiteral("Zeltrano"));
    return done;
}

QString transferDoneText() { return QStringLiteral("Veri aktarma işlemi başarıyla tamamlandı..."); }

QString olderSourceText()
{
    return QStringLiteral("Kaynak veritabanı Zeltrano Ajanda'nın eski sürümleri ile yaratıldığından bu veritabanından "
                          "veri almanıza izin verilmiyor...");
}

QString versionQuestionText()
{
    return QStringLiteral("Kaynak ve hedef veritabanları aynı sürüm değil... İşleme devam etmeden önce kaynak "
                          "veritabanının güncellenmesi gerekmektedir\n\nKAYNAK VERİTABANININ GÜNCELLENMESİNİ İSTER "
                          "MİSİNİZ ???");
}

// Replaces the hook; an empty function turns step reporting off.
void setTransferHook(std::function<void(const QString& step)> hook) { hookRef() = std::move(hook); }

} // namespace ajanda::tools
