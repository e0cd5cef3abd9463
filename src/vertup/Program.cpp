/*
 * Runs the agenda database update as a separate step. It picks the agenda file, reads the eight
 * per-step done flags and the update options from settings, locks the file and calls updateAgenda.
 * On success it sets all eight done flags and clears the stored error. On failure it stores the
 * numbered reason and writes it to the error stream. Either way it resets the lock and updating
 * settings, and it returns 0 or 1.
 */
#include "vertup/Program.h"

#include "core/Paths.h"
#include "core/SettingKeys.h"
#include "core/Settings.h"
#include "engine/Maintenance.h"
#include "vertup/Updater.h"

#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace ajanda::vertup {

namespace {

// Step 1 uses the bare key; any other step appends its number, so 3 gives the key plus "3".
QString updateKey(int number)
{
    const QString key = QString::fromUtf8(core::keys::Updated.key);
    return number == 1 ? key : key + QString::number(number);
}

} // namespace

QString agendaToUpdate()
{
    // A database named in settings takes precedence over ajanda.mdb in the program folder.
    const QString named = core::Settings().text(core::keys::UpdateDatabaseName);
    if (!named.isEmpty())
        return named;
    return core::Paths::appDir() + QStringLiteral("ajanda.mdb");
}

int runUpdater(QTextStream& errors)
{
    core::Settings settings;
    const QString section = QString::fromUtf8(core::keys::Updated.section);
    StepOptions options;
    for (int i = 1; i <= 8; ++i)
        options.done[i - 1] = settings.value(section, updateKey(i)) == QLatin1String("1");
    options.renaming = settings.isOn(core::keys::Updating);
    options.registryAuthority = settings.text(core::keys::AuthorityPassword);
    // The main program holds the agenda's lock while it waits for us.
    const bool mainProgramWaits = settings.text(core::keys::UpdateLock) == QLatin1String("0");

    const QString path = agendaToUpdate();
    UpdateResult result;
    db::FileLock lock(path);
    if (!QFileInfo(path).isFile()) {
        result.errorNumber = db::FileNotFound;
        result.reason = db::DbError(db::FileNotFound, db::describeError(db::FileNotFound) + QStringLiteral(" (") + path
                                                          + QLatin1Char(')'))
                            .numbered();
    } else if (!lock.tryLock() && !(lock.lastError() == db::FileInUse && mainProgramWaits)) {
        const db::DbError e = lock.failure();
        result.errorNumber = e.number();
        result.reason = e.numbered();
    } else {
        result = updateAgenda(path, options);
    }
    lock.unlock();

    if (result.succeeded()) {
        QList<QPair<QString, QString>> flags;
        for (int i = 1; i <= 8; ++i)
            flags.append({updateKey(i), QStringLiteral("1")});
        settings.setValues(section, flags);
        // UpdateLocation is switched off only when Update7 actually ran in this pass.
        const bool update7Ran = std::find(result.steps.begin(), result.steps.end(), Step::Update7) != result.steps.end();
        if (update7Ran && settings.isOn(core::keys::UpdateLocation))
            settings.set(core::keys::UpdateLocation, false);
        settings.remove(core::keys::UpdateError);
    } else {
        settings.set(core::keys::UpdateError, result.reason);
        errors << result.reason << Qt::endl;
    }
    // Done after both success and failure, so a failed run never leaves UpdateLock at "0" or
    // Updating on.
    settings.set({{core::keys::UpdateLock, QStringLiteral("1")}, {core::keys::Updating, QStringLiteral("0")}});
    return result.succeeded() ? 0 : 1;
}

} // namespace ajanda::vertup
