// Address labels: template lookup, the selections of the label buttons,
// the page count and its questions, positions to the millimetre, the lines
// of a label, copies and the start page, the test page and printer failures.

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/schema/AgendaSchema.h"
#include "reports/Labels.h"
#include "reports/gui/LabelPrint.h"
#include "support/AgendaFixture.h"

#include <QProcess>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::reports::labels;
using core::Answer;

// Each test gets a new fixture, a freshly created label file holding two templates, and an empty
// recording sink. Every message and question goes to the fixture's recording messenger.
class TestLabels : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // The label templates live in their own database file, separate from the agenda database d().
    db::Database labelFile;
    // Stands in for the printer: it records every page as a list of labels (position and lines)
    // and can be made to fail.
    RecordingLabelSink sink;

    db::Database& d() { return core::app().jetDatabase; }
    // Holds every message and question shown. Its answers list decides how questions are answered,
    // as in declined().
    core::RecordingMessenger& rec() { return fx->messages(); }

    // Values are in centimetres as the file keeps them. The lookup gives millimetres, so a height
    // of 3.7 becomes 37.
    void labelTemplate(const QString& name, int across, int down, double w, double h, double top, double left,
                       double hGap, double vGap)
    {
        labelFile.execute(QStringLiteral("INSERT INTO etiket (etiketadi, yataysayi, dikeysayi, genislik, yukseklik, "
                                         "ustbosluk, solbosluk, yatayaralik, dikeyaralik) VALUES (?,?,?,?,?,?,?,?,?)"),
                          {name, across, down, w, h, top, left, hGap, vGap});
    }
    // Records "K001" ... in birlestir order, marked for labels with a work
    // address unless told otherwise.
    void people(int n, bool marked = true, bool withAddress = true)
    {
        // All n inserts run in one transaction, committed after the loop.
        auto t = d().transaction();
        // Keys are padded to three digits (K001…K100), so birlestir order is numeric order and
        // K025 prints as "Ad25 Soyad". kart 1 marks a record for labels. Without an address, adres
        // and sehir are stored as Null.
        for (int i = 1; i <= n; ++i)
            d().execute(QStringLiteral("INSERT INTO adres (birlestir, adi, soyadi, adres, sehir, postakodu, kart) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Ad%1").arg(i),
                         QStringLiteral("Soyad"), withAddress ? QVariant(QStringLiteral("Cadde %1").arg(i)) : QVariant(),
                         withAddress ? QVariant(QStringLiteral("Ankara")) : QVariant(), QStringLiteral("06100"),
                         marked ? 1 : 0});
        t.commit();
    }
    // By default the template is A4 3x8, which is 24 labels a page.
    LabelOptions options(const QString& name = QStringLiteral("A4 3x8"))
    {
        LabelOptions o;
        o.templateName = name;
        return o;
    }
    // Gives the first line of each label on a page, in the order the sink recorded them.
    QStringList firstLines(int page)
    {
        QStringList out;
        for (const auto& l : sink.pages[page])
            out << l.lines.first();
        return out;
    }

private Q_SLOTS:
    void init()
    {
        fx.emplace();
        const QString path = fx->home().appDir() + QStringLiteral("etiket.etk");
        // The file is removed first, so createLabelFile always starts from nothing left by an
        // earlier run.
        QFile::remove(path);
        schema::createLabelFile(path);
        labelFile = db::Database::open(path);
        // Emptying the table leaves the lookup only the two templates inserted below.
        labelFile.execute(QStringLiteral("DELETE FROM etiket"));
        // 3 across and 8 down: 7 × 3.7 cm labels, top margin 1, left margin 0.5, horizontal gap
        // 0.3, vertical gap 0.2.
        labelTemplate(QStringLiteral("A4 3x8"), 3, 8, 7, 3.7, 1, 0.5, 0.3, 0.2);
        labelTemplate(QStringLiteral("A4 2x5"), 2, 5, 10, 5.5, 1, 0.5, 0.3, 0.2);
        // A fresh sink clears the pages and any failure setting left by the previous test.
        sink = RecordingLabelSink();
    }
    void cleanup()
    {
        // The label database is closed before the fixture is dropped.
        labelFile.close();
        fx.reset();
    }

    // The sheet's positions: 1 cm top, 3.7 cm high, 0.2 cm gap; 0.5 cm left,
    // 6.5 cm wide, 0.3 cm gap. The gaps are added once, the left margin
    // once per column step.
    void positions_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QPointF>("at");
        // Row 2 is 37 + 2 below row 1 (19 → 58), but row 3 is only 37 further (95). Column 2 is 65
        // + 3 + 5 right of column 1 (5 → 78), and column 3 is 65 + 5 further (148).
        QTest::newRow("row 1") << 65.0 << 37.0 << 1 << 1 << QPointF(5, 19);
        QTest::newRow("row 2") << 65.0 << 37.0 << 2 << 1 << QPointF(5, 58);
        QTest::newRow("row 3: gap once") << 65.0 << 37.0 << 3 << 1 << QPointF(5, 95);
        QTest::newRow("column 2") << 65.0 << 37.0 << 1 << 2 << QPointF(78, 19);
        QTest::newRow("column 3: margin per step") << 65.0 << 37.0 << 1 << 3 << QPointF(148, 19);
        // With a height of 38.6 the row-1 point is still (5, 19).
        QTest::newRow("height rounded, quarter dropped") << 65.0 << 38.6 << 1 << 1 << QPointF(5, 19);
    }
    void positions()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QPointF, at);
        // Margins and gaps here are already in millimetres: top 10, left 5, gaps 3 and 2.
        LabelTemplate t;
        t.width = w;
        t.height = h;
        t.top = 10;
        t.left = 5;
        t.hGap = 3;
        t.vGap = 2;
        QCOMPARE(labelPosition(t, row, col), at);
    }

    // The template file keeps centimetres; the lookup gives millimetres.
    void lookup()
    {
        // Surrounding spaces are not trimmed, so the padded name finds no template.
        const auto t = EtiketBul(labelFile, QStringLiteral("  A4 3x8 "));
        QVERIFY(!t); // the name is compared as the list holds it
        const auto u = EtiketBul(labelFile, QStringLiteral("A4 3x8"));
        QVERIFY(u);
        QCOMPARE(u->across, 3);
        QCOMPARE(u->down, 8);
        // 3.7 cm, 0.5 cm and 0.3 cm come back as 37, 5 and 3 mm.
        QCOMPARE(u->height, 37.0);
        QCOMPARE(u->left, 5.0);
        QCOMPARE(u->hGap, 3.0);
    }

    void lookupMessages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("animation");
        // A name of only spaces counts as no choice and gets its own message.
        QTest::newRow("empty") << "   " << "Lütfen bir etiket seçin..." << "Surprised";
        QTest::newRow("unknown") << "Yok" << "Girdiğiniz etiket şablonu bulunamadı..." << "Decline";
    }
    void lookupMessages()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, animation);
        people(3);
        LabelOptions o = options(name);
        LabelPrinter p(d(), labelFile, sink);
        const LabelOutcome out = p.allRecords(o);
        // A refused template leaves exactly one error message (title Hata, style 48), names the
        // etiket box to focus, and prints nothing.
        QCOMPARE(out.kind, LabelOutcome::Refused);
        QCOMPARE(out.focus, QStringLiteral("etiket"));
        const auto said = rec().messages();
        QCOMPARE(said.size(), 1);
        QCOMPARE(said[0].text, text);
        QCOMPARE(said[0].animation, animation);
        QCOMPARE(said[0].title, QStringLiteral("Hata"));
        QCOMPARE(said[0].style, 48);
        QVERIFY(sink.pages.isEmpty());
    }

    // 25 records on 24 labels a page: 2 pages, 25 labels; the second page
    // holds one label in row 1, column 1.
    void twentyFiveRecords()
    {
        // 25 marked records with addresses on the 24-label template.
        people(25);
        LabelOptions o = options();
        LabelPrinter p(d(), labelFile, sink);
        const LabelOutcome out = p.allRecords(o);
        QCOMPARE(out.kind, LabelOutcome::Printed);
        // The question gives the page count (25 over 24 a page is 2) and the label count.
        QCOMPARE(rec().lastText(), QStringLiteral("Toplam 2 sayfa 25 adet etiket basılacak...\n\nLütfen etiketleri yazıcınıza "
                                                 "yerleştirin ve Evet butonunu tıklayın..."));
        QCOMPARE(rec().entries.last().title, QStringLiteral("Etiket"));
        QCOMPARE(rec().entries.last().animation, QStringLiteral("Confused"));
        QCOMPARE(sink.pages.size(), 2);
        QCOMPARE(sink.pages[0].size(), 24);
        QCOMPARE(sink.pages[1].size(), 1);
        // The 25th label starts page 2 at the first position, (5, 19).
        QCOMPARE(sink.pages[1][0].at, QPointF(5, 19));
        QCOMPARE(sink.pages[1][0].lines.first(), QStringLiteral("Ad25 Soyad"));
        // Label 24 is row 8, column 3: x = 5 + (70+3+5) + (70+5) = 158, y = 19 + 39 + 6 × 37 =
        // 280.
        QCOMPARE(sink.pages[0][23].at, QPointF(5 + 2 * 70 + 2 * 5 + 3, 7 * 37 + 9 + 10 + 2));
    }

    // Copies: 10 records twice on 2 x 5: 20 labels, 2 pages, each record's
    // two labels side by side.
    void copies()
    {
        // 10 records with 2 copies on 2 × 5 (10 a page) make 20 labels, so 2 pages.
        people(10);
        LabelOptions o = options(QStringLiteral("A4 2x5"));
        o.copiesOn = true;
        o.copiesText = QStringLiteral("2");
        LabelPrinter p(d(), labelFile, sink);
        QCOMPARE(p.allRecords(o).kind, LabelOutcome::Printed);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Toplam 2 sayfa 20 adet etiket")));
        QCOMPARE(sink.pages.size(), 2);
        // A record's copies are placed one after another, so on 2 across each record fills one
        // row.
        QCOMPARE(firstLines(0), (QStringList{"Ad1 Soyad", "Ad1 Soyad", "Ad2 Soyad", "Ad2 Soyad", "Ad3 Soyad", "Ad3 Soyad",
                                             "Ad4 Soyad", "Ad4 Soyad", "Ad5 Soyad", "Ad5 Soyad"}));
        QCOMPARE(sink.pages[0][0].at.y(), sink.pages[0][1].at.y());
    }

    void copiesBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("copies"); // 0: refused
        // An empty box and "0" both mean one copy; a refused text gives nullopt, which is read as
        // 0 here.
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("two") << "2" << 2;
        QTest::newRow("99") << "99" << 99;
        QTest::newRow("letter") << "2a" << 0;
        QTest::newRow("negative") << "-2" << 0;
        QTest::newRow("fraction") << "1.5" << 0;
    }
    void copiesBox()
    {
        QFETCH(QString, text);
        QFETCH(int, copies);
        const auto c = copiesFromBox(text);
        QCOMPARE(c.value_or(0), copies);
        // A refused copies text also makes the whole print refuse, with focus on multietiket and
        // nothing sent to the sink.
        if (copies == 0) {
            people(2);
            LabelOptions o = options();
            o.copiesOn = true;
            o.copiesText = text;
            LabelPrinter p(d(), labelFile, sink);
            const LabelOutcome out = p.allRecords(o);
            QCOMPARE(out.kind, LabelOutcome::Refused);
            QCOMPARE(out.focus, QStringLiteral("multietiket"));
            QVERIFY(sink.pages.isEmpty());
        }
    }

    // The start page: whole numbers only; 1 or less (or an empty box) is no
    // start page and prints everything after the ordinary question; beyond
    // the last page is refused; the last page itself is accepted.
    void startPage_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("question"); // empty: refused before asking
        QTest::addColumn<int>("pages");
        // 25 records on 24 a page: 2 pages unless a start page cuts them.
        const QString all = QStringLiteral("Toplam 2 sayfa 25 adet etiket basılacak...");
        QTest::newRow("empty") << "" << all << 2;
        QTest::newRow("1") << "1" << all << 2;
        QTest::newRow("0") << "0" << all << 2;
        QTest::newRow("negative") << "-3" << all << 2;
        // Starting at page 2 prints only the last page: 1 page holding record 25.
        QTest::newRow("2 of 2") << "2" << "Toplam 1 sayfa etiket basılacak...\n\n(Önceki etiket yazdırma işlemininin kaldığı yerden devam edilecek)" << 1;
        // The empty question marks a start page that is refused before any question is asked.
        QTest::newRow("3 of 2") << "3" << "" << 0;
        QTest::newRow("text") << "iki" << "" << 0;
        QTest::newRow("fraction") << "1.5" << "" << 0;
    }
    void startPage()
    {
        QFETCH(QString, start);
        QFETCH(QString, question);
        QFETCH(int, pages);
        people(25);
        LabelOptions o = options();
        o.startOn = true;
        o.startText = start;
        LabelPrinter p(d(), labelFile, sink);
        const LabelOutcome out = p.allRecords(o);
        // The page count is checked first for every row; refused rows must print 0 pages.
        QCOMPARE(sink.pages.size(), pages);
        if (question.isEmpty()) {
            QCOMPARE(out.kind, LabelOutcome::Refused);
            QCOMPARE(out.focus, QStringLiteral("sayfabasla"));
            // On refusal the last entry is a plain message, not a question.
            QCOMPARE(rec().entries.last().kind, core::RecordingMessenger::Entry::Message);
            return;
        }
        QVERIFY2(rec().lastText().startsWith(question), qPrintable(rec().lastText()));
        if (pages == 1) // the second page: begins with the 25th record
            QCOMPARE(firstLines(0), QStringList{"Ad25 Soyad"});
    }

    // "3 of 2" gives the Part's message.
    void startPageBeyondMessage()
    {
        people(25);
        LabelOptions o = options();
        o.startOn = true;
        o.startText = QStringLiteral("3");
        LabelPrinter(d(), labelFile, sink).allRecords(o);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Girdiğiniz sayfa başlangıç değeri")));
        QCOMPARE(rec().entries.last().title, QStringLiteral("Hata"));
    }

    // The test page: the first page only, in birlestir order, and a ticked
    // start page is cleared.
    void testPage()
    {
        // 100 records would be 5 pages, but the test page prints only the first, 24 labels
        // starting with K001.
        people(100);
        LabelOptions o = options();
        o.startOn = true;
        o.startText = QStringLiteral("3");
        LabelPrinter p(d(), labelFile, sink);
        QCOMPARE(p.testPage(o).kind, LabelOutcome::Printed);
        // The options are taken by reference, and the test page clears the start page in them.
        QVERIFY(!o.startOn);
        QVERIFY(o.startText.isEmpty());
        QCOMPARE(rec().lastText(), QStringLiteral("1 adet sınama sayfası basılacak...\n\nLütfen etiketi yazıcınıza "
                                                 "yerleştirin ve Evet butonunu tıklayın..."));
        QCOMPARE(sink.pages.size(), 1);
        QCOMPARE(sink.pages[0].size(), 24);
        QCOMPARE(sink.pages[0][0].lines.first(), QStringLiteral("Ad1 Soyad"));
    }

    // "Hayır" prints nothing.
    void declined()
    {
        people(3);
        // The first question is answered No, so the job ends as Declined and the sink stays empty.
        rec().answers = {Answer::No};
        LabelOptions o = options();
        QCOMPARE(LabelPrinter(d(), labelFile, sink).allRecords(o).kind, LabelOutcome::Declined);
        QVERIFY(sink.pages.isEmpty());
    }

    // A printer failing on the second page: the job is aborted, the printer
    // message shown, the first page stays sent.
    void printerFails()
    {
        // 30 records make 2 pages. failAfterPages = 1 makes the sink fail on the second page, so
        // one page stays recorded and the sink is aborted.
        people(30);
        sink.failAfterPages = 1;
        LabelOptions o = options();
        const LabelOutcome out = LabelPrinter(d(), labelFile, sink).allRecords(o);
        QCOMPARE(out.kind, LabelOutcome::PrinterFailed);
        QVERIFY(sink.aborted);
        QCOMPARE(sink.pages.size(), 1);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Bir hata oluştu...")));
    }

    void lines_data()
    {
        QTest::addColumn<QStringList>("fields"); // hitap adi soyadi firma address postcode city tel1
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("lines");
        // 50 characters split at 35: one line of 35 and one of 15.
        const QString a50 = QString(35, QLatin1Char('a')) + QString(15, QLatin1Char('b'));
        // 80 characters give two lines of 35; the last 10 characters are dropped.
        const QString a80 = QString(35, QLatin1Char('a')) + QString(35, QLatin1Char('b')) + QString(10, QLatin1Char('c'));
        QTest::newRow("salutation") << QStringList{"Sn.", "Ali", "Kaya", "", "Cd. 1", "06100", "Ankara", "312"} << true
                                    << QStringList{"Sn. Ali Kaya", "Cd. 1", "06100 Ankara", "Tel: 312"};
        QTest::newRow("no surname") << QStringList{"", "Ali", "", "Firma AŞ", "", "", "Ankara", ""} << true
                                    << QStringList{"Ali", "Firma AŞ", "Ankara"};
        QTest::newRow("company only") << QStringList{"", "", "", "Kaya Ltd.", "Cd. 2", "", "", "312"} << false
                                      << QStringList{"Kaya Ltd.", "Cd. 2", ""};
        QTest::newRow("50 characters") << QStringList{"", "Ali", "", "", a50, "1", "İzmir", ""} << false
                                       << QStringList{"Ali", a50.left(35), a50.mid(35), "1 İzmir"};
        QTest::newRow("80 characters") << QStringList{"", "Ali", "", "", a80, "", "", ""} << false
                                       << QStringList{"Ali", a80.left(35), a80.mid(35, 35), ""};
    }
    void lines()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, phone);
        QFETCH(QStringList, lines);
        const LabelRecord r{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
        QCOMPARE(labelLines(r, phone), lines);
    }

    // Which records each button selects, with and without "Kontrol yok",
    // for the work and the home address.
    void selections()
    {
        // An empty city is stored as Null, and only keys starting with "c" get the category
        // "dost".
        const auto add = [this](const QString& key, const QString& adi, const QString& city, const QVariant& addr,
                                int kart, const QString& city2 = {}, const QVariant& addr2 = {}) {
            d().execute(QStringLiteral("INSERT INTO adres (birlestir, adi, sehir, adres, kart, sehir2, adres2, kategori, kategori2) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {key, adi, city.isEmpty() ? QVariant() : city, addr, kart, city2.isEmpty() ? QVariant() : city2,
                         addr2, key.startsWith(QLatin1Char('c')) ? QVariant(QStringLiteral("dost")) : QVariant(), QVariant()});
        };
        // a: marked, with work city and address. b: marked, work city but no work address, with a
        // home address. c: unmarked, category dost. d: marked, work address but no city, with a
        // home address.
        add(QStringLiteral("a"), QStringLiteral("Şule"), QStringLiteral("Ankara"), QStringLiteral("x"), 1);
        add(QStringLiteral("b"), QStringLiteral("Sena"), QStringLiteral("Ankara"), QVariant(), 1, QStringLiteral("İzmir"), QStringLiteral("y"));
        add(QStringLiteral("c"), QStringLiteral("Can"), QStringLiteral("Ankara"), QStringLiteral("x"), 0);
        add(QStringLiteral("d"), QStringLiteral("Çelik"), QString(), QStringLiteral("x"), 1, QStringLiteral("İzmir"), QStringLiteral("z"));
        // Runs a button's query with its bound params and collects column 1, which holds adi here.
        const auto keys = [this](const LabelPrinter::Query& q) {
            db::Statement st = d().prepare(q.sql);
            st.bind(q.params);
            QStringList out;
            while (st.next())
                out << st.value(1).toString();
            return out;
        };
        using P = Place;
        // With no check (true) all four come back. With the check only Şule has a work city, a
        // work address and the mark.
        QCOMPARE(keys(LabelPrinter::allQuery(P::Work, true)), (QStringList{"Şule", "Sena", "Can", "Çelik"}));
        QCOMPARE(keys(LabelPrinter::allQuery(P::Work, false)), QStringList{"Şule"});
        // For the home address both b and d have city and address and are marked.
        QCOMPARE(keys(LabelPrinter::allQuery(P::Home, false)), (QStringList{"Sena", "Çelik"}));
        // The city compares regardless of case. d has no work city, and with the check the
        // unmarked c is left out while b, without a work address, stays.
        QCOMPARE(keys(LabelPrinter::cityQuery(P::Work, QStringLiteral("ankara"), true)), (QStringList{"Şule", "Sena", "Can"}));
        QCOMPARE(keys(LabelPrinter::cityQuery(P::Work, QStringLiteral("Ankara"), false)), (QStringList{"Şule", "Sena"}));
        // "S", "Ş" and "C" are distinct letters: Sena but not Şule, and Can but not Çelik.
        QCOMPARE(keys(LabelPrinter::letterQuery(P::Work, QStringLiteral("S"), LetterPart::Name, true)), QStringList{"Sena"});
        QCOMPARE(keys(LabelPrinter::letterQuery(P::Work, QStringLiteral("Ş"), LetterPart::Name, false)), QStringList{"Şule"});
        QCOMPARE(keys(LabelPrinter::letterQuery(P::Work, QStringLiteral("C"), LetterPart::Name, true)), QStringList{"Can"});
        CategoryChoice c;
        c.texts[0] = QStringLiteral("Dost");
        // "Dost" matches the stored "dost".
        QCOMPARE(keys(LabelPrinter::categoryQuery(P::Work, c, true)), QStringList{"Can"});
        c.allSlots = true; // the other four slots empty: Null
        QCOMPARE(keys(LabelPrinter::categoryQuery(P::Work, c, true)), QStringList{"Can"});
        c.texts[0].clear();
        // With every slot empty, the records whose category is Null are chosen, which is all but
        // Can.
        QCOMPARE(keys(LabelPrinter::categoryQuery(P::Work, c, true)), (QStringList{"Şule", "Sena", "Çelik"}));
    }

    // Each button's message when nothing is selected, and its checks.
    void noRecordMessages_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        QTest::newRow("all") << 0 << "Adres & Telefon dosyasında etiket yazdıracak geçerli kayıt yok..." << "Hata" << "";
        QTest::newRow("city") << 1 << "Seçtiğiniz şehir adını içeren kayıt bulunamadı" << "Kayıt yok" << "";
        QTest::newRow("no city") << 2 << "Lütfen bir şehir seçin" << "Hata" << "sehir";
        QTest::newRow("letter") << 3 << "Seçtiğiniz bölümde seçtiğiniz harf ile başlayan" << "Kayıt yok" << "";
        QTest::newRow("no letter") << 4 << "Lütfen bir harf seçin" << "Hata" << "harf";
        QTest::newRow("category") << 5 << "Dost kategorisine dahil edilmiş kayıt bulunamadı..." << "Kayıt yok" << "";
        QTest::newRow("all categories") << 6 << "Seçtiğiniz kategorilere dahil edilmiş kayıt bulunamadı..." << "Kayıt yok" << "";
        QTest::newRow("category without entries") << 7 << "Seçtiğiniz kategoriye başlık eklenmemiş." << "Hata" << "";
    }
    void noRecordMessages()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        // Unmarked records, so every button that checks the mark finds nothing.
        people(2, false); // not marked for labels
        LabelOptions o = options();
        LabelPrinter p(d(), labelFile, sink);
        CategoryChoice c;
        c.texts[0] = QStringLiteral("Dost");
        LabelOutcome out;
        switch (button) {
        case 0: out = p.allRecords(o); break;
        case 1: out = p.byCity(o, QStringLiteral("Ankara")); break;
        // A city of only spaces counts as none: the message asks for a city and focus goes to
        // sehir.
        case 2: out = p.byCity(o, QStringLiteral("  ")); break;
        case 3: out = p.byLetter(o, QStringLiteral("A"), LetterPart::Name); break;
        case 4: out = p.byLetter(o, QString(), LetterPart::Name); break;
        case 5: out = p.byCategory(o, c); break;
        case 6: c.allSlots = true; out = p.byCategory(o, c); break;
        // slotHasEntries false gives the "no entries" error whatever the texts hold.
        default: c.slotHasEntries = false; out = p.byCategory(o, c); break;
        }
        QCOMPARE(out.focus, focus);
        QVERIFY2(rec().lastText().startsWith(text), qPrintable(rec().lastText()));
        QCOMPARE(rec().entries.last().title, title);
        // Every one of these messages uses style 48.
        QCOMPARE(rec().entries.last().style, 48);
        QVERIFY(sink.pages.isEmpty());
    }

    // The printer's labels, printed into a PDF: the lines at their place,
    // Turkish letters intact.
    void printerSink()
    {
        d().execute(QStringLiteral("INSERT INTO adres (birlestir, hitap, adi, soyadi, adres, sehir, kart) VALUES (?,?,?,?,?,?,1)"),
                    {QStringLiteral("Kaya Ali"), QStringLiteral("Sn."), QStringLiteral("Ali"), QStringLiteral("Kaya"),
                     QStringLiteral("Gül sokak 3"), QStringLiteral("Iğdır")});
        const QString path = fx->home().root() + QStringLiteral("/etiket.pdf");
        {
            reports::PrinterLabelSink printer;
            printer.printer().setOutputFormat(QPrinter::PdfFormat);
            printer.printer().setOutputFileName(path);
            LabelOptions o = options();
            // DejaVu Sans has the Turkish letters checked below.
            o.font = QFont(QStringLiteral("DejaVu Sans"), 8);
            QCOMPARE(LabelPrinter(d(), labelFile, printer).allRecords(o).kind, LabelOutcome::Printed);
        }
        QProcess p;
        // pdftotext writes the PDF's text to standard output when given "-", and the test waits up
        // to 60 s for it.
        p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Sn. Ali Kaya")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Gül sokak 3")));
        QVERIFY(text.contains(QStringLiteral("Iğdır")));
    }
};

// QTEST_MAIN is used rather than the GUI-less form, since fonts and printing are needed.
QTEST_MAIN(TestLabels)
#include "test_labels.moc"
