#include "core/Startup.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Maintenance.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace ajanda::core {

namespace {

const QString kVersion = QStringLiteral("6");

// Every error box of the start-up ends the program: the message is a modal
// box the program waits on, never a passing balloon.
void errorBox(const QString& text) { PelkYardimciWait({}, text, QStringLiteral("16"), defaultTitle()); }

} // namespace

void StartupUi::waitForProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process] {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    if (process.state() != QProcess::NotRunning)
        loop.exec();
}

QString Startup::alreadyRunningText() { return QStringLiteral("Programın bir kopyası zaten çalışıyor.."); }

QString Startup::notFoundText()
{
    return QStringLiteral("Bu programın çalışabilmesi için gerekli veritabanı dosyası bulunamadı. Bu Program ve "
                          "veritabanı dosyası, Zeltrano Ajanda'nın yüklü olduğu dizinde olmalıdır...");
}

QString Startup::damagedText()
{
    return QStringLiteral("Bozuk veritabanı... Lütfen Veritabanı bakım onarım programını çalıştırın...");
}

QString Startup::newFileRefusedText()
{
    return QStringLiteral("Bu veritabanı dosyasını başlangıçta açma yetkiniz yok...");
}

QString Startup::updaterMissingText()
{
    return QStringLiteral("Zeltrano Ajanda sistem programı (vertup) bulunamadı... Bu program olmadan veritabanınız "
                          "yeni sürüme uyarlanamaz. Programı ") +
           supportInfo().downloadWeb +
           QStringLiteral(" adresinden indirip Zeltrano Ajanda'nın yüklü olduğu klasöre kopyalayın ve programı yeniden "
                          "başlatın.");
}

QString Startup::deriveDateSeparator()
{
    const QLocale& tr = turkishLocale();
    const QString shown = tr.toString(Clock::today(), tr.dateFormat(QLocale::ShortFormat));
    const QString sep = shown.right(5).left(1);
    if (sep.isEmpty() || sep.at(0).isDigit())
        return dateSeparator();
    return sep;
}

Startup::Startup(StartupUi& ui) : m_ui(ui), m_programDir(Paths::programDir()) {}

Startup::~Startup() { release(); }

void Startup::setProgramDir(const QString& dir) { m_programDir = Paths::withSlash(dir); }

Startup::Outcome Startup::end(int code)
{
    m_ui.closeSplash();
    m_ui.setBusy(false);
    m_exitCode = code;
    release();
    return Outcome::Ended;
}

void Startup::release()
{
    AppState& a = app();
    a.optRecord.close();
    a.jetDatabase.close();
    if (a.agendaLock)
        a.agendaLock->unlock();
    a.agendaLock.reset();
    m_instance.reset();
}

bool Startup::step(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const db::DbError& e) {
        switch (e.number()) {
        case db::FileNotFound:
        case 53:
            errorBox(notFoundText() + QLatin1Char('\n') + app().databasePath);
            m_mustEnd = true;
            return false;
        case db::NotValidDatabase:
            errorBox(damagedText());
            m_mustEnd = true;
            return false;
        case db::ItemNotFound:
        case 58:
            return true;
        default:
            PelkYardimci({}, e.numbered(), QStringLiteral("16"), defaultTitle());
            return true;
        }
    }
}

bool Startup::openAgenda()
{
    AppState& a = app();
    // A file another program is replacing, compacting or restoring is not
    // opened: the lock beside the agenda tells.
    a.agendaLock = std::make_shared<db::FileLock>(a.databasePath);
    // It may also fail because the folder is not writable (3051, with the
    // folder), which is a different story for the user than a file in use.
    if (QFileInfo::exists(a.databasePath) && !a.agendaLock->tryLock()) {
        errorBox(a.agendaLock->failure().numbered());
        m_mustEnd = true;
        return false;
    }
    const bool opened = step([&] {
        a.jetDatabase = db::Database::open(a.databasePath, db::Access::ReadWrite, db::Sharing::Shared);
        // Any SQLite file would open; one without the OPT row's table is not
        // an agenda at all.
        if (!a.jetDatabase.hasTable(QStringLiteral("OPT"))) {
            a.jetDatabase.close();
            throw db::DbError(db::NotValidDatabase, db::describeError(db::NotValidDatabase));
        }
    });
    if (!opened || !a.jetDatabase.isOpen()) {
        // Without an open agenda there is nothing to go on with.
        m_mustEnd = true;
        return false;
    }
    // A file the user may not write opens read-only; every save would then
    // fail. Say so now, with the file, and end.
    if (a.jetDatabase.readOnly()) {
        a.jetDatabase.close();
        errorBox(db::DbError(db::ReadOnlyDatabase, db::describeError(db::ReadOnlyDatabase) + QStringLiteral(" (") +
                                                       a.databasePath + QLatin1Char(')'))
                     .numbered());
        m_mustEnd = true;
        return false;
    }
    return true;
}

void Startup::reopenOpt()
{
    app().optRecord.close();
    step([] { app().optRecord = app().jetDatabase.openTable(QStringLiteral("OPT")); });
}

QString Startup::optText(const QString& field, bool* isNull)
{
    QVariant v;
    const db::Recordset& rs = app().optRecord;
    if (rs.isOpen() && !rs.isEmpty()) {
        step([&] {
            if (rs.fieldIndex(field) < 0)
                return; // an older file without the field: counts as Null
            v = rs.value(field);
        });
    }
    if (isNull)
        *isNull = v.isNull();
    return v.toString();
}

Startup::Outcome Startup::run()
{
    AppState& a = app();
    m_mustEnd = false;

    // 1. One copy per user and data folder.
    m_instance = std::make_unique<SingleInstance>(QStringLiteral("ajanda"), Paths::appDir(), m_lockFolder);
    if (!m_instance->tryLock()) {
        errorBox(alreadyRunningText());
        m_instance.reset();
        m_exitCode = 0;
        return Outcome::Ended;
    }

    // 2. Folders and paths. The standard agenda is seeded on the first start
    // only; afterwards a missing agenda is reported, never silently replaced.
    const bool firstStart = Paths::isFirstStart();
    Settings settings;
    settings.set(keys::ProgramDir, m_programDir);
    if (firstStart || QFileInfo::exists(Paths::appDir()))
        Paths::ensureAppDir(nullptr, firstStart);
    a.appDir = Paths::appDir();
    a.databasePath = a.appDir + QString::fromLatin1("ajanda.mdb");
    a.agendaPath = a.databasePath;

    // 3. A copy restored from a backup medium may carry a read-only mark.
    {
        QFile f(a.databasePath);
        if (f.exists() && !(f.permissions() & QFileDevice::WriteOwner))
            f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }

    // 4. Splash.
    m_ui.setBusy(true);
    m_ui.showSplash();

    // 5, 6. The agenda and its OPT row.
    if (!openAgenda())
        return end(0);
    reopenOpt();
    if (m_mustEnd)
        return end(0);
    m_ui.betweenSteps();

    // 8, 9. The stored passwords, as stored.
    bool op1Null = true;
    a.authorityPassword = optText(QStringLiteral("yetsifre"));
    a.openingPassword = optText(QStringLiteral("OP1"), &op1Null);
    if (m_mustEnd)
        return end(0);

    // 10. The opening password, then the rest.
    if (!op1Null) {
        m_ui.setBusy(false);
        m_ui.closeSplash();
        if (!m_ui.askOpeningPassword())
            return end(0);
    }
    if (!continueStartup())
        return end(m_exitCode);
    return Outcome::Running;
}

bool Startup::continueStartup()
{
    AppState& a = app();
    m_ui.setBusy(true);
    a.moneyFormat = QStringLiteral("#,##0");
    a.decimalFormat = QStringLiteral("0.00");

    if (!checkDatabaseVersion() || m_mustEnd)
        return false;
    // A file of an earlier version gets the cash box's running totals once.
    step([] { schema::ensureCashTotals(app().jetDatabase); });
    m_ui.betweenSteps();

    a.dateSeparator = deriveDateSeparator();
    a.dateFormat = QStringLiteral("dd") + a.dateSeparator + QStringLiteral("mm") + a.dateSeparator + QStringLiteral("yyyy");

    Settings settings;
    if (!settings.isOn(keys::SystemTray)) {
        m_ui.showMainWindow();
        a.mainWindowShown = true;
        bool reminders = false;
        step([&] { reminders = hasReminders(); });
        if (reminders && settings.isOn(keys::ReminderForm))
            m_ui.showTodayList();
    } else {
        m_ui.loadMainWindowInTray();
    }
    m_ui.closeSplash();
    m_ui.setBusy(false);

    // A file made with "Yeni Ajanda" may be opened from the menu, but not as
    // the agenda the program starts on.
    if (optText(QStringLiteral("newajfile")) == QLatin1String("X")) {
        errorBox(newFileRefusedText());
        return false;
    }
    if (m_mustEnd)
        return false;

    m_ui.playStartSound();
    return true;
}

bool Startup::layoutIsCurrent()
{
    bool current = true;
    // The catalogue only: a current agenda of any size is checked at once.
    step([&] { current = schema::verifyAgainstDefinition(app().jetDatabase, schema::agendaTables()).isEmpty(); });
    return current;
}

bool Startup::checkDatabaseVersion()
{
    Settings settings;
    if (optText(QStringLiteral("VER4")) != kVersion) {
        settings.set(keys::Updating, true);
        m_updateMayFail = false;
        const bool updated = runSchemaUpdate();
        settings.removeSectionOf(keys::Updating);
        if (!updated) {
            m_mustEnd = true;
            return false;
        }
        markDatabaseVersion();
        return !m_mustEnd;
    }
    // A current file whose layout lags behind today's (a field a later
    // version widened, an index it added) goes through the updater too;
    // when that fails the file is used as it is.
    if (!layoutIsCurrent()) {
        m_updateMayFail = true;
        const bool updated = runSchemaUpdate();
        m_updateMayFail = false;
        if (!app().jetDatabase.isOpen()) {
            m_mustEnd = true;
            return false;
        }
        if (updated)
            return true;
    }
    // "update" and "update2" ... "update8", one per step of the updater.
    const QString key = QString::fromUtf8(keys::Updated.key);
    QList<QPair<QString, QString>> flags{{key, QStringLiteral("1")}};
    for (int i = 2; i <= 8; ++i)
        flags.append({key + QString::number(i), QStringLiteral("1")});
    settings.setValues(QString::fromUtf8(keys::Updated.section), flags);
    return true;
}

bool Startup::runSchemaUpdate()
{
    AppState& a = app();
    Settings settings;

    // The updater works on the file alone: our handle is closed while it
    // runs (the file lock stays ours, so no other program replaces the file
    // meanwhile).
    a.optRecord.close();
    a.jetDatabase.close();
    settings.set({{keys::UpdateLock, QStringLiteral("0")}, {keys::UpdateDatabaseName, a.agendaPath}});
    settings.remove(keys::UpdateError);
    settings.removeSectionOf(keys::Updated);

    auto reopen = [&] {
        step([&] { a.jetDatabase = db::Database::open(a.databasePath, db::Access::ReadWrite, db::Sharing::Shared); });
        if (a.jetDatabase.isOpen())
            reopenOpt();
    };

    const QString exe = m_programDir + QStringLiteral("vertup");
    const QFileInfo info(exe);
    QProcess process;
    bool started = false;
    if (info.isFile() && info.isExecutable()) {
        process.setProgram(exe);
        process.setArguments({});
        process.setWorkingDirectory(m_programDir);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
        started = process.waitForStarted();
    }
    if (!started) {
        settings.set(keys::UpdateLock, true);
        m_ui.setBusy(false);
        if (m_updateMayFail) {
            reopen();
            PelkYardimci({}, updaterMissingText(), QStringLiteral("48"), defaultTitle());
            return false;
        }
        errorBox(updaterMissingText());
        return false;
    }

    m_ui.setBusy(true);
    m_ui.waitForProcess(process);
    m_ui.setBusy(false);

    const bool normal = process.exitStatus() == QProcess::NormalExit;
    const int code = process.exitCode();
    const bool released = settings.isOn(keys::UpdateLock);
    if (normal && code == 0 && released) {
        settings.removeSectionOf(keys::UpdateLock);
        reopen();
        return a.jetDatabase.isOpen();
    }

    // A failed or crashed update must not mark the file as current. The
    // updater leaves its engine number and reason behind.
    const QString reason = normal ? settings.text(keys::UpdateError) : QString();
    settings.remove(keys::UpdateError);
    settings.set(keys::UpdateLock, true);
    int number = normal && code != 0 ? code : int(db::GeneralFailure);
    if (const int given = reason.section(QLatin1Char(' '), 0, 0).toInt(); given > 0)
        number = given;
    QString why;
    if (!normal)
        why = QStringLiteral("Veritabanı güncelleme programı (vertup) beklenmedik biçimde sonlandı; veritabanı "
                             "güncellenmedi.");
    else
        why = QStringLiteral("Veritabanı güncelleme programı (vertup) işlemini tamamlayamadı; veritabanı güncellenmedi.");
    QString text = QString::number(number) + QLatin1Char(' ') + why;
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    if (m_updateMayFail) {
        reopen();
        PelkYardimci({}, text + QLatin1Char('\n') + keepsTheFileText(), QStringLiteral("48"), defaultTitle());
        return false;
    }
    errorBox(text);
    return false;
}

QString Startup::keepsTheFileText()
{
    return QStringLiteral("Veritabanı dosyası olduğu gibi kullanılmaya devam edilecek.");
}

void Startup::markDatabaseVersion()
{
    AppState& a = app();
    const bool ok = step([&] {
        const db::Database& db = a.jetDatabase;
        a.optRecord.close();
        auto tx = db.transaction();
        if (!db.hasField(QStringLiteral("OPT"), QStringLiteral("VER4"))) {
            db::FieldDef f;
            f.name = QStringLiteral("VER4");
            f.type = db::FieldType::Text;
            f.size = 1;
            f.required = false;
            db.addField(QStringLiteral("OPT"), f);
        }
        db::Recordset rs = db.openTable(QStringLiteral("OPT"));
        if (rs.isEmpty())
            rs.addNew();
        else {
            rs.moveFirst();
            rs.edit();
        }
        rs.setValue(QStringLiteral("VER4"), kVersion);
        rs.update();
        rs.close();
        tx.commit();
    });
    if (a.jetDatabase.isOpen())
        reopenOpt();
    if (!ok)
        m_mustEnd = true;
}

} // namespace ajanda::core
