#pragma once

#include "sil/Deletion.h"

#include <QWidget>

#include <map>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ajanda::sil {

// "Ajanda dosya silme işlemleri": choosing an agenda, the kinds of records to
// empty, the questions, the deletion and the compaction that ends the
// program.
class DeletionWindow : public QWidget {
    Q_OBJECT
public:
    // `appDir` with its trailing separator; the default file is in it.
    explicit DeletionWindow(const QString& appDir, QWidget* parent = nullptr);

    // Checks the default file at start. False when the program must end
    // (the file is missing; the message has been shown). Another failure
    // is shown and leaves the start button waiting for a chosen file.
    bool openDefault();

    QString fileToWorkOn() const { return m_path; }
    Selection selection() const;
    bool hasEnded() const { return m_ended; }

    QPushButton* chooseButton() const { return m_choose; }
    QLabel* pathLabel() const { return m_pathLabel; }
    QRadioButton* chosenOption() const { return m_option1; }
    QRadioButton* everythingOption() const { return m_option2; }
    QCheckBox* box(Kind kind) const { return m_boxes.at(kind); }
    QGroupBox* kindsFrame() const { return m_kinds; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* closeButton() const { return m_close; }

public Q_SLOTS:
    bool uyari();       // the opening warning; false when the user said No
    void ajandasec();   // the picture button: choose the agenda file
    void baslat();      // "Dosya silme işlemini başlat"

Q_SIGNALS:
    void ended();       // the program's work is over (closed, or compacted)

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void setFile(const QString& path);
    // Shows why when `path` is not an agenda of the current layout.
    bool isUsableAgenda(const QString& path);
    bool confirm(const Selection& selection);
    void finish();

    QString m_appDir;
    QString m_path;
    bool m_fileUsable = false;
    bool m_warned = false;
    bool m_busy = false;
    bool m_ended = false;
    bool m_centred = false;
    QPushButton* m_choose = nullptr;
    QLabel* m_pathLabel = nullptr;
    QGroupBox* m_kinds = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    std::map<Kind, QCheckBox*> m_boxes;
    QPushButton* m_start = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace ajanda::sil
