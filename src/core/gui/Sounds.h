#pragma once

#include <QString>
#include <functional>

// The program's sounds: our own WAV files, played with QSoundEffect. Every
// sound is skipped while "ses"/"ses" is not "1", except the reminder sound.
// Without an audio device a sound is silence, never an error or a wait.
namespace ajanda::gui {

void playSound(const QString& name);  // <name>.wav of the data folders, asynchronous
void playStartSound();                // "sound"/"sound1", asynchronous
void playCloseSound();                // "sound"/"sound2", waits until it has ended
void playReminderSound();             // "sound"/"sound3", asynchronous, even with sounds off

// Plays a file; `wait` returns only when it has ended (or could not play;
// at most a few seconds in any case).
void playSoundFile(const QString& path, bool wait);

// Test seam: receives every sound instead of the audio device.
using SoundSink = std::function<void(const QString& path, bool wait)>;
SoundSink setSoundSink(SoundSink sink);

} // namespace ajanda::gui
