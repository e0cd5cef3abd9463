/*
 * Creates agendas from the open one and switches the program to another agenda file. A new agenda
 * is built by buildNewAgenda in a temporary file: an engine copy, the unwanted kinds removed, then
 * compaction and an integrity check, with a rename only at the end. A switch goes prepareAgenda,
 * then optionally updatePreparedAgenda, then adoptAgenda, so the shared core::app() state is
 * rewritten only after the new file is locked, opened and its OPT row read. Both switches run
 * under a SwitchingGuard. step() lets a test hook throw between stages to check that the cleanup
 * paths leave both files untouched.
 */
#include "tools/AgendaFiles.h"

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/SharedRoutines.h"
#include "core/schema/AgendaSchema.h"
#include "tools/SecretInfo.h"
#include "vertup/Updater.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace ajanda::tools {

namespace {

// A function-local static holds the test hook, so it exists before any caller needs it and is
// empty until setAgendaFilesHook sets it.
std::function<void(const QString&)>& hookRef()
{
    static std::function<void(const QString&)> h;
    return h;
}

// Does nothing without a hook. A hook that throws makes the exception leave the current stage, so
// the caller's catch and cleanup run as for a real failure.
void step(const char* name)
{
    if (hookRef())
        hookRef()(QString::fromLatin1(name));
}

// The value OPT.VER4 must hold for a file to count as current. markCurrentVersion writes it into a
// one-character text field.
const QString kVersion = QStringLiteral("6");

// Error 3265 (ItemNotFound) with the path appended. reportFailure shows it with the "not an
// agenda" text.
db::DbError notAnAgenda(const QString& path)
{
    return db::DbError(db::ItemNotFound, db::describeError(db::ItemNotFound) + QStringLiteral(" (") + path
                                             + QLatin1Char(')'));
}

// Removes what the new agenda does not carry over.
void removeKind(const db::Database& db, RecordKind kind)
{
    // Runs every fixed statement unparameterised against the copy being emptied. Any engine error
    // propagates and aborts the whole build.
    auto run = [&db](const char* sql) { db.execute(QString::fromLatin1(sql)); };
    switch (kind) {
    case RecordKind::Stocks:
        // Stock figures live in kodlar rows that other kinds may still need, so they are reset
        // instead of the rows being deleted.
        run("UPDATE kodlar SET stok = 0, miktar = NULL, al = NULL, sat = NULL");
        run("DELETE FROM satis");
        break;
    case RecordKind::Expenses:
        run("DELETE FROM masraf");
        run("DELETE FROM masrafadi");
        // A new agenda starts with the general item: so does an emptied one.
        db.execute(QStringLiteral("INSERT INTO masrafadi (masrafadi) VALUES (?)"),
                   {QString::fromLatin1(schema::kGeneralItem)});
        break;
    case RecordKind::Incomes:
        run("DELETE FROM gelir");
        run("DELETE FROM geliradi");
        db.execute(QStringLiteral("INSERT INTO geliradi (geliradi) VALUES (?)"),
                   {QString::fromLatin1(schema::kGeneralItem)});
        break;
    case RecordKind::Accounts: run("DELETE FROM cari"); break;
    case RecordKind::Cheques: run("DELETE FROM cek"); break;
    case RecordKind::Banks: run("DELETE FROM banka"); break;
    case RecordKind::Cards:
        run("DELETE FROM kredi");
        run("DELETE FROM kartlar");
        break;
    case RecordKind::Cash: run("DELETE FROM kasa"); break;
    // The note labels are put back to the defaults. With three default texts the statement becomes
    // "UPDATE ozeletiket SET ozeletiket0 = ?, ozeletiket1 = ?, ozeletiket2 = ?", with the texts
    // bound in order.
    case RecordKind::Addresses: {
        run("DELETE FROM adres");
        const QStringList& labels = schema::defaultLabelTexts();
        QStringList sets;
        QVariantList values;
        for (int i = 0; i < labels.size(); ++i) {
            sets << QStringLiteral("ozeletiket%1 = ?").arg(i);
            values << labels[i];
        }
        db.execute(QStringLiteral("UPDATE ozeletiket SET ") + sets.join(QStringLiteral(", ")), values);
        break;
    }
    case RecordKind::Rates: run("DELETE FROM doviz"); break;
    case RecordKind::Reminders: run("DELETE FROM unutma"); break;
    case RecordKind::Secret: clearSecretInformation(db); break;
    }
}

QString folderOf(const QString& appDir)
{
    // An empty appDir means the program's own folder. The result always ends in a separator, so
    // names can be appended directly.
    return core::Paths::withSlash(appDir.isEmpty() ? core::Paths::appDir() : appDir);
}

// Reads a column by name without failing when it is absent. present says whether the column
// exists, isNull whether its value is Null (true when the column is absent), and the text is empty
// in both cases.
QString optColumn(const db::Statement& st, const char* field, bool* present, bool* isNull)
{
    const int i = st.columnIndex(QString::fromLatin1(field));
    if (present)
        *present = i >= 0;
    const QVariant v = i >= 0 ? st.value(i) : QVariant();
    if (isNull)
        *isNull = v.isNull();
    return v.toString();
}

// An agenda needs an OPT table with at least one row carrying both OP1 and yetsifre. Missing any
// of these gives 3265. VER4 is optional and comes back empty when absent, which later makes the
// file non-current.
void readOpt(PreparedAgenda& p)
{
    if (!p.db.hasTable(QStringLiteral("OPT")))
        throw notAnAgenda(p.path);
    db::Statement st = p.db.prepare(QStringLiteral("SELECT * FROM \"OPT\" LIMIT 1"));
    if (!st.next())
        throw notAnAgenda(p.path);
    bool hasOp1 = false, hasYet = false, op1Null = true;
    p.openingPassword = optColumn(st, "OP1", &hasOp1, &op1Null);
    // A Null OP1 means no password, while an empty but non-Null OP1 still counts as one to ask.
    p.hasOpeningPassword = !op1Null;
    p.authorityPassword = optColumn(st, "yetsifre", &hasYet, nullptr);
    if (!hasOp1 || !hasYet)
        throw notAnAgenda(p.path);
    p.version = optColumn(st, "VER4", nullptr, nullptr);
}

void say(const QString& animation, const QString& text, const char* style, const QString& title = {})
{
    core::PelkYardimci(animation, text, QString::fromLatin1(style), title);
}

// "Not an agenda" and "not a database" get the fixed invalid-agenda text with the "Hata" title.
// Any other error shows its number and description.
void reportFailure(const db::DbError& e)
{
    if (e.number() == db::ItemNotFound || e.number() == db::NotValidDatabase)
        say(QStringLiteral("Surprised"), invalidAgendaText(), "16", QStringLiteral("Hata"));
    else
        say(QStringLiteral("Decline"), problemText(e), "16");
}

} // namespace

// ------------------------------------------------------------------ kinds

QString kindCaption(RecordKind kind)
{
    // Captions keep their trailing blanks exactly as the check boxes display them.
    switch (kind) {
    case RecordKind::Addresses: return QStringLiteral("Adres ve Telefon kayıtları ");
    case RecordKind::Reminders: return QStringLiteral("Hatırlatılacak işler ");
    case RecordKind::Expenses: return QStringLiteral("Giderler");
    case RecordKind::Incomes: return QStringLiteral("Gelirler");
    case RecordKind::Accounts: return QStringLiteral("Cari hesaplar");
    case RecordKind::Cheques: return QStringLiteral("Çek senet");
    case RecordKind::Banks: return QStringLiteral("Bankalar");
    case RecordKind::Cards: return QStringLiteral("Kredi kartları");
    case RecordKind::Stocks: return QStringLiteral("Mal ve döviz alışverişleri ile stoklar");
    case RecordKind::Cash: return QStringLiteral("Kasa kayıtları");
    case RecordKind::Rates: return QStringLiteral("Döviz ve altın kurları ");
    case RecordKind::Secret: return QStringLiteral("Gizli bilgiler dosyasındaki kayıtlarım");
    }
    return {};
}

// Relies on the enum values running 0 to kRecordKindCount - 1 without gaps, so a new kind also
// needs the count raised.
KindSet allKinds()
{
    KindSet s;
    for (int i = 0; i < kRecordKindCount; ++i)
        s.insert(RecordKind(i));
    return s;
}

KindSet transferableKinds()
{
    KindSet s = allKinds();
    s.erase(RecordKind::Secret);
    return s;
}

// ------------------------------------------------------------------ refusals

AgendaRefusal::AgendaRefusal(Reason r) : std::runtime_error("agenda request refused"), m_reason(r) {}

QString AgendaRefusal::text() const
{
    switch (m_reason) {
    case Reason::EmptyName: return QStringLiteral("Lütfen bir dosya adı girin...");
    case Reason::InvalidName:
        return QStringLiteral("Ajanda adında sadece rakamlar (0-9) ve Türkçe karakter içermeyen harfler (A-Z, a-z) "
                              "bulunabilir; ad en çok 20 karakter olabilir. Lütfen başka bir isim girin");
    case Reason::NameTaken:
        return QStringLiteral("Aynı dosya adı ile kayıtlı bir ajandanız var... Lütfen başka bir isim girin");
    case Reason::NoKind: return QStringLiteral("Aktarılacak dosya veya dosyaları işaretlemediniz...");
    case Reason::NotAgendaFile:
        return QStringLiteral("Lütfen sadece Zeltrano Ajanda veritabanlarından (.mdb) birini seçin.");
    case Reason::AlreadyOpen: return QStringLiteral("Bu dosya zaten açık...");
    }
    return {};
}

QString AgendaRefusal::title() const { return QStringLiteral("Hata"); }

// Only the wrong-file refusal is shown as an error ("16"). The others are warnings ("48").
QString AgendaRefusal::style() const
{
    return m_reason == Reason::NotAgendaFile ? QStringLiteral("16") : QStringLiteral("48");
}

// ------------------------------------------------------------------ names

bool isValidAgendaName(const QString& name)
{
    // Only ASCII letters and digits pass, so "Ajanda2024" is accepted while "Çek" or "a b" are
    // not. A name of 21 characters fails on length alone.
    if (name.isEmpty() || name.size() > kAgendaNameMax)
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!ok)
            return false;
    }
    return true;
}

// Each character is tested as a one-character name, and collection stops once 20 are kept. For
// example "a-b c" becomes "abc".
QString filterAgendaName(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (out.size() >= kAgendaNameMax)
            break;
        if (isValidAgendaName(QString(c)))
            out += c;
    }
    return out;
}

QString newAgendaPath(const QString& appDir, const QString& name)
{
    return folderOf(appDir) + name + QStringLiteral(".mdb");
}

// Compares against every directory entry, hidden and system ones included, ignoring case. A file
// or folder "deneme.MDB" therefore makes the name "Deneme" taken.
bool agendaNameTaken(const QString& appDir, const QString& name)
{
    const QString wanted = name + QStringLiteral(".mdb");
    const QDir dir(folderOf(appDir));
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden
                                              | QDir::System);
    for (const QString& e : entries)
        if (e.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// canonicalFilePath is empty for a path that does not exist, so such paths fall back to the
// absolute path. An empty side never matches, so with no open agenda nothing is refused as already
// open.
bool sameAgendaFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    auto norm = [](const QString& p) {
        const QFileInfo fi(p);
        const QString c = fi.canonicalFilePath();
        return c.isEmpty() ? fi.absoluteFilePath() : c;
    };
    return norm(a).compare(norm(b), Qt::CaseInsensitive) == 0;
}

void checkChosenFile(const QString& path, const QString& openAgenda)
{
    // The suffix test ignores letter case, so "Ajanda.MDB" passes.
    if (!path.endsWith(QStringLiteral("mdb"), Qt::CaseInsensitive))
        throw AgendaRefusal(AgendaRefusal::Reason::NotAgendaFile);
    // Opening the agenda already in use would lock and reopen the same file, so it is refused
    // here.
    if (sameAgendaFile(path, openAgenda))
        throw AgendaRefusal(AgendaRefusal::Reason::AlreadyOpen);
}

void checkNewAgenda(const QString& appDir, const NewAgendaRequest& request)
{
    // The empty test comes first because isValidAgendaName also rejects an empty name, and the
    // user should get the more specific message.
    if (request.name.isEmpty())
        throw AgendaRefusal(AgendaRefusal::Reason::EmptyName);
    if (!isValidAgendaName(request.name))
        throw AgendaRefusal(AgendaRefusal::Reason::InvalidName);
    if (agendaNameTaken(appDir, request.name))
        throw AgendaRefusal(AgendaRefusal::Reason::NameTaken);
    // Only the Selected mode needs a ticked kind. All and Empty ignore request.kinds.
    if (request.mode == NewAgendaMode::Selected && request.kinds.empty())
        throw AgendaRefusal(AgendaRefusal::Reason::NoKind);
}

// ------------------------------------------------------------------ new agenda

QString buildNewAgenda(const db::Database& open, const QString& appDir, const NewAgendaRequest& request)
{
    checkNewAgenda(appDir, request);
    const QString folder = folderOf(appDir);
    const QString target = newAgendaPath(folder, request.name);
    QString work;
    try {
        // A consistent copy of the open agenda, taken through the engine while
        // it stays open; it holds no trace of rows deleted earlier.
        work = uniqueTempFile(folder, QStringLiteral("yeniajanda"));
        // VACUUM INTO accepts an existing file only when it is empty, which is what uniqueTempFile
        // leaves behind.
        open.execute(QStringLiteral("VACUUM INTO ?"), {work});
        step("new:copied");
        {
            db::Database copy = db::Database::open(work);
            auto tx = copy.transaction();
            // All keeps every kind, the secret records included. Empty leaves keep empty, so every
            // kind is removed.
            KindSet keep;
            if (request.mode == NewAgendaMode::All)
                keep = allKinds();
            else if (request.mode == NewAgendaMode::Selected)
                keep = request.kinds;
            for (int i = 0; i < kRecordKindCount; ++i)
                if (!keep.count(RecordKind(i)))
                    removeKind(copy, RecordKind(i));
            // An empty agenda also drops the authority password. The other modes keep the one
            // copied from the open agenda.
            if (request.mode == NewAgendaMode::Empty)
                copy.execute(QStringLiteral("UPDATE \"OPT\" SET yetsifre = NULL"));
            // Every new agenda carries the "X" mark in newajfile, whatever the mode.
            copy.execute(QStringLiteral("UPDATE \"OPT\" SET newajfile = 'X'"));
            step("new:emptied");
            tx.commit();
            copy.close();
        }
        // Rewritten whole, so nothing of the removed rows is left in free
        // pages; checked before it replaces the working copy.
        db::compactDatabase(work, work);
        step("new:compacted");
        {
            db::Database check = db::Database::open(work, db::Access::ReadOnly);
            const QStringList problems = check.integrityProblems();
            check.close();
            if (!problems.isEmpty())
                throw db::DbError(db::NotValidDatabase, problems.join(QLatin1Char('\n')));
        }
        step("new:before-rename");
        // Never over an existing file (one may have appeared meanwhile).
        if (QFileInfo::exists(target) || agendaNameTaken(folder, request.name))
            throw AgendaRefusal(AgendaRefusal::Reason::NameTaken);
        if (!QFile::rename(work, target))
            throw db::DbError(db::ReadOnlyDatabase, db::describeError(db::ReadOnlyDatabase) + QStringLiteral(" (")
                                                        + QDir::toNativeSeparators(target) + QLatin1Char(')'));
        // Once renamed, the temporary path no longer names a file of ours, so nothing may remove
        // it.
        work.clear();
        return target;
    } catch (...) {
        // Also reached when uniqueTempFile itself failed. work is then still empty, and
        // removeFileAndJournals does nothing.
        removeFileAndJournals(work);
        throw;
    }
}

// ------------------------------------------------------------------ switching

// An empty file with a name no one else uses, in `folder`.
QString uniqueTempFile(const QString& folder, const QString& what)
{
    // QTemporaryFile replaces the XXXXXX, e.g. "/a/.yeniajanda-Ab12Cd.tmp". The leading dot keeps
    // it apart from agenda names, which cannot start with one.
    QTemporaryFile f(folder + QStringLiteral(".") + what + QStringLiteral("-XXXXXX.tmp"));
    // The file must outlive this object, because the engine later writes into it. Removal is the
    // callers' job through removeFileAndJournals.
    f.setAutoRemove(false);
    if (!f.open())
        throw db::DbError(db::ReadOnlyDatabase, db::describeError(db::ReadOnlyDatabase) + QStringLiteral(" (")
                                                    + QDir::toNativeSeparators(folder) + QLatin1Char(')'));
    const QString name = f.fileName();
    f.close();
    return name;
}

void removeFileAndJournals(const QString& path)
{
    if (path.isEmpty())
        return;
    // Besides the file itself, any rollback journal and WAL/shared-memory side files the engine
    // may have left beside it are removed too.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}


PreparedAgenda prepareAgenda(const QString& path)
{
    PreparedAgenda p;
    // An absolute path is stored so that later comparisons with databasePath and the settings
    // don't depend on the working directory.
    p.path = QFileInfo(path).absoluteFilePath();
    // A folder fails here too and is reported as a missing file (3024).
    if (!QFileInfo(p.path).isFile())
        throw db::DbError(db::FileNotFound, db::describeError(db::FileNotFound) + QStringLiteral(" (") + path
                                                + QLatin1Char(')'));
    // The lock is taken before the file is opened, so a file used by another copy of the program
    // is refused (3356) without touching it.
    p.lock = std::make_shared<db::FileLock>(p.path);
    if (!p.lock->tryLock())
        throw p.lock->failure();
    // A copy from a backup medium may carry a read-only mark.
    {
        QFile f(p.path);
        if (!(f.permissions() & QFileDevice::WriteOwner))
            f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
    }
    // Opening a file that is not a database is left to throw from here (3031).
    p.db = db::Database::open(p.path, db::Access::ReadWrite, db::Sharing::Shared);
    // Writable permission bits don't guarantee a writable handle, so the handle itself is checked
    // as well.
    if (p.db.readOnly())
        throw db::DbError(db::ReadOnlyDatabase, db::describeError(db::ReadOnlyDatabase) + QStringLiteral(" (")
                                                    + p.path + QLatin1Char(')'));
    readOpt(p);
    // The catalogue only: as quick on a large agenda as on a small one.
    p.current = p.version == kVersion
        && schema::verifyAgainstDefinition(p.db, schema::agendaTables()).isEmpty();
    return p;
}

void markCurrentVersion(const db::Database& db)
{
    // Adding the field and writing the value share one transaction.
    auto tx = db.transaction();
    if (!db.hasField(QStringLiteral("OPT"), QStringLiteral("VER4"))) {
        db::FieldDef f;
        f.name = QStringLiteral("VER4");
        f.type = db::FieldType::Text;
        f.size = 1;
        db.addField(QStringLiteral("OPT"), f);
    }
    db.execute(QStringLiteral("UPDATE \"OPT\" SET VER4 = ?"), {kVersion});
    tx.commit();
}

void updatePreparedAgenda(PreparedAgenda& agenda)
{
    // The handle is closed so the updater can work on the file by its path. It is reopened
    // whatever the result, so the caller's PreparedAgenda is never left without a handle.
    agenda.db.close();
    core::Settings settings;
    vertup::StepOptions options;
    // Only a file whose VER4 differs from "6" gets the renaming steps. A current-version file with
    // a differing layout is updated without them.
    options.renaming = agenda.version != kVersion;
    options.registryAuthority = settings.text(core::keys::AuthorityPassword);
    const vertup::UpdateResult r = vertup::updateAgenda(agenda.path, options);
    agenda.db = db::Database::open(agenda.path, db::Access::ReadWrite, db::Sharing::Shared);
    if (!r.succeeded()) {
        // An updater without a positive number still gives a usable error, for example 0 becomes
        // GeneralFailure, and an empty reason becomes that number's standard description.
        const int number = r.errorNumber > 0 ? r.errorNumber : int(db::GeneralFailure);
        throw db::DbError(number, r.reason.isEmpty() ? db::describeError(number) : r.reason);
    }
    markCurrentVersion(agenda.db);
    // OPT is read again because the update may have changed its fields or passwords.
    readOpt(agenda);
    agenda.current = true;
}

void adoptAgenda(PreparedAgenda agenda, const SwitchHooks& hooks)
{
    // Everything that can fail happens before the open agenda is let go.
    db::Recordset opt = agenda.db.openTable(QStringLiteral("OPT"));
    step("open:before-adopt");
    if (hooks.closeAllWindows)
        hooks.closeAllWindows();

    core::AppState& a = core::app();
    a.optRecord.close();
    a.jetDatabase.close();
    // The old lock is kept until the new state is fully in place and only then released, so no
    // moment exists without a locked agenda.
    std::shared_ptr<db::FileLock> old = std::move(a.agendaLock);
    a.jetDatabase = agenda.db;
    a.optRecord = std::move(opt);
    a.agendaLock = agenda.lock;
    a.databasePath = agenda.path;
    a.agendaPath = agenda.path;
    a.openingPassword = agenda.openingPassword;
    a.authorityPassword = agenda.authorityPassword;
    if (old)
        old->unlock();

    // A file of an earlier version gets the cash box's running totals once.
    try {
        schema::ensureCashTotals(a.jetDatabase);
    } catch (const db::DbError& e) {
        say({}, e.numbered(), "48");
    }
    if (hooks.showAgendaName)
        hooks.showAgendaName(QFileInfo(agenda.path).fileName());
    bool reminders = false;
    try {
        // A failing reminder query counts as no reminders, so today's list is simply not shown.
        reminders = core::hasReminders();
    } catch (const db::DbError&) {
    }
    if (reminders && core::Settings().isOn(core::keys::ReminderForm) && hooks.showTodayList)
        hooks.showTodayList();
}

SwitchOutcome openOtherAgenda(const QString& path, const SwitchHooks& hooks)
{
    // Held for the whole call, dialogs included, and restored on every return or exception.
    SwitchingGuard guard;
    try {
        checkChosenFile(path, core::app().databasePath);
        PreparedAgenda p = prepareAgenda(path);
        step("open:prepared");
        // The password first: nothing is updated for someone who cannot open it.
        if (p.hasOpeningPassword && hooks.askOpeningPassword && !hooks.askOpeningPassword(p.openingPassword))
            return SwitchOutcome::Cancelled;
        if (!p.current) {
            if (!hooks.confirmUpdate || !hooks.confirmUpdate())
                return SwitchOutcome::Cancelled;
            updatePreparedAgenda(p);
        }
        adoptAgenda(std::move(p), hooks);
        return SwitchOutcome::Switched;
    } catch (const AgendaRefusal& r) {
        // The wrong-file refusal is shown as an error titled "Hata". Every other refusal is an
        // untitled warning.
        say(QStringLiteral("Surprised"), r.text(), r.reason() == AgendaRefusal::Reason::NotAgendaFile ? "16" : "48",
            r.reason() == AgendaRefusal::Reason::NotAgendaFile ? r.title() : QString());
    } catch (const db::DbError& e) {
        reportFailure(e);
    }
    return SwitchOutcome::Failed;
}

QString makeNewAgenda(const NewAgendaRequest& request, const SwitchHooks& hooks)
{
    SwitchingGuard guard;
    QString made;
    try {
        // The new file is built from the agenda currently in use and in the folder recorded in the
        // app state.
        made = buildNewAgenda(core::app().jetDatabase, core::app().appDir, request);
        PreparedAgenda p = prepareAgenda(made);
        adoptAgenda(std::move(p), hooks);
        say(QStringLiteral("Congratulate_2"), createdText(made), "64", QStringLiteral("Zeltrano"));
        return made;
    } catch (const AgendaRefusal& r) {
        say(QStringLiteral("Surprised"), r.text(), "48", r.title());
    } catch (const db::DbError& e) {
        say(QStringLiteral("Decline"), problemText(e), "16");
    }
    // A file already adopted as the open agenda stays even if a later step failed. Otherwise the
    // new file, its side files and the lock file made by prepareAgenda are removed.
    if (!made.isEmpty() && !sameAgendaFile(made, core::app().databasePath)) {
        removeFileAndJournals(made);
        QFile::remove(db::FileLock::lockPathFor(made));
    }
    return {};
}

// The previous value is saved and restored rather than reset to false, so a guard inside another
// keeps the outer one's flag raised.
SwitchingGuard::SwitchingGuard() : m_was(core::app().agendaSwitching) { core::app().agendaSwitching = true; }

SwitchingGuard::~SwitchingGuard() { core::app().agendaSwitching = m_was; }

// ------------------------------------------------------------------ texts

QString invalidAgendaText()
{
    return QStringLiteral("Açmaya çalıştığınız dosya geçerli bir Zeltrano Ajanda veritabanı dosyası değil veya "
                          "programın daha eski sürümleri ile yaratılmış... İşlem iptal edildi...");
}

QString problemText(const db::DbError& e)
{
    // For example error 3051 gives "Bir sorun oluştu...", a blank line, then "3051 " and its
    // description.
    return QStringLiteral("Bir sorun oluştu...\n\n") + QString::number(e.number()) + QLatin1Char(' ')
        + e.description();
}

QString updateQuestionText()
{
    return QStringLiteral("Seçtiğiniz Ajanda veritabanı, programın eski sürümleri ile yaratıldığından bu şekli ile "
                          "açılamaz.\n\nDilerseniz bu veritabanını şimdi güncelleyerek açabilirsiniz.\n\nAÇMAYA "
                          "ÇALIŞTIĞINIZ VERİTABANININ GÜNCELLENMESİNİ ONAYLIYOR MUSUNUZ ???");
}

QString createdText(const QString& path)
{
    return QStringLiteral("Yeni Ajanda dosyanız ") + QDir::toNativeSeparators(path)
        + QStringLiteral(" konumunda oluşturuldu. Şu an bu dosyayı kullanıyorsunuz...\n\nBilgilerinizin yedeğini "
                         "alırken lütfen oluşturduğunuz bu yeni veritabanının da yedeğini almayı unutmayın !!!");
}

// Passing an empty function removes the hook, and step() then does nothing.
void setAgendaFilesHook(std::function<void(const QString& step)> hook) { hookRef() = std::move(hook); }

} // namespace ajanda::tools
