/*
 * Prints address labels from the agenda's adres table. Each public entry point stops the
 * assistant, checks its input and builds a Query, whose SQL and bound parameters select records
 * for the chosen address set. run then loads the label template with EtiketBul, reads the records
 * with select and hands them to etiketyaz. etiketyaz asks for confirmation and lays the labels out
 * page by page through the LabelSink it was given. Refusals show a message through
 * core::PelkYardimci and return a LabelOutcome naming the input concerned; RecordingLabelSink
 * keeps drawn pages in memory.
 */
#include "reports/Labels.h"

#include "core/Messenger.h"
#include "core/SharedRoutines.h"
#include "engine/TurkishText.h"

#include <QRegularExpression>
#include <cmath>

namespace ajanda::reports::labels {

namespace {

const QString kHata = QStringLiteral("Hata");
const QString kKayitYok = QStringLiteral("Kayıt yok");
const QString kEtiket = QStringLiteral("Etiket");

// A Null column becomes an empty string, so the emptiness tests in labelLines treat Null and ''
// alike.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// "kart" = "1" and, unless only the city is asked, the place's address and
// city filled in.
QString checks(const PlaceFields& f, bool withAddress)
{
    // The leading AND lets this be appended after selectList's WHERE 1 and any other filter.
    QString s = QStringLiteral(" AND kart = 1");
    // cityQuery passes false because its city is already tested for equality with a bound value.
    if (withAddress)
        s += QStringLiteral(" AND %1 IS NOT NULL AND %1 <> '' AND %2 IS NOT NULL AND %2 <> ''").arg(f.address, f.city);
    return s;
}

QString selectList(const PlaceFields& f)
{
    // WHERE 1 lets every filter start with AND; select reads these eight columns back by index, in
    // this order.
    return QStringLiteral("SELECT hitap, adi, soyadi, firma, %1, %2, %3, tel1 FROM adres WHERE 1")
        .arg(f.address, f.postcode, f.city);
}

// The five category columns, indexed by CategoryChoice's slot.
const char* const kSlots[5] = {"kategori", "kategori1", "kategori2", "kategori3", "kategori4"};

} // namespace

std::optional<LabelTemplate> EtiketBul(const db::Database& labelFile, const QString& listText)
{
    const QString name = listText.trimmed();
    // A blank name is refused before any database work.
    if (name.isEmpty()) {
        core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen bir etiket seçin..."), QStringLiteral("48"), kHata);
        return std::nullopt;
    }
    // If several templates share the name, the one with the lowest otono wins.
    db::Statement st = labelFile.prepare(
        QStringLiteral("SELECT yataysayi, dikeysayi, genislik, yukseklik, ustbosluk, solbosluk, yatayaralik, dikeyaralik "
                       "FROM etiket WHERE etiketadi = ? ORDER BY otono LIMIT 1"));
    st.bind({listText});
    if (!st.next()) {
        core::PelkYardimci(QStringLiteral("Decline"), QStringLiteral("Girdiğiniz etiket şablonu bulunamadı..."),
                           QStringLiteral("48"), kHata);
        return std::nullopt;
    }
    LabelTemplate t;
    t.name = listText;
    t.across = st.value(0).toInt();
    t.down = st.value(1).toInt();
    // Stored sizes and gaps are multiplied by ten here, and labelPosition works in these scaled
    // values.
    t.width = 10 * st.value(2).toDouble();
    t.height = 10 * st.value(3).toDouble();
    t.top = 10 * st.value(4).toDouble();
    t.left = 10 * st.value(5).toDouble();
    t.hGap = 10 * st.value(6).toDouble();
    t.vGap = 10 * st.value(7).toDouble();
    return t;
}

QPointF labelPosition(const LabelTemplate& t, int row, int col)
{
    // A quarter of the height, rounded to a whole number first and then divided as an integer:
    // height 37 gives 37 / 4 = 9.
    const double h4 = static_cast<double>(static_cast<long long>(std::llround(t.height)) / 4);
    // Row 1 sits at top plus that quarter. A later row r adds (r-1) heights and one vGap: row 3
    // with height 37, top 5 and vGap 2 gives 74 + 9 + 5 + 2 = 90.
    const double y = row <= 1 ? h4 + t.top : (row - 1) * t.height + h4 + t.top + t.vGap;
    // Column 1 sits at left. A later column j adds (j-1) times width plus left, and one hGap: left
    // 5, width 60, hGap 3 and column 3 give 5 + 120 + 10 + 3 = 138.
    const double x = col <= 1 ? t.left : t.left + (col - 1) * t.width + (col - 1) * t.left + t.hGap;
    return {x, y};
}

PlaceFields placeFields(Place place)
{
    // Home reads the second set of address columns; every other place reads the first.
    if (place == Place::Home)
        return {QStringLiteral("adres2"), QStringLiteral("postakodu2"), QStringLiteral("sehir2")};
    return {QStringLiteral("adres"), QStringLiteral("postakodu"), QStringLiteral("sehir")};
}

QStringList labelLines(const LabelRecord& r, bool withPhone)
{
    QStringList lines;
    // The name line appears only when a first or last name exists; hitap is put before the first
    // name when set.
    if (!r.adi.isEmpty() || !r.soyadi.isEmpty()) {
        QString name = r.hitap.isEmpty() ? r.adi : r.hitap + QLatin1Char(' ') + r.adi;
        if (!r.soyadi.isEmpty())
            name += QLatin1Char(' ') + r.soyadi;
        lines << name;
    }
    if (!r.firma.isEmpty())
        lines << r.firma;
    if (!r.address.isEmpty()) {
        // The address is cut into at most two lines of 35 characters each; anything past the 70th
        // character is not printed.
        lines << r.address.left(35);
        if (r.address.size() > 35)
            lines << r.address.mid(35, 35);
    }
    // The postcode and city line is always added, even when both are empty.
    lines << (r.postcode.isEmpty() ? r.city : r.postcode + QLatin1Char(' ') + r.city);
    if (withPhone && !r.tel1.isEmpty())
        lines << QStringLiteral("Tel: ") + r.tel1;
    return lines;
}

bool RecordingLabelSink::beginPage()
{
    // With failAfterPages at n >= 0, the first n pages open and the next beginPage fails; a
    // negative value never fails.
    if (failAfterPages >= 0 && pages.size() >= failAfterPages)
        return false;
    m_inPage = true;
    // Labels drawn on a page that was begun but never ended are dropped here.
    m_open.clear();
    return true;
}

bool RecordingLabelSink::drawLabel(const QPointF& at, const QStringList& lines, const QFont&)
{
    // Drawing or ending outside an open page reports failure, which etiketyaz treats as a printer
    // error.
    if (!m_inPage)
        return false;
    m_open.push_back({at, lines});
    return true;
}

bool RecordingLabelSink::endPage()
{
    if (!m_inPage)
        return false;
    pages.push_back(m_open);
    m_open.clear();
    m_inPage = false;
    return true;
}

std::optional<int> copiesFromBox(const QString& text)
{
    const QString t = text.trimmed();
    // Blank means one copy. Otherwise only one or two digits are accepted, and 0 or 00 also mean
    // one, so the result is 1 to 99; 100, -1 or 1.5 give nullopt.
    if (t.isEmpty())
        return 1;
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,2}$"));
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    const int n = t.toInt();
    return n == 0 ? 1 : n;
}

LabelPrinter::LabelPrinter(const db::Database& agenda, const db::Database& labelFile, LabelSink& sink)
    : m_agenda(agenda), m_labels(labelFile), m_sink(sink)
{
}

LabelPrinter::Query LabelPrinter::allQuery(Place place, bool noCheck)
{
    const PlaceFields f = placeFields(place);
    // All records, ordered by birlestir, with the card and full-address checks unless noCheck is
    // set.
    return {selectList(f) + (noCheck ? QString() : checks(f, true)) + QStringLiteral(" ORDER BY birlestir"), {}};
}

LabelPrinter::Query LabelPrinter::cityQuery(Place place, const QString& city, bool noCheck)
{
    const PlaceFields f = placeFields(place);
    // The city is bound, and only the card check is added because the city is already required.
    return {selectList(f) + QStringLiteral(" AND %1 = ?").arg(f.city) + (noCheck ? QString() : checks(f, false)) +
                QStringLiteral(" ORDER BY birlestir"),
            {city}};
}

LabelPrinter::Query LabelPrinter::letterQuery(Place place, const QString& letter, LetterPart part, bool noCheck)
{
    const PlaceFields f = placeFields(place);
    // Any part other than Name and Surname searches the firma column.
    const QString field = part == LetterPart::Name      ? QStringLiteral("adi")
                          : part == LetterPart::Surname ? QStringLiteral("soyadi")
                                                        : QStringLiteral("firma");
    const text::Condition c = text::beginsWith(field, letter);
    // The beginsWith condition brings its own parameters, which become the query's only ones.
    // These records are ordered by the searched column instead of birlestir.
    return {selectList(f) + QStringLiteral(" AND (") + c.sql + QLatin1Char(')') + (noCheck ? QString() : checks(f, true)) +
                QStringLiteral(" ORDER BY ") + field,
            c.params};
}

LabelPrinter::Query LabelPrinter::categoryQuery(Place place, const CategoryChoice& c, bool noCheck)
{
    const PlaceFields f = placeFields(place);
    Query q;
    q.sql = selectList(f);
    // With allSlots, all five columns are constrained: an empty text requires Null and any other
    // text is bound for equality, so the parameters follow the slot order.
    if (c.allSlots) {
        for (int i = 0; i < 5; ++i) {
            if (c.texts[i].isEmpty()) {
                q.sql += QStringLiteral(" AND %1 IS NULL").arg(QLatin1String(kSlots[i]));
            } else {
                q.sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(kSlots[i]));
                q.params << c.texts[i];
            }
        }
    } else {
        // Otherwise only the chosen slot, clamped into 0..4, is matched.
        q.sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(kSlots[std::clamp(c.slot, 0, 4)]));
        q.params << c.texts[std::clamp(c.slot, 0, 4)];
    }
    q.sql += (noCheck ? QString() : checks(f, true)) + QStringLiteral(" ORDER BY birlestir");
    return q;
}

QList<LabelRecord> LabelPrinter::select(const Query& q, Place, bool* failed) const
{
    QList<LabelRecord> out;
    *failed = false;
    // A database error during prepare, bind or stepping is shown with its number and description
    // and sets failed. Records read before the error are still returned, but run discards them.
    try {
        db::Statement st = m_agenda.prepare(q.sql);
        st.bind(q.params);
        while (st.next())
            out.push_back({text(st.value(0)), text(st.value(1)), text(st.value(2)), text(st.value(3)), text(st.value(4)),
                           text(st.value(5)), text(st.value(6)), text(st.value(7))});
    } catch (const db::DbError& e) {
        // what the report engine's error routine shows for such a number
        core::showReportPrintError(e.number(), e.description());
        *failed = true;
    }
    return out;
}

LabelOutcome LabelPrinter::run(LabelOptions& o, const Query& q, bool test, const std::function<void()>& noRecords)
{
    // The template is loaded first, so a missing template refuses the run before the agenda is
    // queried; a database error here refuses it the same way.
    std::optional<LabelTemplate> t;
    try {
        t = EtiketBul(m_labels, o.templateName);
    } catch (const db::DbError& e) {
        core::showReportPrintError(e.number(), e.description());
        return {LabelOutcome::Refused, QStringLiteral("etiket")};
    }
    if (!t)
        return {LabelOutcome::Refused, QStringLiteral("etiket")};
    bool failed = false;
    const QList<LabelRecord> records = select(q, o.place, &failed);
    if (failed)
        return {LabelOutcome::Refused, {}};
    // noRecords is called only when the query succeeded and gave no rows, which lets each entry
    // point show its own message.
    if (records.isEmpty()) {
        noRecords();
        return {LabelOutcome::NoRecords, {}};
    }
    return etiketyaz(o, *t, records, test);
}

LabelOutcome LabelPrinter::allRecords(LabelOptions& o)
{
    // Each entry point stops the assistant before doing anything else.
    core::YardimciStop();
    return run(o, allQuery(o.place, o.noCheck), false, [] {
        core::PelkYardimci(
            QStringLiteral("Decline"),
            QStringLiteral("Adres & Telefon dosyasında etiket yazdıracak geçerli kayıt yok...\n\nOlası nedenler :\nKayıtlı "
                           "bilgi yok.\nKayıtların hiçbirinde kart gönderme seçeği işaretli değil.\nAdres bilgileri "
                           "yetersiz.\n\nLütfen kayıtlarınızı gözden geçirip, gerekli düzeltmeleri yaptıktan sonra tekrar "
                           "deneyin..."),
            QStringLiteral("48"), kHata);
    });
}

LabelOutcome LabelPrinter::testPage(LabelOptions& o)
{
    // The test mark lives for this one run only.
    core::YardimciStop();
    // Same query and message as allRecords; the true flag makes etiketyaz print one trial page.
    return run(o, allQuery(o.place, o.noCheck), true, [] {
        core::PelkYardimci(
            QStringLiteral("Decline"),
            QStringLiteral("Adres & Telefon dosyasında etiket yazdıracak geçerli kayıt yok...\n\nOlası nedenler :\nKayıtlı "
                           "bilgi yok.\nKayıtların hiçbirinde kart gönderme seçeği işaretli değil.\nAdres bilgileri "
                           "yetersiz.\n\nLütfen kayıtlarınızı gözden geçirip, gerekli düzeltmeleri yaptıktan sonra tekrar "
                           "deneyin..."),
            QStringLiteral("48"), kHata);
    });
}

LabelOutcome LabelPrinter::byCity(LabelOptions& o, const QString& city)
{
    core::YardimciStop();
    // The template is checked before the city, so a missing template's message comes first; run
    // looks it up again.
    if (!EtiketBul(m_labels, o.templateName))
        return {LabelOutcome::Refused, QStringLiteral("etiket")};
    if (city.trimmed().isEmpty()) {
        core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen bir şehir seçin"), QStringLiteral("48"), kHata);
        return {LabelOutcome::Refused, QStringLiteral("sehir")};
    }
    return run(o, cityQuery(o.place, city, o.noCheck), false, [] {
        core::PelkYardimci(QStringLiteral("Decline"),
                           QStringLiteral("Seçtiğiniz şehir adını içeren kayıt bulunamadı veya bu kayıtlarda karta ekleme "
                                          "seçeneği işaretli değil..."),
                           QStringLiteral("48"), kKayitYok);
    });
}

LabelOutcome LabelPrinter::byLetter(LabelOptions& o, const QString& letter, LetterPart part)
{
    core::YardimciStop();
    if (!EtiketBul(m_labels, o.templateName))
        return {LabelOutcome::Refused, QStringLiteral("etiket")};
    // An empty letter is refused before any query.
    if (letter.isEmpty()) {
        core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen bir harf seçin"), QStringLiteral("48"), kHata);
        return {LabelOutcome::Refused, QStringLiteral("harf")};
    }
    return run(o, letterQuery(o.place, letter, part, o.noCheck), false, [] {
        core::PelkYardimci(QStringLiteral("Decline"),
                           QStringLiteral("Seçtiğiniz bölümde seçtiğiniz harf ile başlayan kayıt bulunamadı veya bu "
                                          "kayıtlarda karta ekleme seçeneği işaretli değil..."),
                           QStringLiteral("48"), kKayitYok);
    });
}

LabelOutcome LabelPrinter::byCategory(LabelOptions& o, const CategoryChoice& c)
{
    core::YardimciStop();
    if (!EtiketBul(m_labels, o.templateName))
        return {LabelOutcome::Refused, QStringLiteral("etiket")};
    // A single slot with no entries is refused before querying; with allSlots this check is
    // skipped.
    if (!c.allSlots && !c.slotHasEntries) {
        core::PelkYardimci(QStringLiteral("Surprised"),
                           QStringLiteral("Seçtiğiniz kategoriye başlık eklenmemiş.\n\nAdres telefon kayıtlarını "
                                          "belirleyeceğiniz bir kategoriye dahil etmek için dilediğiniz 5 kategori "
                                          "bölümünden herhangi birine bir kriter girmeniz ve Kaydet/Düzelt komutlarını "
                                          "kullanmanız yeterlidir..."),
                           QStringLiteral("48"), kHata);
        return {LabelOutcome::Refused, {}};
    }
    // The slot text is captured by value for the message. c is captured by reference, which holds
    // because run calls noRecords before returning.
    const QString slotText = c.texts[std::clamp(c.slot, 0, 4)];
    return run(o, categoryQuery(o.place, c, o.noCheck), false, [&c, slotText] {
        if (c.allSlots)
            core::PelkYardimci(QStringLiteral("Decline"), QStringLiteral("Seçtiğiniz kategorilere dahil edilmiş kayıt bulunamadı..."),
                               QStringLiteral("48"), kKayitYok);
        else if (slotText.isEmpty())
            core::showNoRecordMessage();
        else
            core::PelkYardimci(QStringLiteral("Decline"), slotText + QStringLiteral(" kategorisine dahil edilmiş kayıt bulunamadı..."),
                               QStringLiteral("48"), kKayitYok);
    });
}

LabelOutcome LabelPrinter::etiketyaz(LabelOptions& o, const LabelTemplate& t, const QList<LabelRecord>& records, bool test)
{
    // Copies.
    int copies = 1;
    // Without copiesOn the box is ignored and each record gets one label.
    if (o.copiesOn) {
        const std::optional<int> c = copiesFromBox(o.copiesText);
        if (!c) {
            core::PelkYardimci(QStringLiteral("Surprised"),
                               QStringLiteral("Aynı etiketten basılacak adet 1 ile 99 arasında bir tam sayı olmalı..."),
                               QStringLiteral("48"), kHata);
            return {LabelOutcome::Refused, QStringLiteral("multietiket")};
        }
        copies = *c;
    }
    const int labels = records.size() * copies;
    // Pages are rounded up, with at least one: 25 records at 2 copies with 14 labels a page give
    // 50 labels and (50 + 13) / 14 = 4 pages.
    const int pages = std::max(1, (labels + t.perPage() - 1) / t.perPage());

    int start = 1;
    QString question;
    // A test run clears the caller's start-page options, since o is taken by reference, and always
    // starts at page 1.
    if (test) {
        o.startOn = false;
        o.startText.clear();
        question = QStringLiteral("1 adet sınama sayfası basılacak...\n\nLütfen etiketi yazıcınıza yerleştirin ve Evet butonunu tıklayın...");
    } else {
        // The pattern allows a sign and at most nine digits, which toInt can hold in an int;
        // values of 1 or less become 1.
        if (o.startOn && !o.startText.trimmed().isEmpty()) {
            // Whole numbers only; 1 or less means no start page.
            static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,9}$"));
            const QString s = o.startText.trimmed();
            if (!whole.match(s).hasMatch()) {
                core::PelkYardimci(QStringLiteral("Surprised"),
                                   QStringLiteral("Başlanacak sayfa numarası olarak bir tam sayı girin..."),
                                   QStringLiteral("48"), kHata);
                return {LabelOutcome::Refused, QStringLiteral("sayfabasla"), 0, 0};
            }
            start = std::max(1, s.toInt());
            // A start page beyond the page count is refused; a start equal to the page count
            // prints only the last page.
            if (start > pages) {
                core::PelkYardimci(
                    QStringLiteral("Surprised"),
                    QStringLiteral("Girdiğiniz sayfa başlangıç değeri, toplam yazdırılacak sayfa sayısına eşit veya bu "
                                   "değerden fazla. Lütfen yazdırmaya başlamak istediğiniz geçerli sayfayı girin veya tüm "
                                   "kayıtların yazdırılması için seçeneği iptal edin...."),
                    QStringLiteral("48"), kHata);
                return {LabelOutcome::Refused, QStringLiteral("sayfabasla"), 0, 0};
            }
        }
        // When resuming, the question counts only the pages still to print: 4 pages with start 3
        // gives 2.
        if (start > 1)
            question = QStringLiteral("Toplam %1 sayfa etiket basılacak...\n\n(Önceki etiket yazdırma işlemininin kaldığı yerden "
                                      "devam edilecek)\n\nLütfen etiketleri yazıcınıza yerleştirin ve Evet butonunu tıklayın...")
                           .arg(pages - start + 1);
        else
            question = QStringLiteral("Toplam %1 sayfa %2 adet etiket basılacak...\n\nLütfen etiketleri yazıcınıza yerleştirin ve "
                                      "Evet butonunu tıklayın...")
                           .arg(pages)
                           .arg(labels);
    }
    // The assistant plays "Confused" before the question box.
    if (core::askQuestion(question, kEtiket) != core::Answer::Yes)
        return {LabelOutcome::Declined, {}};

    // Lay out page after page; pages before the start page use up their
    // records but are not printed.
    LabelOutcome out{LabelOutcome::Printed, {}};
    // A test lays out only the first page.
    const int lastPage = test ? 1 : pages;
    int record = 0, copy = 0;
    // On any sink failure the sink is aborted, the printer error is shown, and the counts printed
    // so far are returned with PrinterFailed.
    const auto fail = [&] {
        m_sink.abort();
        core::showPrinterError();
        out.kind = LabelOutcome::PrinterFailed;
        return out;
    };
    // The loop stops as soon as the records run out, so the last page may be partly filled and the
    // loop can end before lastPage.
    for (int page = 1; page <= lastPage && record < records.size(); ++page) {
        // Pages before start make no sink calls but still use up their records and copies, so
        // later pages keep the places they would have had in a full run.
        const bool printed = page >= start;
        if (printed && !m_sink.beginPage())
            return fail();
        for (int r = 1; r <= t.down && record < records.size(); ++r) {
            for (int j = 1; j <= t.across && record < records.size(); ++j) {
                if (printed) {
                    if (!m_sink.drawLabel(labelPosition(t, r, j), labelLines(records[record], o.withPhone), o.font))
                        return fail();
                    // labels and pages count only what was actually sent to the sink.
                    ++out.labels;
                }
                // Each record fills copies consecutive positions before the next record starts.
                if (++copy >= copies) {
                    copy = 0;
                    ++record;
                }
            }
        }
        if (printed) {
            if (!m_sink.endPage())
                return fail();
            ++out.pages;
        }
    }
    return out;
}

} // namespace ajanda::reports::labels
