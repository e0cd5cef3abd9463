#pragma once

#include <QString>
#include <functional>

// The program's sounds: our own WAV files, played with QSoundEffect in the
// audio module. Every sound is skipped while "ses"/"ses" is not "1", except
// the reminder sound. Without an audio device, or without the module, a
// sound is silence, never an error or a wait.
namespace ajanda::gui {

void playSound(const QString& name);  // <name>.wav of the data folders, asynchronous
void playStartSound();                // "sound"/"sound1", asynchronous
void playCloseSound();                // "sound"/"sound2", waits until it has ended
void playReminderSound();             // "sound"/"sound3", asynchronous, even with sounds off

// Plays a file; `wait` returns only when it has ended (or could not play;
// at most a few seconds in any case).
void playSoundFile(const QString& path, bool wait);

// Whether sounds reach an audio device: the audio module (lib/ajanda/
// ajanda-sound beside the program's folder, loaded with the first sound)
// is there and the system has an output.
bool soundOutputAvailable();
// Whether the audio module was found and loaded (loads it on the first call).
bool soundModuleLoaded();

// Test seam: receives every sound instead of the audio device.
using SoundSink = std::function<void(const QString& path, bool wait)>;
SoundSink setSoundSink(SoundSink sink);

} // namespace ajanda::gui
