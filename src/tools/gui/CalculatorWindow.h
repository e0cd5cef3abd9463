#pragma once

#include "core/WindowRegistry.h"
#include "tools/Calculator.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QTimer;
class QToolButton;

namespace ajanda::tools {

// "Hesap Makinesi": the desk calculator with its keys, the memory, VAT in
// and out, the keys for the latest stored rates and a paper tape that can
// be shown beside the keys and printed. The window sees the keys before its
// controls: the numeric keypad, Enter, Esc and Backspace work wherever the
// focus is (the VAT box keeps its own typing), F7 in the tape prints it.
// Registered as WindowRegistry::Calculator while it is open; every change of
// the rates (AgendaEvents::ratesChanged) reads them again (kurdegistir).
class CalculatorWindow : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorWindow(QWidget* parent = nullptr);
    ~CalculatorWindow() override;

    // Prepares the printer before the tape is printed; false cancels. The
    // default shows the printer dialog when "printer"/"printer" is "1".
    // Tests print to PDF through it.
    using PrinterSetup = std::function<bool(QPrinter&)>;
    static PrinterSetup setPrinterSetup(PrinterSetup setup); // returns the previous one

    // The widths of the window without and with the tape, in pixels
    // (3450 and 6120 twips), and the step it grows and shrinks by.
    static constexpr int NarrowWidth = 230;
    static constexpr int WideWidth = 408;
    static constexpr int WidthStep = 10;

    const Calculator& calculator() const { return m_calc; }
    QLineEdit* displayBox() const { return m_display; }
    QLineEdit* vatBox() const { return m_vat; }
    QCheckBox* groupingBox() const { return m_grouping; }
    QListWidget* tapeList() const { return m_tape; }
    QLabel* operatorLabel() const { return m_operator; }
    QLabel* memoryLabel() const { return m_memoryLabel; }
    QAbstractButton* key(const QString& name) const; // by object name
    QPushButton* tapeButton() const { return m_tapeButton; }
    bool tapeShown() const { return m_tapeWanted; }
    // True while the window grows or shrinks.
    bool resizing() const;

public Q_SLOTS:
    // Named procedures.
    void yenile();       // a fresh calculation
    void kurdegistir();  // reads the latest rates again

    // Commands.
    void yazdir();       // the printer button and F7 in the tape
    void seritAcKapa();  // "&>>" / "&<<"

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    // Runs a key of the calculator, then shows its state.
    void act(const std::function<void()>& key);
    void showState();
    bool handleKey(QObject* o, QKeyEvent* k);
    void vatEdited(const QString& text);
    void groupingClicked(bool on);
    void stepWidth();
    bool printTape(QPrinter& printer);

    Calculator m_calc;
    QLineEdit* m_display = nullptr;
    QLabel* m_operator = nullptr;
    QLabel* m_memoryLabel = nullptr;
    QLineEdit* m_vat = nullptr;
    QCheckBox* m_grouping = nullptr;
    QAbstractButton* m_equals = nullptr;
    QAbstractButton* m_decimal = nullptr;
    QPushButton* m_tapeButton = nullptr;
    QWidget* m_keysPanel = nullptr;
    QListWidget* m_tape = nullptr;
    QTimer* m_widthTimer = nullptr;
    int m_shownTapeLines = 0;
    int m_shownGeneration = -1;
    bool m_tapeWanted = false;
    bool m_restoringVat = false;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::tools
