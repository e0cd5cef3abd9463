#pragma once

#include "core/Preferences.h"
#include "core/WindowRegistry.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace ajanda::gui {

class MaskedLineEdit;

// "Ayarlar": the settings window. A list bar of three groups on the left
// picks one of nine pages (passwords, authority, special settings, the
// assistant, telephone, envelope, label templates, reminders, backup);
// "&Tamam", "İ&ptal" and "&Uygula" below. The values are applied through
// core::prefs::apply (every check and question first, then everything
// stored); a few choices take effect at once as they are made (the bars,
// the guarded-window list, the sound files, the assistant). Other windows
// follow AgendaEvents::settingsChanged and labelTemplatesChanged.
// Registered as WindowRegistry::Settings while open.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // Prepares the printer before the font sample is printed; false cancels.
    // The default shows the printer dialog when "printer"/"printer" is "1".
    using PrinterSetup = std::function<bool(QPrinter&)>;
    static PrinterSetup setPrinterSetup(PrinterSetup setup); // returns the previous one

    // Where the modem button looks for the desktop's own settings tool; the
    // first program found on the PATH is started. Tests replace the starter.
    using ToolStarter = std::function<bool(const QString& program, const QStringList& args)>;
    static ToolStarter setToolStarter(ToolStarter starter);

    QString currentPage() const;
    // The window's values as its controls hold them.
    core::prefs::Preferences preferences() const;
    // A control by object name, for tests.
    template <class T>
    T* control(const QString& name) const
    {
        return findChild<T*>(name);
    }

public Q_SLOTS:
    // Shows a page by key ("guvenlik", "yetkiler", "ozel", "asistan",
    // "telefon", "zarf", "etiket", "hatirlat", "yedek").
    void sayfasec(const QString& key);
    // The page procedures.
    void Aguvenlik();
    void Ayetkiler();
    void Aozel();
    void Aasistan();
    void Atelefon();
    void Azarf();
    void Aetiket();
    void Ahatirlat();
    void Ayedek();
    // The assistant boxes follow the assistant (the main window's button).
    void asistantazele();
    // The label-template list is read again.
    void etiketlistele();

    // UygulA; true when everything was stored.
    bool uygula();
    void tamam();
    void iptal();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    QWidget* buildPasswordPage();
    QWidget* buildAuthorityPage();
    QWidget* buildSpecialPage();
    QWidget* buildAssistantPage();
    QWidget* buildTelephonePage();
    QWidget* buildEnvelopePage();
    QWidget* buildLabelPage();
    QWidget* buildReminderPage();
    QWidget* buildBackupPage();
    void fill(const core::prefs::Preferences& p);
    // Applies; true when everything was stored.
    bool applyAll();
    void showPage(int index);
    void updateDependents();

    // Immediate effects.
    void chooseSound(int which);
    void standardSounds();
    void assistantToggled(bool on);
    void chooseCharacter();
    void chooseFont(core::prefs::FontSlot slot);
    void chooseBackupFolder();
    void openModemSettings();
    void guardedEntryChanged(int row, bool on);

    // Label templates.
    void labelChosen(const QString& name);
    void showTemplate(const core::prefs::LabelRow& row);
    void newTemplate();
    void saveTemplate();
    void deleteTemplate();
    void printFontSample();

    core::WindowRegistration m_registration;
    core::prefs::Preferences m_loaded;
    bool m_filling = false;

    QTreeWidget* m_bar = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_pageCaption = nullptr;
    QList<QTreeWidgetItem*> m_items;

    // Program şifresi
    MaskedLineEdit* m_opening = nullptr;
    MaskedLineEdit* m_openingRepeat = nullptr;
    bool m_openingEdited = false, m_repeatEdited = false;
    // Yetkiler
    QCheckBox* m_correctErase = nullptr;
    QCheckBox* m_correctErase2 = nullptr;
    QCheckBox* m_oldDate = nullptr;
    QCheckBox* m_openFile = nullptr;
    QListWidget* m_openFiles = nullptr;
    MaskedLineEdit* m_authority = nullptr;
    bool m_authorityEdited = false;
    // Özel
    QCheckBox* m_sound = nullptr;
    QWidget* m_soundButtons = nullptr;
    QCheckBox* m_tray = nullptr;
    QCheckBox* m_closeNoAsk = nullptr;
    QCheckBox* m_effect = nullptr;
    QCheckBox* m_sidePanel = nullptr;
    QCheckBox* m_statusBar = nullptr;
    QCheckBox* m_adrStart = nullptr;
    QCheckBox* m_adrAutoNr = nullptr;
    QCheckBox* m_autoList = nullptr;
    QCheckBox* m_stockList = nullptr;
    QCheckBox* m_printer = nullptr;
    // Asistan
    QCheckBox* m_assistant = nullptr;
    QCheckBox* m_greets = nullptr;
    QCheckBox* m_animation = nullptr;
    QPushButton* m_chooseCharacter = nullptr;
    // Telefon
    QComboBox* m_port = nullptr;
    QLineEdit* m_device = nullptr;
    QLineEdit* m_commOut = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_parity = nullptr;
    QComboBox* m_dataBits = nullptr;
    QComboBox* m_stopBits = nullptr;
    // Zarf
    QCheckBox* m_envelope = nullptr;
    QWidget* m_senderBlock = nullptr;
    std::array<QLineEdit*, 4> m_returnAddress{};
    QLineEdit* m_sendLeft = nullptr;
    QLineEdit* m_sendTop = nullptr;
    QLineEdit* m_receiveLeft = nullptr;
    QLineEdit* m_receiveTop = nullptr;
    QTabWidget* m_envelopeTabs = nullptr;
    QRadioButton* m_standardSize = nullptr;
    QRadioButton* m_ownSize = nullptr;
    QComboBox* m_sizes = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QRadioButton* m_landscape = nullptr;
    QRadioButton* m_portrait = nullptr;
    // Etiket
    QComboBox* m_template = nullptr;
    std::array<QLineEdit*, 8> m_labelBoxes{};
    QCheckBox* m_useTemplate = nullptr;
    // Hatırlat
    QCheckBox* m_reminder = nullptr;
    QComboBox* m_repeats = nullptr;
    QTimeEdit* m_reminderTime = nullptr;
    QCheckBox* m_reminderForm = nullptr;
    QCheckBox* m_friday = nullptr;
    QCheckBox* m_monday = nullptr;
    QCheckBox* m_remindAll = nullptr;
    QCheckBox* m_showAll = nullptr;
    // Yedek
    QCheckBox* m_autoSave = nullptr;
    QPushButton* m_chooseFolder = nullptr;
    QLabel* m_folder = nullptr;
    QCheckBox* m_askSave = nullptr;
    QCheckBox* m_askOverwrite = nullptr;
};

} // namespace ajanda::gui
