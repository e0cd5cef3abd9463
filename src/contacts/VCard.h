#pragma once

#include "contacts/AddressBook.h"
#include "core/Interchange.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// Address cards (vCard) in and out. The reader streams vCard 2.1, 3.0 and
// 4.0 files card by card: folded lines, quoted-printable values with their
// soft line breaks, CHARSET parameters, escaped text, several cards per
// file. The writer writes vCard 4.0 (RFC 6350). Both map a card to and from
// an `adres` record. Nothing a card names (a photo, a sound, a key, a web
// address) is opened or fetched: such properties are skipped unread.
namespace ajanda::contacts {

// One content line of a card, unfolded and decoded.
struct VCardProperty {
    QString name;                        // upper case, without its group: "TEL"
    QHash<QString, QStringList> params;  // upper-case names; TYPE values lower case
    QString value;                       // decoded text, backslash escapes still in place
    qint64 line = 0;                     // its first line in the file

    bool hasType(const QString& type) const;
    QString param(const QString& key) const;
};

struct VCard {
    qint64 line = 0; // the BEGIN:VCARD line
    QString version;
    QList<VCardProperty> properties;
};

// Streams the cards of a device. Every fault becomes a problem naming its
// line: a bad line is left out of its card; a card that does not close, or
// closes without having begun, is left out whole. Problems are collected
// until taken.
class VCardReader {
public:
    explicit VCardReader(QIODevice& device);

    // The next card that closed properly; false at the end of the device.
    bool next(VCard& card);
    // The problems met since the last call.
    QList<core::LineProblem> takeProblems();
    // Whether any BEGIN:VCARD line was seen so far.
    bool sawCard() const { return m_sawCard; }
    // The line where a file that is not a vCard file at all gave itself
    // away (its first line that is not blank is no BEGIN:VCARD); 0 else.
    // Reading stops there.
    qint64 notACardFileAt() const { return m_notCards; }
    bool failed() const { return m_lines.failed(); }
    qint64 position() const { return m_lines.position(); }
    qint64 size() const { return m_lines.size(); }

private:
    // One unfolded content line: false at the end of the device.
    bool logicalLine(QByteArray& line, qint64& number, bool& cut);
    void problem(qint64 line, const QString& message);
    bool parse(const QByteArray& raw, qint64 line, VCardProperty& out);

    core::ByteLineReader m_lines;
    QByteArray m_pending;
    bool m_havePending = false;
    bool m_pendingCut = false;
    qint64 m_pendingLine = 0;
    bool m_sawCard = false;
    qint64 m_notCards = 0;
    QList<core::LineProblem> m_problems;
};

// A card as an `adres` record, ready for `normalised`. Values the record
// has no field for are left out; telephones, web addresses and categories
// beyond the record's slots go to the notes. A value that cannot be read
// (an impossible date) is left out with a problem.
AddressValues cardToAddress(const VCard& card, QList<core::LineProblem>* problems = nullptr);

// The record's fields no other program's card has a property for; a card
// written here carries them as "X-AJANDA-<FIELD>" lines.
const QStringList& agendaOnlyFields();
// Whether a card carries any of them (it was written by this program).
bool carriesAgendaFields(const VCard& card);

// Writes records as vCard 4.0: CRLF line ends, lines folded at 75 octets
// without splitting a character, text escaped.
class VCardWriter {
public:
    explicit VCardWriter(QIODevice& device);
    // False once a write has failed.
    bool write(const AddressValues& record);
    bool failed() const { return m_failed; }

private:
    QIODevice& m_device;
    bool m_failed = false;
};

// One record as a vCard 4.0 card, CRLF-terminated lines.
QByteArray vcardBytes(const AddressValues& record);

// Building blocks, for the tests.
// A content line folded at 75 octets, each piece ending in CRLF.
QByteArray foldLine(const QByteArray& line);
// Text with backslash, comma, semicolon and line breaks escaped.
QString escapeText(const QString& text);
// The components of a structured value split at unescaped `separator`s,
// still escaped.
QStringList splitEscaped(const QString& value, QChar separator);
// Escapes undone: "\n" and "\N" are line breaks, "\," "\;" "\\" the
// characters themselves.
QString unescapeText(const QString& value);
// Quoted-printable decoded; false when the text holds a broken "=XX".
bool decodeQuotedPrintable(const QByteArray& in, QByteArray& out);
// A date of BDAY or ANNIVERSARY: "19850415", "1985-04-15", with an
// optional time part. An invalid date when it cannot be read; *yearless
// is set for "--0415".
QDate parseCardDate(const QString& value, bool* yearless = nullptr);

} // namespace ajanda::contacts
