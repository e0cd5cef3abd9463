#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QWidget;

namespace ajanda::gui {

// The common dialogs (folder, open, save, font, colour) behind one seam:
// the program uses Qt's dialogs, tests queue the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Empty text when cancelled.
    virtual QString existingDirectory(QWidget* owner, const QString& title, const QString& startFolder);
    virtual QString openFileName(QWidget* owner, const QString& title, const QString& folder, const QString& filter);
    virtual QString saveFileName(QWidget* owner, const QString& title, const QString& folder, const QString& filter);
    // False when cancelled; `font` is changed only when chosen.
    virtual bool chooseFont(QWidget* owner, const QString& title, QFont& font);
    // An invalid colour when cancelled.
    virtual QColor chooseColor(QWidget* owner, const QString& title, const QColor& initial);
};

Dialogs& dialogs();
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> d); // returns the previous one

// A test double: answers from a queue (an empty text / cancel when it runs
// dry) and records what was asked.
class QueuedDialogs : public Dialogs {
public:
    struct Call {
        QString kind;   // "folder", "open", "save", "font", "color"
        QString title;
        QString start;  // start folder or folder
    };
    QList<QVariant> answers; // QString for paths, QFont, QColor
    QList<Call> calls;

    QString existingDirectory(QWidget*, const QString& title, const QString& startFolder) override;
    QString openFileName(QWidget*, const QString& title, const QString& folder, const QString&) override;
    QString saveFileName(QWidget*, const QString& title, const QString& folder, const QString&) override;
    bool chooseFont(QWidget*, const QString& title, QFont& font) override;
    QColor chooseColor(QWidget*, const QString& title, const QColor& initial) override;

private:
    QVariant next(const QString& kind, const QString& title, const QString& start);
};

// The folder browser: returns the chosen folder, or empty text when
// cancelled. Only folders of the file system can be chosen.
QString browseFolder(QWidget* owner, const QString& title, const QString& startFolder);

// The save dialog of an export: the name chosen, with `suffix` (".csv")
// added when it has none. The dialog asked about the name as typed, so a
// file of the added name is replaced only after a question whose default
// is "Hayır". Empty text when cancelled or not to be replaced.
QString chooseExportFile(QWidget* owner, const QString& title, const QString& start, const QString& filter,
                         const QString& suffix);

} // namespace ajanda::gui
