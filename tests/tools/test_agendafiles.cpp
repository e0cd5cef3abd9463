// New agendas and switching to another agenda, without the window: the name
// rules; a new agenda from each choice (rows kept or lost, passwords, the
// file's raw bytes); refusals and failures injected at every step, each
// leaving both files as they were and the old agenda in use; opening good,
// older, foreign, damaged, locked and already open files.
#include "core/AppState.h"
#include "core/Passwords.h"
#include "core/schema/AgendaSchema.h"
#include "engine/DbError.h"
#include "engine/Maintenance.h"
#include "support/AgendaFixture.h"
#include "tools/AgendaFiles.h"
#include "vertup/Updater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QtTest>

#include <optional>

#include <unistd.h>

using namespace ajanda;
using tools::NewAgendaMode;
using tools::RecordKind;

// Lets KindSet be used as a QTest data column.
Q_DECLARE_METATYPE(tools::KindSet)

namespace {

// Hashes the whole file. A file that cannot be opened gives an empty result, which equals only
// another unreadable file. The tests use it to prove that files stayed unchanged.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The raw bytes, searched for the marker texts of removed rows.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table name is pasted into the SQL, so only the fixed names written in this file are passed
// in.
int count(const db::Database& db, const char* table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
}

// One row of every kind, each with a text of its own to look for in the
// file's bytes.
void fillAgenda(const db::Database& db)
{
    // All rows go in within one transaction. Each kind gets a marker text of its own, which can
    // later be searched for in the file's bytes.
    auto tx = db.transaction();
    db.execute(QStringLiteral("INSERT INTO adres (birlestir, adi) VALUES ('ADRESIZI', 'ADRESIZI')"));
    db.execute(QStringLiteral("UPDATE ozeletiket SET ozeletiket0 = 'ETIKETIZI'"));
    db.execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES "
                              "('2001-03-05', '10:00', 'HATIRIZI', 'HATIRIZI', 1)"));
    db.execute(QStringLiteral("INSERT INTO masrafadi (masrafadi) VALUES ('GIDERADIIZI')"));
    db.execute(QStringLiteral("INSERT INTO masraf (tarih, ay, yil, masrafadi, gider, aciklama) VALUES "
                              "('2001-03-05', '3', '2001', 'GIDERADIIZI', 100, 'GIDERIZI')"));
    db.execute(QStringLiteral("INSERT INTO geliradi (geliradi) VALUES ('GELIRADIIZI')"));
    db.execute(QStringLiteral("INSERT INTO gelir (tarih, ay, yil, geliradi, gelir, aciklama) VALUES "
                              "('2001-03-05', '3', '2001', 'GELIRADIIZI', 100, 'GELIRIZI')"));
    db.execute(QStringLiteral("INSERT INTO cari (adi, stokkodu) VALUES ('CARIIZI', 'TL')"));
    db.execute(QStringLiteral("INSERT INTO cek (ceksenet, adi, stokkodu, yer) VALUES ('C', 'CEKIZI', 'TL', '+')"));
    db.execute(QStringLiteral("INSERT INTO banka (banka, stokkodu) VALUES ('BANKAIZI', 'TL')"));
    db.execute(QStringLiteral("INSERT INTO kartlar (kartno, kartcins) VALUES ('KARTIZI', 'VISA')"));
    db.execute(QStringLiteral("INSERT INTO kredi (kartno, kartcins) VALUES ('KARTIZI', 'VISA')"));
    // The existing USD code gets stock values, so it can be checked later whether those values
    // survive into a new agenda.
    db.execute(QStringLiteral("UPDATE kodlar SET stok = 7, miktar = 1, al = 2, sat = 3 WHERE stokkodu = 'USD'"));
    // Item codes are kept in every mode, so this added row is among the kodlar rows counted later.
    db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok) VALUES ('ALTIN', 'KODIZI', 15, 4)"));
    db.execute(QStringLiteral("INSERT INTO satis (tarih, ay, yil, stokkodu, aciklama) VALUES "
                              "('2001-03-05', '3', '2001', 'USD', 'SATISIZI')"));
    db.execute(QStringLiteral("INSERT INTO kasa (tarih, giren, aciklama) VALUES ('2001-03-05', 50, 'KASAIZI')"));
    db.execute(QStringLiteral("INSERT INTO doviz (tarih, USD) VALUES ('2001-03-05', 1.5)"));
    db.execute(QStringLiteral("INSERT INTO gizlinot (gizli) VALUES ('GIZLIIZI')"));
    // The three passwords are stored hashed. newAgenda checks which of them travel to the new
    // file: the opening one always, authority unless the agenda is emptied, and secret only with
    // secret notes.
    db.execute(QStringLiteral("UPDATE \"OPT\" SET OP1 = ?, yetsifre = ?, sifre = ?"),
               {core::hashPassword(QStringLiteral("acil")), core::hashPassword(QStringLiteral("yetki")),
                core::hashPassword(QStringLiteral("gizli"))});
    tx.commit();
}

// The traces of each kind in a file's bytes.
const QList<QPair<RecordKind, QByteArray>>& traces()
{
    // Markers of each kind: two for addresses and two for expenses. Rates have no text marker
    // because doviz holds only numbers, so they are checked by row count alone.
    static const QList<QPair<RecordKind, QByteArray>> t = {
        {RecordKind::Addresses, "ADRESIZI"}, {RecordKind::Addresses, "ETIKETIZI"}, {RecordKind::Reminders, "HATIRIZI"},
        {RecordKind::Expenses, "GIDERIZI"},  {RecordKind::Expenses, "GIDERADIIZI"}, {RecordKind::Incomes, "GELIRIZI"},
        {RecordKind::Accounts, "CARIIZI"},   {RecordKind::Cheques, "CEKIZI"},       {RecordKind::Banks, "BANKAIZI"},
        {RecordKind::Cards, "KARTIZI"},      {RecordKind::Stocks, "SATISIZI"},      {RecordKind::Cash, "KASAIZI"},
        {RecordKind::Secret, "GIZLIIZI"}};
    return t;
}

QStringList folderEntries(const QString& dir)
{
    // Hidden files are included so that lock files and leftover temporary files show up; the list
    // is sorted by name so it compares stably.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestAgendaFiles : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // The number of closeAllWindows calls; any count above zero means the switch went past its
    // point of no return.
    int closed = 0;
    int todayShown = 0;
    QString shownName;
    // Answers for the opening-password question, used one per question; once the list is empty the
    // answer is no.
    QList<bool> passwordAnswers;
    QList<bool> updateAnswers;
    QStringList passwordsAsked;

    // The hooks record what switching would do to the windows instead of doing it, and they read
    // their answers from the lists above.
    tools::SwitchHooks hooks()
    {
        tools::SwitchHooks h;
        h.closeAllWindows = [this] { ++closed; };
        h.showAgendaName = [this](const QString& n) { shownName = n; };
        h.showTodayList = [this] { ++todayShown; };
        // Stores the hash the code asked about, so a test can check which file's password was
        // used.
        h.askOpeningPassword = [this](const QString& stored) {
            passwordsAsked << stored;
            return passwordAnswers.isEmpty() ? false : passwordAnswers.takeFirst();
        };
        h.confirmUpdate = [this] { return updateAnswers.isEmpty() ? false : updateAnswers.takeFirst(); };
        return h;
    }

    QString appDir() const { return fx->home().appDir(); }

private Q_SLOTS:
    void init()
    {
        // Each test gets a new fixture with a filled agenda at home/ajanda.mdb. The counters and
        // lists are members that outlive a test, so they are cleared here.
        fx.emplace();
        fillAgenda(fx->db());
        closed = todayShown = 0;
        shownName.clear();
        passwordAnswers.clear();
        updateAnswers.clear();
        passwordsAsked.clear();
    }
    void cleanup()
    {
        // The failure hooks are removed before the fixture goes, so a throwing hook cannot reach
        // the next test or the teardown.
        tools::setAgendaFilesHook({});
        vertup::setUpdateHook({});
        fx.reset();
    }

    void names_data();
    void names();

    void newAgenda_data();
    void newAgenda();
    void newAgendaRefused_data();
    void newAgendaRefused();
    void newAgendaFailsAtEveryStep_data();
    void newAgendaFailsAtEveryStep();
    void newAgendaInAReadOnlyFolder();

    void openOther_data();
    void openOther();
    void openOtherWithItsPassword();
    void openOlderVersion();
    void openOlderVersionWhoseUpdateFails();
    void openFailsBeforeLettingGo();
    void switchingIsClearedOnEveryPath();
};

void TestAgendaFiles::names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("kept");
    // filterAgendaName drops every character it does not accept and keeps at most 20.
    // isValidAgendaName is true only when nothing had to be dropped and the name is not empty: "ev
    // ajanda" keeps "evajanda" and is invalid, and 21 b's keep 20 and are invalid.
    QTest::newRow("plain") << "Ev2001" << true << "Ev2001";
    QTest::newRow("twenty") << QString(20, QLatin1Char('a')) << true << QString(20, QLatin1Char('a'));
    QTest::newRow("twenty-one") << QString(21, QLatin1Char('b')) << false << QString(20, QLatin1Char('b'));
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("space") << "ev ajanda" << false << "evajanda";
    QTest::newRow("Turkish letters") << "Işıklı" << false << "Ikl";
    QTest::newRow("pasted path") << "../../etc/x" << false << "etcx";
    QTest::newRow("absolute path") << "/tmp/ajanda" << false << "tmpajanda";
    QTest::newRow("extension") << "ajanda.mdb" << false << "ajandamdb";
}

void TestAgendaFiles::names()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QString, kept);
    QCOMPARE(tools::isValidAgendaName(typed), valid);
    QCOMPARE(tools::filterAgendaName(typed), kept);
}

void TestAgendaFiles::newAgenda_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<tools::KindSet>("kinds");
    QTest::addColumn<tools::KindSet>("kept");
    // In All mode the kinds given are ignored and every kind is kept; in Empty mode none are kept.
    QTest::newRow("all") << int(NewAgendaMode::All) << tools::KindSet{} << tools::allKinds();
    const tools::KindSet some{RecordKind::Addresses, RecordKind::Stocks, RecordKind::Rates};
    QTest::newRow("selected") << int(NewAgendaMode::Selected) << some << some;
    const tools::KindSet secret{RecordKind::Secret, RecordKind::Cash};
    // Secret notes are kept together with Cash, so the secret password is expected to travel while
    // other kinds are dropped.
    QTest::newRow("selected secret") << int(NewAgendaMode::Selected) << secret << secret;
    QTest::newRow("empty") << int(NewAgendaMode::Empty) << tools::KindSet{} << tools::KindSet{};
}

void TestAgendaFiles::newAgenda()
{
    QFETCH(int, mode);
    QFETCH(tools::KindSet, kinds);
    QFETCH(tools::KindSet, kept);
    const QString old = fx->agendaPath();
    const QByteArray oldHash = fileHash(old);
    const QString op1 = fx->db().scalar(QStringLiteral("SELECT OP1 FROM OPT")).toString();
    // A write and a delete on the open agenda; the hash taken after them is the one the old file
    // must still have once the new agenda exists.
    fx->db().execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar) VALUES ('2001-03-05', '11:00', 'x')"));
    fx->db().execute(QStringLiteral("DELETE FROM unutma WHERE notlar = 'x'"));
    const QByteArray oldHashNow = fileHash(old);
    Q_UNUSED(oldHash);

    // The name is given without an extension and the file is made in the app folder, so "Yeni1"
    // becomes appDir + "Yeni1.mdb".
    tools::NewAgendaRequest r{QStringLiteral("Yeni1"), NewAgendaMode(mode), kinds};
    const QString made = tools::makeNewAgenda(r, hooks());
    const QString expected = appDir() + QStringLiteral("Yeni1.mdb");
    QCOMPARE(made, expected);
    QCOMPARE(fx->messages().lastText(), tools::createdText(expected));
    QCOMPARE(fx->messages().messages().last().animation, QStringLiteral("Congratulate_2"));

    // The new agenda is the one in use, with its lock; the old file is as it was.
    core::AppState& a = core::app();
    QCOMPARE(a.databasePath, expected);
    QCOMPARE(a.agendaPath, expected);
    QCOMPARE(a.jetDatabase.path(), expected);
    // The new agenda's lock is held, which is why its lock file shows in the folder listing below.
    QVERIFY(a.agendaLock && a.agendaLock->isLocked());
    QVERIFY(a.optRecord.isOpen());
    QVERIFY(!a.agendaSwitching);
    QCOMPARE(closed, 1);
    QCOMPARE(shownName, QStringLiteral("Yeni1.mdb"));
    QCOMPARE(fileHash(old), oldHashNow);
    // Exactly the new file, its lock and the old file are present, so no copy or temporary file is
    // left over from building the new agenda.
    QCOMPARE(folderEntries(appDir()), QStringList({QStringLiteral("Yeni1.mdb"), QStringLiteral("Yeni1.mdb.lock"),
                                                   QStringLiteral("ajanda.mdb")}));

    const db::Database& db = a.jetDatabase;
    QCOMPARE(db.scalar(QStringLiteral("SELECT newajfile FROM OPT")).toString(), QStringLiteral("X"));
    // The opening password always goes along; authority only when not emptied.
    QCOMPARE(db.scalar(QStringLiteral("SELECT OP1 FROM OPT")).toString(), op1);
    QCOMPARE(a.openingPassword, op1);
    // The authority password is cleared only in Empty mode; in All and Selected mode it stays.
    QCOMPARE(db.scalar(QStringLiteral("SELECT yetsifre FROM OPT")).isNull(), mode == int(NewAgendaMode::Empty));
    QCOMPARE(db.scalar(QStringLiteral("SELECT sifre FROM OPT")).isNull(), !kept.count(RecordKind::Secret));
    QCOMPARE(count(db, "adres"), kept.count(RecordKind::Addresses) ? 1 : 0);
    QCOMPARE(count(db, "unutma"), kept.count(RecordKind::Reminders) ? 1 : 0);
    QCOMPARE(count(db, "masraf"), kept.count(RecordKind::Expenses) ? 1 : 0);
    // One expense name is present even when expenses are dropped; when they are kept there are 2
    // rows, that one and GIDERADIIZI.
    QCOMPARE(count(db, "masrafadi"), kept.count(RecordKind::Expenses) ? 2 : 1); // the general item stays
    QCOMPARE(count(db, "gelir"), kept.count(RecordKind::Incomes) ? 1 : 0);
    QCOMPARE(count(db, "cari"), kept.count(RecordKind::Accounts) ? 1 : 0);
    QCOMPARE(count(db, "cek"), kept.count(RecordKind::Cheques) ? 1 : 0);
    QCOMPARE(count(db, "banka"), kept.count(RecordKind::Banks) ? 1 : 0);
    QCOMPARE(count(db, "kartlar"), kept.count(RecordKind::Cards) ? 1 : 0);
    QCOMPARE(count(db, "kredi"), kept.count(RecordKind::Cards) ? 1 : 0);
    QCOMPARE(count(db, "satis"), kept.count(RecordKind::Stocks) ? 1 : 0);
    QCOMPARE(count(db, "kasa"), kept.count(RecordKind::Cash) ? 1 : 0);
    QCOMPARE(count(db, "doviz"), kept.count(RecordKind::Rates) ? 1 : 0);
    QCOMPARE(count(db, "gizlinot"), kept.count(RecordKind::Secret) ? 1 : 0);
    // Item codes always stay; their stock only with the stocks.
    QCOMPARE(count(db, "kodlar"), 15);
    const QVariant usd = db.scalar(QStringLiteral("SELECT stok FROM kodlar WHERE stokkodu = 'USD'"));
    // The USD stock is 7 when stocks are kept and 0 otherwise, and its quantity becomes null when
    // they are not.
    QCOMPARE(usd.toDouble(), kept.count(RecordKind::Stocks) ? 7.0 : 0.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT miktar FROM kodlar WHERE stokkodu = 'USD'")).isNull(),
             !kept.count(RecordKind::Stocks));
    // The one cash row entered 50, so the balance is 50 when cash is kept and 0 otherwise.
    QCOMPARE(schema::cashBalance(db), kept.count(RecordKind::Cash) ? 50.0 : 0.0);
    // Without addresses the label texts go back to the schema defaults instead of keeping
    // ETIKETIZI.
    QCOMPARE(db.scalar(QStringLiteral("SELECT ozeletiket0 FROM ozeletiket")).toString(),
             kept.count(RecordKind::Addresses) ? QStringLiteral("ETIKETIZI") : schema::defaultLabelTexts().at(0));

    // Nothing of a removed kind is left anywhere in the file.
    const QByteArray bytes = fileBytes(expected);
    // For each marker, its presence in the raw bytes must match whether its kind was kept. For
    // example, the set {Addresses, Stocks, Rates} must leave ADRESIZI, ETIKETIZI and SATISIZI in
    // the file and none of the other markers.
    for (const auto& [kind, trace] : traces())
        QVERIFY2(bytes.contains(trace) == bool(kept.count(kind)), trace.constData());
    // Removing rows and compacting must leave a database that passes its own integrity check.
    QVERIFY(db.integrityProblems().isEmpty());
}

void TestAgendaFiles::newAgendaRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    // Each refusal is matched by the start of its message, since some messages go on after this
    // text.
    QTest::newRow("empty name") << "" << int(NewAgendaMode::All) << "Lütfen bir dosya adı girin...";
    QTest::newRow("space") << "ev ajanda" << int(NewAgendaMode::All) << "Ajanda adında";
    QTest::newRow("Turkish letter") << "Çiçek" << int(NewAgendaMode::All) << "Ajanda adında";
    QTest::newRow("pasted path") << "../disari" << int(NewAgendaMode::All) << "Ajanda adında";
    QTest::newRow("existing") << "ajanda" << int(NewAgendaMode::All) << "Aynı dosya adı ile kayıtlı";
    // Existing names are compared without regard to case, so "AJANDA" is refused next to
    // ajanda.mdb.
    QTest::newRow("existing, other case") << "AJANDA" << int(NewAgendaMode::All) << "Aynı dosya adı ile kayıtlı";
    // Selected mode with no kinds ticked is refused, and the folder listing below shows no file
    // was made.
    QTest::newRow("nothing ticked") << "bos" << int(NewAgendaMode::Selected)
                                    << "Aktarılacak dosya veya dosyaları işaretlemediniz...";
}

void TestAgendaFiles::newAgendaRefused()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(QString, text);
    // A refusal must leave the folder listing, the agenda's bytes and the app state unchanged,
    // with no window closed and the agenda still in use.
    const QByteArray before = fileHash(fx->agendaPath());
    const QStringList entries = folderEntries(appDir());
    QVERIFY(tools::makeNewAgenda({name, NewAgendaMode(mode), {}}, hooks()).isEmpty());
    QVERIFY2(fx->messages().lastText().startsWith(text), qPrintable(fx->messages().lastText()));
    QCOMPARE(folderEntries(appDir()), entries);
    QCOMPARE(fileHash(fx->agendaPath()), before);
    QCOMPARE(core::app().databasePath, fx->agendaPath());
    QCOMPARE(closed, 0);
    QVERIFY(!core::app().agendaSwitching);
    QCOMPARE(count(core::app().jetDatabase, "adres"), 1);
}

void TestAgendaFiles::newAgendaFailsAtEveryStep_data()
{
    QTest::addColumn<QString>("failAt");
    // Each row names one stage string that the code under test passes to its hook; the hook throws
    // at exactly that stage and nowhere else.
    for (const char* s : {"new:copied", "new:emptied", "new:compacted", "new:before-rename", "open:before-adopt"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

void TestAgendaFiles::newAgendaFailsAtEveryStep()
{
    QFETCH(QString, failAt);
    // An agenda called "yedek" is no temporary file of ours.
    const QString yedek = appDir() + QStringLiteral("yedek.mdb");
    schema::createAgenda(yedek);
    const QByteArray yedekHash = fileHash(yedek);
    const QByteArray before = fileHash(fx->agendaPath());
    const QStringList entries = folderEntries(appDir());
    tools::setAgendaFilesHook([failAt](const QString& s) {
        if (s == failAt)
            throw db::DbError(db::GeneralFailure, QStringLiteral("deneme"));
    });
    QVERIFY(tools::makeNewAgenda({QStringLiteral("Yeni"), NewAgendaMode::Empty, {}}, hooks()).isEmpty());
    // The message carries the thrown error's code and text; GeneralFailure with "deneme" shows as
    // "3000 deneme".
    QCOMPARE(fx->messages().lastText(), QStringLiteral("Bir sorun oluştu...\n\n3000 deneme"));
    // The same listing as before, so no half-made Yeni.mdb, lock file or temporary file is left
    // behind.
    QCOMPARE(folderEntries(appDir()), entries);
    QCOMPARE(fileHash(fx->agendaPath()), before);
    QCOMPARE(fileHash(yedek), yedekHash);
    QCOMPARE(core::app().databasePath, fx->agendaPath());
    QVERIFY(core::app().jetDatabase.isOpen());
    QCOMPARE(count(core::app().jetDatabase, "adres"), 1);
    QVERIFY(!core::app().agendaSwitching);
    QCOMPARE(closed, 0);

    // And it works the next time.
    tools::setAgendaFilesHook({});
    // With the hook cleared, the same request succeeds. The failure therefore left no name clash
    // or stuck switching flag.
    QVERIFY(!tools::makeNewAgenda({QStringLiteral("Yeni"), NewAgendaMode::Empty, {}}, hooks()).isEmpty());
    QCOMPARE(fileHash(yedek), yedekHash);
}

void TestAgendaFiles::newAgendaInAReadOnlyFolder()
{
    // The superuser ignores permission bits, so the folder would not stop the write.
    if (::geteuid() == 0)
        QSKIP("the superuser writes into any folder");
    const QByteArray before = fileHash(fx->agendaPath());
    // The folder can be read and entered but not written to. Permissions are restored before any
    // check, so a failed check does not stop TestHome from deleting the folder.
    QFile::setPermissions(appDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString made = tools::makeNewAgenda({QStringLiteral("Yeni"), NewAgendaMode::All, {}}, hooks());
    QFile::setPermissions(appDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(made.isEmpty());
    // The message is matched only up to its error code.
    QVERIFY(fx->messages().lastText().startsWith(QStringLiteral("Bir sorun oluştu...\n\n3051")));
    QCOMPARE(fileHash(fx->agendaPath()), before);
    QVERIFY(!QFileInfo::exists(appDir() + QStringLiteral("Yeni.mdb")));
    QCOMPARE(core::app().databasePath, fx->agendaPath());
}

void TestAgendaFiles::openOther_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("switches");
    QTest::addColumn<QString>("text"); // the start of the message, empty: none
    QTest::newRow("good") << "good" << true << "";
    QTest::newRow("good, upper-case extension") << "MDB" << true << "";
    QTest::newRow("not .mdb") << "txt" << false << "Lütfen sadece Zeltrano Ajanda veritabanlarından";
    QTest::newRow("text file named .mdb") << "text" << false << "Açmaya çalıştığınız dosya geçerli";
    QTest::newRow("damaged") << "damaged" << false << "Açmaya çalıştığınız dosya geçerli";
    QTest::newRow("another program's file") << "foreign" << false << "Açmaya çalıştığınız dosya geçerli";
    QTest::newRow("missing") << "missing" << false << "Bir sorun oluştu...\n\n3024";
    QTest::newRow("in use") << "locked" << false << "Bir sorun oluştu...\n\n3356";
    QTest::newRow("the open agenda") << "self" << false << "Bu dosya zaten açık...";
    QTest::newRow("the open agenda, other case") << "selfcase" << false << "Bu dosya zaten açık...";
    QTest::newRow("the open agenda through a link") << "link" << false << "Bu dosya zaten açık...";
}

void TestAgendaFiles::openOther()
{
    QFETCH(QString, kind);
    QFETCH(bool, switches);
    QFETCH(QString, text);
    // A separate folder under the home root holds the other file, away from the app folder.
    const QString dir = fx->home().path(QStringLiteral("baska/"));
    QDir().mkpath(dir);
    QString path = dir + QStringLiteral("diger.mdb");
    std::optional<QLockFile> other;
    // Both of these get one reminder; when a switch succeeds, that reminder is what brings up
    // today's list.
    if (kind == QLatin1String("good") || kind == QLatin1String("locked")) {
        schema::createAgenda(path);
        db::Database::open(path).execute(QStringLiteral("INSERT INTO unutma (tarih, saat) VALUES ('2001-01-01', '10:00')"));
    } else if (kind == QLatin1String("MDB")) {
        path = dir + QStringLiteral("DIGER.MDB");
        schema::createAgenda(path);
    } else if (kind == QLatin1String("txt")) {
        path = dir + QStringLiteral("diger.txt");
        schema::createAgenda(path);
    } else if (kind == QLatin1String("text")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Bu bir metin dosyası.\n");
    } else if (kind == QLatin1String("damaged")) {
        schema::createAgenda(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(0);
        // Overwriting the start of the file leaves a file that can no longer be read as a
        // database.
        f.write(QByteArray(200, '\x5a'));
    } else if (kind == QLatin1String("foreign")) {
        // A real database that has none of the agenda's tables.
        db::Database::create(path).execute(QStringLiteral("CREATE TABLE musteri (ad TEXT)"));
    } else if (kind == QLatin1String("self")) {
        path = fx->agendaPath();
    } else if (kind == QLatin1String("selfcase")) {
        path = fx->agendaPath();
        // The same file under a name in another case; it must be refused as already open.
        path.replace(QStringLiteral("ajanda.mdb"), QStringLiteral("AJANDA.mdb"));
    } else if (kind == QLatin1String("link")) {
        // A symbolic link to the open agenda; the check must follow the link to the real file.
        QVERIFY(QFile::link(fx->agendaPath(), path));
    }
    if (kind == QLatin1String("locked")) {
        // The lock is held by a separate QLockFile, just as another running copy would hold it.
        other.emplace(db::FileLock::lockPathFor(path));
        QVERIFY(other->tryLock(0));
    }
    const QByteArray before = fileHash(fx->agendaPath());
    const QByteArray otherBefore = fileHash(path);

    const tools::SwitchOutcome out = tools::openOtherAgenda(path, hooks());
    QVERIFY(!core::app().agendaSwitching);
    if (switches) {
        QCOMPARE(out, tools::SwitchOutcome::Switched);
        // The path is stored in absolute form, whatever form the caller passed in.
        QCOMPARE(core::app().databasePath, QFileInfo(path).absoluteFilePath());
        QCOMPARE(core::app().jetDatabase.path(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(closed, 1);
        QCOMPARE(shownName, QFileInfo(path).fileName());
        // Today's work comes up where there are reminders.
        QCOMPARE(todayShown, kind == QLatin1String("good") ? 1 : 0);
        QVERIFY(passwordsAsked.isEmpty());
        // The lock moved with the agenda.
        QVERIFY(core::app().agendaLock->isLocked());
        // Taking the old agenda's lock proves the switch released it.
        QLockFile probe(db::FileLock::lockPathFor(fx->agendaPath()));
        QVERIFY(probe.tryLock(0));
        QVERIFY(!fx->messages().lastText().startsWith(QStringLiteral("Bir sorun")));
    } else {
        QCOMPARE(out, tools::SwitchOutcome::Failed);
        QVERIFY2(fx->messages().lastText().startsWith(text), qPrintable(fx->messages().lastText()));
        QCOMPARE(core::app().databasePath, fx->agendaPath());
        QCOMPARE(count(core::app().jetDatabase, "adres"), 1);
        QCOMPARE(closed, 0);
        // A failed switch leaves the other file unchanged too, including the damaged and foreign
        // ones.
        QCOMPARE(fileHash(path), otherBefore);
    }
    // In every row the agenda that was in use keeps its bytes.
    QCOMPARE(fileHash(fx->agendaPath()), before);
}

void TestAgendaFiles::openOtherWithItsPassword()
{
    const QString path = fx->home().path(QStringLiteral("sifreli.mdb"));
    schema::createAgenda(path);
    const QString stored = core::hashPassword(QStringLiteral("baska"));
    // The opening password is stored as a hash; the authority value is stored as given and is
    // later read back unchanged.
    db::Database::open(path).execute(QStringLiteral("UPDATE OPT SET OP1 = ?, yetsifre = 'eski'"), {stored});
    const QString oldOp1 = core::app().openingPassword;

    // "İ&ptal": back to the agenda in use, nothing changed.
    passwordAnswers = {false};
    QCOMPARE(tools::openOtherAgenda(path, hooks()), tools::SwitchOutcome::Cancelled);
    // The prompt receives the other file's stored hash, not the current agenda's.
    QCOMPARE(passwordsAsked, QStringList{stored});
    QCOMPARE(core::app().databasePath, fx->agendaPath());
    QCOMPARE(core::app().openingPassword, oldOp1);
    QCOMPARE(closed, 0);
    // The file's lock went with the cancelled attempt.
    QLockFile probe(db::FileLock::lockPathFor(path));
    // The probe can take the lock, which shows no lock is held; it is released again so the next
    // attempt can take it.
    QVERIFY(probe.tryLock(0));
    probe.unlock();

    passwordAnswers = {true};
    QCOMPARE(tools::openOtherAgenda(path, hooks()), tools::SwitchOutcome::Switched);
    QCOMPARE(core::app().openingPassword, stored);
    // The authority password is taken from the new file as it is stored.
    QCOMPARE(core::app().authorityPassword, QStringLiteral("eski"));
    QCOMPARE(core::app().databasePath, path);
}

void TestAgendaFiles::openOlderVersion()
{
    const QString path = fx->home().path(QStringLiteral("eski.mdb"));
    schema::createAgenda(path);
    // VER4 is set to 5 so the file counts as an older version; answering yes to the update brings
    // it to 6.
    db::Database::open(path).execute(QStringLiteral("UPDATE OPT SET VER4 = '5'"));
    const QByteArray before = fileHash(path);

    // "Hayır": nothing changes.
    updateAnswers = {false};
    QCOMPARE(tools::openOtherAgenda(path, hooks()), tools::SwitchOutcome::Cancelled);
    // Refusing the update leaves the file byte for byte as it was.
    QCOMPARE(fileHash(path), before);
    QCOMPARE(core::app().databasePath, fx->agendaPath());

    // "Evet": brought up to date, then opened.
    updateAnswers = {true};
    QCOMPARE(tools::openOtherAgenda(path, hooks()), tools::SwitchOutcome::Switched);
    QCOMPARE(core::app().databasePath, path);
    QCOMPARE(core::app().jetDatabase.scalar(QStringLiteral("SELECT VER4 FROM OPT")).toString(), QStringLiteral("6"));
}

void TestAgendaFiles::openOlderVersionWhoseUpdateFails()
{
    const QString path = fx->home().path(QStringLiteral("eski.mdb"));
    schema::createAgenda(path);
    {
        // An older layout: a field the update has to add.
        db::Database old = db::Database::open(path);
        old.execute(QStringLiteral("UPDATE OPT SET VER4 = '5'"));
        // Dropping a column gives the update real work to do before it reaches its rename stage.
        old.execute(QStringLiteral("ALTER TABLE banka DROP COLUMN aciklama"));
    }
    const QByteArray before = fileHash(path);
    const QByteArray mine = fileHash(fx->agendaPath());
    // The update throws just before its rename, so the older file must remain as it was and the
    // current agenda must stay in use.
    vertup::setUpdateHook([](const QString& stage) {
        if (stage == QLatin1String("vertup:before-rename"))
            throw db::DbError(db::GeneralFailure, QStringLiteral("deneme"));
    });
    updateAnswers = {true};
    QCOMPARE(tools::openOtherAgenda(path, hooks()), tools::SwitchOutcome::Failed);
    QVERIFY2(fx->messages().lastText().startsWith(QStringLiteral("Bir sorun oluştu...")),
             qPrintable(fx->messages().lastText()));
    QCOMPARE(fileHash(path), before);
    QCOMPARE(fileHash(fx->agendaPath()), mine);
    QCOMPARE(core::app().databasePath, fx->agendaPath());
    QCOMPARE(count(core::app().jetDatabase, "adres"), 1);
    QCOMPARE(closed, 0);
    QVERIFY(!core::app().agendaSwitching);
}

void TestAgendaFiles::openFailsBeforeLettingGo()
{
    const QString path = fx->home().path(QStringLiteral("diger.mdb"));
    schema::createAgenda(path);
    // The hook is replaced on each pass through the loop. After each failure, the lock on
    // diger.mdb must be free again.
    for (const char* at : {"open:prepared", "open:before-adopt"}) {
        tools::setAgendaFilesHook([at](const QString& s) {
            if (s == QLatin1String(at))
                throw db::DbError(db::GeneralFailure, QStringLiteral("deneme"));
        });
        QCOMPARE(tools::openOtherAgenda(path, hooks()), tools::SwitchOutcome::Failed);
        QCOMPARE(fx->messages().lastText(), QStringLiteral("Bir sorun oluştu...\n\n3000 deneme"));
        QCOMPARE(core::app().databasePath, fx->agendaPath());
        QCOMPARE(count(core::app().jetDatabase, "adres"), 1);
        QCOMPARE(closed, 0);
        QVERIFY(!core::app().agendaSwitching);
        QLockFile probe(db::FileLock::lockPathFor(path));
        QVERIFY(probe.tryLock(0));
    }
}

void TestAgendaFiles::switchingIsClearedOnEveryPath()
{
    // Held while the switch runs, cleared afterwards whatever happened.
    const QString path = fx->home().path(QStringLiteral("diger.mdb"));
    schema::createAgenda(path);
    bool seen = false;
    tools::SwitchHooks h = hooks();
    // Records the switching flag at the moment the windows are being closed, partway through a
    // switch.
    h.closeAllWindows = [&seen] { seen = core::app().agendaSwitching; };
    QCOMPARE(tools::openOtherAgenda(path, h), tools::SwitchOutcome::Switched);
    QVERIFY(seen);
    QVERIFY(!core::app().agendaSwitching);
    // The first switch made diger.mdb the agenda in use, so ajanda.mdb is now the other agenda.
    // fillAgenda gave it an opening password, and the prepared yes lets that question pass so the
    // throwing window hook is reached.
    h.closeAllWindows = [] { throw db::DbError(db::GeneralFailure, QStringLiteral("deneme")); };
    passwordAnswers = {true};
    QCOMPARE(tools::openOtherAgenda(fx->agendaPath(), h), tools::SwitchOutcome::Failed);
    QVERIFY(!core::app().agendaSwitching);
}

QTEST_GUILESS_MAIN(TestAgendaFiles)
#include "test_agendafiles.moc"
