#include "core/gui/Sounds.h"

#include "core/Paths.h"
#include "core/Settings.h"
#include "core/sound/SoundModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace ajanda::gui {

namespace {

SoundSink& sink()
{
    static SoundSink s;
    return s;
}

bool soundsOn() { return core::Settings().isOn(core::keys::Sound); }

// The audio module, loaded with the first sound; null functions when it
// cannot be loaded (sounds are then silence, as without an audio device).
struct SoundModule {
    AjandaSoundHasOutput hasOutput = nullptr;
    AjandaSoundPlay play = nullptr;
};

const SoundModule& soundModule()
{
    static const SoundModule module = [] {
        SoundModule m;
        QLibrary lib(core::Paths::programDir() + QStringLiteral("../lib/ajanda/ajanda-sound"));
        if (!lib.load())
            return m;
        m.hasOutput = reinterpret_cast<AjandaSoundHasOutput>(lib.resolve(AJANDA_SOUND_HAS_OUTPUT));
        m.play = reinterpret_cast<AjandaSoundPlay>(lib.resolve(AJANDA_SOUND_PLAY));
        if (!m.hasOutput || !m.play)
            m = {};
        return m; // stays loaded to the end: the sounds it made live on
    }();
    return module;
}

// A sound's own length from its WAV header, to bound the wait.
int wavMilliseconds(const QString& path)
{
    const QFileInfo fi(path);
    // 16-bit mono at 22 050 Hz is the form we ship; other files get the cap.
    return int(qMin<qint64>(fi.size() * 1000 / (22050 * 2), 5000));
}

} // namespace

bool soundModuleLoaded() { return soundModule().play != nullptr; }

bool soundOutputAvailable()
{
    const SoundModule& m = soundModule();
    return m.hasOutput && m.hasOutput();
}

SoundSink setSoundSink(SoundSink s)
{
    SoundSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void playSoundFile(const QString& path, bool wait)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (sink()) {
        sink()(path, wait);
        return;
    }
    if (!QCoreApplication::instance() || !soundOutputAvailable())
        return;
    // A wait lasts at most the sound itself and a margin.
    soundModule().play(path, wait, wait ? wavMilliseconds(path) + 1500 : 0);
}

void playSound(const QString& name)
{
    if (!soundsOn())
        return;
    playSoundFile(core::Paths::findDataFile(name + QStringLiteral(".wav")), false);
}

void playStartSound()
{
    if (soundsOn())
        playSoundFile(core::Settings().text(core::keys::StartSound), false);
}

void playCloseSound()
{
    if (soundsOn())
        playSoundFile(core::Settings().text(core::keys::CloseSound), true);
}

void playReminderSound()
{
    playSoundFile(core::Settings().text(core::keys::ReminderSound), false);
}

} // namespace ajanda::gui
