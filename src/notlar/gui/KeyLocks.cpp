/*
 * Reads lock-key state from the kernel's LED entries under /sys/class/leds, treating a key as on
 * when any matching light reports a brightness above zero.
 */
#include "notlar/gui/KeyLocks.h"

#include <QDir>
#include <QFile>

namespace ajanda::notlar {

namespace {

std::optional<bool> lightOn(const QString& suffix)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    std::optional<bool> any;
    for (const QString& name : leds.entryList({QStringLiteral("*::") + suffix}, QDir::Dirs | QDir::System)) {
        QFile f(leds.filePath(name + QStringLiteral("/brightness")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const bool on = f.readAll().trimmed().toInt() > 0;
        // The result stays nullopt only when no matching light could be read; one readable light
        // that is off gives false.
        any = any.value_or(false) || on;
    }
    return any;
}

} // namespace

KeyLocks readKeyLocks() { return {lightOn(QStringLiteral("capslock")), lightOn(QStringLiteral("numlock"))}; }

} // namespace ajanda::notlar
