#pragma once

#include "yedekle/BackupSettings.h"
#include "yedekle/Volumes.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ajanda::yedekle {

// "Zeltrano Yazılım - Yedekleme programı": backing up a database file as one
// copy or as a series of volumes, and restoring a series.
class BackupWindow : public QWidget {
    Q_OBJECT
public:
    explicit BackupWindow(QWidget* parent = nullptr);

    // The volume size the "Parça boyutu :" box stands for; 0 when its text is
    // not a size.
    qint64 volumeSize() const;
    // A typed size in MB ("250", "1,5 MB", "2 GB"), or one of the list's;
    // 0 when the text is not a size.
    static qint64 parseVolumeSize(const QString& text);
    static QString volumeSizeText(qint64 bytes);

    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* chooseFileButton() const { return m_chooseFile; }
    QPushButton* backupButton() const { return m_backup; }
    QPushButton* chooseTemplateButton() const { return m_chooseTemplate; }
    QPushButton* restoreButton() const { return m_restore; }
    QRadioButton* volumesOption() const { return m_option1; }
    QRadioButton* folderOption() const { return m_option2; }
    QRadioButton* restoreFolderOption() const { return m_option3; }
    QRadioButton* originalOption() const { return m_option4; }
    QComboBox* volumeSizeBox() const { return m_partSize; }
    QLineEdit* backupFolderBox() const { return m_dir1; }
    QComboBox* backupMediaBox() const { return m_drive1; }
    QLineEdit* restoreFolderBox() const { return m_dir2; }
    QCheckBox* rememberBox() const { return m_standard; }
    QString chosenFile() const;
    QString chosenTemplate() const;
    QLabel* statusLine() const { return m_status; }

public Q_SLOTS:
    void dosyasec();      // "Dosya seç" of the backup tab
    void yedekle();       // "Yedekle"
    void sablonsec();     // "Dosya seç" of the restore tab
    void geriyukle();     // "Geri yükle"
    void suruculistele(); // refreshes the removable media lists

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void restoreSettings();
    BackupSettings currentSettings() const;
    void updateButtons();
    void fillMedia(QComboBox* box, const QString& keep);
    bool chosenRemovable(QComboBox* box, const QString& folder) const;
    void browse(QLineEdit* box);
    // Runs a long step with the status line, the wait pointer and the
    // progress bar; every failure is shown. True when it ran to its end.
    bool work(const QString& status, qint64 total, const std::function<void(const Progress&)>& step);
    void chooseBackupOption(qint64 fileSize);

    BackupSettings m_settings;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_chooseFile = nullptr;
    QLineEdit* m_filePath = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QComboBox* m_partSize = nullptr;
    QLineEdit* m_dir1 = nullptr;
    QPushButton* m_browse1 = nullptr;
    QComboBox* m_drive1 = nullptr;
    QPushButton* m_refresh1 = nullptr;
    QPushButton* m_backup = nullptr;
    QPushButton* m_chooseTemplate = nullptr;
    QLineEdit* m_templatePath = nullptr;
    QRadioButton* m_option3 = nullptr;
    QRadioButton* m_option4 = nullptr;
    QWidget* m_restoreFolder = nullptr;
    QLineEdit* m_dir2 = nullptr;
    QPushButton* m_browse2 = nullptr;
    QPushButton* m_restore = nullptr;
    QCheckBox* m_standard = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_busy = false;
    bool m_centred = false;
};

} // namespace ajanda::yedekle
