#pragma once

#include "contacts/AddressBook.h"
#include "core/Preferences.h"
#include "reports/Labels.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

// Envelopes and address labels as printed pages: what goes where, in
// millimetres from the paper's top-left corner. The painter and the tests
// share these results; nothing here draws.
namespace ajanda::contacts {

// One line of text on a printed page.
struct PlacedText {
    int page = 0;     // from 0
    double xMm = 0;
    double yMm = 0;   // top of the line
    QString text;
    int font = 0;     // 0 the label or recipient font, 1 the sender font
};

// Which address of a record.
using Place = reports::labels::Place;

// The envelope settings of section "envelope".
struct EnvelopeSettings {
    bool standard = true;   // envelopeopt "1": one of the standard sizes
    int sizeIndex = 0;      // envelopesize, 0 .. 14
    int widthMm = 220;      // zarfwidth
    int heightMm = 110;     // zarfheight
    bool landscape = true;  // orientation "1" (default); "2" portrait
    bool sender = false;    // envelope "1": the four sender lines
    int sendLeft = 10, sendTop = 10, receiveLeft = 80, receiveTop = 50;
    QStringList returnLines;             // returnadres .. returnadres4
    core::prefs::FontChoice senderFont;  // envelope/Font...
    core::prefs::FontChoice receiverFont; // envelope/Font...2

    static EnvelopeSettings fromSettings();
};

// The paper of the settings: a standard envelope by its index (nullopt for
// an index outside the list) or the custom size.
std::optional<QPageSize> envelopePaper(const EnvelopeSettings& s);
// The captions of the standard list, as the settings page shows them.
const QStringList& standardEnvelopeNames();

// What an envelope or label prints of one record.
struct PostalRecord {
    QString hitap, adi, soyadi, firma, address, postcode, city;
};
PostalRecord postalRecord(const AddressValues& v, Place place);

// Whether a record has enough for an envelope: the single work envelope and
// every listed one need a name, surname, company, address or city; the
// single home envelope needs a name, surname or company and an address or
// city.
bool enoughForEnvelope(const AddressValues& v, Place place, bool single);

// The recipient lines: salutation, name and surname joined by blanks; the
// company when there is one; the address, split after 50 characters; the
// postcode and city.
QStringList recipientLines(const PostalRecord& r);

// One envelope: the paper, its orientation and the lines. Successive lines
// of a block lie `senderLineMm` / `receiverLineMm` apart.
struct EnvelopeLayout {
    QPageSize paper;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    QList<PlacedText> texts;
};
EnvelopeLayout envelopeLayout(const EnvelopeSettings& s, const QPageSize& paper, const PostalRecord& r,
                              double senderLineMm, double receiverLineMm);

// Address labels of the listed records.
struct LabelSheet {
    int pages = 0;  // pages to print (at least 1)
    int labels = 0; // labels on them
    QList<PlacedText> texts;
};
// The records in list order, row by row, left to right, each label's lines
// from its position (the report engine's labelPosition) `lineMm` apart.
LabelSheet labelSheet(const reports::labels::LabelTemplate& t, const QList<PostalRecord>& records, double lineMm);
// The question before printing them.
QString labelQuestion(int pages, int labels);

// The template named by label/label when label/check is "1".
enum class TemplateProblem { None, NotChosen, Missing };
std::optional<reports::labels::LabelTemplate> chosenTemplate(const db::Database& labelFile, TemplateProblem* problem);

// The records of a list, in list order, with the address of `place`.
QList<PostalRecord> listRecords(const AddressBook& book, const ListQuery& q, Place place);

} // namespace ajanda::contacts
