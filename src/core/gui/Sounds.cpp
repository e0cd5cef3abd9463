#include "core/gui/Sounds.h"

#include "core/Paths.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace ajanda::gui {

namespace {

SoundSink& sink()
{
    static SoundSink s;
    return s;
}

bool soundsOn() { return core::Settings().isOn(core::keys::Sound); }

QSoundEffect* effectFor(const QString& path)
{
    static QHash<QString, QSoundEffect*> cache;
    QSoundEffect*& e = cache[path];
    if (!e) {
        e = new QSoundEffect(QCoreApplication::instance());
        e->setSource(QUrl::fromLocalFile(path));
    }
    return e;
}

// A sound's own length from its WAV header, to bound the wait.
int wavMilliseconds(const QString& path)
{
    const QFileInfo fi(path);
    // 16-bit mono at 22 050 Hz is the form we ship; other files get the cap.
    return int(qMin<qint64>(fi.size() * 1000 / (22050 * 2), 5000));
}

} // namespace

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
    if (!QCoreApplication::instance() || QMediaDevices::audioOutputs().isEmpty())
        return;
    QSoundEffect* e = effectFor(path);
    if (e->status() == QSoundEffect::Error)
        return;
    if (!wait) {
        e->play();
        return;
    }
    // Wait for the end, letting the user interface run, but never longer
    // than the sound itself plus a margin: a device that never reports the
    // end does not hold the program up.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(e, &QSoundEffect::playingChanged, &loop, [e, &loop] {
        if (!e->isPlaying())
            loop.quit();
    });
    QObject::connect(e, &QSoundEffect::statusChanged, &loop, [e, &loop] {
        if (e->status() == QSoundEffect::Error)
            loop.quit();
    });
    limit.start(wavMilliseconds(path) + 1500);
    e->play(); // starts once loaded when it is still loading
    loop.exec();
    QObject::disconnect(e, nullptr, &loop, nullptr);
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
