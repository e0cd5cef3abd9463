// The telephone codes window: fixed-width lines from the shipped files, a
// chosen line in the box above its list, a missing file leaving its list
// empty, Esc closing it.

#include "contacts/gui/AreaCodesWindow.h"
#include "core/WindowRegistry.h"
#include "support/AgendaFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::contacts;

class TestDialerWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;

private Q_SLOTS:
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    void codesWindow()
    {
        QPointer<AreaCodesWindow> w = new AreaCodesWindow;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::AreaCodes)));
        QCOMPARE(w->areaList()->count(), 82);
        QCOMPARE(w->areaList()->item(0)->text(), QStringLiteral("Adana          322"));
        QVERIFY(w->areaList()->font().fixedPitch() || w->areaList()->font().styleHint() == QFont::TypeWriter
                || QFontInfo(w->areaList()->font()).fixedPitch());
        QList<QListWidgetItem*> de = w->countryList()->findItems(QStringLiteral("Almanya"), Qt::MatchStartsWith);
        QCOMPARE(de.size(), 1);
        QCOMPARE(de.first()->text(), QStringLiteral("Almanya                  49"));
        w->countryList()->setCurrentItem(de.first());
        QCOMPARE(w->countryBox()->text(), de.first()->text());
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(!w);
        QVERIFY(!core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::AreaCodes)));
    }

    // A user's own broken "int.tlf" in the data folder wins and stops at
    // its broken line; the area codes still come from the shipped file.
    void ownFileWins()
    {
        QFile f(fx->home().appDir() + QStringLiteral("int.tlf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Almanya,49\nbozuk\nFransa,33\n");
        f.close();
        AreaCodesWindow w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(w.countryList()->count(), 1);
        QCOMPARE(w.areaList()->count(), 82);
    }
};

QTEST_MAIN(TestDialerWindow)
#include "test_dialerwindow.moc"
