// The notepad's settings: the font of new notes with its fallbacks, and the
// four recent files.
#include "notlar/NotepadSettings.h"

#include "core/Settings.h"
#include "support/TestKit.h"

#include <QTest>

#include <memory>

using namespace ajanda;
using namespace ajanda::notlar;

class TestNotepadSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new TestHome is built before every test and dropped after it, so each test starts with
    // empty stores; fontDefaults relies on no saved font and recentOrder on an empty list.
    void init() { m_home = std::make_unique<testkit::TestHome>(); }
    void cleanup() { m_home.reset(); }
    void fontDefaults();
    void fontRoundTrip();
    void badFontValuesFallBack_data();
    void badFontValuesFallBack();
    void olderFlagSpellings();
    void colourIsBgr();
    void recentOrder();
    void recentAlreadyListedKeepsOrder();
    void recentNumberedNotAlphabetical();
    void recentEmptyFirstShowsNothing();

private:
    // Both helpers open the same stores the code under test uses, by kFontAppKey and
    // kRecentAppKey, so a test can plant raw values before a load or read back exactly what a save
    // wrote.
    core::Settings fontStore() { return core::Settings(QString::fromLatin1(kFontAppKey)); }
    core::Settings recentStore() { return core::Settings(QString::fromLatin1(kRecentAppKey)); }
    std::unique_ptr<testkit::TestHome> m_home;
};

void TestNotepadSettings::fontDefaults()
{
    // Nothing has been saved yet, so every field comes from the loader's fallbacks: Arial, 10
    // points, no style flags, black.
    const NoteFontSettings f = loadFontSettings();
    QCOMPARE(f.family, QStringLiteral("Arial"));
    QCOMPARE(f.pointSize, 10);
    QVERIFY(!f.bold && !f.italic && !f.underline && !f.strikeOut);
    QCOMPARE(f.color, QColor(0, 0, 0));
}

void TestNotepadSettings::fontRoundTrip()
{
    NoteFontSettings f;
    f.family = QStringLiteral("DejaVu Sans Mono");
    f.bold = true;
    f.italic = true;
    f.pointSize = 14;
    f.color = QColor(0x12, 0x34, 0x56);
    f.underline = true;
    f.strikeOut = true;
    saveFontSettings(f);
    // The whole struct is compared at once, which needs operator== on NoteFontSettings; the checks
    // below then look at the raw stored text.
    QCOMPARE(loadFontSettings(), f);
    const core::Settings s = fontStore();
    // The colour is stored as a decimal integer with red in the low byte: QColor(0x12, 0x34, 0x56)
    // becomes 0x563412. Flags are written as "True" and the size as plain digits.
    QCOMPARE(s.value(QStringLiteral("newfile"), QStringLiteral("color")), QString::number(0x563412));
    QCOMPARE(s.value(QStringLiteral("newfile"), QStringLiteral("fontbold")), QStringLiteral("True"));
    QCOMPARE(s.value(QStringLiteral("newfile"), QStringLiteral("fontsize")), QStringLiteral("14"));
}

void TestNotepadSettings::badFontValuesFallBack_data()
{
    // Each row spoils exactly one key. Sizes 0 and 99999 fall outside the accepted range, 16777216
    // is 0x1000000 and so one past the largest 24-bit colour, and a family of spaces counts as
    // empty.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("size not a number") << QStringLiteral("fontsize") << QStringLiteral("büyük");
    QTest::newRow("size zero") << QStringLiteral("fontsize") << QStringLiteral("0");
    QTest::newRow("size huge") << QStringLiteral("fontsize") << QStringLiteral("99999");
    QTest::newRow("colour negative") << QStringLiteral("color") << QStringLiteral("-5");
    QTest::newRow("colour too large") << QStringLiteral("color") << QStringLiteral("16777216");
    QTest::newRow("colour text") << QStringLiteral("color") << QStringLiteral("kırmızı");
    QTest::newRow("bold neither") << QStringLiteral("fontbold") << QStringLiteral("belki");
    QTest::newRow("empty name") << QStringLiteral("font") << QStringLiteral("   ");
}

void TestNotepadSettings::badFontValuesFallBack()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    // "italic" is not a key the loader reads, so its "x" must be ignored; the real flag is
    // "fontitalic". Together with the spoiled key, this shows that a bad value resets only its own
    // field.
    fontStore().setValue(QStringLiteral("newfile"), QStringLiteral("italic"), QStringLiteral("x")); // unknown key
    fontStore().setValue(QStringLiteral("newfile"), QStringLiteral("fontitalic"), QStringLiteral("True"));
    fontStore().setValue(QStringLiteral("newfile"), key, value);
    const NoteFontSettings f = loadFontSettings();
    // A default-constructed NoteFontSettings stands for the fallback values, so this comparison
    // also requires the struct's defaults to match what loadFontSettings falls back to.
    NoteFontSettings expected;
    expected.italic = true; // the good value beside the bad one still counts
    QCOMPARE(f, expected);
}

void TestNotepadSettings::olderFlagSpellings()
{
    core::Settings s = fontStore();
    // Older spellings must still load: "-1" and lower-case "true" read as true and "0" as false,
    // and the keys "underline" and "strikethru" are accepted.
    s.setValue(QStringLiteral("newfile"), QStringLiteral("fontbold"), QStringLiteral("-1"));
    s.setValue(QStringLiteral("newfile"), QStringLiteral("underline"), QStringLiteral("true"));
    s.setValue(QStringLiteral("newfile"), QStringLiteral("strikethru"), QStringLiteral("0"));
    s.setValue(QStringLiteral("newfile"), QStringLiteral("fontsize"), QStringLiteral("10,5"));
    const NoteFontSettings f = loadFontSettings();
    QVERIFY(f.bold);
    QVERIFY(f.underline);
    QVERIFY(!f.strikeOut);
    // The size "10,5" uses a decimal comma; it is read as 10.5 and rounded to 11 rather than
    // rejected.
    QCOMPARE(f.pointSize, 11);
}

void TestNotepadSettings::colourIsBgr()
{
    // Red lands in the low byte and blue in the high byte; green stays in the middle either way,
    // so 0x00FF00 reads back as pure green.
    QCOMPARE(colorToSetting(QColor(0xFF, 0, 0)), 0x0000FF);
    QCOMPARE(colorToSetting(QColor(0, 0, 0xFF)), 0xFF0000);
    QCOMPARE(colorFromSetting(0x00FF00), QColor(0, 0xFF, 0));
}

void TestNotepadSettings::recentOrder()
{
    const QStringList paths = {QStringLiteral("/a.txt"), QStringLiteral("/b.txt"), QStringLiteral("/c.txt"),
                               QStringLiteral("/d.txt"), QStringLiteral("/e.txt")};
    // addRecentFile returns true when it adds a path. Each new path goes to the front, so adding
    // a, b, c, d in turn gives d, c, b, a.
    for (int i = 0; i < 4; ++i)
        QVERIFY(addRecentFile(paths[i]));
    QCOMPARE(recentFiles(), (QStringList{paths[3], paths[2], paths[1], paths[0]}));
    // A fifth file drops the oldest.
    QVERIFY(addRecentFile(paths[4]));
    QCOMPARE(recentFiles(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
    // The list is kept in section "Recent Files" as RecentFile1 to RecentFile4, where 1 is the
    // newest; after the fifth add, /b.txt sits in slot 4 and /a.txt is gone.
    QCOMPARE(recentStore().value(QStringLiteral("Recent Files"), QStringLiteral("RecentFile1")), paths[4]);
    QCOMPARE(recentStore().value(QStringLiteral("Recent Files"), QStringLiteral("RecentFile4")), paths[1]);
}

void TestNotepadSettings::recentAlreadyListedKeepsOrder()
{
    QVERIFY(addRecentFile(QStringLiteral("/a.txt")));
    QVERIFY(addRecentFile(QStringLiteral("/b.txt")));
    QVERIFY(addRecentFile(QStringLiteral("/c.txt")));
    QVERIFY(!addRecentFile(QStringLiteral("/a.txt")));
    QCOMPARE(recentFiles(), (QStringList{QStringLiteral("/c.txt"), QStringLiteral("/b.txt"), QStringLiteral("/a.txt")}));
}

void TestNotepadSettings::recentNumberedNotAlphabetical()
{
    // Written in another order than the numbers.
    core::Settings s = recentStore();
    s.setValue(QStringLiteral("Recent Files"), QStringLiteral("RecentFile3"), QStringLiteral("/3.txt"));
    s.setValue(QStringLiteral("Recent Files"), QStringLiteral("RecentFile1"), QStringLiteral("/1.txt"));
    s.setValue(QStringLiteral("Recent Files"), QStringLiteral("RecentFile2"), QStringLiteral("/2.txt"));
    // recentFiles reads slots by their number, starting at RecentFile1, not by the order in which
    // the keys were written.
    QCOMPARE(recentFiles(), (QStringList{QStringLiteral("/1.txt"), QStringLiteral("/2.txt"), QStringLiteral("/3.txt")}));
    // A gap is not moved down into the list.
    s.setValue(QStringLiteral("Recent Files"), QStringLiteral("RecentFile2"), QString());
    QVERIFY(addRecentFile(QStringLiteral("/yeni.txt")));
    QCOMPARE(recentFiles(),
             (QStringList{QStringLiteral("/yeni.txt"), QStringLiteral("/1.txt"), QStringLiteral("/3.txt")}));
}

void TestNotepadSettings::recentEmptyFirstShowsNothing()
{
    recentStore().setValue(QStringLiteral("Recent Files"), QStringLiteral("RecentFile2"), QStringLiteral("/2.txt"));
    // With RecentFile1 missing, reading yields nothing, even though slot 2 holds a path.
    QVERIFY(recentFiles().isEmpty());
}

// The settings code needs no window, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestNotepadSettings)
#include "test_notepadsettings.moc"
