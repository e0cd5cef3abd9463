// The export save dialog: the suffix added to a bare name, and a file of
// the added name replaced only after a question.
#include "core/gui/Dialogs.h"
#include "support/AgendaFixture.h"

#include <QtTest>

using namespace ajanda;

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportFile_data()
    {
        QTest::addColumn<QString>("typed");    // what the dialog returns, under the home's root
        QTest::addColumn<bool>("exists");      // a file of the name with the suffix is there
        QTest::addColumn<int>("answer");       // the answer to the question, when asked
        QTest::addColumn<QString>("expected"); // the file to write, empty: none
        QTest::addColumn<bool>("asked");

        const int no = int(core::Answer::No), yes = int(core::Answer::Yes);
        QTest::newRow("cancelled") << "" << false << no << "" << false;
        QTest::newRow("suffix typed: the dialog asked") << "liste.csv" << true << no << "liste.csv" << false;
        QTest::newRow("bare name, new file") << "liste" << false << no << "liste.csv" << false;
        QTest::newRow("bare name, file there, no") << "liste" << true << no << "" << true;
        QTest::newRow("bare name, file there, yes") << "liste" << true << yes << "liste.csv" << true;
    }
    void exportFile()
    {
        QFETCH(QString, typed);
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QFETCH(QString, expected);
        QFETCH(bool, asked);
        testkit::AgendaFixture fx(testkit::AgendaFixture::Options{.agenda = false});
        const QString root = fx.home().root();
        if (exists)
            QVERIFY(testkit::writeFile(root + QStringLiteral("liste.csv"), "eski"));
        auto queued = std::make_unique<gui::QueuedDialogs>();
        queued->answers << (typed.isEmpty() ? QString() : root + typed);
        gui::setDialogs(std::move(queued));
        fx.messages().answers = {core::Answer(answer)};

        const QString path = gui::chooseExportFile(nullptr, QStringLiteral("CSV olarak kaydet"), root,
                                                   QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv"));
        gui::setDialogs(nullptr);
        QCOMPARE(path, expected.isEmpty() ? QString() : root + expected);
        QCOMPARE(fx.messages().entries.size(), asked ? 1 : 0);
        if (asked) {
            const auto& q = fx.messages().entries.first();
            QCOMPARE(q.defaultAnswer, core::Answer::No);
            QCOMPARE(q.text, QStringLiteral("liste.csv dosyası zaten var. Üzerine yazılsın mı?"));
        }
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
