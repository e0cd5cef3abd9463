/*
 * Tests the INI-backed Settings store through its public calls: one file per application key under
 * a shared config folder, section and key names in any case, awkward text that must survive a
 * round trip, hand-edited files, numbered keys, removal, built-in defaults and the typed
 * SettingKey accessors. Each test first creates a TestHome, builds a Settings on it, writes, and
 * then checks either the same object or a fresh one from rereadFromDisk. Because that copy sits
 * under a second application key, nothing cached in the writing object can hide what is actually
 * on disk. The concurrency test relaunches this same executable with --writer, so main must check
 * for that argument before handing control to QTest.
 */
#include "core/Paths.h"
#include "core/SettingKeys.h"
#include "core/Settings.h"

#include "../support/TestKit.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace ajanda::core;
using ajanda::testkit::ScopedEnv;
using ajanda::testkit::TestHome;
using ajanda::testkit::readFile;
using ajanda::testkit::writeFile;

using Pairs = QList<QPair<QString, QString>>;

// Lets QTest data columns and QFETCH carry a pointer to a SettingKey constant; the key column in
// earlierFileReadsThroughKeys_data depends on it.
Q_DECLARE_METATYPE(const ajanda::core::SettingKey*)

namespace {

// The file as another program would find it: copied under a second key, so
// that a reader with nothing cached parses exactly what was written.
Settings rereadFromDisk(const Settings& written)
{
    // configDir ends in a slash, as filePerApplicationKey checks, so plain concatenation gives a
    // file inside that folder. The name must be the file that the key passed below maps to, per
    // the matching row of filePerApplicationKey.
    const QString copy = Settings::configDir() + QStringLiteral("zeltrano.ini");
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier call in the
    // same test is removed first.
    QFile::remove(copy);
    // A failed copy stops the whole run through qFatal rather than letting later comparisons pass
    // or fail against a stale or missing file.
    if (!QFile::copy(written.filePath(), copy))
        qFatal("cannot copy %s", qPrintable(written.filePath()));
    // The returned object reads the copy, never the original's path, so its contents come only
    // from parsing.
    return Settings(QStringLiteral("zeltrano"));
}

// Child mode: write `count` keys <prefix>1 ... into section "shared", one
// locked write each, as a second program would.
int runWriter(const QString& prefix, int count)
{
    // Opens the same file that the parent test reads with its default-constructed Settings in
    // seesOtherProgramsWrites.
    Settings s(QStringLiteral("ajanda"));
    // Each setValue is a separate write, so two children and the parent interleave many times.
    // With a count of 25 a child adds a1..a25 or b1..b25, valued v1..v25.
    for (int i = 1; i <= count; ++i)
        s.setValue(QStringLiteral("shared"), prefix + QString::number(i), QStringLiteral("v%1").arg(i));
    // The parent treats exit code 0 with a normal exit as success.
    return 0;
}

// The fixed settings as earlier versions wrote them: section, key (in their
// spelling) and default ("<app>" a file beside the program, "<home>" the
// home folder).
struct Legacy {
    // Section and key are compared exactly after UTF-8 conversion against the SettingKey fields,
    // so case matters here even though Settings itself ignores it.
    const char* section;
    const char* key;
    // The expected default. Placeholders are replaced by TestHome folders before comparing, and an
    // empty string means the key's default is empty.
    const char* value;
};
// Holds one row per constant in keys::all. keysKeepNamesAndDefaults checks both the count and that
// every constant is matched, so a new SettingKey needs a row here as well. A key name may repeat
// across sections, such as FontName in envelope and label, because only the section/key pair must
// be unique.
const Legacy kLegacy[] = {
    {"ses", "ses", "1"}, {"sound", "sound1", "<app>start.wav"}, {"sound", "sound2", "<app>stop.wav"},
    {"sound", "sound3", "<app>reminder.wav"}, {"systemtray", "systemtray", "0"}, {"clq", "clq", "0"},
    {"efect", "efect", "0"}, {"efect", "toolbarvisible", "0"}, {"efect", "statusbarvisible", "0"},
    {"toolbar", "selected", "1"}, {"iconmenu", "menuhighlightstyle", "1"}, {"adrstart", "adrstart", "0"},
    {"adrstart", "autolist", "1"}, {"adrstart", "adrnosave2", "0"}, {"adrstart", "adrnosave3", "0"},
    {"adrstart", "adrnosave4", "0"}, {"adrstart", "adrnosave5", "0"}, {"adrstart", "adrnosave6", "0"},
    {"adrautonr", "adrautonr", "0"}, {"icq", "icqpage", "http://wwp.icq.com/"}, {"stocklist", "stocklist", "0"}, {"printer", "printer", "0"},
    {"authority", "correcterase", "0"}, {"authority", "correcterase2", "0"}, {"authority", "olddate", "0"},
    {"authority", "openfile", "0"}, {"authority", "openfile0", "0"}, {"authority", "openfile1", "0"},
    {"authority", "openfile2", "0"}, {"authority", "openfile3", "0"}, {"authority", "openfile4", "0"},
    {"authority", "openfile5", "0"}, {"authority", "openfile6", "0"}, {"authority", "openfile7", "0"},
    {"authority", "openfile8", "0"}, {"authority", "password", ""}, {"reminder", "reminder", "1"},
    {"reminder", "reminderme", "11:00"}, {"reminder", "reminderform", "1"}, {"sesuyar", "sesuyar", "5"},
    {"reminderfri", "reminderfri", "0"}, {"remindermon", "remindermon", "0"}, {"remindall", "remindall", "0"},
    {"remindall", "showall", "1"}, {"commport", "commport", "2"}, {"commout", "commout", ""},
    {"commport", "device1", "/dev/ttyS0"}, {"commport", "device2", "/dev/ttyS1"}, {"commport", "device3", "/dev/ttyS2"},
    {"commport", "device4", "/dev/ttyS3"}, {"commport", "device5", "/dev/ttyS4"}, {"commport", "device6", "/dev/ttyS5"},
    {"commport", "device7", "/dev/ttyS6"}, {"commport", "device8", "/dev/ttyS7"}, {"commport", "device9", "/dev/ttyS8"},
    {"commport", "device10", "/dev/ttyS9"}, {"commport", "device11", "/dev/ttyS10"}, {"commport", "device12", "/dev/ttyS11"},
    {"modem", "baudratemodem", "9600"}, {"modem", "paritymodem", "None"}, {"modem", "databitmodem", "8"},
    {"modem", "stopbitmodem", "1"}, {"envelope", "envelope", "0"}, {"envelope", "returnadres", ""},
    {"envelope", "returnadres2", ""}, {"envelope", "returnadres3", ""}, {"envelope", "returnadres4", ""},
    {"envelope", "envelopeopt", "1"}, {"envelope", "envelopesize", "0"}, {"envelope", "zarfwidth", "220"},
    {"envelope", "zarfheight", "110"}, {"envelope", "orientation", "1"}, {"envelope", "sendleft", "10"},
    {"envelope", "sendtop", "10"}, {"envelope", "receiveleft", "80"}, {"envelope", "receivetop", "50"},
    {"envelope", "FontName", "MS Sans Serif"}, {"envelope", "FontBold", "0"}, {"envelope", "FontSize", "10"},
    {"envelope", "FontItalic", "0"}, {"envelope", "FontUnderline", "0"}, {"envelope", "FontStrikethru", "0"},
    {"envelope", "Color", "0"}, {"envelope", "FontName2", "MS Sans Serif"}, {"envelope", "FontBold2", "0"},
    {"envelope", "FontSize2", "10"}, {"envelope", "FontItalic2", "0"}, {"envelope", "FontUnderline2", "0"},
    {"envelope", "FontStrikethru2", "0"}, {"envelope", "Color2", "0"}, {"label", "FontName", "MS Sans Serif"},
    {"label", "FontBold", "0"}, {"label", "FontSize", "8"}, {"label", "FontItalic", "0"},
    {"label", "FontUnderline", "0"}, {"label", "FontStrikethru", "0"}, {"label", "Color", "0"},
    {"label", "check", "0"}, {"label", "label", ""}, {"autosave", "autosave", "0"}, {"autosave", "drive", "<home>"},
    {"autosave", "path", "<home>"}, {"autosave", "savepath", "<home>"}, {"autosave", "asksave", "1"},
    {"autosave", "askover", "1"}, {"urlbank", "favorites", "<home>"}, {"asistan", "asistan", "1"}, {"asistan", "start", "1"},
    {"asistan", "animation", "1"}, {"asistan", "asistpath", "<app>genie.acs"}, {"calc", "kdv", "17"},
    {"calc", "seperator", "0"},
    // Written by the program without a default of their own.
    {"curdir", "curdir", ""}, {"authority", "cashcheck", ""}, {"lock", "lock", ""}, {"lock", "databasename", ""},
    {"lockUP4", "lockUP4", ""}, {"update", "update", ""}, {"lock", "hata", ""}, {"location", "location", "0"},
    // The maker's addresses, with the values shown when none is stored.
    {"zeltrano", "tel", "0 212 555 00 00"}, {"zeltrano", "mail", "destek@zeltrano.com.tr"},
    {"zeltrano", "web", "http://www.zeltrano.com.tr"}, {"zeltrano", "indir", "http://www.zeltrano.com.tr/indir"},
    {"zeltrano", "kurlar", "https://www.tcmb.gov.tr/kurlar/kurlar_tr.html"},
};

} // namespace

// Each private slot is a QTest test function, and a slot ending in _data supplies rows to the slot
// of the same name.
class TestSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs an application key with its file name: the key lower-cased plus .ini, as the
    // MDINote and WorldTime rows show.
    void filePerApplicationKey_data()
    {
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("main program") << "ajanda" << "ajanda.ini";
        QTest::newRow("backup") << "pelkyedek" << "pelkyedek.ini";
        QTest::newRow("notepad") << "zeltranonot" << "zeltranonot.ini";
        QTest::newRow("notepad windows") << "MDINote" << "mdinote.ini";
        QTest::newRow("address bank") << "urlbank" << "urlbank.ini";
        QTest::newRow("world clocks") << "WorldTime" << "worldtime.ini";
        QTest::newRow("shared") << "zeltrano" << "zeltrano.ini";
    }

    // Writing one value makes the file exist, so the test covers both the naming rule and that a
    // first write creates the file.
    void filePerApplicationKey()
    {
        QFETCH(QString, appKey);
        QFETCH(QString, fileName);
        // Must come before the configDir comparison, which expects the folder inside this test
        // home.
        TestHome home;
        QCOMPARE(Settings::configDir(), home.configDir() + QStringLiteral("zeltrano/"));
        Settings s(appKey);
        s.setValue(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"));
        QCOMPARE(s.filePath(), home.configDir() + QStringLiteral("zeltrano/") + fileName);
        QVERIFY(QFile::exists(s.filePath()));
    }

    // With XDG_CONFIG_HOME absent, configDir must fall back to HOME plus .config. The fake home
    // need not exist, since only the path string is compared.
    void configDirWithoutXdg()
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
        ScopedEnv homeEnv("HOME", QStringLiteral("/tmp/fakehome"));
        QCOMPARE(Settings::configDir(), QStringLiteral("/tmp/fakehome/.config/zeltrano/"));
    }

    // Three writes use different spellings of one section and key. The third write replaces the
    // first value, so asistan ends as 1 and the section holds two keys.
    void namesIgnoreCase()
    {
        TestHome home;
        Settings s;
        s.setValue(QStringLiteral("Asistan"), QStringLiteral("asistan"), QStringLiteral("0"));
        s.setValue(QStringLiteral("asistan"), QStringLiteral("AsistPath"), QStringLiteral("/x/genie.acs"));
        s.setValue(QStringLiteral("ASISTAN"), QStringLiteral("ASISTAN"), QStringLiteral("1"));

        // Read from a fresh object so that case folding is proved in the parser, not only in the
        // writer's cache.
        const Settings r = rereadFromDisk(s);
        QCOMPARE(r.value(QStringLiteral("asistan"), QStringLiteral("Asistan")), QStringLiteral("1"));
        QCOMPARE(r.value(QStringLiteral("aSiStAn"), QStringLiteral("asistpath")), QStringLiteral("/x/genie.acs"));
        QVERIFY(r.contains(QStringLiteral("ASISTAN"), QStringLiteral("ASISTPATH")));
        // One section, keys spelled as first written.
        QCOMPARE(r.section(QStringLiteral("asistan")),
                 (Pairs{{QStringLiteral("asistan"), QStringLiteral("1")},
                        {QStringLiteral("AsistPath"), QStringLiteral("/x/genie.acs")}}));
        // Counts raw bytes in the file. Exactly one [Asistan] and exactly one case-insensitive
        // match show that the header keeps its first spelling and was never duplicated.
        const QByteArray file = readFile(s.filePath());
        QCOMPARE(file.count("[Asistan]"), 1);
        QCOMPARE(file.toLower().count("[asistan]"), 1);
    }

    // Values chosen to clash with INI syntax: separators, brackets, comment signs, escape-like
    // text, surrounding blanks, line breaks and non-ASCII letters. The last two rows put the odd
    // text in the key and the section instead.
    void oddTextRoundTrips_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        const QString s = QStringLiteral("genel");
        const QString k = QStringLiteral("deger");
        QTest::newRow("empty") << s << k << "";
        QTest::newRow("blanks only") << s << k << "   ";
        QTest::newRow("blanks around") << s << k << "  iki  boşluk  ";
        QTest::newRow("equals signs") << s << k << "a=b=c";
        QTest::newRow("line breaks") << s << k << "satır 1\nsatır 2\r\nsatır 3\n";
        QTest::newRow("backslashes") << s << k << "C:\\Program Files\\ajanda\\";
        QTest::newRow("escape lookalikes") << s << k << "\\n \\x41 \\u0041 \\";
        // The literal is split so that the hex escape does not swallow the following b, which is
        // itself a hex digit.
        QTest::newRow("tabs and controls") << s << k << QString::fromUtf8("\ta\x01" "b\t");
        QTest::newRow("section lookalike") << s << k << "[lock]";
        QTest::newRow("comment lookalikes") << s << k << "; not a comment # either";
        QTest::newRow("quotes") << s << k << "\"tırnak\"";
        QTest::newRow("turkish letters") << s << k << "ĞÜŞİÖÇ ğüşıöç";
        QTest::newRow("no-break spaces") << s << k << QStringLiteral("\u00a0tutar\u00a0");
        QTest::newRow("odd key") << s << " [a=b]; #c " << "x";
        QTest::newRow("odd section") << "bölüm ] [ = ;" << k << "x";
    }

    // The neighbouring sections written before and after catch a value that leaks into, or
    // swallows, the lines around it.
    void oddTextRoundTrips()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestHome home;
        Settings s;
        s.setValue(QStringLiteral("before"), QStringLiteral("k"), QStringLiteral("1"));
        s.setValue(section, key, value);
        s.setValue(QStringLiteral("after"), QStringLiteral("k"), QStringLiteral("2"));

        const Settings r = rereadFromDisk(s);
        QVERIFY(r.contains(section, key));
        QCOMPARE(r.value(section, key, QStringLiteral("missing")), value);
        // The section must hold exactly one pair, so a value with line breaks must not have been
        // split into extra keys.
        QCOMPARE(r.section(section), (Pairs{{key, value}}));
        QCOMPARE(r.value(QStringLiteral("before"), QStringLiteral("k")), QStringLiteral("1"));
        QCOMPARE(r.value(QStringLiteral("after"), QStringLiteral("k")), QStringLiteral("2"));
    }

    // The file is replaced behind the object's back after a first read, so the test also shows
    // that outside edits are noticed.
    void readsEditedFile()
    {
        TestHome home;
        Settings s;
        // Reads once before the edit, so the later 10:45 can only come from picking up the changed
        // file.
        QCOMPARE(s.value(QStringLiteral("reminder"), QStringLiteral("reminderme")), QString());
        // Hand-written content: leading bytes and a ; comment, a pair before any section, blank
        // and malformed lines, a padded key and value, and the same section twice in different
        // case.
        QVERIFY(writeFile(s.filePath(),
                          "\xEF\xBB\xBF; written by hand\r\n"
                          "stray=outside any section\r\n"
                          "\r\n"
                          "[Reminder]\r\n"
                          "  reminderme = 09:30  \r\n"
                          "# a comment\r\n"
                          "not a pair\r\n"
                          "[other]\r\n"
                          "x=1\r\n"
                          "[REMINDER]\r\n"
                          "reminderform=0\r\n"
                          "ReminderMe=10:45\r\n"));
        // Both [Reminder] and [REMINDER] feed one section. The later ReminderMe=10:45 overrides
        // the padded 09:30, and blanks around names and values are trimmed.
        QCOMPARE(s.value(QStringLiteral("reminder"), QStringLiteral("reminderme")), QStringLiteral("10:45"));
        // Order follows first appearance: reminderme keeps first place and its first spelling,
        // though its value comes from the later line.
        QCOMPARE(s.section(QStringLiteral("reminder")),
                 (Pairs{{QStringLiteral("reminderme"), QStringLiteral("10:45")},
                        {QStringLiteral("reminderform"), QStringLiteral("0")}}));
        // The pair before any header cannot be reached, not even through an empty section name.
        QVERIFY(!s.contains(QString(), QStringLiteral("stray")));

        // The next change keeps what was edited by hand.
        s.setValue(QStringLiteral("other"), QStringLiteral("y"), QStringLiteral("2"));
        // Rereading after one write shows that the rewrite kept the hand-added x=1 and
        // reminderform=0 from the second reminder header.
        const Settings r = rereadFromDisk(s);
        QCOMPARE(r.section(QStringLiteral("other")),
                 (Pairs{{QStringLiteral("x"), QStringLiteral("1")}, {QStringLiteral("y"), QStringLiteral("2")}}));
        QCOMPARE(r.value(QStringLiteral("reminder"), QStringLiteral("reminderform")), QStringLiteral("0"));
    }

    // setValues writes three keys in one call. The later ZARFWIDTH write updates zarfwidth in
    // place instead of appending a fourth key.
    void sectionKeepsWriteOrder()
    {
        TestHome home;
        Settings s;
        s.setValues(QStringLiteral("envelope"), {{QStringLiteral("zarfwidth"), QStringLiteral("220")},
                                                 {QStringLiteral("FontName"), QStringLiteral("Arial")},
                                                 {QStringLiteral("color"), QStringLiteral("0")}});
        s.setValue(QStringLiteral("envelope"), QStringLiteral("ZARFWIDTH"), QStringLiteral("300"));
        QCOMPARE(rereadFromDisk(s).section(QStringLiteral("Envelope")),
                 (Pairs{{QStringLiteral("zarfwidth"), QStringLiteral("300")},
                        {QStringLiteral("FontName"), QStringLiteral("Arial")},
                        {QStringLiteral("color"), QStringLiteral("0")}}));
        // A section never written gives an empty list.
        QCOMPARE(s.section(QStringLiteral("missing")), Pairs());
    }

    // numbered(section, prefix, last, first) lists values for prefix+first through prefix+last by
    // number. When first is omitted it must be 1, since the 12-entry result starts at
    // RecentNumber1.
    void numberedKeysByNumber()
    {
        TestHome home;
        Settings s;
        // Written newest last, one missing, one in other letter case; in the
        // file's order RecentNumber10 would come before RecentNumber2.
        for (int n : {12, 10, 11, 1, 2, 9, 3, 4, 6, 7, 8}) {
            // Key 3 is written in lower case and must still count, because lookups ignore case.
            const QString key = (n == 3 ? QStringLiteral("recentnumber") : QStringLiteral("RecentNumber"));
            s.setValue(QStringLiteral("redial"), key + QString::number(n), QStringLiteral("0212 %1").arg(n));
        }
        // Neither this key nor RecentNumber01 may be taken as a number: slot 1 must stay "0212 1",
        // not "leading zero", and nothing may shift.
        s.setValue(QStringLiteral("redial"), QStringLiteral("RecentNumber"), QStringLiteral("no number"));
        s.setValue(QStringLiteral("redial"), QStringLiteral("RecentNumber01"), QStringLiteral("leading zero"));

        QStringList expected;
        // Slot 5 was never written, so it comes back as an empty string in place. This keeps
        // number n at index n-1.
        for (int n = 1; n <= 12; ++n)
            expected << (n == 5 ? QString() : QStringLiteral("0212 %1").arg(n));
        QCOMPARE(s.numbered(QStringLiteral("Redial"), QStringLiteral("recentNumber"), 12), expected);
        // Asking past the highest stored number pads with empty strings, so entries 13 and 14 are
        // empty.
        QCOMPARE(s.numbered(QStringLiteral("redial"), QStringLiteral("RecentNumber"), 14).mid(12),
                 QStringList({QString(), QString()}));

        s.setValue(QStringLiteral("autodial"), QStringLiteral("Dial0"), QStringLiteral("112"));
        s.setValue(QStringLiteral("autodial"), QStringLiteral("Dial9"), QStringLiteral("155"));
        // With first 0 and last 9 the list has ten entries: Dial0 at index 0 and Dial9 at index 9.
        const QStringList dial = s.numbered(QStringLiteral("autodial"), QStringLiteral("Dial"), 9, 0);
        QCOMPARE(dial.size(), 10);
        QCOMPARE(dial.first(), QStringLiteral("112"));
        QCOMPARE(dial.last(), QStringLiteral("155"));
        // A missing section still yields last-first+1 empty entries, here three.
        QCOMPARE(s.numbered(QStringLiteral("nothing"), QStringLiteral("Dial"), 3), QStringList({{}, {}, {}}));
    }

    // remove and removeSection also match names in any case: LOCK/DatabaseName removes
    // lock/databasename.
    void removeKeysAndSections()
    {
        TestHome home;
        Settings s;
        s.setValue(QStringLiteral("lock"), QStringLiteral("lock"), QStringLiteral("0"));
        s.setValue(QStringLiteral("lock"), QStringLiteral("databasename"), QStringLiteral("/a/b.mdb"));
        s.setValues(QStringLiteral("update"), {{QStringLiteral("update"), QStringLiteral("1")},
                                               {QStringLiteral("update2"), QStringLiteral("1")}});
        s.setValue(QStringLiteral("ses"), QStringLiteral("ses"), QStringLiteral("0"));

        s.remove(QStringLiteral("LOCK"), QStringLiteral("DatabaseName"));
        QVERIFY(!s.contains(QStringLiteral("lock"), QStringLiteral("databasename")));
        QVERIFY(s.contains(QStringLiteral("lock"), QStringLiteral("lock")));

        s.removeSection(QStringLiteral("Update"));
        QVERIFY(!s.containsSection(QStringLiteral("update")));
        QCOMPARE(s.section(QStringLiteral("update")), Pairs());

        // Removing what is not there leaves the file alone.
        const QByteArray before = readFile(s.filePath());
        // Three removals that find nothing: a missing key, a missing section named like an
        // existing key, and a missing section. The raw bytes must stay identical.
        s.remove(QStringLiteral("lock"), QStringLiteral("nothing"));
        s.remove(QStringLiteral("nothing"), QStringLiteral("lock"));
        s.removeSection(QStringLiteral("nothing"));
        QCOMPARE(readFile(s.filePath()), before);

        const Settings r = rereadFromDisk(s);
        QCOMPARE(r.section(QStringLiteral("lock")), (Pairs{{QStringLiteral("lock"), QStringLiteral("0")}}));
        QVERIFY(!r.containsSection(QStringLiteral("update")));
        QCOMPARE(r.value(QStringLiteral("ses"), QStringLiteral("ses")), QStringLiteral("0"));
        // The removed section's header must be gone from the file itself, not just hidden by the
        // cache.
        QVERIFY(!readFile(s.filePath()).toLower().contains("[update]"));

        // A section emptied key by key disappears from the file.
        s.remove(QStringLiteral("lock"), QStringLiteral("lock"));
        // Removing the last key of lock leaves no section, so containsSection turns false and the
        // header is dropped from the file.
        QVERIFY(!s.containsSection(QStringLiteral("lock")));
        QVERIFY(!readFile(s.filePath()).contains("[lock]"));
    }

    // The sound rows differ only in where the file exists. sound1 is shipped only, so it expects
    // the share folder. sound2 also lies beside the program, so it expects the program folder.
    // sound3 exists nowhere and keeps the program-folder path.
    void defaults_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<app>", "<share>" and "<home>" stand for the folders

        QTest::newRow("sounds on") << "ses" << "ses" << "1";
        QTest::newRow("tray off") << "systemtray" << "systemtray" << "0";
        QTest::newRow("today's list") << "reminder" << "reminderform" << "1";
        QTest::newRow("close asks") << "clq" << "clq" << "0";
        QTest::newRow("ask before backup") << "autosave" << "asksave" << "1";
        QTest::newRow("authority flag") << "AUTHORITY" << "OpenFile8" << "0";
        QTest::newRow("no authority password") << "authority" << "password" << "";
        QTest::newRow("reminder time") << "reminder" << "reminderme" << "11:00";
        QTest::newRow("alarm repeats") << "sesuyar" << "sesuyar" << "5";
        QTest::newRow("modem port") << "commport" << "commport" << "2";
        QTest::newRow("receiver font") << "envelope" << "fontsize2" << "10";
        QTest::newRow("label font") << "label" << "FontSize" << "8";
        QTest::newRow("assistant, either spelling") << "Asistan" << "animation" << "1";
        // RecentNumber1 has no fixed default, so the empty string is expected, as for an unknown
        // key.
        QTest::newRow("no default") << "redial" << "RecentNumber1" << "";
        QTest::newRow("unknown") << "nothing" << "nothing" << "";
        QTest::newRow("backup folder") << "autosave" << "savepath" << "<home>";
        QTest::newRow("sound shipped") << "sound" << "sound1" << "<share>start.wav";
        QTest::newRow("user's own sound") << "sound" << "sound2" << "<app>stop.wav";
        QTest::newRow("sound nowhere") << "sound" << "sound3" << "<app>reminder.wav";
        QTest::newRow("character shipped") << "asistan" << "asistpath" << "<share>genie.acs";
    }

    void defaults()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TestHome home;
        // AJANDA_SHARE_DIR is pointed at a folder inside the test home, with a trailing slash so
        // file names can be appended directly.
        const QString share = home.path(QStringLiteral("share/"));
        ScopedEnv shareEnv("AJANDA_SHARE_DIR", share);
        ScopedEnv homeEnv("HOME", home.path(QStringLiteral("user")));
        QVERIFY(writeFile(share + QStringLiteral("start.wav"), "s"));
        QVERIFY(writeFile(share + QStringLiteral("stop.wav"), "s"));
        QVERIFY(writeFile(share + QStringLiteral("genie.acs"), "s"));
        // Only stop.wav is placed beside the program, with different content. That is why sound2
        // resolves to the program folder while sound1 falls back to the share folder.
        QVERIFY(writeFile(home.appDir() + QStringLiteral("stop.wav"), "mine"));
        // Fills in the placeholders; for example, <share>start.wav becomes the share folder
        // followed by start.wav. <home> becomes the user folder with a trailing slash.
        expected.replace(QStringLiteral("<app>"), home.appDir())
            .replace(QStringLiteral("<share>"), share)
            .replace(QStringLiteral("<home>"), home.path(QStringLiteral("user/")));

        // The free function and Settings::get must agree while nothing is stored.
        QCOMPARE(settingDefault(section, key), expected);
        Settings s;
        QCOMPARE(s.get(section, key), expected);
        // A stored value, even an empty one, wins over the default.
        s.setValue(section, key, QStringLiteral("stored"));
        QCOMPARE(s.get(section, key), QStringLiteral("stored"));
        s.setValue(section, key, QString());
        QCOMPARE(s.get(section, key), QString());
        // Defaults belong to the main program's key only.
        QCOMPARE(Settings(QStringLiteral("urlbank")).get(section, key), QString());
    }

    // Every fixed setting keeps the name earlier versions wrote and its
    // default; the typed keys and the text lookup agree on it.
    void keysKeepNamesAndDefaults()
    {
        // Both folders are pinned so the <app> and <home> placeholders in kLegacy can be resolved.
        // No share files are written here, so shipped-file defaults keep the program-folder path.
        TestHome home;
        ScopedEnv shareEnv("AJANDA_SHARE_DIR", home.path(QStringLiteral("share/")));
        ScopedEnv homeEnv("HOME", home.path(QStringLiteral("user")));
        const QString homeDir = home.path(QStringLiteral("user/"));

        // Equal counts, a match for each legacy row, and the matched-set size checked at the end
        // together make the mapping one-to-one.
        QCOMPARE(std::size(keys::all), std::size(kLegacy));
        QSet<const SettingKey*> matched;
        for (const Legacy& l : kLegacy) {
            const QString section = QString::fromUtf8(l.section);
            const QString key = QString::fromUtf8(l.key);
            const SettingKey* found = nullptr;
            // Exact, case-sensitive comparison, so a constant must keep the earlier spelling
            // character for character. keysAreUnique rules out two constants matching the same
            // row.
            for (const SettingKey* k : keys::all) {
                if (section == QString::fromUtf8(k->section) && key == QString::fromUtf8(k->key))
                    found = k;
            }
            QVERIFY2(found, qPrintable(section + QLatin1Char('/') + key));
            matched.insert(found);
            const QString expected = QString::fromUtf8(l.value)
                                         .replace(QStringLiteral("<app>"), home.appDir())
                                         .replace(QStringLiteral("<home>"), homeDir);
            // Three routes to one default must agree: by constant, by section and key text, and
            // through a Settings reading an empty store.
            QCOMPARE(settingDefault(*found), expected);
            QCOMPARE(settingDefault(section, key), expected);
            QCOMPARE(Settings().text(*found), expected);
        }
        QCOMPARE(matched.size(), qsizetype(std::size(keys::all)));
    }

    // Sections and keys ignore case, so two constants differing only in
    // case would be one setting.
    void keysAreUnique()
    {
        // Names are case-folded before comparing, so envelope/FontName and Envelope/fontname would
        // be reported as one setting.
        QSet<QString> seen;
        for (const SettingKey* k : keys::all) {
            const QString name = QString::fromUtf8(k->section).toCaseFolded() + QLatin1Char('/')
                                 + QString::fromUtf8(k->key).toCaseFolded();
            QVERIFY2(!seen.contains(name), qPrintable(name));
            seen.insert(name);
            // Every constant needs a non-null default; an empty string is allowed, as the password
            // row shows.
            QVERIFY(k->defaultValue);
        }
    }

    // A file written by an earlier version, with its own spelling of the
    // names, reads through the typed keys; typed writes keep that spelling.
    void earlierFileReadsThroughKeys_data()
    {
        // The pointer column depends on the metatype declared at the top of the file.
        QTest::addColumn<const SettingKey*>("key");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("line"); // the key's line after a typed write, as spelt in the file

        // Each row gives the file contents, then the expected text, isOn and integer results. isOn
        // is true only in the rows holding 1, and false even for 300. integer gives 0 for
        // non-numeric text such as 14:30 or sürekli.
        QTest::newRow("flag") << &keys::SystemTray << QByteArray("[systemtray]\nsystemtray=1\n") << "1" << true << 1 << QByteArray("systemtray");
        QTest::newRow("flag off, other case") << &keys::AssistantAnimation
                                              << QByteArray("[Asistan]\nasistan=1\nAnimation=0\n") << "0" << false
                                              << 0 << QByteArray("Animation");
        QTest::newRow("integer") << &keys::EnvelopeWidth << QByteArray("[envelope]\nzarfwidth=300\n") << "300"
                                 << false << 300 << QByteArray("zarfwidth");
        QTest::newRow("font key") << &keys::LabelFontSize << QByteArray("[label]\nFontSize=12\nfontname=Arial\n")
                                  << "12" << false << 12 << QByteArray("FontSize");
        QTest::newRow("text") << &keys::ReminderTime << QByteArray("[reminder]\nreminderme=14:30\n") << "14:30"
                              << false << 0 << QByteArray("reminderme");
        QTest::newRow("alarm without end") << &keys::AlarmRepeats << QByteArray("[sesuyar]\nsesuyar=sürekli\n")
                                           << "sürekli" << false << 0 << QByteArray("sesuyar");
        QTest::newRow("data file") << &keys::StartSound << QByteArray("[sound]\nsound1=/ses/acilis.wav\n")
                                   << "/ses/acilis.wav" << false << 0 << QByteArray("sound1");
        QTest::newRow("folder") << &keys::AutoSaveFolder << QByteArray("[autosave]\nsavepath=/yedek/\n")
                                << "/yedek/" << false << 0 << QByteArray("savepath");
        // Section and key appear in the file in a different case from the constant, yet they still
        // read and are rewritten in the file's spelling.
        QTest::newRow("hand-shake") << &keys::Updating << QByteArray("[LOCKUP4]\nlockup4=1\n") << "1" << true << 1 << QByteArray("lockup4");
        // A stored empty value wins over the default of 1, so text is empty and isOn is false.
        QTest::newRow("stored empty") << &keys::Assistant << QByteArray("[asistan]\nasistan=\n") << "" << false << 0 << QByteArray("asistan");
    }

    void earlierFileReadsThroughKeys()
    {
        QFETCH(const SettingKey*, key);
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(bool, on);
        QFETCH(int, number);
        QFETCH(QByteArray, line);
        TestHome home;
        Settings s;
        // The earlier-version file replaces the store before any read through this object.
        QVERIFY(writeFile(s.filePath(), file));
        QCOMPARE(s.text(*key), text);
        QCOMPARE(s.isOn(*key), on);
        QCOMPARE(s.integer(*key), number);
        // The typed read and the text lookup by the constant's own names must return the same
        // string.
        QCOMPARE(s.text(*key), s.get(QString::fromUtf8(key->section), QString::fromUtf8(key->key)));

        // A typed write changes the value in place, under the earlier name.
        s.set(*key, QStringLiteral("yeni"));
        const QByteArray written = readFile(s.filePath());
        // Exactly one yeni, written as the earlier spelling followed by =yeni, and still one
        // section header. No second section or key in the constant's spelling was added.
        QCOMPARE(written.count("yeni"), 1);
        QVERIFY2(written.contains(QByteArray(line + "=yeni\n")), written.constData());
        QCOMPARE(written.count('['), 1);
        QCOMPARE(rereadFromDisk(s).text(*key), QStringLiteral("yeni"));
    }

    // set takes bool and int and stores them as text: false becomes 0, and 250 reads back as 250.
    void typedWrites()
    {
        TestHome home;
        Settings s;
        QVERIFY(!s.contains(keys::Assistant));
        s.set(keys::Assistant, false);
        s.set(keys::EnvelopeWidth, 250);
        QCOMPARE(s.text(keys::Assistant), QStringLiteral("0"));
        QCOMPARE(s.integer(keys::EnvelopeWidth), 250);
        // Several sections in one write.
        s.set({{keys::AssistantGreets, QStringLiteral("0")},
               {keys::SidePanelHidden, QStringLiteral("1")},
               {keys::Assistant, QStringLiteral("1")}});
        // The batch write spanned the asistan and efect sections. A fresh reader sees all three
        // values, including Assistant changed from 0 to 1.
        const Settings back = rereadFromDisk(s);
        QCOMPARE(back.value(QStringLiteral("asistan"), QStringLiteral("start")), QStringLiteral("0"));
        QCOMPARE(back.value(QStringLiteral("efect"), QStringLiteral("toolbarvisible")), QStringLiteral("1"));
        QCOMPARE(back.value(QStringLiteral("asistan"), QStringLiteral("asistan")), QStringLiteral("1"));
        s.remove(keys::Assistant);
        QVERIFY(!s.contains(keys::Assistant));
        // After removal nothing is stored, and the built-in default of 1 shows through again.
        QVERIFY(s.isOn(keys::Assistant)); // the default again
        // Another application key has no defaults.
        QCOMPARE(Settings(QStringLiteral("urlbank")).text(keys::Assistant), QString());
    }

    // Checks that writes from two other processes and from this one all survive, and that this
    // object's cached view follows the file.
    void seesOtherProgramsWrites()
    {
        TestHome home;
        Settings mine;
        mine.setValue(QStringLiteral("lock"), QStringLiteral("lock"), QStringLiteral("0"));
        // This read fills the object's cache before the other processes start.
        QCOMPARE(mine.value(QStringLiteral("lock"), QStringLiteral("lock")), QStringLiteral("0"));

        // Two writers at once, each a separate process: the schema updater
        // and the main program meet in the same file. No write may be lost.
        const int count = 25;
        QList<QProcess*> writers;
        for (const QString& prefix : {QStringLiteral("a"), QStringLiteral("b")}) {
            // Parented to the test object, so Qt deletes the processes along with it.
            auto* p = new QProcess(this);
            // Children print to this process's console, so their diagnostics appear in the test
            // output.
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            // Relaunches this test binary, so main sees four arguments: the program, --writer, the
            // prefix and the count.
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--writer"), prefix, QString::number(count)});
            writers << p;
        }
        // Meanwhile this process writes too.
        for (int i = 1; i <= count; ++i)
            mine.setValue(QStringLiteral("shared"), QStringLiteral("c%1").arg(i), QStringLiteral("v%1").arg(i));
        // Waits up to 120 seconds per child. A timeout, crash or nonzero exit fails the test.
        for (QProcess* p : writers) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }

        // This process had the file cached and must notice the changes.
        const Pairs shared = mine.section(QStringLiteral("shared"));
        // 75 keys in all: a1..a25, b1..b25 and c1..c25. A single lost write shrinks the count.
        QCOMPARE(shared.size(), 3 * count);
        for (const QString& prefix : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            // No gap in any of the three series, and each ends with the value v25.
            QCOMPARE(mine.numbered(QStringLiteral("shared"), prefix, count).count(QString()), 0);
            QCOMPARE(mine.value(QStringLiteral("shared"), prefix + QString::number(count)),
                     QStringLiteral("v%1").arg(count));
        }
        QCOMPARE(mine.value(QStringLiteral("lock"), QStringLiteral("lock")), QStringLiteral("0"));
        // No lock file remains beside the settings file once every writer has finished.
        QVERIFY(!QFile::exists(mine.filePath() + QStringLiteral(".lock")));
    }
};

// Runs either as a writer child for seesOtherProgramsWrites or as the normal test runner.
int main(int argc, char** argv)
{
    // Child mode needs exactly four arguments with --writer second. Any other command line goes to
    // QTest.
    if (argc == 4 && qstrcmp(argv[1], "--writer") == 0) {
        QCoreApplication app(argc, argv);
        // toInt gives 0 for text that is not a number, and runWriter then writes nothing.
        return runWriter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    TestSettings test;
    // qExec receives the raw arguments, so QTest options and test function names given on the
    // command line take effect.
    return QTest::qExec(&test, argc, argv);
}

#include "test_settings.moc"
