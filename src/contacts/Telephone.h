#pragma once

#include "engine/Database.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The telephone window's logic without widgets: the dial command and the
// characters a number may hold, the redial list, the speed-dial buttons, the
// talk timer, the caller saved as an address record, the call notes and the
// work-telephone list.
namespace ajanda::core {
class Settings;
}

namespace ajanda::contacts {

class AddressBook;

// The characters a typed number or the dialing prefix may hold: digits,
// blank, - ( ) . / * # , and the modem's wait and pause letters W and P.
// Anything else (";", a carriage return, "&", letters) would give the
// modem commands of its own.
bool isDialable(const QString& number);

// "ATDT" + (prefix + "," when the prefix is not empty) + number + ";" + CR,
// the number and prefix trimmed. Empty when the number is empty or either
// holds a character outside isDialable; `why` then says which, in Turkish.
QByteArray dialCommand(const QString& number, const QString& prefix, QString* why = nullptr);
QByteArray hangUpCommand();
QByteArray probeCommand();

// The redial list, redial/RecentNumber1 .. RecentNumber50, read by number,
// newest first; gaps and values that are no dialable number are skipped.
constexpr int RedialSize = 50;
QStringList redialNumbers(const core::Settings& s);
// The number at the head of the list (the fiftieth drops out); a number
// dialed twice is listed twice. The list is written back without gaps.
void rememberNumber(core::Settings& s, const QString& number);
void clearRedial(core::Settings& s);
// The last number dialed while the program runs ("Son no"), a protected
// speed-dial number never among them.
QString lastDialed();
void setLastDialed(const QString& number);

// The ten speed-dial buttons, autodial/Dial0..9 and Dialperson0..9.
constexpr int SpeedDialCount = 10;
struct SpeedDial {
    QString owner;
    QString number;
    bool empty() const { return owner.isEmpty(); }
};
QList<SpeedDial> speedDials(const core::Settings& s);
enum class SpeedDialProblem { None, NoOwner, NoNumber, BadNumber };
// Both blank (after trimming) clears the button; otherwise both are needed
// and the number must be dialable. The owner is stored as typed.
SpeedDialProblem storeSpeedDial(core::Settings& s, int button, const QString& owner, const QString& number);

// The talk timer: seconds shown as "05" under a minute, "mm:ss" under an
// hour, then "hh:mm:ss"; at 99 hours it starts again from zero.
class TalkTimer {
public:
    void tick();
    void reset() { m_seconds = 0; }
    int seconds() const { return m_seconds; }
    QString display() const { return display(m_seconds); }
    static QString display(int seconds);

private:
    int m_seconds = 0;
};

// The code files: one "name,code" line each (UTF-8). Reading stops at the
// first broken line; what was read stays. A missing file reads as nothing.
struct PhoneCode {
    QString name;
    QString code;
};
QList<PhoneCode> readCodeFile(const QString& path);
// A line of the codes window: the name, blanks up to `width` characters
// counting name and code, then the code (no blanks when it is longer).
QString paddedCodeLine(const PhoneCode& c, int width);
constexpr int AreaCodeWidth = 18;
constexpr int CountryCodeWidth = 27;

// A node of the important-numbers tree. A group (key not empty) empties the
// number box when chosen; any other node carries its own number.
struct PhoneNode {
    QString key;
    QString text;
    QString number;
    int icon = 0;
    QList<PhoneNode> children;
};
// "Türkiye telefon alan kodları" (key "trkod") and "Ülke telefon kodları"
// (key "intkod") over the code files.
PhoneNode areaCodeRoot(const QList<PhoneCode>& codes);
PhoneNode countryCodeRoot(const QList<PhoneCode>& codes);
// "imptel.tlf": key,title,number,icon lines. A key not ending in "+" starts
// a top-level group; "k+" starts a subgroup of group "k" keyed "k+" + the
// line's index (counted from 1), text title + " " + number; a line with an
// empty key is an entry of the current group or subgroup, text title +
// " - " + number. Reading stops at a broken line.
QList<PhoneNode> readImportantNumbers(const QString& path);

// A caller saved as an address record.
struct Caller {
    QString adi, soyadi, firma, tel, adres, sehir;
    bool work = true; // "İş": tel1, adres, sehir; "Ev": evtel1, adres2, sehir2
};
enum class CallerProblem { None, NoNames, Exists };
// Appends the `adres` row in one transaction (addressesChanged follows the
// commit); `rowid` receives its number.
CallerProblem saveCaller(AddressBook& book, const Caller& c, qint64* rowid = nullptr);

// Call notes: <appDir>Telnot/, files "Telnot - ddmmyyyy hhmmss.txt".
QString noteFolder();
bool ensureNoteFolder();
// The name of a new note at `now`: never one that exists in `folder`; a
// second note of the same second gets " (2)", then " (3)" ...
QString newNoteName(const QString& folder, const QDateTime& now);
// Writes the note. A new note (`fileName` empty) takes a new name and is
// created, never opened over an existing file; a later save of the same
// note rewrites its file. False with `why` on failure.
bool saveNote(const QString& folder, QString& fileName, const QString& text, const QDateTime& now, QString* why = nullptr);

// The work-telephone list: `adres` rows whose tel1 is not empty, ordered by
// key; a page of `count` rows after the key `afterKey` (from the start when
// empty), for the lazy list.
struct WorkPhone {
    qint64 rowid = 0;
    QString key;
    QString tel;
};
QList<WorkPhone> workPhonePage(const db::Database& db, const QString& afterKey, int count);

} // namespace ajanda::contacts
