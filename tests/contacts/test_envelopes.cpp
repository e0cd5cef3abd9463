// Envelopes and address labels as placed text: papers, orientation, the
// sender and recipient blocks, label positions and page counts against
// millimetres worked out by hand, and the template the settings choose.

#include "contacts/Envelopes.h"
#include "core/Settings.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"

#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::contacts;
using reports::labels::LabelTemplate;

namespace {

// Builds a record with salutation, first name "Ad<i>", surname, an empty company, address,
// postcode and city; the envelope and label name line joins the first three with spaces into "Sn.
// Ad<i> Soyad".
PostalRecord person(int i)
{
    return {QStringLiteral("Sn."), QStringLiteral("Ad%1").arg(i), QStringLiteral("Soyad"), {},
            QStringLiteral("Adres %1").arg(i), QStringLiteral("06100"), QStringLiteral("Ankara")};
}

// A4 3 x 8: 7 x 3.7 cm labels, 1 cm top, 0.5 cm left, gaps 0.3 / 0.2 cm.
LabelTemplate sheet3x8()
{
    // Millimetre values of the 3 x 8 sheet, ten times the centimetres in the comment above;
    // labelPositions and chosen both check results worked out from these numbers.
    LabelTemplate t;
    t.across = 3;
    t.down = 8;
    t.width = 70;
    t.height = 37;
    t.top = 10;
    t.left = 5;
    t.hGap = 3;
    t.vGap = 2;
    return t;
}

} // namespace

class TestEnvelopes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs an index into the standard envelope list with the expected size in
    // millimetres; the rows pick the list at 0, 3, 5, 8, 9 and 12.
    void papers_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QSizeF>("mm"); // portrait width x height
        QTest::newRow("DL") << 0 << QSizeF(110, 220);
        QTest::newRow("C5") << 3 << QSizeF(162, 229);
        QTest::newRow("C65") << 5 << QSizeF(114, 229);
        QTest::newRow("B6") << 8 << QSizeF(176, 125);
        QTest::newRow("Italian") << 9 << QSizeF(110, 230);
        QTest::newRow("No 10") << 12 << QSizeF(104.8, 241.3);
    }
    // A bare envelopePaper call with default settings must give a page for every listed index, and
    // the size has to match within 1 mm on each side, so 104.8 x 241.3 for No 10 passes even if
    // the stored size is rounded; on failure the message prints the size actually returned.
    void papers()
    {
        QFETCH(int, index);
        QFETCH(QSizeF, mm);
        EnvelopeSettings s;
        s.sizeIndex = index;
        const std::optional<QPageSize> p = envelopePaper(s);
        QVERIFY(p);
        const QSizeF got = p->size(QPageSize::Millimeter);
        QVERIFY2(qAbs(got.width() - mm.width()) < 1 && qAbs(got.height() - mm.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
        // The list has 15 names, so index 15 is one past its end, which customAndBadPapers relies
        // on.
        QCOMPARE(standardEnvelopeNames().size(), 15);
    }
    // Index 15 with a standard size gives no page; a custom 230 x 120 mm comes back as 120 x 230,
    // smaller side as width; a zero width gives no page again.
    void customAndBadPapers()
    {
        EnvelopeSettings s;
        s.sizeIndex = 15;
        QVERIFY(!envelopePaper(s));
        s.standard = false;
        s.widthMm = 230;
        s.heightMm = 120;
        const QSizeF got = envelopePaper(s)->size(QPageSize::Millimeter);
        QCOMPARE(got, QSizeF(120, 230));
        s.widthMm = 0;
        QVERIFY(!envelopePaper(s));
    }

    // A fresh fixture shows the defaults: standard size, landscape, no sender block and the
    // recipient at 80 mm across, 50 mm down. Orientation "2" then turns landscape off, Envelope
    // "1" turns the sender on, and returnLines always has four entries, the first from
    // ReturnAddress1.
    void settingsRead()
    {
        testkit::AgendaFixture fx;
        EnvelopeSettings s = EnvelopeSettings::fromSettings();
        QVERIFY(s.standard);
        QVERIFY(s.landscape);
        QVERIFY(!s.sender);
        QCOMPARE(s.receiveLeft, 80);
        QCOMPARE(s.receiveTop, 50);
        core::Settings().set(core::keys::EnvelopeOrientation, QStringLiteral("2"));
        core::Settings().set(core::keys::Envelope, QStringLiteral("1"));
        core::Settings().set(core::keys::ReturnAddress1, QStringLiteral("Gönderen"));
        s = EnvelopeSettings::fromSettings();
        QVERIFY(!s.landscape);
        QVERIFY(s.sender);
        QCOMPARE(s.returnLines.value(0), QStringLiteral("Gönderen"));
        QCOMPARE(s.returnLines.size(), 4);
    }

    // An 80-character address: 1-50 and 51-80 on the envelope, lines 6 mm
    // apart; the sender block at (10, 10) 5 mm apart, with empty lines kept.
    void envelopeBlocks()
    {
        // The last two arguments are the sender and recipient line spacings in millimetres, 5 and
        // 6 here. Four sender lines plus name, company, two address parts and postcode with city
        // give 9 texts; the fourth sender line sits at 10 + 3 * 5 = 25 and the fifth recipient
        // line at 50 + 4 * 6 = 74.
        EnvelopeSettings s;
        s.sender = true;
        s.returnLines = {QStringLiteral("Ben"), QStringLiteral("Sokak 1"), {}, QStringLiteral("İzmir")};
        PostalRecord r = person(1);
        r.address = QString(50, QLatin1Char('a')) + QString(30, QLatin1Char('b'));
        r.firma = QStringLiteral("Firma AŞ");
        const EnvelopeLayout e = envelopeLayout(s, *envelopePaper(s), r, 5, 6);
        QCOMPARE(e.orientation, QPageLayout::Landscape);
        QCOMPARE(e.texts.size(), 4 + 5);
        QCOMPARE(e.texts[0].text, QStringLiteral("Ben"));
        QCOMPARE(e.texts[0].font, 1);
        QCOMPARE(QPointF(e.texts[3].xMm, e.texts[3].yMm), QPointF(10, 25));
        QCOMPARE(e.texts[4].text, QStringLiteral("Sn. Ad1 Soyad"));
        QCOMPARE(QPointF(e.texts[4].xMm, e.texts[4].yMm), QPointF(80, 50));
        QCOMPARE(e.texts[5].text, QStringLiteral("Firma AŞ"));
        QCOMPARE(e.texts[6].text, QString(50, QLatin1Char('a')));
        QCOMPARE(e.texts[7].text, QString(30, QLatin1Char('b')));
        QCOMPARE(e.texts[8].text, QStringLiteral("06100 Ankara"));
        QCOMPARE(e.texts[8].yMm, 50 + 4 * 6.0);
    }
    // A record with only a company: a first line of salutation and blanks.
    void companyOnlyEnvelope()
    {
        // Default settings have no sender block. With the salutation and both names empty, the
        // name line is just two joining spaces, and an empty postcode leaves the space before
        // "Bursa"; the short address takes one line, so there are 4 texts.
        EnvelopeSettings s;
        const PostalRecord r{{}, {}, {}, QStringLiteral("Firma"), QStringLiteral("Cad. 5"), {}, QStringLiteral("Bursa")};
        const EnvelopeLayout e = envelopeLayout(s, *envelopePaper(s), r, 5, 5);
        QCOMPARE(e.texts.size(), 4);
        QCOMPARE(e.texts[0].text, QStringLiteral("  "));
        QCOMPARE(e.texts[1].text, QStringLiteral("Firma"));
        QCOMPARE(e.texts[3].text, QStringLiteral(" Bursa"));
    }

    void enough_data()
    {
        // Field names are address columns: "adi" first name, "sehir" work city, "sehir2" home
        // city; each row sets only that one field to "x".
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("home");
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("ok");
        // A work envelope takes a name or a work city alone but not a home city. A single home
        // envelope takes neither a name nor a home city alone, while a home list takes a home city
        // but not a work city.
        QTest::newRow("work, name only") << "adi" << false << true << true;
        QTest::newRow("work, city only") << "sehir" << false << true << true;
        QTest::newRow("work, home city only") << "sehir2" << false << true << false;
        QTest::newRow("home single, name only") << "adi" << true << true << false;
        QTest::newRow("home single, home city only") << "sehir2" << true << true << false;
        QTest::newRow("home list, home city only") << "sehir2" << true << false << true;
        QTest::newRow("home list, work city only") << "sehir" << true << false << false;
    }
    void enough()
    {
        QFETCH(QString, field);
        QFETCH(bool, home);
        QFETCH(bool, single);
        QFETCH(bool, ok);
        AddressValues v;
        v.insert(field, QStringLiteral("x"));
        QCOMPARE(enoughForEnvelope(v, home ? Place::Home : Place::Work, single), ok);
        // With surname and home address added to the one field, a single home envelope is accepted
        // in every row.
        v.insert(QStringLiteral("soyadi"), QStringLiteral("Kaya"));
        v.insert(QStringLiteral("adres2"), QStringLiteral("Ev"));
        QVERIFY(enoughForEnvelope(v, Place::Home, true));
    }

    // 25 records on 3 x 8 are 2 pages, 24 are 1; positions by hand:
    // Q = 37 / 4 = 9; row 1 Y = 10 + 9 = 19, row 2 Y = 10 + 9 + 37 + 2 = 58,
    // row 8 Y = 19 + 7 * 37 + 2 = 280; column 1 X = 5, column 2 X = 5 + 75 + 3
    // = 83, column 3 X = 5 + 150 + 3 = 158.
    void labelPages_data()
    {
        // Pages are the records divided by 24 rounded up, but never fewer than one, so an empty
        // list still gives one page.
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pages");
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("24") << 24 << 1;
        QTest::newRow("25") << 25 << 2;
        QTest::newRow("48") << 48 << 2;
        QTest::newRow("49") << 49 << 3;
    }
    void labelPages()
    {
        QFETCH(int, records);
        QFETCH(int, pages);
        QList<PostalRecord> list;
        for (int i = 0; i < records; ++i)
            list << person(i + 1);
        // The 4 is the divisor behind Q = 37 / 4 = 9 in the comment above; every record here
        // yields exactly three texts, and labels counts records.
        const LabelSheet s = labelSheet(sheet3x8(), list, 4);
        QCOMPARE(s.pages, pages);
        QCOMPARE(s.labels, records);
        QCOMPARE(s.texts.size(), records * 3); // name, address, city
    }
    void labelPositions()
    {
        QList<PostalRecord> list;
        for (int i = 0; i < 25; ++i)
            list << person(i + 1);
        const LabelSheet s = labelSheet(sheet3x8(), list, 4);
        // Because each label has three texts, text label * 3 is that label's first line.
        auto first = [&](int label) { return s.texts[label * 3]; };
        QCOMPARE(QPointF(first(0).xMm, first(0).yMm), QPointF(5, 19));
        QCOMPARE(QPointF(first(1).xMm, first(1).yMm), QPointF(83, 19));
        QCOMPARE(QPointF(first(2).xMm, first(2).yMm), QPointF(158, 19));
        QCOMPARE(QPointF(first(3).xMm, first(3).yMm), QPointF(5, 58));
        // Label 23 is the last on page 0 (row 8, column 3); label 24 starts page 1 back at the
        // first position, (5, 19).
        QCOMPARE(QPointF(first(23).xMm, first(23).yMm), QPointF(158, 280));
        QCOMPARE(first(23).page, 0);
        QCOMPARE(first(24).page, 1);
        QCOMPARE(QPointF(first(24).xMm, first(24).yMm), QPointF(5, 19));
        QCOMPARE(first(1).text, QStringLiteral("Sn. Ad2 Soyad"));
        // The second line of label 0 sits 4 mm below the first, 19 + 4 = 23.
        QCOMPARE(s.texts[1].yMm, 23.0);
        QCOMPARE(s.texts[2].text, QStringLiteral("06100 Ankara"));
        // The question names both counts: 25 records on 3 x 8 give 2 pages.
        QCOMPARE(labelQuestion(s.pages, s.labels),
                 QStringLiteral("Listede yer alan tüm kayıtlar için Toplam 2 sayfa 25 adet etiket basılacak...\n\n"
                                "Lütfen etiketleri yazıcınıza yerleştirin ve Evet butonunu tıklayın..."));
    }
    // An 80-character address prints 1-35 and 36-70 on a label.
    void labelAddressCut()
    {
        // Of 80 address characters only 1 to 35 and 36 to 70 are printed, dropping the last ten.
        // With the postcode cleared the city prints alone as "Ankara", without the leading space
        // that the envelope keeps.
        PostalRecord r = person(1);
        r.address = QString(35, QLatin1Char('a')) + QString(35, QLatin1Char('b')) + QString(10, QLatin1Char('c'));
        r.postcode.clear();
        const LabelSheet s = labelSheet(sheet3x8(), {r}, 4);
        QCOMPARE(s.texts.size(), 4);
        QCOMPARE(s.texts[1].text, QString(35, QLatin1Char('a')));
        QCOMPARE(s.texts[2].text, QString(35, QLatin1Char('b')));
        QCOMPARE(s.texts[3].text, QStringLiteral("Ankara"));
    }

    // The template named by label/label, only when label/check is "1"; cm to mm.
    void chosen()
    {
        // Builds a label file in the application directory holding a single template stored in
        // centimetres.
        testkit::AgendaFixture fx;
        const QString path = fx.home().appDir() + QStringLiteral("etiket.etk");
        schema::createLabelFile(path);
        db::Database lf = db::Database::open(path);
        lf.execute(QStringLiteral("DELETE FROM etiket"));
        lf.execute(QStringLiteral("INSERT INTO etiket (etiketadi, yataysayi, dikeysayi, genislik, yukseklik, ustbosluk, "
                                  "solbosluk, yatayaralik, dikeyaralik) VALUES ('A4 3x8', 3, 8, 7, 3.7, 1, 0.5, 0.3, 0.2)"));
        TemplateProblem p = TemplateProblem::None;
        // With no template name set, the problem is NotChosen; a name alone still gives NotChosen
        // until the check key is "1".
        QVERIFY(!chosenTemplate(lf, &p));
        QCOMPARE(p, TemplateProblem::NotChosen);
        core::Settings().set(core::keys::LabelTemplate, QStringLiteral("A4 3x8"));
        QVERIFY(!chosenTemplate(lf, &p));
        QCOMPARE(p, TemplateProblem::NotChosen);
        core::Settings().set(core::keys::LabelCheck, QStringLiteral("1"));
        const std::optional<LabelTemplate> t = chosenTemplate(lf, &p);
        QVERIFY(t);
        QCOMPARE(p, TemplateProblem::None);
        QCOMPARE(t->across, 3);
        QCOMPARE(t->down, 8);
        // Centimetres come back as millimetres: 3.7 becomes 37, 1 becomes 10, 0.5 becomes 5 and
        // 0.2 becomes 2.
        QCOMPARE(t->height, 37.0);
        QCOMPARE(t->top, 10.0);
        QCOMPARE(t->left, 5.0);
        QCOMPARE(t->vGap, 2.0);
        // A name that matches no row reports Missing rather than NotChosen.
        core::Settings().set(core::keys::LabelTemplate, QStringLiteral("Yok"));
        QVERIFY(!chosenTemplate(lf, &p));
        QCOMPARE(p, TemplateProblem::Missing);
    }

    void recordsOfList()
    {
        testkit::AgendaFixture fx;
        AddressBook book(fx.db());
        AddressValues v;
        v.insert(QStringLiteral("adi"), QStringLiteral("Ali"));
        v.insert(QStringLiteral("sehir"), QStringLiteral("Ankara"));
        v.insert(QStringLiteral("sehir2"), QStringLiteral("İzmir"));
        // "kart" 0 is the label box left unticked; the two records differ only in first name.
        v.insert(QStringLiteral("kart"), 0);
        book.insert(normalised(v), NoSection);
        v.insert(QStringLiteral("adi"), QStringLiteral("Berk"));
        book.insert(normalised(v), NoSection);
        // Home lists give both records, with their home city; Work lists give the work city, so
        // one record has two cities depending on the place.
        const QList<PostalRecord> home = listRecords(book, ListQuery::all(), Place::Home);
        QCOMPARE(home.size(), 2); // whatever their label box
        QCOMPARE(home[0].adi, QStringLiteral("Ali"));
        QCOMPARE(home[1].city, QStringLiteral("İzmir"));
        QCOMPARE(listRecords(book, ListQuery::all(), Place::Work)[0].city, QStringLiteral("Ankara"));
    }
};

QTEST_MAIN(TestEnvelopes)
#include "test_envelopes.moc"
