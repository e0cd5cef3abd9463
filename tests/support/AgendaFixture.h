#pragma once

#include "core/Messenger.h"
#include "engine/Database.h"
#include "support/TestKit.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The process state an agenda-backed test starts from, set up in one object:
// a private home, a fresh AppState, optionally a fixed clock, an empty
// window registry, a created agenda opened as app().jetDatabase and a
// recording messenger. Everything is undone when it goes away, so it can be
// a member emplaced in init() and reset in cleanup(), or a local in a test.
namespace ajanda::testkit {

class AgendaFixture {
public:
    struct Options {
        // Freezes core::Clock at this moment; invalid: the clock is left alone.
        QDateTime now;
        // Creates an agenda and opens it as app().jetDatabase.
        bool agenda = true;
        // The agenda's place, relative to home().root(); empty: home().appDir()
        // + "ajanda.mdb". Its folder is created.
        QString agendaFile;
        // Also opens the OPT row as app().optRecord.
        bool optRecord = false;
        // AJANDA_SHARE_DIR names an empty folder in the home: no shipped files.
        bool noShippedFiles = false;
        // A call to a window procedure that does not exist throws.
        bool strictRegistry = false;
        // Installs an authority prompt that takes its results from
        // authorityAnswers (refused when that runs out) and counts its calls.
        bool authorityPrompt = false;
        // The messenger to install; empty: a plain RecordingMessenger.
        std::unique_ptr<core::RecordingMessenger> messenger;
    };

    AgendaFixture() : AgendaFixture(Options{}) {}
    explicit AgendaFixture(Options options);
    ~AgendaFixture();
    AgendaFixture(const AgendaFixture&) = delete;
    AgendaFixture& operator=(const AgendaFixture&) = delete;

    TestHome& home() { return m_home; }
    const TestHome& home() const { return m_home; }
    // app().jetDatabase.
    db::Database& db();
    // The installed messenger: what was said and asked, and the prepared answers.
    core::RecordingMessenger& messages() { return *m_messages; }
    // The agenda file (also app().databasePath when one was created).
    QString agendaPath() const { return m_agendaPath; }

    // The authority prompt double (Options::authorityPrompt).
    QList<bool> authorityAnswers;
    int authorityPrompts() const { return m_prompts; }

private:
    TestHome m_home;
    std::optional<ScopedEnv> m_share;
    std::optional<QDateTime> m_oldClock; // the fixed moment it replaced
    bool m_clockSet = false;
    bool m_oldStrict = false;
    std::function<void()> m_oldPrompt;
    core::RecordingMessenger* m_messages = nullptr;
    QString m_agendaPath;
    int m_prompts = 0;
};

} // namespace ajanda::testkit
