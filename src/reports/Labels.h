#pragma once

#include "engine/Database.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>

// Address labels: the label templates of "etiket.etk", the selections of
// the label buttons, the page count and its questions, the position of
// every label on the sheet and the lines printed on it. No widgets: the
// label page of the reports window holds the boxes and hands their values
// in; printing goes to a LabelSink (a printer, or a recording one).
namespace ajanda::reports::labels {

// One label template, its sizes in millimetres (the file keeps centimetres).
struct LabelTemplate {
    QString name;
    int across = 1;     // labels across the sheet
    int down = 1;       // labels down the sheet
    double width = 0;   // W
    double height = 0;  // H
    double top = 0;     // T
    double left = 0;    // L
    double hGap = 0;    // G
    double vGap = 0;    // V
    int perPage() const { return std::max(1, across * down); }
};

// EtiketBul: the first template named `listText` (trimmed). An empty name
// or one without a template shows its message and gives nothing.
std::optional<LabelTemplate> EtiketBul(const db::Database& labelFile, const QString& listText);

// The top-left corner (mm from the paper's corner) of the label in row
// `row` and column `col` (both from 1). The sheets users have measured
// rely on exactly this:
//   Y = H4 + T for row 1, (row - 1) * H + H4 + T + V after it, where H4 is
//     the height rounded to a whole millimetre, divided by 4, remainder dropped;
//   X = L for column 1, L + (col - 1) * W + (col - 1) * L + G after it.
// The address book's labels use the same routine.
QPointF labelPosition(const LabelTemplate& t, int row, int col);

// "Yer :": which address the labels use.
enum class Place { Work, Home };
struct PlaceFields {
    QString address, postcode, city;
};
PlaceFields placeFields(Place place); // İş: adres, postakodu, sehir; Ev: adres2, postakodu2, sehir2

// What a label prints of one `adres` record.
struct LabelRecord {
    QString hitap, adi, soyadi, firma, address, postcode, city, tel1;
};

// etiketyaz2: the lines of one label, one under the other; a line left out
// takes no room.
QStringList labelLines(const LabelRecord& r, bool withPhone);

// Where labels go. Each page is a print job of its own: beginPage starts
// it, endPage sends it. False from any call is a printer failure; the
// open job is then aborted.
class LabelSink {
public:
    virtual ~LabelSink() = default;
    virtual bool beginPage() = 0;
    virtual bool drawLabel(const QPointF& topLeftMm, const QStringList& lines, const QFont& font) = 0;
    virtual bool endPage() = 0;
    virtual void abort() = 0;
};

// A sink that keeps what would be printed.
class RecordingLabelSink : public LabelSink {
public:
    struct Label {
        QPointF at;
        QStringList lines;
    };
    QList<QList<Label>> pages; // pages sent
    int failAfterPages = -1;   // beginPage fails once this many pages are sent
    bool aborted = false;

    bool beginPage() override;
    bool drawLabel(const QPointF& at, const QStringList& lines, const QFont& font) override;
    bool endPage() override;
    void abort() override { aborted = true; m_open.clear(); m_inPage = false; }

private:
    QList<Label> m_open;
    bool m_inPage = false;
};

// The boxes of the label page, as the window holds them.
struct LabelOptions {
    QString templateName;      // the template list's text
    Place place = Place::Work; // "Yer :"
    bool noCheck = false;      // "Kontrol yok"
    bool withPhone = false;    // "Telefon numarasını yaz"
    bool copiesOn = false;     // "Aynı etiketten :"
    QString copiesText = QStringLiteral("1"); // multietiket
    bool startOn = false;      // "Yazdırmaya ... nolu sayfadan başla"
    QString startText;         // sayfabasla
    QFont font;                // applyLabelFont()
};

enum class LetterPart { Name, Surname, Company }; // "Adı", "Soyadı", "Firma"

// "Seçtiğim kategori": the five lists' texts (slots kategori, kategori1 ...
// kategori4), whether all are asked at once, the slot on show and whether
// its list holds any entry at all.
struct CategoryChoice {
    std::array<QString, 5> texts;
    bool allSlots = false;
    int slot = 0;
    bool slotHasEntries = true;
};

// How a button ended; `focus` names the box the window puts the focus on
// ("etiket", "sehir", "harf", "sayfabasla", "multietiket"), or is empty.
struct LabelOutcome {
    enum Kind { Printed, Refused, NoRecords, Declined, PrinterFailed } kind = Refused;
    QString focus;
    int pages = 0;  // pages sent to the printer
    int labels = 0; // labels printed
};

// The copies box: empty or "0" is 1; otherwise a whole number 1 .. 99.
// Nullopt for a text, a fraction or a negative number.
std::optional<int> copiesFromBox(const QString& text);

// The label buttons. Each stops the assistant, looks the template up again,
// selects the records (`birlestir` order, the letter button by its field)
// and prints them through etiketyaz. A database error while selecting is
// shown as a report error.
class LabelPrinter {
public:
    LabelPrinter(const db::Database& agenda, const db::Database& labelFile, LabelSink& sink);

    LabelOutcome allRecords(LabelOptions& o);                         // "Tüm kayıtlar"
    LabelOutcome testPage(LabelOptions& o);                           // "Sınama sayfası bas"
    LabelOutcome byCity(LabelOptions& o, const QString& city);        // "< Seçtiğim şehir"
    LabelOutcome byLetter(LabelOptions& o, const QString& letter, LetterPart part); // "< Seçtiğim harf"
    LabelOutcome byCategory(LabelOptions& o, const CategoryChoice& c); // "Seçtiğim kategori"

    // etiketyaz: the page count, its question and the printing of `records`
    // on `t`. A test run unticks and empties the start page, asks the test
    // question and prints the first page only.
    LabelOutcome etiketyaz(LabelOptions& o, const LabelTemplate& t, const QList<LabelRecord>& records, bool test);

    // The SELECT of a button and its values (for the checks).
    struct Query {
        QString sql;
        QVariantList params;
    };
    static Query allQuery(Place place, bool noCheck);
    static Query cityQuery(Place place, const QString& city, bool noCheck);
    static Query letterQuery(Place place, const QString& letter, LetterPart part, bool noCheck);
    static Query categoryQuery(Place place, const CategoryChoice& c, bool noCheck);

private:
    QList<LabelRecord> select(const Query& q, Place place, bool* failed) const;
    LabelOutcome run(LabelOptions& o, const Query& q, bool test, const std::function<void()>& noRecords);

    db::Database m_agenda;
    db::Database m_labels;
    LabelSink& m_sink;
};

} // namespace ajanda::reports::labels
