/*
 * Sets up and tears down the process-wide state an agenda test runs in. The constructor resets
 * AppState, optionally fixes the clock, clears the window registry and sets its strictness,
 * installs an authority prompt and a messenger, and then creates and opens an agenda, keeping each
 * earlier setting it replaces in a member. The destructor undoes these steps in roughly reverse
 * order. The environment members restore themselves as they are destroyed, the share variable
 * before the home.
 */
#include "AgendaFixture.h"

#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/WindowRegistry.h"
#include "core/schema/AgendaSchema.h"

#include <QDir>
#include <QFileInfo>

namespace ajanda::testkit {

AgendaFixture::AgendaFixture(Options options)
{
    // AJANDA_SHARE_DIR points into the home for the fixture's lifetime; it is set before any other
    // step here.
    if (options.noShippedFiles)
        m_share.emplace("AJANDA_SHARE_DIR", m_home.path(QStringLiteral("share/")));

    core::resetAppState();
    if (options.now.isValid()) {
        m_clockSet = true;
        // Only a clock that was already fixed is remembered; otherwise the destructor puts the
        // clock back to live time.
        if (core::Clock::isFixed())
            m_oldClock = core::Clock::now();
        core::Clock::setFixed(options.now);
    }

    auto& registry = core::WindowRegistry::instance();
    registry.clear();
    m_oldStrict = registry.strict();
    // The previous strictness is kept so the destructor can restore it.
    registry.setStrict(options.strictRegistry);

    core::AuthorityPrompt prompt;
    if (options.authorityPrompt) {
        // Each call is counted and then takes the next prepared answer; once the list is empty the
        // authority is refused. For example, authorityAnswers {true} grants the first call and
        // refuses the second.
        prompt = [this] {
            ++m_prompts;
            core::app().authorityGranted = authorityAnswers.isEmpty() ? false : authorityAnswers.takeFirst();
        };
    }
    // When the option is off, an empty function is installed. Whatever prompt was there before is
    // kept and handed back in the destructor.
    m_oldPrompt = core::setAuthorityPrompt(std::move(prompt));

    if (!options.messenger)
        options.messenger = std::make_unique<core::RecordingMessenger>();
    // The raw pointer is taken before ownership moves into the messenger slot; it stays valid
    // until the destructor calls setMessenger(nullptr).
    m_messages = options.messenger.get();
    core::setMessenger(std::move(options.messenger));

    if (options.agenda) {
        // With an empty agendaFile the agenda is home/ajanda.mdb; otherwise the path is relative
        // to root, so "a/b.mdb" becomes root + "a/b.mdb" and folder a is created first.
        m_agendaPath = options.agendaFile.isEmpty() ? m_home.appDir() + QStringLiteral("ajanda.mdb")
                                                    : m_home.path(options.agendaFile);
        QDir().mkpath(QFileInfo(m_agendaPath).absolutePath());
        schema::createAgenda(m_agendaPath);
        core::app().databasePath = m_agendaPath;
        core::app().jetDatabase = db::Database::open(m_agendaPath);
        // The OPT record is opened only on request, from the database just opened.
        if (options.optRecord)
            core::app().optRecord = core::app().jetDatabase.openTable(QStringLiteral("OPT"));
    }
}

AgendaFixture::~AgendaFixture()
{
    // The messenger goes first: it may own widgets, which must not outlive
    // the application object.
    core::setMessenger(nullptr);
    // The record is closed before the database it was read from.
    core::app().optRecord.close();
    core::app().jetDatabase.close();
    core::resetAppState();

    auto& registry = core::WindowRegistry::instance();
    registry.clear();
    registry.setStrict(m_oldStrict);
    core::setAuthorityPrompt(std::move(m_oldPrompt));

    // The clock is touched only if the constructor fixed it, so a test that left the clock alone
    // keeps whatever the clock was doing.
    if (m_clockSet) {
        if (m_oldClock)
            core::Clock::setFixed(*m_oldClock);
        else
            core::Clock::reset();
    }
    // m_share, then m_home, restore the environment as members go.
}

db::Database& AgendaFixture::db()
{
    // The database is not a member: this returns whatever app() holds now, including a database
    // switched in by the code under test.
    return core::app().jetDatabase;
}

} // namespace ajanda::testkit
