#pragma once

#include "core/SettingKeys.h"
#include "engine/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>
#include <utility>

// The logic of the settings window ("Ayarlar"), without widgets: what each
// page shows when it opens, the checks and the order of applying, the
// envelope limits, the label templates of "etiket.etk" and the two
// passwords of the OPT row. The window holds a `Preferences` filled from its
// controls and hands it to `apply`.
namespace ajanda::core::prefs {

// The page keys of the window's sayfasec, in the order of its list bar.
const QStringList& pageKeys();

// A font as the settings keep it (section "envelope" with or without the
// suffix "2", section "label"). The colour is a BGR whole number, as
// earlier versions wrote it (red in the lowest byte).
struct FontChoice {
    QString name = QStringLiteral("MS Sans Serif");
    bool bold = false;
    QString size = QStringLiteral("10");
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    int color = 0;
};
enum class FontSlot { Sender, Receiver, Label };
FontChoice readFont(FontSlot slot);
// Stores the seven keys of `slot` in one write; false when the settings file
// could not be written.
bool storeFont(FontSlot slot, const FontChoice& font);
// The colour conversions of the BGR number.
int bgrFromRgb(int red, int green, int blue);
void rgbFromBgr(int bgr, int* red, int* green, int* blue);

// One password box. While a password is set the box shows a placeholder
// (`wasSet`); the stored value is kept only when the box was not edited.
struct PasswordBox {
    bool wasSet = false;
    bool edited = false;
    QString text; // what the box holds (the placeholder when not edited)

    bool keepsOld() const { return wasSet && !edited; }
    // The box has been emptied, or never held anything.
    bool isEmpty() const { return !keepsOld() && text.isEmpty(); }
};

// The longest passwords the boxes take; longer text (pasted) is cut.
inline constexpr int OpeningPasswordLength = 5;
inline constexpr int AuthorityPasswordLength = 10;
// The placeholder a box shows while its password is set.
QString passwordPlaceholder(int length);

// Whether a stored password (OPT.OP1, OPT.yetsifre) is one: a digest of the
// empty text counts as none.
bool storedPasswordIsSet(const QString& stored);

// Every value the window applies, as its controls hold them.
struct Preferences {
    // "Özel"
    bool sound = true;
    bool systemTray = false, closeWithoutAsking = false, closeEffect = false;
    bool sidePanelHidden = false, statusBarHidden = false;
    bool addressStart = false, addressAutoNumber = false, addressAutoList = true;
    bool stockListRemaining = false, choosePrinter = false;
    // "Yetkiler"
    bool correctErase = false, correctErase2 = false, oldDate = false, openFile = false;
    std::array<bool, 9> openFiles{};
    PasswordBox authority;
    // "Program şifresi"
    PasswordBox opening, openingRepeat;
    // "Hatırlat"
    bool reminder = true;
    QString alarmRepeats = QStringLiteral("5"); // "sürekli", "5" ... "50"
    QTime reminderTime{11, 0};
    bool reminderForm = true, remindFriday = false, remindMonday = false, remindAll = false, showAllDone = true;
    // "Telefon"
    int commPort = 2; // 1 ... 12
    QString commDevice; // the device path of commPort
    QString commOut;
    QString baudRate = QStringLiteral("9600"), parity = QStringLiteral("None"), dataBits = QStringLiteral("8"),
            stopBits = QStringLiteral("1");
    // "Zarf": sizes and positions as typed (Turkish decimals)
    bool envelope = false;
    std::array<QString, 4> returnAddress;
    int envelopeOption = 1; // 1 standard size, 2 own size
    int envelopeSize = 0;   // index in envelopeSizes()
    QString envelopeWidth = QStringLiteral("220"), envelopeHeight = QStringLiteral("110");
    int orientation = 1;    // 1 landscape, 2 portrait
    QString sendLeft = QStringLiteral("10"), sendTop = QStringLiteral("10");
    QString receiveLeft = QStringLiteral("80"), receiveTop = QStringLiteral("50");
    // "Etiket": "Bunu kullan :"
    bool labelCheck = false;
    QString labelName;
    // "Yedek"
    bool autoSave = false;
    QString backupFolder;
    bool askSave = true, askOverwrite = true;
    // "Zeltrano Asistanı"
    bool assistant = true, assistantGreets = true, assistantAnimation = true;
};

// What the window shows when it opens: the settings, the password boxes'
// placeholders (from app()), the backup folder only when "autosave" is on
// (otherwise the home folder and the box unticked).
Preferences load();

// The choices of the lists.
const QStringList& envelopeSizes();
const QStringList& alarmRepeatChoices(); // "sürekli", "5", "10" ... "50"
const QStringList& baudRates();
const QStringList& parities();
const QStringList& dataBitChoices();
const QStringList& stopBitChoices();

// A number box's text as a Turkish decimal ("12,5"; a point is taken as
// the decimal separator when there is no comma); nothing when it is not a
// number (empty, text, ",,", a sign).
std::optional<double> parseDecimal(const QString& text);
// A whole number of a count box (no separators at all).
std::optional<int> parseCount(const QString& text);

// The envelope values as stored: an own width outside 162 ... 558 mm is
// "220", a height outside 54 ... 558 mm "110", a position of 0 (or one that
// is not a number) its default; whole millimetres.
QString storedEnvelopeWidth(const QString& typed);
QString storedEnvelopeHeight(const QString& typed);
QString storedPosition(const QString& typed, const SettingKey& key);

// The device path of a port number: the stored "commport"/"device<n>", else
// "/dev/ttyS" + (n - 1).
QString deviceOfPort(int port);

// Checks the backup folder: chosen, existing, writable, and not the folder
// of the open agenda (compared as canonical paths, so a link or a trailing
// "/" is seen through). The message to show, empty when it is fine.
QString backupFolderProblem(const QString& folder, const QString& agendaPath);

// How applying ended.
enum class Outcome {
    Applied,  // everything stored
    Stopped,  // a check refused or the user answered No to the first question: nothing stored
    Declined, // No to a password question: nothing stored, the window closes
    Failed,   // a store failed: nothing stored, or the message says what was
};
struct ApplyResult {
    Outcome outcome = Outcome::Stopped;
    QString page;            // the page whose check refused (a pageKeys() key)
    bool authorityCleared = false; // Yes to the authority question: three boxes were unticked
    bool trayChanged = false;
};

// UygulA: runs every check and asks every question first, then stores
// everything: the settings in one write, then OPT in one transaction
// (app().openingPassword and authorityPassword take the stored values). A
// refusal or a No stores nothing; a failed store shows its message. The
// messages and questions go through the messenger. `p` is updated with what
// the questions change (the unticked authority boxes). On success
// settingsChanged is notified.
ApplyResult apply(Preferences& p);

// ---------------------------------------------------------------- labels

// The label template boxes as typed.
struct LabelBoxes {
    QString name, across, down, width, height, left, top, hGap, vGap;
};
// A stored template; sizes in centimetres, as the file keeps them.
struct LabelRow {
    qint64 id = 0;
    QString name;
    int across = 0, down = 0;
    double width = 0, height = 0, left = 0, top = 0, hGap = 0, vGap = 0;
};
// The boxes showing a stored template: counts as stored, sizes in
// decimalFormat.
LabelBoxes boxesOf(const LabelRow& row);

// The templates of "etiket.etk" in the data folder.
class LabelTemplates {
public:
    // The user's label file (appDir + "etiket.etk"); a missing one is
    // seeded from the shipped file, else created empty.
    static QString filePath();
    static LabelTemplates open();
    explicit LabelTemplates(db::Database file) : m_db(std::move(file)) {}

    const db::Database& database() const { return m_db; }

    // "select * from etiket order by [otono]".
    QList<LabelRow> all() const;
    QStringList names() const;
    // The first template of `name` (trimmed and cut to 30 characters, as
    // stored; letter case ignored the Turkish way).
    std::optional<LabelRow> find(const QString& name) const;

    enum class Saved { Added, Overwritten, Refused, Declined };
    // "Kaydet": the checks with their messages, the overwrite question, then
    // one row written; labelTemplatesChanged is notified after it.
    Saved save(const LabelBoxes& boxes);
    // "Sil": the checks, the question, then the row deleted; true when deleted.
    bool remove(const QString& name);

private:
    db::Database m_db;
};

// The name a template is stored and looked up under.
QString templateName(const QString& typed);

} // namespace ajanda::core::prefs
