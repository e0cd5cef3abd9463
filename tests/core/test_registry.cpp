/*
 * Tests a process-wide window registry. Windows register under a fixed kind or a named copy kind,
 * and public procedures are then called on them by name with variant arguments. FakeWindow has
 * counting public slots, a private slot and a signal, so each test can show which members a name
 * may reach. init turns strict mode on and cleanup clears the registry, so each test starts with
 * no open windows. WindowRegistration objects hold entries until released or destroyed, and the
 * last test swaps in a recording messenger to capture messages and scripted answers.
 */
#include "core/Messenger.h"
#include "core/WindowRegistry.h"

#include <QtTest>

using namespace ajanda::core;

namespace {
class FakeWindow : public QObject {
    Q_OBJECT
public:
    // Counts kurdegistir calls, so a test can see whether a named call arrived.
    int refreshed = 0;
    // Set only by teldevam; a nonempty value is how procedureNamesAreChecked tells that teldevam
    // ran.
    QString lastKey;
    // Counts calls of the private slot; the tests expect it to stay zero, because registry calls
    // must not reach private slots.
    int hidden = 0;
public Q_SLOTS:
    void kurdegistir() { ++refreshed; }
    void teldevam(const QString& key) { lastKey = key; }
Q_SIGNALS:
    // Declared so the checks can show that a signal name is not accepted as a procedure.
    void degisti();
private Q_SLOTS:
    void gizli() { ++hidden; }
};
} // namespace

class TestRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function, so strict mode is on during every one.
    void init() { WindowRegistry::instance().setStrict(true); }
    // clear drops any entries a test left behind, so a window registered in one test is not seen
    // by the next.
    void cleanup()
    {
        WindowRegistry::instance().clear();
        WindowRegistry::instance().setStrict(false);
    }

    // A kind with no window makes call return false rather than fail; once a window is registered,
    // call returns true and the slot runs with the given arguments.
    void namedProceduresReachOnlyOpenWindows()
    {
        auto& reg = WindowRegistry::instance();
        // On the heap so it can be deleted mid-test, showing that the registry notices a window's
        // destruction.
        auto* rates = new FakeWindow;
        FakeWindow other;
        QVERIFY(!reg.call(WindowRegistry::Rates, "kurdegistir")); // closed: nothing happens
        reg.opened(WindowRegistry::Rates, rates);
        reg.opened(WindowRegistry::Dialer, &other);
        QVERIFY(reg.isOpen(WindowRegistry::Rates));
        QVERIFY(reg.call(WindowRegistry::Rates, "kurdegistir"));
        QVERIFY(reg.call(WindowRegistry::Dialer, "teldevam", {QString("0212")}));
        QCOMPARE(other.lastKey, QString("0212"));
        QCOMPARE(rates->refreshed, 1);
        delete rates; // a window destroyed without unregistering counts as closed
        QVERIFY(!reg.isOpen(WindowRegistry::Rates));
        QVERIFY(!reg.call(WindowRegistry::Rates, "kurdegistir"));
        reg.closed(WindowRegistry::Dialer);
        // Rates is gone by destruction and Dialer was closed explicitly, so no names remain open.
        QCOMPARE(reg.openNames(), QStringList{});
    }

    // Names match case-sensitively and must match the argument count. A number is accepted for a
    // QString parameter, but private slots and signals never count as procedures.
    void procedureNamesAreChecked_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<bool>("exists");
        QTest::newRow("right") << "kurdegistir" << QVariantList{} << true;
        QTest::newRow("right, with its argument") << "teldevam" << QVariantList{QString("0212")} << true;
        QTest::newRow("number for a text") << "teldevam" << QVariantList{212} << true;
        QTest::newRow("misspelt") << "kurdegistr" << QVariantList{} << false;
        QTest::newRow("letter case") << "Kurdegistir" << QVariantList{} << false;
        QTest::newRow("argument missing") << "teldevam" << QVariantList{} << false;
        QTest::newRow("argument too many") << "kurdegistir" << QVariantList{1} << false;
        QTest::newRow("not public") << "gizli" << QVariantList{} << false;
        QTest::newRow("a signal") << "degisti" << QVariantList{} << false;
    }
    void procedureNamesAreChecked()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(bool, exists);
        auto& reg = WindowRegistry::instance();
        FakeWindow w;
        // The registry takes the name as const char*; the QByteArray keeps those bytes alive for
        // every call below.
        const QByteArray name = procedure.toLatin1();
        QCOMPARE(WindowRegistry::hasProcedure(&w, name.constData(), args), exists);
        QVERIFY(!reg.call(WindowRegistry::Rates, name.constData(), args)); // closed: nothing to check
        reg.opened(WindowRegistry::Rates, &w);
        if (exists) {
            QVERIFY(reg.call(WindowRegistry::Rates, name.constData(), args));
            // Exactly one public slot ran: refreshed counts kurdegistir and a nonempty lastKey
            // marks teldevam, which for the "number for a text" row received 212.
            QCOMPARE(w.refreshed + int(!w.lastKey.isEmpty()), 1);
        } else {
            // An open window without the procedure is a fault, never a silent no.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("no procedure %1").arg(procedure)));
            // Besides the critical log message expected above, the call must throw
            // MissingProcedure, and neither the counted public slot nor the private one may have
            // run.
            QVERIFY_THROWS_EXCEPTION(WindowRegistry::MissingProcedure,
                                     reg.call(WindowRegistry::Rates, name.constData(), args));
            QCOMPARE(w.refreshed + w.hidden, 0);
        }
    }

    // Releasing an older registration must not close a newer window registered later under the
    // same kind.
    void registrationReleasesOnlyItsOwnEntry()
    {
        auto& reg = WindowRegistry::instance();
        FakeWindow first, second;
        {
            WindowRegistration a;
            a.open(WindowRegistry::CashBox, &first);
            QCOMPARE(reg.window(WindowRegistry::CashBox), &first);
            WindowRegistration b;
            b.open(WindowRegistry::CashBox, &second); // a newer window of the same kind
            a.release();
            QCOMPARE(reg.window(WindowRegistry::CashBox), &second);
        } // b goes out of scope: the window is closed
        QVERIFY(!reg.isOpen(WindowRegistry::CashBox));
    }

    // A copy kind keeps its windows in registration order. call reaches each one, window returns
    // the first copy still present, and the kind stays open while any copy remains.
    void copiesAreAllCalledAndOpenUntilTheLastCloses()
    {
        auto& reg = WindowRegistry::instance();
        const QString kind = QStringLiteral("birimanaliz");
        FakeWindow first, second;
        auto* third = new FakeWindow;
        WindowRegistration a, b, c;
        a.openCopy(kind, &first);
        b.openCopy(kind, &second);
        c.openCopy(kind, third);
        QCOMPARE(reg.windows(kind), (QList<QObject*>{&first, &second, third}));
        QCOMPARE(reg.window(kind), &first);
        QVERIFY(reg.call(kind, "kurdegistir"));
        QCOMPARE(first.refreshed + second.refreshed + third->refreshed, 3);
        a.release(); // the first copy closes: the others stay and are still told
        QVERIFY(reg.isOpen(kind));
        QCOMPARE(reg.window(kind), &second);
        delete third; // gone without releasing
        // first was released and third deleted, so only second is called and its count goes from 1
        // to 2.
        QVERIFY(reg.call(kind, "kurdegistir"));
        QCOMPARE(second.refreshed, 2);
        QCOMPARE(reg.openNames(), QStringList{kind});
        // A missing procedure is still a fault, whichever copy is asked.
        QVERIFY_THROWS_EXCEPTION(WindowRegistry::MissingProcedure, reg.call(kind, "yok"));
        b.release();
        QVERIFY(!reg.isOpen(kind));
        QVERIFY(!reg.call(kind, "kurdegistir"));
        c.release();
    }

    // answers is a queue of scripted replies; once it is empty, a question is counted as
    // unexpected and answered Yes.
    void messagesAndQuestionsAreRecorded()
    {
        auto* rec = new RecordingMessenger;
        rec->answers = {Answer::No};
        // setMessenger takes ownership of rec and returns the previous messenger, which is put
        // back at the end; rec stays usable as a raw pointer until then.
        auto old = setMessenger(std::unique_ptr<Messenger>(rec));
        PelkYardimci("Surprised", "Hata oluştu", "16", "Hata");
        PelkYardimci("Decline", "Uyarı", "", "");
        QCOMPARE(askQuestion("Emin misiniz ?"), Answer::No);
        QCOMPARE(app().lastAnswer, Answer::No);
        QCOMPARE(askQuestion("Yine ?"), Answer::Yes); // unexpected: recorded, answered Yes
        QCOMPARE(rec->unexpectedQuestions, 1);
        const auto m = rec->messages();
        // Four records: two from PelkYardimci and one for each askQuestion call, the first
        // question being m[2].
        QCOMPARE(m.size(), 4);
        QCOMPARE(m[0].style, 16);
        QCOMPARE(m[0].title, QString("Hata"));
        QCOMPARE(m[1].style, int(StyleWarning));        // empty style is 48
        QCOMPARE(m[1].title, QString("Zeltrano Ajanda")); // empty title is the default
        QCOMPARE(m[2].animation, QString("Confused"));
        setMessenger(std::move(old));
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "test_registry.moc"
