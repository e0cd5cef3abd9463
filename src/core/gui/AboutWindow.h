#pragma once

#include <QLabel>
#include <QWidget>

namespace ajanda::gui {

// A label that acts when the mouse is pressed on it.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// The about window: version line, the maker's support telephone, e-mail and
// web addresses (settings of section "zeltrano"); pressing them opens the
// dialing window, a new mail or the web page. Always on top, fixed size.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    ~AboutWindow() override;

    QString versionLine() const;
    ClickableLabel* phoneLabel() const { return m_phone; }
    ClickableLabel* mailLabel() const { return m_mail; }
    ClickableLabel* webLabel() const { return m_web; }

    // "Sürüm :6.0.0  -   <date and time of the program file>"
    static QString makeVersionLine(const QString& programFile);

    // Opens the one about window, or brings it forward.
    static AboutWindow* open();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    ClickableLabel* m_phone;
    ClickableLabel* m_mail;
    ClickableLabel* m_web;
    QLabel* m_version;
};

} // namespace ajanda::gui
