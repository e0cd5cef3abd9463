// The audio side of the program's sounds, built as a module that the
// program loads when it first plays a sound (see SoundModule.h).
#include "core/sound/SoundModule.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QTimer>
#include <QUrl>

namespace {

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

} // namespace

extern "C" Q_DECL_EXPORT bool ajandaSoundHasOutput()
{
    return QCoreApplication::instance() && !QMediaDevices::audioOutputs().isEmpty();
}

extern "C" Q_DECL_EXPORT void ajandaSoundPlay(const QString& path, bool wait, int limitMs)
{
    QSoundEffect* e = effectFor(path);
    if (e->status() == QSoundEffect::Error)
        return;
    if (!wait) {
        e->play();
        return;
    }
    // Wait for the end, letting the user interface run, but never longer
    // than the limit: a device that never reports the end does not hold
    // the program up.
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
    limit.start(limitMs);
    e->play(); // starts once loaded when it is still loading
    loop.exec();
    QObject::disconnect(e, nullptr, &loop, nullptr);
}
