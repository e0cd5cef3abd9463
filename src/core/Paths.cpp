/*
 * Resolves the program's folders from the environment and the executable's location, always as
 * absolute paths ending in '/', and seeds the user's data folder from the shared one. Data files
 * are looked up in the user's folder before the shared folder, with a case-insensitive fallback
 * for bare file names. The settings folder decides, together with the data folder's contents,
 * whether this is a first start.
 */
#include "core/Paths.h"

#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace ajanda::core {

namespace {

QString envDir(const char* name)
{
    const QString v = qEnvironmentVariable(name);
    // A set variable is made absolute against the current directory, so a relative value depends
    // on where the program was started.
    return v.isEmpty() ? QString() : Paths::withSlash(v);
}

// The entry of `dir` whose name matches `name` ignoring case, or empty.
QString caseInsensitiveEntry(const QString& dir, const QString& name)
{
    // dir must already end with '/', since the matching entry is appended directly; with several
    // matches, the first one in QDir's name order wins.
    const QDir d(dir);
    if (!d.exists())
        return {};
    const QStringList entries = d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir + e;
    }
    return {};
}

QString lookIn(const QString& dir, const QString& name)
{
    const QString exact = dir + name;
    if (QFileInfo::exists(exact))
        return exact;
    // A name with a folder part is only taken exactly; case folding applies to a single entry of
    // dir.
    if (name.contains(QLatin1Char('/')))
        return {};
    return caseInsensitiveEntry(dir, name);
}

} // namespace

QString Paths::withSlash(const QString& dir)
{
    // cleanPath resolves ".." and drops a trailing slash, which is then put back:
    // "/opt/a/bin/../share/ajanda" gives "/opt/a/share/ajanda/", while "/" stays "/".
    QString p = QDir::cleanPath(QDir(dir).absolutePath());
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QString Paths::programDir()
{
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    // Before the application object exists (or in a plain library test).
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    // /proc/self/exe exists on Linux; when it cannot be resolved, the current directory is used
    // instead.
    return withSlash(exe.canonicalFilePath().isEmpty() ? QDir::currentPath()
                                                        : QFileInfo(exe.canonicalFilePath()).path());
}

QString Paths::sharedDir()
{
    const QString env = envDir("AJANDA_SHARE_DIR");
    if (!env.isEmpty())
        return env;
    // Relative to the executable, so both an installed bin/ and a build tree reach a share/ajanda
    // beside them.
    return withSlash(programDir() + QStringLiteral("../share/ajanda"));
}

QString Paths::appDir()
{
    const QString home = envDir("AJANDA_HOME");
    if (!home.isEmpty())
        return home;
    // The XDG base-directory rules ignore relative values.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return withSlash(xdg + QStringLiteral("/ajanda"));
    return withSlash(QDir::homePath() + QStringLiteral("/.local/share/ajanda"));
}

const QStringList& Paths::seededFiles()
{
    static const QStringList files{QStringLiteral("ajanda.mdb"), QStringLiteral("etiket.etk"),
                                   QStringLiteral("urlvt.iab")};
    return files;
}

bool Paths::isFirstStart()
{
    // An existing settings file means the program has run before even if the data folder was
    // emptied since; hidden and system entries count as content.
    if (QFileInfo::exists(Settings::configDir() + QStringLiteral("ajanda.ini")))
        return false;
    const QDir dir(appDir());
    return !dir.exists() || dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool Paths::ensureAppDir(QString* reason, bool withAgenda)
{
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };

    const QString dir = appDir();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir))
        return fail(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(dir));

    const QString shared = sharedDir();
    for (const QString& name : seededFiles()) {
        // This skip is the only difference withAgenda makes; the other seeded files are copied
        // whenever missing.
        if (!withAgenda && name == QLatin1String("ajanda.mdb"))
            continue;
        const QString target = dir + name;
        if (QFileInfo::exists(target))
            continue;
        const QString source = shared + name;
        if (!QFileInfo::exists(source))
            continue;
        // QFile::copy writes a temporary file and renames it, so a half
        // copied agenda never appears under the real name.
        if (!QFile::copy(source, target)) {
            // Another process starting at the same moment may have won.
            if (QFileInfo::exists(target))
                continue;
            return fail(QStringLiteral("%1 dosyası %2 klasörüne kopyalanamadı.").arg(source, dir));
        }
        // Installed files are read-only; the user's copy must not be.
        QFile copy(target);
        // Owner read and write are added to whatever permissions the copy took over from the
        // read-only source.
        if (!copy.setPermissions(copy.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return fail(QStringLiteral("%1 dosyası yazılabilir yapılamadı.").arg(target));
    }
    // On success reason is cleared, so one string can be reused across calls.
    if (reason)
        reason->clear();
    return true;
}

QString Paths::findDataFile(const QString& name)
{
    if (name.isEmpty())
        return {};
    // The user's folder is searched fully, case fallback included, before the shared folder is
    // tried.
    const QString own = lookIn(appDir(), name);
    if (!own.isEmpty())
        return own;
    return lookIn(sharedDir(), name);
}

QString Paths::homeDir()
{
    return withSlash(QDir::homePath());
}

} // namespace ajanda::core
