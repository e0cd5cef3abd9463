#pragma once

#include "loto/Loto.h"

#include <QRandomGenerator>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListView;
class QPrinter;
class QPushButton;
class QRadioButton;
class QStringListModel;
class QTimer;

namespace ajanda::loto {

class Ball;

// "Zeltrano - Sayısal Loto": six balls, the drawing options and the column
// list. Every column of a run comes from one generator, seeded once.
class LotoWindow : public QWidget {
    Q_OBJECT
public:
    explicit LotoWindow(QWidget* parent = nullptr);                // seeded from the system
    explicit LotoWindow(quint32 seed, QWidget* parent = nullptr); // a fixed run

    QStringList lines() const;
    bool isSpinning() const;
    QString ballText(int i) const;

    // Where "&Yazdır" prints: the default printer unless told otherwise
    // (a PDF file, for one).
    using PrinterSetup = std::function<void(QPrinter&)>;
    void setPrinterSetup(PrinterSetup setup) { m_printerSetup = std::move(setup); }

    QPushButton* startButton() const { return m_start; }
    QLineEdit* countBox() const { return m_count; }
    QRadioButton* singleOption() const { return m_single; }
    QRadioButton* batchOption() const { return m_batch; }
    QCheckBox* sortBox() const { return m_sort; }
    QListView* listView() const { return m_list; }

public Q_SLOTS:
    void basla();          // "&Başla" / "&Dur"
    void sil();            // "&Sil": empties the list
    void yazdir();         // "&Yazdır"
    void silSecili();      // Delete in the list: the selected line
    void fillColumns();    // "kolon otomatik"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void startSpinning();
    void stopSpinning();
    void spinOnce();
    void showColumn(const Column& c);
    void appendLine(const QString& line);
    void setControlsEnabled(bool on);
    void countEdited(const QString& text);
    void guarded(const std::function<void()>& action) noexcept;

    QRandomGenerator m_rng;
    Column m_current{};
    std::array<Ball*, kBalls> m_balls{};
    QRadioButton* m_single = nullptr;
    QRadioButton* m_batch = nullptr;
    QLineEdit* m_count = nullptr;
    QCheckBox* m_sort = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_print = nullptr;
    QListView* m_list = nullptr;
    QStringListModel* m_model = nullptr;
    QTimer* m_spin = nullptr;
    PrinterSetup m_printerSetup;
    bool m_centred = false;
};

} // namespace ajanda::loto
