/*
 * Lists every fixed setting once, in an X-macro table, and expands that table into one constexpr
 * SettingKey constant per line and into keys::all, which holds pointers to those constants in
 * table order. Settings.cpp builds its case-insensitive defaults index from keys::all.
 * Settings::text, isOn, integer and set take a SettingKey, so every read or write through them
 * gets its section, key, default and type from one constant. SettingType decides how
 * settingDefault turns the default text into a value. Adding a setting takes one X line; the
 * constant, its array entry and its default lookup all follow from it.
 */
#pragma once

#include <cstddef>

namespace ajanda::core {

// What a setting holds, and how its default is read.
enum class SettingType {
    // Read through isOn, which treats only the exact text "1" as on. Texts such as "true" or "2"
    // read as off, and so does the empty default some flag lines here have.
    Flag,     // "1" on, "0" off
    // Settings::integer trims the text and converts it with toInt. For example, " 17 " gives 17,
    // while a non-numeric text such as "abc" or an empty value gives 0. settingDefault still
    // returns the default as the text written in the table.
    Integer,  // a whole number written as text
    // settingDefault returns this default unchanged. With an empty default, a missing key reads as
    // empty text.
    Text,     // any text, the default as written
    // settingDefault looks the name up with Paths::findDataFile. When that finds nothing, the
    // default becomes Paths::appDir() + the name, e.g. appDir + "start.wav".
    DataFile, // a data file of the default's name: the user's copy, else the shipped one
    // settingDefault returns Paths::homeDir() + the default text. Every Home line in the table has
    // an empty default, so each default is the home folder itself.
    Home,     // a folder; the default is the user's home folder (the classic "root of drive C")
};

// One fixed setting of the application key "ajanda": its section and key in
// the INI file (spelt as earlier versions wrote them; reading ignores case),
// its default when missing, and its type. Code names settings only through
// the constants below, so a misspelt name does not compile.
struct SettingKey {
    // Compared case-folded by settingDefault and Settings, so "Authority" in a file matches
    // "authority". One section can serve several constants (for example "efect" holds three keys).
    // A write that finds the section missing adds it with this spelling.
    const char* section;
    // Also compared case-folded. Equal key names in different sections stay apart, e.g. "FontName"
    // under "envelope" and under "label". A key written for the first time is stored with this
    // spelling; an entry that already exists keeps the spelling it has.
    const char* key;
    // UTF-8 text. It is used only when the key is absent from the file, and only for the
    // application key "ajanda". A key that is present but empty reads as empty, not as this
    // default.
    const char* defaultValue;
    // Only chooses how settingDefault turns defaultValue into the returned default. Stored values
    // are read and written as plain text whatever the type.
    SettingType type;
};

// Every fixed setting, one line each: constant, section, key, default, type.
// The defaults table (settingDefault) is built from this list as well.
// Numbered keys (RecentNumber1 ..., Dial0 ...) are read with
// Settings::numbered and have no line here.
#define AJANDA_SETTING_KEYS(X)                                                 \
    /* Behaviour */                                                            \
    X(Sound, "ses", "ses", "1", Flag)                                          \
    X(StartSound, "sound", "sound1", "start.wav", DataFile)                    \
    X(CloseSound, "sound", "sound2", "stop.wav", DataFile)                     \
    X(ReminderSound, "sound", "sound3", "reminder.wav", DataFile)              \
    X(SystemTray, "systemtray", "systemtray", "0", Flag)                       \
    X(CloseWithoutAsking, "clq", "clq", "0", Flag)                             \
    X(CloseEffect, "efect", "efect", "0", Flag)                                \
    X(SidePanelHidden, "efect", "toolbarvisible", "0", Flag)                   \
    X(StatusBarHidden, "efect", "statusbarvisible", "0", Flag)                 \
    X(ToolbarSelected, "toolbar", "selected", "1", Integer)                    \
    X(MenuHighlightStyle, "iconmenu", "menuhighlightstyle", "1", Integer)      \
    X(AddressStartAtNumber, "adrstart", "adrstart", "0", Flag)                 \
    X(AddressAutoList, "adrstart", "autolist", "1", Flag)                      \
    X(AddressNoSave2, "adrstart", "adrnosave2", "0", Flag)                     \
    X(AddressNoSave3, "adrstart", "adrnosave3", "0", Flag)                     \
    X(AddressNoSave4, "adrstart", "adrnosave4", "0", Flag)                     \
    X(AddressNoSave5, "adrstart", "adrnosave5", "0", Flag)                     \
    X(AddressNoSave6, "adrstart", "adrnosave6", "0", Flag)                     \
    X(AddressAutoNumber, "adrautonr", "adrautonr", "0", Flag)                  \
    X(IcqPage, "icq", "icqpage", "http://wwp.icq.com/", Text)                  \
    X(StockListRemainingOnly, "stocklist", "stocklist", "0", Flag)             \
    X(ChoosePrinter, "printer", "printer", "0", Flag)                          \
    X(ProgramDir, "curdir", "curdir", "", Text)                                \
                                                                               \
    /* Authority flags; "password" empty means the settings are not guarded */ \
    X(AuthorityCorrectErase, "authority", "correcterase", "0", Flag)           \
    X(AuthorityCorrectErase2, "authority", "correcterase2", "0", Flag)         \
    X(AuthorityOldDate, "authority", "olddate", "0", Flag)                     \
    X(AuthorityOpenFile, "authority", "openfile", "0", Flag)                   \
    X(AuthorityOpenFile0, "authority", "openfile0", "0", Flag)                 \
    X(AuthorityOpenFile1, "authority", "openfile1", "0", Flag)                 \
    X(AuthorityOpenFile2, "authority", "openfile2", "0", Flag)                 \
    X(AuthorityOpenFile3, "authority", "openfile3", "0", Flag)                 \
    X(AuthorityOpenFile4, "authority", "openfile4", "0", Flag)                 \
    X(AuthorityOpenFile5, "authority", "openfile5", "0", Flag)                 \
    X(AuthorityOpenFile6, "authority", "openfile6", "0", Flag)                 \
    X(AuthorityOpenFile7, "authority", "openfile7", "0", Flag)                 \
    X(AuthorityOpenFile8, "authority", "openfile8", "0", Flag)                 \
    X(AuthorityPassword, "authority", "password", "", Text)                    \
    X(CashCheck, "authority", "cashcheck", "", Flag)                           \
                                                                               \
    /* Reminders */                                                            \
    X(Reminder, "reminder", "reminder", "1", Flag)                             \
    X(ReminderTime, "reminder", "reminderme", "11:00", Text)                   \
    X(ReminderForm, "reminder", "reminderform", "1", Flag)                     \
    X(AlarmRepeats, "sesuyar", "sesuyar", "5", Text)                           \
    X(RemindFriday, "reminderfri", "reminderfri", "0", Flag)                   \
    X(RemindMonday, "remindermon", "remindermon", "0", Flag)                   \
    X(RemindAll, "remindall", "remindall", "0", Flag)                          \
    X(ShowAllDone, "remindall", "showall", "1", Flag)                          \
                                                                               \
    /* Telephone and modem */                                                  \
    X(CommPort, "commport", "commport", "2", Integer)                           \
    /* the device path of each port number, where the dialer opens it */       \
    X(CommDevice1, "commport", "device1", "/dev/ttyS0", Text)                  \
    X(CommDevice2, "commport", "device2", "/dev/ttyS1", Text)                  \
    X(CommDevice3, "commport", "device3", "/dev/ttyS2", Text)                  \
    X(CommDevice4, "commport", "device4", "/dev/ttyS3", Text)                  \
    X(CommDevice5, "commport", "device5", "/dev/ttyS4", Text)                  \
    X(CommDevice6, "commport", "device6", "/dev/ttyS5", Text)                  \
    X(CommDevice7, "commport", "device7", "/dev/ttyS6", Text)                  \
    X(CommDevice8, "commport", "device8", "/dev/ttyS7", Text)                  \
    X(CommDevice9, "commport", "device9", "/dev/ttyS8", Text)                  \
    X(CommDevice10, "commport", "device10", "/dev/ttyS9", Text)                \
    X(CommDevice11, "commport", "device11", "/dev/ttyS10", Text)               \
    X(CommDevice12, "commport", "device12", "/dev/ttyS11", Text)               \
    X(CommOut, "commout", "commout", "", Text)                                 \
    X(ModemBaudRate, "modem", "baudratemodem", "9600", Integer)                \
    X(ModemParity, "modem", "paritymodem", "None", Text)                       \
    X(ModemDataBits, "modem", "databitmodem", "8", Integer)                    \
    X(ModemStopBits, "modem", "stopbitmodem", "1", Text)                       \
                                                                               \
    /* Envelopes: sender font, then receiver font (suffix 2) */                \
    X(Envelope, "envelope", "envelope", "0", Flag)                             \
    X(ReturnAddress1, "envelope", "returnadres", "", Text)                     \
    X(ReturnAddress2, "envelope", "returnadres2", "", Text)                    \
    X(ReturnAddress3, "envelope", "returnadres3", "", Text)                    \
    X(ReturnAddress4, "envelope", "returnadres4", "", Text)                    \
    X(EnvelopeOption, "envelope", "envelopeopt", "1", Integer)                 \
    X(EnvelopeSize, "envelope", "envelopesize", "0", Integer)                  \
    X(EnvelopeWidth, "envelope", "zarfwidth", "220", Integer)                  \
    X(EnvelopeHeight, "envelope", "zarfheight", "110", Integer)                \
    X(EnvelopeOrientation, "envelope", "orientation", "1", Integer)            \
    X(EnvelopeSendLeft, "envelope", "sendleft", "10", Integer)                 \
    X(EnvelopeSendTop, "envelope", "sendtop", "10", Integer)                   \
    X(EnvelopeReceiveLeft, "envelope", "receiveleft", "80", Integer)           \
    X(EnvelopeReceiveTop, "envelope", "receivetop", "50", Integer)             \
    X(EnvelopeFontName, "envelope", "FontName", "MS Sans Serif", Text)         \
    X(EnvelopeFontBold, "envelope", "FontBold", "0", Flag)                     \
    X(EnvelopeFontSize, "envelope", "FontSize", "10", Text)                    \
    X(EnvelopeFontItalic, "envelope", "FontItalic", "0", Flag)                 \
    X(EnvelopeFontUnderline, "envelope", "FontUnderline", "0", Flag)           \
    X(EnvelopeFontStrikethru, "envelope", "FontStrikethru", "0", Flag)         \
    X(EnvelopeColor, "envelope", "Color", "0", Integer)                        \
    X(EnvelopeFontName2, "envelope", "FontName2", "MS Sans Serif", Text)       \
    X(EnvelopeFontBold2, "envelope", "FontBold2", "0", Flag)                   \
    X(EnvelopeFontSize2, "envelope", "FontSize2", "10", Text)                  \
    X(EnvelopeFontItalic2, "envelope", "FontItalic2", "0", Flag)               \
    X(EnvelopeFontUnderline2, "envelope", "FontUnderline2", "0", Flag)         \
    X(EnvelopeFontStrikethru2, "envelope", "FontStrikethru2", "0", Flag)       \
    X(EnvelopeColor2, "envelope", "Color2", "0", Integer)                      \
                                                                               \
    /* Address labels */                                                       \
    X(LabelFontName, "label", "FontName", "MS Sans Serif", Text)               \
    X(LabelFontBold, "label", "FontBold", "0", Flag)                           \
    X(LabelFontSize, "label", "FontSize", "8", Text)                           \
    X(LabelFontItalic, "label", "FontItalic", "0", Flag)                       \
    X(LabelFontUnderline, "label", "FontUnderline", "0", Flag)                 \
    X(LabelFontStrikethru, "label", "FontStrikethru", "0", Flag)               \
    X(LabelColor, "label", "Color", "0", Integer)                              \
    X(LabelCheck, "label", "check", "0", Flag)                                 \
    X(LabelTemplate, "label", "label", "", Text)                               \
                                                                               \
    /* Backup on exit */                                                       \
    X(AutoSave, "autosave", "autosave", "0", Flag)                             \
    X(AutoSaveDrive, "autosave", "drive", "", Home)                            \
    X(AutoSavePath, "autosave", "path", "", Home)                              \
    X(AutoSaveFolder, "autosave", "savepath", "", Home)                        \
    X(AutoSaveAsk, "autosave", "asksave", "1", Flag)                           \
    X(AutoSaveAskOverwrite, "autosave", "askover", "1", Flag)                  \
                                                                               \
    /* Address bank: the folder favourites were last imported from */          \
    X(UrlBankFavorites, "urlbank", "favorites", "", Home)                      \
                                                                               \
    /* Assistant */                                                            \
    X(Assistant, "asistan", "asistan", "1", Flag)                              \
    X(AssistantGreets, "asistan", "start", "1", Flag)                          \
    X(AssistantAnimation, "asistan", "animation", "1", Flag)                   \
    X(AssistantCharacter, "asistan", "asistpath", "genie.acs", DataFile)       \
                                                                               \
    /* Calculator */                                                           \
    X(CalcVat, "calc", "kdv", "17", Integer)                                   \
    X(CalcSeparator, "calc", "seperator", "0", Flag)                           \
                                                                               \
    /* Hand-shake with the schema updater */                                   \
    X(UpdateLock, "lock", "lock", "", Flag)                                    \
    X(UpdateDatabaseName, "lock", "databasename", "", Text)                    \
    X(Updating, "lockUP4", "lockUP4", "", Flag)                                \
    X(Updated, "update", "update", "", Flag)                                   \
    X(UpdateError, "lock", "hata", "", Text)                                   \
    X(UpdateLocation, "location", "location", "0", Flag)                       \
                                                                               \
    /* The maker's addresses */                                                \
    X(SupportTel, "zeltrano", "tel", "0 212 555 00 00", Text)                  \
    X(SupportMail, "zeltrano", "mail", "destek@zeltrano.com.tr", Text)         \
    X(SupportWeb, "zeltrano", "web", "http://www.zeltrano.com.tr", Text)       \
    X(SupportDownload, "zeltrano", "indir", "http://www.zeltrano.com.tr/indir", Text) \
    X(SupportRates, "zeltrano", "kurlar", "https://www.tcmb.gov.tr/kurlar/kurlar_tr.html", Text)

namespace keys {
// Turns each table line into one inline constexpr SettingKey. For example, X(Sound, "ses", "ses",
// "1", Flag) gives keys::Sound{"ses", "ses", "1", SettingType::Flag}. Because the constants are
// inline, each one is a single object in every translation unit, so the pointers in keys::all are
// the same wherever this header is included.
#define AJANDA_SETTING_KEY_CONSTANT(name, section, key, value, type) \
    inline constexpr SettingKey name{section, key, value, SettingType::type};
// The #undef that follows frees the helper name for the second expansion below and keeps it out of
// including files. AJANDA_SETTING_KEYS itself stays defined.
AJANDA_SETTING_KEYS(AJANDA_SETTING_KEY_CONSTANT)
#undef AJANDA_SETTING_KEY_CONSTANT

// Every constant above, in table order.
#define AJANDA_SETTING_KEY_ADDRESS(name, section, key, value, type) &name,
inline constexpr const SettingKey* all[] = {AJANDA_SETTING_KEYS(AJANDA_SETTING_KEY_ADDRESS)};
#undef AJANDA_SETTING_KEY_ADDRESS
} // namespace keys

} // namespace ajanda::core
