#pragma once

#include <QString>
#include <QStringList>

namespace ajanda::core {

// Where the program finds its own files and keeps the user's. Every folder
// returned here ends with '/', so callers append a file name directly.
class Paths {
public:
    // Folder of the running executable; the companion programs live beside it.
    static QString programDir();

    // Read-only files shipped with the programs: $AJANDA_SHARE_DIR when set,
    // else <programDir>/../share/ajanda/ (the install prefix, or the build tree).
    static QString sharedDir();

    // The user's writable data folder: $AJANDA_HOME when set, else
    // $XDG_DATA_HOME/ajanda, else ~/.local/share/ajanda.
    static QString appDir();

    // Creates appDir and seeds it with user-writable copies of the shipped
    // agenda, label templates and address bank where they are missing. A user's
    // own file is never replaced. A shipped file that does not exist is skipped
    // (opening it later reports the missing file). Without `withAgenda` the
    // agenda is left out: once the program has run, a missing agenda is an
    // error to report, not something to replace with an empty one. On failure
    // returns false and, when `reason` is given, a description of what went
    // wrong.
    static bool ensureAppDir(QString* reason = nullptr, bool withAgenda = true);

    // True on the very first start for this user and data folder: there is no
    // settings file for "ajanda" yet and the data folder is missing or empty.
    // Only then does the start-up seed the standard agenda.
    static bool isFirstStart();

    // The files ensureAppDir copies into a new data folder.
    static const QStringList& seededFiles();

    // A data file by name: appDir first (a user's own version wins), then
    // sharedDir. When the exact name is not there, a name differing only in
    // letter case is accepted, since the data files' names come from a system
    // whose file names ignore case. Empty when neither folder holds it.
    static QString findDataFile(const QString& name);

    // The user's home folder, standing in for the root folder of drive C.
    static QString homeDir();

    // `dir` as an absolute, cleaned path with a trailing '/'.
    static QString withSlash(const QString& dir);
};

} // namespace ajanda::core
