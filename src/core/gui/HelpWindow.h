#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace ajanda::gui {

// "Zeltrano Yardım": our Turkish HTML help, shown page by page with links,
// back and forward, and the contents page.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void showPage(const QString& page);
    QString currentPage() const;
    QTextBrowser* browser() const { return m_browser; }

    // The one help window of the program, made on first use.
    static HelpWindow* instance();

private:
    QTextBrowser* m_browser;
};

// The help folder (the shipped "help/" folder, a user's own copy first).
QString helpFolder();
// The page for a numbered context, from help/baglamlar.txt ("7 yedekleme.html"
// per line); the contents page "index.html" for an unknown number.
QString helpPageFor(int context);

// Opens the help window at a numbered context.
void showHelpTopic(int context);

// The "Yardım" command: the help window on its contents page, maximised
// (an open one comes to the front), and the assistant reads. When the
// help pages are missing, says so and gives false.
bool showHelpContents();

} // namespace ajanda::gui
