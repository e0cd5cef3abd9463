#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace ajanda::duzenle {

// "Zeltrano - Ajanda Veritabanı Bakımı-Onarımı": choosing an agenda file,
// compacting it with a copy kept, or repairing it.
class MaintenanceWindow : public QWidget {
    Q_OBJECT
public:
    // `appDir` with its trailing separator; the default file is in it.
    explicit MaintenanceWindow(const QString& appDir, QWidget* parent = nullptr);

    QString fileToWorkOn() const { return m_path; }
    QPushButton* chooseButton() const { return m_choose; }
    QLabel* pathLabel() const { return m_pathLabel; }
    QPushButton* compactButton() const { return m_compact; }
    QPushButton* repairButton() const { return m_repair; }
    QPushButton* closeButton() const { return m_close; }

public Q_SLOTS:
    void dosyasec(); // choose the agenda file
    void bakim();    // "Bakım"
    void onar();     // "Onar"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void setFile(const QString& path);
    void setBusy(bool busy);

    QString m_appDir;
    QString m_path;
    bool m_busy = false;
    bool m_centred = false;
    QPushButton* m_choose = nullptr;
    QLabel* m_pathLabel = nullptr;
    QPushButton* m_compact = nullptr;
    QPushButton* m_repair = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace ajanda::duzenle
