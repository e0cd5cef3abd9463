/*
 * Backs the settings window. load() gathers a Preferences value from the settings file and the
 * passwords held in the application state, replacing stored values outside their allowed choices
 * or ranges. apply() checks the boxes in page order and returns the key of the first page with a
 * problem. It then asks for confirmations, hashes any changed password, and writes the OPT
 * password columns and all settings so that a failure of either restores the old settings.
 * LabelTemplates reads and edits the label-template database, and the parse and stored helpers
 * turn typed text into stored numbers.
 */
#include "core/Preferences.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Passwords.h"
#include "core/Paths.h"
#include "core/RegistryPassword.h"
#include "core/Settings.h"
#include "core/schema/AgendaSchema.h"
#include "engine/DbError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace ajanda::core::prefs {

namespace {

// Title of the warnings below, and of the confirmation questions.
const QString kHata = QStringLiteral("Hata");
const QString kOnayla = QStringLiteral("Onayla");

// Defaults to style "48" (warning) and the kHata title; the style travels as text because
// PelkYardimci parses it.
void warn(const QString& animation, const QString& text, const QString& style = QStringLiteral("48"),
          const QString& title = kHata)
{
    PelkYardimci(animation, text, style, title);
}

// Stored form of yes/no settings; truth() also accepts older spellings when reading fonts.
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// One key per guarded window, in the same order as Preferences::openFiles.
const SettingKey* const kOpenFiles[9] = {&keys::AuthorityOpenFile0, &keys::AuthorityOpenFile1, &keys::AuthorityOpenFile2,
                                         &keys::AuthorityOpenFile3, &keys::AuthorityOpenFile4, &keys::AuthorityOpenFile5,
                                         &keys::AuthorityOpenFile6, &keys::AuthorityOpenFile7, &keys::AuthorityOpenFile8};

// The device path of each communication port: port n uses index n - 1.
const SettingKey* const kDevices[12] = {&keys::CommDevice1, &keys::CommDevice2,  &keys::CommDevice3,
                                        &keys::CommDevice4, &keys::CommDevice5,  &keys::CommDevice6,
                                        &keys::CommDevice7, &keys::CommDevice8,  &keys::CommDevice9,
                                        &keys::CommDevice10, &keys::CommDevice11, &keys::CommDevice12};

// The seven settings that describe one font slot.
struct FontKeys {
    const SettingKey *name, *bold, *size, *italic, *underline, *strikethru, *color;
};

// Label, and any slot not handled by a case, falls through to the label font's keys.
FontKeys fontKeys(FontSlot slot)
{
    switch (slot) {
    case FontSlot::Sender:
        return {&keys::EnvelopeFontName,      &keys::EnvelopeFontBold,       &keys::EnvelopeFontSize,
                &keys::EnvelopeFontItalic,    &keys::EnvelopeFontUnderline,  &keys::EnvelopeFontStrikethru,
                &keys::EnvelopeColor};
    case FontSlot::Receiver:
        return {&keys::EnvelopeFontName2,     &keys::EnvelopeFontBold2,      &keys::EnvelopeFontSize2,
                &keys::EnvelopeFontItalic2,   &keys::EnvelopeFontUnderline2, &keys::EnvelopeFontStrikethru2,
                &keys::EnvelopeColor2};
    case FontSlot::Label:
        break;
    }
    return {&keys::LabelFontName,      &keys::LabelFontBold,       &keys::LabelFontSize, &keys::LabelFontItalic,
            &keys::LabelFontUnderline, &keys::LabelFontStrikethru, &keys::LabelColor};
}

// Earlier versions wrote yes/no font values as "True"/"False".
bool truth(const QString& v)
{
    // Empty text and anything other than "1", "-1" or "true" in any letter case read as false.
    return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           v == QLatin1String("-1");
}

QString folderWithSlash(const QString& folder)
{
    // Only appends the slash; apply makes the folder absolute before calling it.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

const QStringList& pageKeys()
{
    // The keys of the settings pages in window order; apply returns one of them in
    // ApplyResult::page to show where a check failed.
    static const QStringList keys = {QStringLiteral("guvenlik"), QStringLiteral("yetkiler"), QStringLiteral("ozel"),
                                     QStringLiteral("asistan"),  QStringLiteral("telefon"),  QStringLiteral("zarf"),
                                     QStringLiteral("etiket"),   QStringLiteral("hatirlat"), QStringLiteral("yedek")};
    return keys;
}

// ---------------------------------------------------------------- fonts

FontChoice readFont(FontSlot slot)
{
    // The size is kept as the stored text; the colour is read as a number in blue-green-red order.
    const Settings s;
    const FontKeys k = fontKeys(slot);
    FontChoice f;
    f.name = s.text(*k.name);
    f.bold = truth(s.text(*k.bold));
    f.size = s.text(*k.size);
    f.italic = truth(s.text(*k.italic));
    f.underline = truth(s.text(*k.underline));
    f.strikethru = truth(s.text(*k.strikethru));
    f.color = s.integer(*k.color);
    return f;
}

bool storeFont(FontSlot slot, const FontChoice& f)
{
    const FontKeys k = fontKeys(slot);
    // All seven values go to the settings file in one store call, and its result is returned.
    return Settings().store({{*k.name, f.name},
                             {*k.bold, flag(f.bold)},
                             {*k.size, f.size},
                             {*k.italic, flag(f.italic)},
                             {*k.underline, flag(f.underline)},
                             {*k.strikethru, flag(f.strikethru)},
                             {*k.color, QString::number(f.color)}});
}

// Packs red into the low byte and blue into the third: red 0x12, green 0x34, blue 0x56 give
// 0x563412. Each part is masked to 8 bits first, so 256 counts as 0.
int bgrFromRgb(int red, int green, int blue) { return (blue & 0xff) << 16 | (green & 0xff) << 8 | (red & 0xff); }

// Inverse of bgrFromRgb: 0x563412 gives red 0x12, green 0x34, blue 0x56; any bits above the third
// byte are ignored.
void rgbFromBgr(int bgr, int* red, int* green, int* blue)
{
    *red = bgr & 0xff;
    *green = (bgr >> 8) & 0xff;
    *blue = (bgr >> 16) & 0xff;
}

// ---------------------------------------------------------------- passwords

QString passwordPlaceholder(int length) { return QString(length, QLatin1Char('*')); }

// ---------------------------------------------------------------- loading

Preferences load()
{
    // Each value not stored yet comes from its key's default in Settings.
    const Settings s;
    Preferences p;
    p.sound = s.isOn(keys::Sound);
    p.systemTray = s.isOn(keys::SystemTray);
    p.closeWithoutAsking = s.isOn(keys::CloseWithoutAsking);
    p.closeEffect = s.isOn(keys::CloseEffect);
    p.sidePanelHidden = s.isOn(keys::SidePanelHidden);
    p.statusBarHidden = s.isOn(keys::StatusBarHidden);
    p.addressStart = s.isOn(keys::AddressStartAtNumber);
    p.addressAutoNumber = s.isOn(keys::AddressAutoNumber);
    p.addressAutoList = s.isOn(keys::AddressAutoList);
    p.stockListRemaining = s.isOn(keys::StockListRemainingOnly);
    p.choosePrinter = s.isOn(keys::ChoosePrinter);

    p.correctErase = s.isOn(keys::AuthorityCorrectErase);
    p.correctErase2 = s.isOn(keys::AuthorityCorrectErase2);
    p.oldDate = s.isOn(keys::AuthorityOldDate);
    p.openFile = s.isOn(keys::AuthorityOpenFile);
    // The nine per-window flags are read even when the open-file guard itself is off.
    for (int i = 0; i < 9; ++i)
        p.openFiles[i] = s.isOn(*kOpenFiles[i]);

    const AppState& a = app();
    // The authority password counts as set when either the copy in the application state or the
    // registry form in the settings file holds one.
    p.authority.wasSet = isStoredPasswordSet(a.authorityPassword) ||
                         readRegistryPassword(s.text(keys::AuthorityPassword)).isSet();
    // A set password shows as a fixed number of stars rather than its text, so the box never
    // reveals the real length or value.
    p.authority.text = p.authority.wasSet ? passwordPlaceholder(AuthorityPasswordLength) : QString();
    // The password and repeat boxes share one state, so both show the same placeholder.
    p.opening.wasSet = p.openingRepeat.wasSet = isStoredPasswordSet(a.openingPassword);
    p.opening.text = p.openingRepeat.text = p.opening.wasSet ? passwordPlaceholder(OpeningPasswordLength) : QString();

    p.reminder = s.isOn(keys::Reminder);
    p.alarmRepeats = s.text(keys::AlarmRepeats);
    // The stored text must match a choice exactly; "7" or "Sürekli" fall back to the key's
    // default.
    if (!alarmRepeatChoices().contains(p.alarmRepeats))
        p.alarmRepeats = QString::fromLatin1(keys::AlarmRepeats.defaultValue);
    // "H:mm" reads both "9:30" and "09:30"; text that is not a time gives 11:00.
    p.reminderTime = QTime::fromString(s.text(keys::ReminderTime), QStringLiteral("H:mm"));
    if (!p.reminderTime.isValid())
        p.reminderTime = QTime(11, 0);
    p.reminderForm = s.isOn(keys::ReminderForm);
    p.remindFriday = s.isOn(keys::RemindFriday);
    p.remindMonday = s.isOn(keys::RemindMonday);
    p.remindAll = s.isOn(keys::RemindAll);
    p.showAllDone = s.isOn(keys::ShowAllDone);

    p.commPort = s.integer(keys::CommPort);
    // A stored port outside 1 to 12 becomes port 2.
    if (p.commPort < 1 || p.commPort > 12)
        p.commPort = 2;
    p.commDevice = deviceOfPort(p.commPort);
    // Only the first three characters of the outside-line prefix are kept.
    p.commOut = s.text(keys::CommOut).left(3);
    // Values not among the listed choices fall back to the key's own default.
    const auto choice = [&s](const SettingKey& k, const QStringList& list) {
        const QString v = s.text(k);
        return list.contains(v) ? v : QString::fromLatin1(k.defaultValue);
    };
    p.baudRate = choice(keys::ModemBaudRate, baudRates());
    p.parity = choice(keys::ModemParity, parities());
    p.dataBits = choice(keys::ModemDataBits, dataBitChoices());
    p.stopBits = choice(keys::ModemStopBits, stopBitChoices());

    p.envelope = s.isOn(keys::Envelope);
    // Each return-address line is cut to 50 characters, as apply does when storing.
    p.returnAddress = {s.text(keys::ReturnAddress1).left(50), s.text(keys::ReturnAddress2).left(50),
                       s.text(keys::ReturnAddress3).left(50), s.text(keys::ReturnAddress4).left(50)};
    // Any stored value but 2, including a missing one, reads as 1; the orientation below follows
    // the same rule.
    p.envelopeOption = s.integer(keys::EnvelopeOption) == 2 ? 2 : 1;
    p.envelopeSize = s.integer(keys::EnvelopeSize);
    // The size is an index into envelopeSizes(); out of range becomes the first entry.
    if (p.envelopeSize < 0 || p.envelopeSize >= envelopeSizes().size())
        p.envelopeSize = 0;
    p.envelopeWidth = s.text(keys::EnvelopeWidth);
    p.envelopeHeight = s.text(keys::EnvelopeHeight);
    p.orientation = s.integer(keys::EnvelopeOrientation) == 2 ? 2 : 1;
    p.sendLeft = s.text(keys::EnvelopeSendLeft);
    p.sendTop = s.text(keys::EnvelopeSendTop);
    p.receiveLeft = s.text(keys::EnvelopeReceiveLeft);
    p.receiveTop = s.text(keys::EnvelopeReceiveTop);

    p.labelCheck = s.isOn(keys::LabelCheck);
    // The template name is read only while the "always use" box is on.
    p.labelName = p.labelCheck ? s.text(keys::LabelTemplate) : QString();

    p.autoSave = s.isOn(keys::AutoSave);
    // With the backup off, the folder box shows the home folder and the two questions keep
    // Preferences' defaults.
    if (p.autoSave) {
        p.backupFolder = s.text(keys::AutoSaveFolder);
        p.askSave = s.isOn(keys::AutoSaveAsk);
        p.askOverwrite = s.isOn(keys::AutoSaveAskOverwrite);
    } else {
        p.backupFolder = Paths::homeDir();
    }

    p.assistant = s.isOn(keys::Assistant);
    p.assistantGreets = s.isOn(keys::AssistantGreets);
    p.assistantAnimation = s.isOn(keys::AssistantAnimation);
    return p;
}

// ---------------------------------------------------------------- lists

const QStringList& envelopeSizes()
{
    // The stored envelope size is an index into this list, so reordering it changes what existing
    // settings mean.
    static const QStringList l = {
        QStringLiteral("DL, 110 x 220 mm"),       QStringLiteral("C3, 324 x 458 mm"),
        QStringLiteral("C4, 229 x 324 mm"),       QStringLiteral("C5, 162 x 229 mm"),
        QStringLiteral("C6, 114 x 162 mm"),       QStringLiteral("C65, 114 x 229 mm"),
        QStringLiteral("B4, 250 x 353 mm"),       QStringLiteral("B5, 176 x 250 mm"),
        QStringLiteral("B6, 176 x 125 mm"),       QStringLiteral("İtalyan, 110 x 230 mm"),
        QStringLiteral("Monarch, 3 7/8 x 7 inç"), QStringLiteral("No 9,  3 7/8 x 8 7/8 inç"),
        QStringLiteral("No 10, 4 1/8 x 9 1/2 inç"), QStringLiteral("No 11, 4 1/2 x 10 3/8 inç"),
        QStringLiteral("No 12, 4 1/2 x 11 inç")};
    return l;
}

const QStringList& alarmRepeatChoices()
{
    // "sürekli" followed by 5, 10, … 50: eleven choices, compared as text.
    static const QStringList l = [] {
        QStringList out{QStringLiteral("sürekli")};
        for (int n = 5; n <= 50; n += 5)
            out << QString::number(n);
        return out;
    }();
    return l;
}

const QStringList& baudRates()
{
    // Compared as text with the stored value; apply writes "9600" for anything else.
    static const QStringList l = {QStringLiteral("110"),    QStringLiteral("300"),    QStringLiteral("600"),
                                  QStringLiteral("1200"),   QStringLiteral("2400"),   QStringLiteral("4800"),
                                  QStringLiteral("9600"),   QStringLiteral("14400"),  QStringLiteral("19200"),
                                  QStringLiteral("28800"),  QStringLiteral("38400"),  QStringLiteral("56000"),
                                  QStringLiteral("57600"),  QStringLiteral("115200"), QStringLiteral("128000"),
                                  QStringLiteral("256000")};
    return l;
}

const QStringList& parities()
{
    // apply writes "None" for anything not in this list.
    static const QStringList l = {QStringLiteral("Even"), QStringLiteral("Mark"), QStringLiteral("None"),
                                  QStringLiteral("Odd"), QStringLiteral("Space")};
    return l;
}

const QStringList& dataBitChoices()
{
    // apply writes "8" for anything not in this list.
    static const QStringList l = {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                  QStringLiteral("8")};
    return l;
}

const QStringList& stopBitChoices()
{
    // "1.5" keeps a decimal point here because it is stored as text, not parsed; apply writes "1"
    // for anything else.
    static const QStringList l = {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
    return l;
}

// ---------------------------------------------------------------- numbers

std::optional<double> parseDecimal(const QString& text)
{
    // A dot counts as the decimal mark only when no comma is present: "1.5" and "1,5" both give
    // 1.5, while "1.250,5" keeps its dot and is refused.
    QString t = text.trimmed();
    if (!t.contains(QLatin1Char(',')))
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    // No sign and no group marks are allowed, so negative numbers are always refused.
    static const QRegularExpression re(QStringLiteral("^([0-9]*)(,([0-9]*))?$"));
    const QRegularExpressionMatch m = re.match(t);
    // At least one side must have digits: ",5" gives 0.5 and "5," gives 5, but "" and "," give
    // nothing.
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    bool ok = false;
    const double v = (m.captured(1).isEmpty() ? QStringLiteral("0") : m.captured(1))
                         .append(QLatin1Char('.'))
                         .append(m.captured(3).isEmpty() ? QStringLiteral("0") : m.captured(3))
                         .toDouble(&ok);
    // A run of digits too long for a double converts to infinity and is refused.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> parseCount(const QString& text)
{
    // One to four digits only, so the result lies in 0..9999; "0012" gives 12, and "" or "-1" give
    // nothing.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,4}$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

namespace {
// The range is checked on the typed value before rounding, and the stored text is the value
// rounded half away from zero: with 162..558, "162,4" stores "162", while "161,6" is below the
// range and stores the fallback.
QString storedWithin(const QString& typed, double low, double high, const char* fallback)
{
    const std::optional<double> v = parseDecimal(typed);
    if (!v || *v < low || *v > high)
        return QString::fromLatin1(fallback);
    return QString::number(std::llround(*v));
}
} // namespace

// Width 162 to 558, otherwise "220"; height 54 to 558, otherwise "110".
QString storedEnvelopeWidth(const QString& typed) { return storedWithin(typed, 162, 558, "220"); }
QString storedEnvelopeHeight(const QString& typed) { return storedWithin(typed, 54, 558, "110"); }

QString storedPosition(const QString& typed, const SettingKey& key)
{
    const std::optional<double> v = parseDecimal(typed);
    // A value that rounds to 0 (such as "0,4") or lies above 1000 (such as "1000,4") stores the
    // key's default; no sign can be typed, so nothing negative reaches here.
    if (!v || std::llround(*v) == 0 || *v > 1000)
        return QString::fromLatin1(key.defaultValue);
    return QString::number(std::llround(*v));
}

QString deviceOfPort(int port)
{
    // Ports outside 1 to 12 have no device; a blank stored device gives the port's default path.
    if (port < 1 || port > 12)
        return {};
    const QString v = Settings().text(*kDevices[port - 1]).trimmed();
    return v.isEmpty() ? QString::fromLatin1(kDevices[port - 1]->defaultValue) : v;
}

// ---------------------------------------------------------------- backup folder

QString backupFolderProblem(const QString& folder, const QString& agendaPath)
{
    // Returns the first problem as the message to show, or empty when the folder can be used.
    // Checks in order: blank, missing or not a folder, the agenda's own folder, then writability.
    if (folder.trimmed().isEmpty())
        return QStringLiteral("Lütfen yedek alınacak klasörü seçin...");
    const QFileInfo fi(folder);
    if (!fi.exists() || !fi.isDir())
        return QStringLiteral("Seçtiğiniz yedekleme klasörü bulunamadı... Lütfen yedek alınacak klasörü yeniden seçin...");
    const QString canonical = fi.canonicalFilePath();
    if (!agendaPath.isEmpty()) {
        // Both sides are canonical, so a symbolic link to the agenda's folder is refused too; an
        // empty agendaPath skips this check.
        const QString agendaFolder = QFileInfo(QFileInfo(agendaPath).absolutePath()).canonicalFilePath();
        if (!agendaFolder.isEmpty() && agendaFolder == canonical)
            return QStringLiteral("Programın çalışan veritabanının bulunduğu klasörü yedekleme klasörü olarak "
                                  "belirleyemezsiniz. Lütfen başka bir klasör seçin...");
    }
    // Writability is proven by creating a hidden temporary file, which QTemporaryFile deletes
    // again when probe goes out of scope.
    QTemporaryFile probe(QDir(canonical).filePath(QStringLiteral(".ajanda-yazma-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("Seçtiğiniz yedekleme klasörüne yazılamıyor... Lütfen başka bir klasör seçin...");
    return {};
}

// ---------------------------------------------------------------- applying

namespace {

// The checks of the number and text boxes of one apply, in page order.
bool checkPasswords(const Preferences& p, QString* newOpening, bool* openingChanged)
{
    *openingChanged = p.opening.edited || p.openingRepeat.edited;
    // When neither box was edited, nothing is checked and *newOpening is left untouched.
    if (!*openingChanged)
        return true;
    // Both boxes are cut to the allowed length before comparing, so text typed past it is ignored.
    const QString first = p.opening.text.left(OpeningPasswordLength);
    const QString repeat = p.openingRepeat.text.left(OpeningPasswordLength);
    // A password without its repeat asks for the repeat; a repeat without a password falls to the
    // mismatch below. Both empty are equal and leave an empty newOpening, which apply treats as
    // removing the password.
    if (!first.isEmpty() && repeat.isEmpty()) {
        warn(QStringLiteral("Suggest"), QStringLiteral("Lütfen şifrenizi tekrar girin..."), QStringLiteral("16"),
             QStringLiteral("Şifre"));
        return false;
    }
    if (first != repeat) {
        warn(QStringLiteral("Surprised"),
             QStringLiteral("Şifre ve şifre yineleme kutucukları içerisindeki değerler farklı...\n\n"
                            "Lütfen iki kutucuğa da aynı şifreyi girin."),
             QStringLiteral("16"), QStringLiteral("Şifre"));
        return false;
    }
    *newOpening = first;
    return true;
}

void failed(const QString& detail)
{
    // The shown text promises that nothing was applied, so callers use this only before writing or
    // after undoing what was written.
    warn(QStringLiteral("Surprised"),
         QStringLiteral("Ayarlarınız kaydedilemedi, hiçbir değişiklik uygulanmadı...\n\n") + detail,
         QStringLiteral("16"));
}

} // namespace

// Writes nothing until every check and question has passed. A failed check returns with page set
// to the page to show; a refused confirmation returns Declined, a write failure Failed, and
// success Applied with settingsChanged emitted.
ApplyResult apply(Preferences& p)
{
    ApplyResult r;
    // Reads the values stored before this apply: the tray comparison, the undo list and the file
    // path in messages come from it.
    const Settings settings;

    // 1. Authority flags without an authority password.
    if ((p.correctErase || p.openFile || p.correctErase2 || p.oldDate) && p.authority.isEmpty()) {
        const Answer a = askQuestion(
            QStringLiteral("Yetki seçeneklerinden herhangi birini işaretlediniz ancak yetki şifresini girmediniz...\n"
                           "İşleme devam ederseniz yetki seçenekleri uygulamaya konulmayacaktır.\n\n"
                           "Yine de devam etmek istiyor musunuz ?..."),
            kOnayla);
        // Any answer but Yes goes back to the authority page without changes; Yes turns the erase
        // and open-file flags off and reports authorityCleared.
        if (a != Answer::Yes) {
            r.page = QStringLiteral("yetkiler");
            return r;
        }
        p.correctErase = p.openFile = p.correctErase2 = false;
        r.authorityCleared = true;
    }

    // 2. Backup on exit.
    if (p.autoSave) {
        // The backup folder may not be the folder of the running database, so its path is passed
        // along.
        const QString problem = backupFolderProblem(p.backupFolder, app().databasePath);
        if (!problem.isEmpty()) {
            warn(QStringLiteral("Surprised"), problem);
            r.page = QStringLiteral("yedek");
            return r;
        }
    }

    // 3. The label template to use always.
    QString labelName;
    if (p.labelCheck) {
        std::optional<LabelRow> row;
        try {
            // A database error while opening the template file shows its numbered message and
            // returns to the label page.
            row = LabelTemplates::open().find(p.labelName);
        } catch (const db::DbError& e) {
            warn(QStringLiteral("Surprised"), e.numbered(), QStringLiteral("16"));
            r.page = QStringLiteral("etiket");
            return r;
        }
        if (!row) {
            warn(QStringLiteral("Decline"),
                 QStringLiteral("Girdiğiniz etiket şablonu bulunamadı... Lütfen sadece kayıtlı şablonlardan birini "
                                "seçin veya seçimi iptal edin..."));
            r.page = QStringLiteral("etiket");
            return r;
        }
        // The name found in the file is stored, not the typed text, so blanks around it and text
        // past 30 characters never reach the settings.
        labelName = row->name;
    }

    // 6. The opening password boxes.
    QString newOpening;
    bool openingChanged = false;
    if (!checkPasswords(p, &newOpening, &openingChanged)) {
        r.page = QStringLiteral("guvenlik");
        return r;
    }

    // The chosen port's device.
    QString device = p.commDevice.trimmed();
    // A blank device box falls back to the default path of the port, with the port clamped to
    // 1..12.
    if (device.isEmpty())
        device = QString::fromLatin1(kDevices[std::clamp(p.commPort, 1, 12) - 1]->defaultValue);
    // Only an absolute path such as /dev/ttyS1 is accepted; "ttyS1" is refused.
    if (!QDir::isAbsolutePath(device)) {
        warn(QStringLiteral("Surprised"),
             QStringLiteral("Lütfen iletişim portu için geçerli bir aygıt yolu girin (örneğin /dev/ttyS1)..."));
        r.page = QStringLiteral("telefon");
        return r;
    }

    // 9. A new opening password is confirmed twice.
    if (openingChanged && !newOpening.isEmpty()) {
        // Setting a non-empty opening password takes two confirmations, the second with No as
        // default; removing it asks nothing.
        if (askQuestion(QStringLiteral("Ayarlarda yaptığınız değişiklikleri kaydetmemi istediğinize emin misiniz."),
                        kOnayla) != Answer::Yes) {
            r.outcome = Outcome::Declined;
            return r;
        }
        if (askToDestroy(QStringLiteral("Program şifresini değiştiriyorsunuz...\n\n"
                                        "Lütfen unutmayın !!! Belirlediğiniz şifreyi unutursanız programı "
                                        "açamazsınız...\n\nDeğişiklik işlemini onaylıyor musnuz ?..."),
                         QStringLiteral("Şifre değişikliğini onayla")) != Answer::Yes) {
            r.outcome = Outcome::Declined;
            return r;
        }
    }

    // Everything is checked: the digests, then the values.
    std::optional<QString> openingDigest;   // nullopt: unchanged; empty: none
    std::optional<QString> authorityDigest; // likewise
    // Hashing happens before any write, so a libsodium failure leaves the file and the database
    // untouched.
    try {
        if (openingChanged)
            openingDigest = newOpening.isEmpty() ? QString() : hashPassword(newOpening);
        // A changed authority box is cut to its allowed length; an emptied box gives an empty
        // digest, which clears the password.
        if (!p.authority.keepsOld()) {
            const QString typed = p.authority.text.left(AuthorityPasswordLength);
            authorityDigest = typed.isEmpty() ? QString() : hashPassword(typed);
        }
    } catch (const std::exception& e) {
        failed(QString::fromUtf8(e.what()));
        r.outcome = Outcome::Failed;
        return r;
    }

    // Every setting of this apply is collected here and written in one store call.
    QList<std::pair<SettingKey, QString>> v;
    const auto put = [&v](const SettingKey& k, const QString& value) { v.append({k, value}); };
    const auto on = [&v](const SettingKey& k, bool b) { v.append({k, flag(b)}); };

    if (p.labelCheck) {
        put(keys::LabelCheck, QStringLiteral("1"));
        put(keys::LabelTemplate, labelName);
    } else {
        // With the box off, both label keys are stored empty.
        put(keys::LabelCheck, QString());
        put(keys::LabelTemplate, QString());
    }

    // 4. "Özel", the authority boxes and "Hatırlat".
    r.trayChanged = settings.isOn(keys::SystemTray) != p.systemTray;
    // trayChanged compares the stored value read before this apply, so the caller can tell whether
    // the tray icon needs updating.
    on(keys::Sound, p.sound);
    on(keys::SystemTray, p.systemTray);
    on(keys::CloseWithoutAsking, p.closeWithoutAsking);
    on(keys::CloseEffect, p.closeEffect);
    on(keys::SidePanelHidden, p.sidePanelHidden);
    on(keys::StatusBarHidden, p.statusBarHidden);
    on(keys::AddressStartAtNumber, p.addressStart);
    on(keys::AddressAutoNumber, p.addressAutoNumber);
    on(keys::AddressAutoList, p.addressAutoList);
    on(keys::StockListRemainingOnly, p.stockListRemaining);
    on(keys::ChoosePrinter, p.choosePrinter);
    on(keys::AuthorityCorrectErase, p.correctErase);
    on(keys::AuthorityCorrectErase2, p.correctErase2);
    on(keys::AuthorityOldDate, p.oldDate);
    on(keys::Reminder, p.reminder);
    // The alarm choice and reminder time are checked again, since the window may hold values
    // load() never produced.
    put(keys::AlarmRepeats, alarmRepeatChoices().contains(p.alarmRepeats) ? p.alarmRepeats
                                                                          : QString::fromLatin1(keys::AlarmRepeats.defaultValue));
    // Stored as "HH:mm", for example "09:30", which load() reads back with "H:mm".
    put(keys::ReminderTime, (p.reminderTime.isValid() ? p.reminderTime : QTime(11, 0)).toString(QStringLiteral("HH:mm")));
    on(keys::ReminderForm, p.reminderForm);
    on(keys::RemindFriday, p.remindFriday);
    on(keys::RemindMonday, p.remindMonday);
    on(keys::RemindAll, p.remindAll);
    on(keys::ShowAllDone, p.showAllDone);

    // 5. The guarded windows.
    on(keys::AuthorityOpenFile, p.openFile);
    // With the guard off, all nine window flags are stored off; with it on, this apply does not
    // write them, so they keep their stored values.
    if (!p.openFile)
        for (const SettingKey* k : kOpenFiles)
            on(*k, false);

    // 7. The registry form of the authority password: its digest, or empty.
    if (authorityDigest)
        put(keys::AuthorityPassword, *authorityDigest);

    // 8. Telephone, modem and envelope.
    const int port = std::clamp(p.commPort, 1, 12);
    // The device is stored only under the chosen port's key; the other ports keep their devices.
    put(keys::CommPort, QString::number(port));
    put(*kDevices[port - 1], device);
    put(keys::CommOut, p.commOut.left(3));
    put(keys::ModemBaudRate, baudRates().contains(p.baudRate) ? p.baudRate : QStringLiteral("9600"));
    put(keys::ModemParity, parities().contains(p.parity) ? p.parity : QStringLiteral("None"));
    put(keys::ModemDataBits, dataBitChoices().contains(p.dataBits) ? p.dataBits : QStringLiteral("8"));
    put(keys::ModemStopBits, stopBitChoices().contains(p.stopBits) ? p.stopBits : QStringLiteral("1"));
    on(keys::Envelope, p.envelope);
    put(keys::ReturnAddress1, p.returnAddress[0].left(50));
    put(keys::ReturnAddress2, p.returnAddress[1].left(50));
    put(keys::ReturnAddress3, p.returnAddress[2].left(50));
    put(keys::ReturnAddress4, p.returnAddress[3].left(50));
    // Typed envelope sizes and positions go through the range checks above and are stored as whole
    // numbers.
    put(keys::EnvelopeWidth, storedEnvelopeWidth(p.envelopeWidth));
    put(keys::EnvelopeHeight, storedEnvelopeHeight(p.envelopeHeight));
    put(keys::EnvelopeSendLeft, storedPosition(p.sendLeft, keys::EnvelopeSendLeft));
    put(keys::EnvelopeSendTop, storedPosition(p.sendTop, keys::EnvelopeSendTop));
    put(keys::EnvelopeReceiveLeft, storedPosition(p.receiveLeft, keys::EnvelopeReceiveLeft));
    put(keys::EnvelopeReceiveTop, storedPosition(p.receiveTop, keys::EnvelopeReceiveTop));
    put(keys::EnvelopeOrientation, p.orientation == 2 ? QStringLiteral("2") : QStringLiteral("1"));
    put(keys::EnvelopeOption, p.envelopeOption == 2 ? QStringLiteral("2") : QStringLiteral("1"));
    put(keys::EnvelopeSize,
        QString::number(p.envelopeSize >= 0 && p.envelopeSize < envelopeSizes().size() ? p.envelopeSize : 0));

    // 11. The backup on exit.
    on(keys::AutoSave, p.autoSave);
    if (p.autoSave) {
        // The folder is made absolute and given a trailing slash; the drive key receives the root
        // of the file system holding it, such as "/". With the backup off, the folder keys keep
        // their old values.
        const QString folder = folderWithSlash(QFileInfo(p.backupFolder).absoluteFilePath());
        put(keys::AutoSaveDrive, QStorageInfo(folder).rootPath());
        put(keys::AutoSavePath, folder);
        on(keys::AutoSaveAsk, p.askSave);
        on(keys::AutoSaveAskOverwrite, p.askOverwrite);
        put(keys::AutoSaveFolder, folder);
    }

    // 12. The assistant.
    on(keys::Assistant, p.assistant);
    on(keys::AssistantGreets, p.assistantGreets);
    on(keys::AssistantAnimation, p.assistantAnimation);

    // 10. OPT and the settings: the settings are written inside the OPT
    // transaction, so that a failure of either leaves both as they were.
    AppState& a = app();
    // The previous value of each key about to be written, so a database failure after the settings
    // were stored can put them back.
    QList<std::pair<SettingKey, QString>> before;
    before.reserve(v.size());
    for (const auto& [k, value] : v)
        before.append({k, settings.contains(k) ? settings.text(k) : QString()});
    // Keys that did not exist before are removed on undo instead of being left with empty values.
    const QList<std::pair<SettingKey, QString>> missing = [&] {
        QList<std::pair<SettingKey, QString>> m;
        for (const auto& [k, value] : v)
            if (!settings.contains(k))
                m.append({k, {}});
        return m;
    }();
    bool settingsWritten = false;
    try {
        const db::Database& db = a.jetDatabase;
        std::optional<db::Transaction> tx;
        // The database is touched only when a password changed and it is open; an empty digest
        // stores NULL.
        if ((openingDigest || authorityDigest) && db.isOpen()) {
            tx.emplace(db.transaction());
            if (openingDigest)
                db.execute(QStringLiteral("UPDATE OPT SET OP1 = ?"),
                           {openingDigest->isEmpty() ? QVariant() : QVariant(*openingDigest)});
            if (authorityDigest)
                db.execute(QStringLiteral("UPDATE OPT SET yetsifre = ?"),
                           {authorityDigest->isEmpty() ? QVariant() : QVariant(*authorityDigest)});
        }
        // The settings are written while the transaction is still open, so a failed settings write
        // leaves the database as it was.
        if (!Settings().store(v)) {
            failed(QStringLiteral("Ayar dosyasına yazılamadı: ") + settings.filePath());
            r.outcome = Outcome::Failed;
            return r; // the transaction rolls back
        }
        // From here a database error, such as a failed commit, also has to undo the settings just
        // written.
        settingsWritten = true;
        if (tx)
            tx->commit();
    } catch (const db::DbError& e) {
        // Only database errors are caught here; the undo restores the old values and removes the
        // keys that were new.
        if (settingsWritten) {
            Settings undo;
            undo.store(before);
            for (const auto& [k, value] : missing)
                undo.remove(k);
        }
        failed(e.numbered());
        r.outcome = Outcome::Failed;
        return r;
    }
    // The application state takes the new digests only after both writes have succeeded.
    if (openingDigest)
        a.openingPassword = *openingDigest;
    if (authorityDigest)
        a.authorityPassword = *authorityDigest;
    if ((openingDigest || authorityDigest) && a.optRecord.isOpen()) {
        try {
            // A failed requery is ignored: both the database and the settings already hold the new
            // values.
            a.optRecord.requery();
        } catch (const db::DbError&) {
        }
    }
    // The edited flags are reset so that applying again does not re-hash or re-ask about the same
    // password.
    p.opening.wasSet = p.openingRepeat.wasSet = isStoredPasswordSet(a.openingPassword);
    p.opening.edited = p.openingRepeat.edited = false;
    // The authority state changes only when its digest was rewritten; an empty digest means no
    // password is set any more.
    if (authorityDigest) {
        p.authority.wasSet = !authorityDigest->isEmpty();
        p.authority.edited = false;
    }
    r.outcome = Outcome::Applied;
    Q_EMIT events().settingsChanged();
    return r;
}

// ---------------------------------------------------------------- labels

QString templateName(const QString& typed) { return typed.trimmed().left(30).trimmed(); }

LabelBoxes boxesOf(const LabelRow& row)
{
    // Sizes are shown with a decimal comma, such as "0,25", which parseDecimal reads back
    // unchanged.
    return {row.name,
            QString::number(row.across),
            QString::number(row.down),
            formatDecimal(row.width),
            formatDecimal(row.height),
            formatDecimal(row.left),
            formatDecimal(row.top),
            formatDecimal(row.hGap),
            formatDecimal(row.vGap)};
}

QString LabelTemplates::filePath()
{
    // The folder is created without seeding the agenda; when even the seeded copy is missing, an
    // empty label file is created, so opening always finds a file.
    const QString path = Paths::appDir() + QString::fromLatin1(schema::kLabelFile);
    if (!QFileInfo::exists(path)) {
        Paths::ensureAppDir(nullptr, false);
        if (!QFileInfo::exists(path))
            schema::createLabelFile(path);
    }
    return path;
}

// Each call opens the template database anew.
LabelTemplates LabelTemplates::open() { return LabelTemplates(db::Database::open(filePath())); }

namespace {
// The column order here fixes the indices rowOf reads.
const QString kColumns = QStringLiteral(
    "otono, etiketadi, yataysayi, dikeysayi, genislik, yukseklik, solbosluk, ustbosluk, yatayaralik, dikeyaralik");

LabelRow rowOf(const db::Statement& st)
{
    LabelRow r;
    r.id = st.value(0).toLongLong();
    r.name = st.value(1).toString();
    r.across = st.value(2).toInt();
    r.down = st.value(3).toInt();
    r.width = st.value(4).toDouble();
    r.height = st.value(5).toDouble();
    r.left = st.value(6).toDouble();
    r.top = st.value(7).toDouble();
    r.hGap = st.value(8).toDouble();
    r.vGap = st.value(9).toDouble();
    return r;
}
} // namespace

QList<LabelRow> LabelTemplates::all() const
{
    QList<LabelRow> out;
    // Templates come in the order of their automatic number, which is the order they were added.
    db::Statement st = m_db.prepare(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM etiket ORDER BY otono"));
    while (st.next())
        out.append(rowOf(st));
    return out;
}

QStringList LabelTemplates::names() const
{
    QStringList out;
    for (const LabelRow& r : all())
        out.append(r.name);
    return out;
}

std::optional<LabelRow> LabelTemplates::find(const QString& name) const
{
    // The name is trimmed and cut to 30 characters, as when saving; a blank name finds nothing
    // without querying.
    const QString n = templateName(name);
    if (n.isEmpty())
        return std::nullopt;
    db::Statement st = m_db.prepare(QStringLiteral("SELECT ") + kColumns +
                                    QStringLiteral(" FROM etiket WHERE etiketadi = ? ORDER BY otono LIMIT 1"));
    // When several rows share the name, the one with the lowest number is returned.
    st.bind({n});
    if (!st.next())
        return std::nullopt;
    return rowOf(st);
}

LabelTemplates::Saved LabelTemplates::save(const LabelBoxes& b)
{
    // Checks run in order: the name, every box filled, numbers only, then non-zero counts, width
    // and height. Margins and gaps may be 0.
    const QString name = templateName(b.name);
    if (name.isEmpty()) {
        warn(QStringLiteral("Surprised"), QStringLiteral("Lütfen etiket tanımını girin"));
        return Saved::Refused;
    }
    // boxes[0] and [1] are the counts and boxes[2] to [7] the six sizes, so sizes[0] is the width
    // and sizes[1] the height.
    const QString boxes[8] = {b.across, b.down, b.width, b.height, b.left, b.top, b.hGap, b.vGap};
    for (const QString& box : boxes)
        if (box.trimmed().isEmpty()) {
            warn(QStringLiteral("Surprised"), QStringLiteral("Tüm kutucuklara etiket parametrelerini girmeniz gerekiyor..."));
            return Saved::Refused;
        }
    // Counts take up to four digits without decimals: "3" is accepted, "3,5" refused.
    const std::optional<int> across = parseCount(b.across), down = parseCount(b.down);
    std::optional<double> sizes[6];
    for (int i = 0; i < 6; ++i)
        sizes[i] = parseDecimal(boxes[i + 2]);
    bool numbers = across && down;
    for (const auto& s : sizes)
        numbers = numbers && s.has_value();
    if (!numbers) {
        warn(QStringLiteral("Surprised"),
             QStringLiteral("Etiket kutucuklarına sadece sayı girebilirsiniz... Sayılar sıfırdan küçük olamaz; "
                            "ondalık ayırıcı olarak virgül kullanın."));
        return Saved::Refused;
    }
    if (*across == 0 || *down == 0 || *sizes[0] == 0 || *sizes[1] == 0) {
        warn(QStringLiteral("Surprised"), QStringLiteral("Yatay sayı, dikey sayı, genişlik ve yükseklik kutucuklarına 0 "
                                                         "değerini giremezsiniz..."));
        return Saved::Refused;
    }
    // An existing name is overwritten only after a confirmation whose default is No.
    const std::optional<LabelRow> existing = find(name);
    if (existing &&
        askToDestroy(QStringLiteral("Bu etiket şablonu kayıtlarınızda zaten var... Var olan etiket değerlerini yeni "
                                    "girdiğiniz değerlerle değiştirmek istediğinize emin misiniz ?"),
                     kOnayla) != Answer::Yes)
        return Saved::Declined;

    const QVariantList values = {name, *across, *down, *sizes[0], *sizes[1], *sizes[2], *sizes[3], *sizes[4], *sizes[5]};
    auto tx = m_db.transaction();
    // An overwrite keeps the row's number and rewrites every column, name included.
    if (existing) {
        QVariantList params = values;
        params.append(existing->id);
        m_db.execute(QStringLiteral("UPDATE etiket SET etiketadi = ?, yataysayi = ?, dikeysayi = ?, genislik = ?, "
                                    "yukseklik = ?, solbosluk = ?, ustbosluk = ?, yatayaralik = ?, dikeyaralik = ? "
                                    "WHERE otono = ?"),
                     params);
    } else {
        m_db.execute(QStringLiteral("INSERT INTO etiket (etiketadi, yataysayi, dikeysayi, genislik, yukseklik, "
                                    "solbosluk, ustbosluk, yatayaralik, dikeyaralik) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     values);
    }
    // The change notice is registered before the commit and goes out only once the commit has
    // happened.
    events().notifyAfterCommit(m_db, &AgendaEvents::labelTemplatesChanged);
    tx.commit();
    return existing ? Saved::Overwritten : Saved::Added;
}

bool LabelTemplates::remove(const QString& typed)
{
    const QString name = templateName(typed);
    if (name.isEmpty()) {
        warn(QStringLiteral("Surprised"), QStringLiteral("Lütfen silinecek etiketi seçin"));
        return false;
    }
    const std::optional<LabelRow> row = find(name);
    if (!row) {
        warn(QStringLiteral("Decline"), QStringLiteral("Girdiğiniz etiket şablonu bulunamadı..."));
        return false;
    }
    // The confirmation names the template as stored, and No is its default.
    if (askToDestroy(row->name + QStringLiteral(" etiket şablonunu silmek istediğinize emin misiniz ???"), kOnayla) !=
        Answer::Yes)
        return false;
    auto tx = m_db.transaction();
    // The row is deleted by number, so only the first template with that name is removed.
    m_db.execute(QStringLiteral("DELETE FROM etiket WHERE otono = ?"), {row->id});
    events().notifyAfterCommit(m_db, &AgendaEvents::labelTemplatesChanged);
    tx.commit();
    return true;
}

} // namespace ajanda::core::prefs
