#pragma once

#include "engine/Database.h"
#include "engine/Maintenance.h"

#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>

// Several agenda files: making a new one from the open agenda, opening
// another in its place. Nothing here lets go of the open agenda before the
// other one is ready: a new file is built beside under a temporary name and
// renamed into place only when it is whole; a file to open is opened,
// locked and checked first. Whatever fails, both files stay as they were and
// the open agenda stays in use.
namespace ajanda::tools {

// The kinds of records the user can choose, in the order of the check boxes.
enum class RecordKind {
    Addresses, // adres (and, when emptied, the address note labels)
    Reminders, // unutma
    Expenses,  // masraf, masrafadi
    Incomes,   // gelir, geliradi
    Accounts,  // cari
    Cheques,   // cek
    Banks,     // banka
    Cards,     // kredi, kartlar
    Stocks,    // satis and the stock values of kodlar
    Cash,      // kasa
    Rates,     // doviz
    Secret,    // gizlinot and OPT.sifre (new agenda only)
};
inline constexpr int kRecordKindCount = 12;
using KindSet = std::set<RecordKind>;

// The check box caption of a kind (trailing blanks as shown).
QString kindCaption(RecordKind kind);
// Every kind; every kind but the secret information (what can be transferred).
KindSet allKinds();
KindSet transferableKinds();

// A request turned down before anything changed; text() is the message.
class AgendaRefusal : public std::runtime_error {
public:
    enum class Reason {
        EmptyName,   // "Lütfen bir dosya adı girin..."
        InvalidName, // characters other than 0-9, A-Z, a-z or longer than 20
        NameTaken,   // an agenda of that name exists (letter case ignored)
        NoKind,      // "selected" with nothing ticked
        NotAgendaFile, // a chosen file not ending in "mdb"
        AlreadyOpen, // the open agenda itself
    };
    explicit AgendaRefusal(Reason r);
    Reason reason() const { return m_reason; }
    QString text() const;
    QString title() const;       // "Hata"
    QString style() const;       // "48" or "16"

private:
    Reason m_reason;
};

// The name box: only 0-9, A-Z, a-z, at most 20 characters.
inline constexpr int kAgendaNameMax = 20;
bool isValidAgendaName(const QString& name);
// What the box keeps of typed or pasted text: the allowed characters, cut
// at 20.
QString filterAgendaName(const QString& text);

// appDir + name + ".mdb".
QString newAgendaPath(const QString& appDir, const QString& name);
// An agenda of that name (letter case ignored) exists in the folder.
bool agendaNameTaken(const QString& appDir, const QString& name);
// The same file, letter case ignored, links followed.
bool sameAgendaFile(const QString& a, const QString& b);
// A chosen file fit to be opened or read from: ends in "mdb" and is not
// the open agenda. Throws AgendaRefusal.
void checkChosenFile(const QString& path, const QString& openAgenda);

enum class NewAgendaMode { All, Selected, Empty };

struct NewAgendaRequest {
    QString name;
    NewAgendaMode mode = NewAgendaMode::All;
    KindSet kinds; // with Selected: the kinds carried over
};

// Validates a request as "Hazırla" does (name, taken, kinds); throws
// AgendaRefusal.
void checkNewAgenda(const QString& appDir, const NewAgendaRequest& request);

// Builds the new agenda beside the open one: a copy of `open` through the
// engine under a unique temporary name, the kinds not carried over removed,
// OPT.newajfile = "X", compacted so nothing of the removed records remains,
// checked, then renamed to appDir + name + ".mdb". Returns that path. On
// any failure the temporary files are removed, nothing else changed, and
// the error (AgendaRefusal or db::DbError) is thrown.
QString buildNewAgenda(const db::Database& open, const QString& appDir, const NewAgendaRequest& request);

// An agenda file opened and checked, not yet in use: it holds the file's
// lock and an open read-write handle.
struct PreparedAgenda {
    QString path;
    db::Database db;
    std::shared_ptr<db::FileLock> lock;
    QString openingPassword;   // OPT.OP1 as stored, empty when Null
    bool hasOpeningPassword = false;
    QString authorityPassword; // OPT.yetsifre as stored
    QString version;           // OPT.VER4, empty when missing
    // VER4 is "6" and the tables match today's layout (catalogue only).
    bool current = false;
};

// Opens and checks a file to switch to: 3024 missing, 3356 in use, 3051 a
// folder or file that cannot be written, 3031 not a database, 3265 not an
// agenda (no OPT row with its fields). Reads no table but OPT.
PreparedAgenda prepareAgenda(const QString& path);
// Brings a prepared agenda of an earlier version up to date with the schema
// update steps (the original kept beside it) and marks it current. Throws
// db::DbError, the file left as it was.
void updatePreparedAgenda(PreparedAgenda& agenda);

// What a switch needs from the user interface; tests give doubles.
struct SwitchHooks {
    std::function<void()> closeAllWindows;
    // "Güncellemeyi onayla": true to update an older file.
    std::function<bool()> confirmUpdate;
    // The opening-password dialog for the stored value: true once the right
    // password was entered, false on "İ&ptal".
    std::function<bool(const QString& stored)> askOpeningPassword;
    std::function<void(const QString& fileName)> showAgendaName;
    std::function<void()> showTodayList;
};

enum class SwitchOutcome { Switched, Cancelled, Failed };

// Puts a prepared agenda in place of the open one: closes the windows,
// moves the lock, sets databasePath, agendaPath, the OPT record and both
// passwords, adds the cash totals to an older file, names the agenda and
// shows today's work when there are reminders and "reminder"/"reminderform"
// is on. The open agenda is let go only once the new one's OPT row is read.
void adoptAgenda(PreparedAgenda agenda, const SwitchHooks& hooks);

// "Ajanda Aç" after the file was chosen: checks, opens and locks it, asks
// the opening password, offers the update of an older file, then switches.
// Any failure leaves the open agenda in use and shows its message.
SwitchOutcome openOtherAgenda(const QString& path, const SwitchHooks& hooks);

// "Hazırla" after its questions: builds the new agenda and switches to it;
// on a failure the new file is removed and the open agenda stays in use.
// The path of the new agenda, or empty after a failure (its message shown).
QString makeNewAgenda(const NewAgendaRequest& request, const SwitchHooks& hooks);

// Holds agendaSwitching for its lifetime, so the reminder tick idles.
class SwitchingGuard {
public:
    SwitchingGuard();
    ~SwitchingGuard();
    SwitchingGuard(const SwitchingGuard&) = delete;
    SwitchingGuard& operator=(const SwitchingGuard&) = delete;

private:
    bool m_was;
};

// An empty file of a name no one else uses in `folder` (3051 when the
// folder cannot be written); removing a database file with its journals.
QString uniqueTempFile(const QString& folder, const QString& what);
void removeFileAndJournals(const QString& path);
// Adds OPT.VER4 when missing and sets it to today's version.
void markCurrentVersion(const db::Database& db);

// Messages of this page.
QString invalidAgendaText();     // 3265: not an agenda
QString problemText(const db::DbError& e); // "Bir sorun oluştu..." + number + description
QString updateQuestionText();    // "Güncellemeyi onayla"
QString createdText(const QString& path);

// Test seam: called at "new:copied", "new:emptied", "new:compacted",
// "new:before-rename", "open:prepared", "open:before-adopt"; a hook that
// throws makes the step fail.
void setAgendaFilesHook(std::function<void(const QString& step)> hook);

} // namespace ajanda::tools
