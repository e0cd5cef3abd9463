// The routines every window shares: the cash posting, reminders, the shell
// routines and the common messages.
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <functional>
#include <optional>

using namespace ajanda;
using namespace ajanda::core;

// FakeCashBox stands in for a cash box window: each call to its slot counts one refresh, and when
// rowsSeen is set it also records the kasa row count at that moment, so a test can check what the
// database held when the refresh arrived.
class FakeCashBox : public QObject {
    Q_OBJECT
public:
    // Goes up by one for each cashMoved emission delivered to the slot.
    int refreshes = 0;
    // An optional probe. Left empty, the slot only counts.
    std::function<int()> rowsSeen;
    // Stays -1 unless the slot has run with rowsSeen set.
    int lastRows = -1;
public Q_SLOTS:
    void kasatazele()
    {
        ++refreshes;
        if (rowsSeen)
            lastRows = rowsSeen();
    }
};

// UrlCatcher is registered as the URL handler in the shell and mail tests, so QDesktopServices
// hands URLs to open() instead of launching anything; urls keeps them in the order received.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // The setUrlHandler calls name this slot by the string "open", so renaming it means changing
    // those strings too.
    void open(const QUrl& url) { urls << url; }
};

// Each test gets a fresh fixture from init() and loses it in cleanup(), so no state carries from
// one test to the next.
class TestSharedRoutines : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into fx, so it is only valid between init() and cleanup().
    testkit::TestHome* home = nullptr;
    // Also points into fx. Tests read the messages recorded for the current fixture through it.
    RecordingMessenger* rec = nullptr;

    // The application's open agenda database, which the shared routines post to unless handed
    // another one.
    const db::Database& db() const { return app().jetDatabase; }
    // Counts every row in kasa. Because init() empties the table, the count is the number of
    // postings the current test kept.
    int kasaRows() const { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM kasa")).toInt(); }

    // The default date 2001-03-15 is the date postCashMovement_data expects stored in tarih. The
    // sign string is turned into a direction by CashMovement::fromSign.
    static CashMovement movement(const QString& sign, double amount, const QString& text, const QString& source,
                                 const QDate& date = {2001, 3, 15})
    {
        return {date, CashMovement::fromSign(sign), amount, text, source};
    }
    // A cash box that follows the postings as the real one does.
    void follow(FakeCashBox* box)
    {
        // This is a default connection within one thread, so the slot runs inside the emit. Any
        // delay the tests see comes from when cashMoved is emitted, not from the connection.
        connect(&events(), &AgendaEvents::cashMoved, box, &FakeCashBox::kasatazele);
    }

private Q_SLOTS:
    // The fixture is built before kasa is emptied, because app() only reaches the database once
    // the fixture exists.
    void init()
    {
        fx.emplace();
        home = &fx->home();
        rec = &fx->messages();
        app().jetDatabase.execute(QStringLiteral("DELETE FROM kasa"));
    }
    // The pointers are cleared before the fixture they point into is destroyed.
    void cleanup()
    {
        rec = nullptr;
        home = nullptr;
        fx.reset();
    }

    // A Null QVariant in giren, cikan or storedSource means that column must be Null, not zero or
    // empty. An incoming posting leaves cikan Null, while an outgoing one stores 0.0 in giren.
    void postCashMovement_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QVariant>("giren");
        QTest::addColumn<QVariant>("cikan");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<QVariant>("storedSource");

        // This is 254 'a' plus 4 letters, 258 characters in all. The expected stored text keeps
        // the first 255: the 254 'a' and 'ğ'. So the cut counts QString characters; in UTF-8 those
        // 255 are 256 bytes.
        const QString longText = QString(254, QLatin1Char('a')) + QStringLiteral("ğüşİ");
        QTest::newRow("in") << "+" << "Maaş" << "Gelir kayıtları" << QVariant(1250000.0) << QVariant()
                            << "Maaş" << QVariant(QStringLiteral("Gelir kayıtları"));
        QTest::newRow("out") << "-" << "Kira" << "Gider kayıtları" << QVariant(0.0) << QVariant(1250000.0) << "Kira"
                             << QVariant(QStringLiteral("Gider kayıtları"));
        // An empty sign lands in cikan just as "-" does, so only "+" counts as incoming.
        QTest::newRow("any other sign is out") << "" << "Kira" << "Bankalar" << QVariant(0.0) << QVariant(1250000.0)
                                               << "Kira" << QVariant(QStringLiteral("Bankalar"));
        // An empty source string must be stored as Null in dosya, not as ''.
        QTest::newRow("empty source is Null") << "+" << "Elden" << "" << QVariant(1250000.0) << QVariant() << "Elden"
                                              << QVariant();
        QTest::newRow("long text cut to 255") << "-" << longText << "Çek senet" << QVariant(0.0)
                                              << QVariant(1250000.0) << longText.left(255)
                                              << QVariant(QStringLiteral("Çek senet"));
    }
    // No transaction is open here, so the posting commits on its own and the box must already be
    // refreshed when postCashMovement returns, without processEvents.
    void postCashMovement()
    {
        QFETCH(QString, sign);
        QFETCH(QString, text);
        QFETCH(QString, source);
        QFETCH(QVariant, giren);
        QFETCH(QVariant, cikan);
        QFETCH(QString, storedText);
        QFETCH(QVariant, storedSource);
        FakeCashBox box;
        follow(&box);

        core::postCashMovement(db(), movement(sign, 1250000, text, source));

        QCOMPARE(box.refreshes, 1); // committed here: at once
        db::Recordset rs = db().openQuery(QStringLiteral("SELECT tarih, giren, cikan, aciklama, dosya FROM kasa"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value(QStringLiteral("tarih")).toDate(), QDate(2001, 3, 15));
        // Null-ness is compared first; the amount is only compared where the column is expected to
        // hold one.
        QCOMPARE(rs.isNull(QStringLiteral("giren")), giren.isNull());
        QCOMPARE(rs.isNull(QStringLiteral("cikan")), cikan.isNull());
        if (!giren.isNull())
            QCOMPARE(rs.value(QStringLiteral("giren")).toDouble(), giren.toDouble());
        if (!cikan.isNull())
            QCOMPARE(rs.value(QStringLiteral("cikan")).toDouble(), cikan.toDouble());
        QCOMPARE(rs.text(QStringLiteral("aciklama")), storedText);
        // toString() of Null is empty, so this line alone tells a Null dosya from an empty one.
        QCOMPARE(rs.value(QStringLiteral("dosya")).isNull(), storedSource.isNull());
        QCOMPARE(rs.value(QStringLiteral("dosya")).toString(), storedSource.toString());
    }

    // A posting made inside a transaction is visible to it, disappears on rollback, and its notice
    // is deferred: it is emitted once after the commit, and only from the event loop.
    void postingJoinsTheCallersTransaction()
    {
        FakeCashBox box;
        // Reading the row count at refresh time shows which rows the refresh sees.
        box.rowsSeen = [this] { return kasaRows(); };
        follow(&box);
        // The spy counts emissions directly, independent of whether the box is connected.
        QSignalSpy moved(&events(), &AgendaEvents::cashMoved);
        {
            auto tx = db().transaction();
            core::postCashMovement(db(), movement(QStringLiteral("+"), 10, QStringLiteral("Satış"),
                                                  QStringLiteral("Döviz satışları")));
            QCOMPARE(kasaRows(), 1);
            // tx rolls back here
        }
        // This flushes any deferred notice; after a rollback none may be left.
        QCoreApplication::processEvents();
        QCOMPARE(kasaRows(), 0);
        QCOMPARE(moved.count(), 0); // a rolled-back posting tells nobody
        QCOMPARE(box.refreshes, 0);
        {
            // Trace: a (+10) and b (-4) are posted in the outer transaction and c (-1) in the
            // savepoint. Only c is rolled back, so two rows survive, which is what lastRows must
            // show.
            auto tx = db().transaction();
            core::postCashMovement(db(), movement(QStringLiteral("+"), 10, QStringLiteral("a"), {}));
            core::postCashMovement(db(), movement(QStringLiteral("-"), 4, QStringLiteral("b"), {}));
            {
                auto inner = db().transaction();
                core::postCashMovement(db(), movement(QStringLiteral("-"), 1, QStringLiteral("c"), {}));
                // the savepoint rolls back here; its posting is gone, the others stay
            }
            tx.commit();
            QCOMPARE(box.refreshes, 0); // not before the caller is back in the event loop
        }
        // The deferred notice is delivered here, after the commit.
        QCoreApplication::processEvents();
        QCOMPARE(box.refreshes, 1); // one transaction, one refresh
        QCOMPARE(box.lastRows, 2);
        QCOMPARE(moved.count(), 1);
    }

    // A transaction keeps one notice per signal, however many postings it
    // makes: the one a rolled-back savepoint kept goes with it, and a later
    // posting keeps it again.
    void noticesKeptOncePerTransaction()
    {
        // Trace: the first savepoint posts 1 row and drops it with its notice. The second keeps
        // 100 rows and one notice. The third posts 1 row and drops it, but the earlier notice
        // stays. That leaves 100 rows and one emission.
        QSignalSpy moved(&events(), &AgendaEvents::cashMoved);
        {
            auto tx = db().transaction();
            {
                auto inner = db().transaction();
                core::postCashMovement(db(), movement(QStringLiteral("+"), 1, QStringLiteral("a"), {}));
                // rolls back, and its notice with it
            }
            {
                auto inner = db().transaction();
                for (int i = 0; i < 100; ++i)
                    core::postCashMovement(db(), movement(QStringLiteral("+"), 1, QStringLiteral("b"), {}));
                inner.commit();
            }
            {
                auto inner = db().transaction();
                core::postCashMovement(db(), movement(QStringLiteral("-"), 1, QStringLiteral("c"), {}));
                // rolls back; the notice kept above stays
            }
            tx.commit();
        }
        QCoreApplication::processEvents();
        QCOMPARE(kasaRows(), 100);
        QCOMPARE(moved.count(), 1);
    }

    // The posting must go to the Database it is passed, not to the open agenda.
    void postingWritesOnTheCallersDatabase()
    {
        const QString path = home->appDir() + QStringLiteral("diger.mdb");
        // Builds a fresh agenda file in the test home's application directory.
        schema::createAgenda(path);
        const db::Database other = db::Database::open(path);
        // Emptied so the count below starts at zero, whatever createAgenda put in the table.
        other.execute(QStringLiteral("DELETE FROM kasa"));
        core::postCashMovement(other, movement(QStringLiteral("+"), 10, QStringLiteral("x"), {}));
        QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM kasa")).toInt(), 1);
        QCOMPARE(kasaRows(), 0); // the open agenda is not touched
    }

    // QDate(2001, 2, 31) is an invalid date. The posting must throw DbError and leave neither a
    // row nor a notice behind.
    void postingRefusesAnInvalidDate()
    {
        QSignalSpy moved(&events(), &AgendaEvents::cashMoved);
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 core::postCashMovement(db(), movement(QStringLiteral("+"), 10, QStringLiteral("x"), {},
                                                                       QDate(2001, 2, 31))));
        QCOMPARE(kasaRows(), 0);
        QCOMPARE(moved.count(), 0);
    }

    void closedCashBoxIsNotCalled()
    {
        // no window open: nothing to refresh, no error
        core::postCashMovement(db(), movement(QStringLiteral("+"), 10, QStringLiteral("x"), {}));
        QCOMPARE(kasaRows(), 1);
    }

    // hasReminders() reads the unutma table of the open agenda: false when it is empty, true once
    // a single row exists.
    void hasReminders()
    {
        db().execute(QStringLiteral("DELETE FROM unutma"));
        QVERIFY(!core::hasReminders());
        db().execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, kategori) VALUES (?, '09:00', 'x', 1)"),
                     {QDate(2001, 3, 15)});
        QVERIFY(core::hasReminders());
    }

    void shell_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("opened"); // empty: refused
        QTest::newRow("https") << "https://www.example.com/kur?x=1" << "https://www.example.com/kur?x=1";
        QTest::newRow("http") << "http://example.com" << "http://example.com";
        QTest::newRow("bare www") << "www.example.com" << "http://www.example.com";
        QTest::newRow("mailto") << "mailto:ali@example.com" << "mailto:ali@example.com";
        QTest::newRow("local file") << "file:///etc/passwd" << "";
        QTest::newRow("path") << "/bin/sh" << "";
        QTest::newRow("command") << "rm -rf ~" << "";
        QTest::newRow("script") << "javascript:alert(1)" << "";
        QTest::newRow("ftp") << "ftp://example.com/a" << "";
        QTest::newRow("empty") << "" << "";
    }
    void shell()
    {
        QFETCH(QString, target);
        QFETCH(QString, opened);
        UrlCatcher catcher;
        // Handlers are set even for the refused schemes, so a refused target that still reached
        // QDesktopServices would show up in catcher.urls.
        for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        const bool ok = shellOpen(target);
        // Handlers are removed before any assertion, because a failing QCOMPARE returns early and
        // would otherwise leave them pointing at the local catcher.
        for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // shellOpen reports success exactly when the row expects a URL to be opened.
        QCOMPARE(ok, !opened.isEmpty());
        if (ok) {
            QCOMPARE(catcher.urls.size(), 1);
            QCOMPARE(catcher.urls.at(0).toString(), opened);
            QVERIFY(rec->entries.isEmpty());
        } else {
            QVERIFY(catcher.urls.isEmpty());
            QCOMPARE(rec->messages().size(), 1);
            QCOMPARE(rec->lastText(), QStringLiteral("Hata oluştu...Bu komutun çalışabilmesi için bir internet "
                                                     "browserinin yüklü olması ve internet bağlantınızın olması "
                                                     "gerekir..."));
            QCOMPARE(rec->messages().at(0).title, QStringLiteral("Hata"));
            QCOMPARE(rec->messages().at(0).style, 16);
            QCOMPARE(rec->messages().at(0).animation, QStringLiteral("Surprised"));
        }
    }

    // sendMail builds a mailto URL with the subject in its query. An empty address and an address
    // carrying its own query are both refused, each with one message, so only one URL arrives and
    // two messages are recorded.
    void mail()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        QVERIFY(sendMail(QStringLiteral("destek@example.com"), QStringLiteral("Zeltrano Ajanda hakkında...")));
        QVERIFY(!sendMail(QStringLiteral("")));
        QVERIFY(!sendMail(QStringLiteral("a@b.c?attach=/etc/passwd")));
        // Removed before the comparisons for the same early-return reason as in shell().
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls.at(0).scheme(), QStringLiteral("mailto"));
        QCOMPARE(catcher.urls.at(0).path(), QStringLiteral("destek@example.com"));
        // FullyDecoded compares the subject with its spaces and letters as written rather than
        // percent-encoded.
        QCOMPARE(catcher.urls.at(0).query(QUrl::FullyDecoded), QStringLiteral("subject=Zeltrano Ajanda hakkında..."));
        QCOMPARE(rec->messages().size(), 2);
        QCOMPARE(rec->lastText(), QStringLiteral("Hata oluştu...E-mail programınız açılamadı..."));
        QCOMPARE(rec->messages().last().title, QStringLiteral("Hata"));
    }

    // which picks the routine in the switch in messages(). Every one of them is expected to use
    // style 16.
    void messages_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("animation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("printer") << 0 << "Surprised"
                                 << "Bir hata oluştu...\nBilgisayarınıza bağlı bir yazıcı olmayabilir.\nYazıcınız kapalı "
                                    "olabilir."
                                 << "Hata";
        QTest::newRow("report file") << 1 << "Surprised"
                                     << "20504  Rapor yok\nRapor dosyası bulunamadı. Bu dosya silinmiş,konumu "
                                        "değiştirilmiş veya bozulmuş olabilir. Lütfen program satıcınızı arayın..."
                                     << "Hata";
        QTest::newRow("report print") << 2 << "Surprised"
                                      << "20000  İptal\nRapor yazıcıya veya ekrana gönderilirken bir hata ile "
                                         "karşılaşıldı.Lütfen yazıcınızı kontrol edin.. Eğer yazıcınızda bir sorun "
                                         "yoksa lütfen Zeltrano Danışma Hattını arayın..."
                                      << "Hata";
        QTest::newRow("no record") << 3 << "Decline"
                                   << "Düzeltilecek, silinecek, listelenecek veya raporlanacak kayıt bulunamadı..."
                                   << "Kayıt yok";
        QTest::newRow("rate missing") << 4 << "Suggest"
                                      << "UYARI !!!\nBu işlemin yapılabilmesi için gerekli olan kur bulunamadı. Lütfen "
                                         "Kurlar dosyasını açıp son kayıda gidip gerekli kurları girin.."
                                      << "Kurlar dosyasında kayıt yok";
        QTest::newRow("no rates") << 5 << "Surprised"
                                  << "UYARI !!!\nKurlar dosyasına kaydedilmiş hiçbir kur yok.Bu dosyada işlem "
                                     "yapılırken USD, DM ve 24 ayar altın kurlarına ihtiyaç duyulacaktır. Lütfen Kurlar "
                                     "dosyasını açın ve bu kurları girin veya https://kur.example.com adresinden bu "
                                     "kurları indirin.."
                                  << "Kurlar dosyasında kayıt yok";
    }
    void messages()
    {
        QFETCH(int, which);
        QFETCH(QString, animation);
        QFETCH(QString, text);
        QFETCH(QString, title);
        // The expected "no rates" text contains this address, so showNoRates takes it from the web
        // setting.
        Settings().setValue(QStringLiteral("zeltrano"), QStringLiteral("web"), QStringLiteral("https://kur.example.com"));
        switch (which) {
        case 0: showPrinterError(); break;
        // The number and text are joined as number, two spaces, text and a newline, ahead of the
        // fixed body.
        case 1: showReportFileError(20504, QStringLiteral("Rapor yok")); break;
        case 2: showReportPrintError(20000, QStringLiteral("İptal")); break;
        case 3: showNoRecordMessage(); break;
        case 4: showRateMissing(); break;
        case 5: showNoRates(); break;
        }
        QCOMPARE(rec->messages().size(), 1);
        const auto m = rec->messages().at(0);
        QCOMPARE(m.text, text);
        QCOMPARE(m.animation, animation);
        QCOMPARE(m.title, title);
        QCOMPARE(m.style, 16);
    }

    // With no label settings the font has fixed defaults. Afterwards the label section drives it:
    // "10,5" is read with a comma decimal as 10.5, and both "1" and "True" count as true.
    void labelFont()
    {
        QFont f = applyLabelFont();
        QCOMPARE(f.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(f.pointSizeF(), 8.0);
        QVERIFY(!f.bold());
        QVERIFY(!f.italic());
        Settings s;
        s.setValue(QStringLiteral("label"), QStringLiteral("FontName"), QStringLiteral("DejaVu Sans"));
        s.setValue(QStringLiteral("label"), QStringLiteral("FontSize"), QStringLiteral("10,5"));
        s.setValue(QStringLiteral("label"), QStringLiteral("FontBold"), QStringLiteral("1"));
        s.setValue(QStringLiteral("label"), QStringLiteral("FontItalic"), QStringLiteral("True"));
        f = applyLabelFont();
        QCOMPARE(f.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(f.pointSizeF(), 10.5);
        QVERIFY(f.bold());
        QVERIFY(f.italic());
    }
};

// Runs every private slot of TestSharedRoutines as a test, calling init() before each and
// cleanup() after.
QTEST_MAIN(TestSharedRoutines)
#include "test_sharedroutines.moc"
